// The folder is made with a random name and create_directory, which makes it only if no
// one holds that name yet; a clash costs a retry.
#include "support/scratch_dir.h"

#include <algorithm>
#include <cerrno>
#include <random>
#include <system_error>

namespace testsupport {

ScratchDir::ScratchDir(const std::string& label) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device device;
  std::mt19937_64 random((std::uint64_t(device()) << 32) ^ device());
  std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "pelomir-" + label + "-";
    for (int i = 0; i < 8; ++i) name += kLetters[letter(random)];
    std::error_code error;
    if (std::filesystem::create_directory(base / name, error)) {
      path_ = base / name;
      return;
    }
    if (error) throw std::system_error(error, "cannot make a folder " + (base / name).string());
  }
  throw std::system_error(EEXIST, std::generic_category(), "cannot make a folder in " + base.string());
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ScratchDir::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace testsupport
