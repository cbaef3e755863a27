// mkdtemp makes the folder atomically with a name no one else holds.
#include "support/scratch_dir.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace testsupport {

ScratchDir::ScratchDir(const std::string& label) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / ("pelomir-" + label + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "cannot make a folder " + pattern);
  }
  path_ = pattern;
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
