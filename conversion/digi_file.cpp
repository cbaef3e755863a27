// The ".bin" digi file: its name beside the ".wav", the save report, and a write that
// replaces the target only once the new content is complete on disk.
#include "conversion/digi_file.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>
#include <system_error>

#include "conversion/conversion_error.h"
#include "conversion/conversion_texts.h"

namespace conversion {
namespace {

// A name for the temporary file that no one else picks: random bits, a process-wide
// counter and the time. Creation is exclusive anyway, so a clash only costs a retry.
std::string TemporaryNameFor(const std::string& targetName) {
  static std::atomic<std::uint64_t> counter{0};
  std::uint64_t bits = counter.fetch_add(1) ^
                       static_cast<std::uint64_t>(
                           std::chrono::steady_clock::now().time_since_epoch().count());
  try {
    std::random_device device;
    bits ^= (std::uint64_t(device()) << 32) | device();
  } catch (...) {
    // No entropy source: the counter and the clock still make the name unique here.
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(bits));
  // A long target name is shortened here so that the temporary name stays within the
  // file system's name limit whenever the target's own name does.
  constexpr std::size_t keptNameChars = 64;
  return "." + targetName.substr(0, keptNameChars) + "." + hex + ".tmp";
}

// Owns the temporary file until it is renamed: closes and removes it on every early exit.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::filesystem::path& target) {
    constexpr int attempts = 100;
    for (int i = 0; i < attempts; ++i) {
      path_ = target.parent_path() / TemporaryNameFor(target.filename().string());
      errno = 0;
      file_ = std::fopen(path_.c_str(), "wbx");  // "x": O_CREAT | O_EXCL
      if (file_) return;
      if (errno != EEXIST) break;
    }
    const int error = errno;
    path_.clear();  // nothing of ours to remove
    ThrowIoError(error);
  }
  ~TemporaryFile() {
    if (file_) std::fclose(file_);
    if (!path_.empty()) {
      std::error_code ignored;
      std::filesystem::remove(path_, ignored);
    }
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  void WriteAll(std::span<const std::uint8_t> bytes) {
    const std::uint8_t* next = bytes.data();
    std::size_t leftBytes = bytes.size();
    while (leftBytes > 0) {
      errno = 0;
      const std::size_t written = std::fwrite(next, 1, leftBytes, file_);
      if (written < leftBytes && std::ferror(file_)) ThrowIoError(errno != 0 ? errno : ENOSPC);
      if (written == 0) ThrowIoError(ENOSPC);  // a write that stores nothing reads as a full disk
      next += written;
      leftBytes -= written;
    }
  }

  // Flushes and closes; a buffered write that fails only now fails here.
  void Close() {
    std::FILE* file = file_;
    file_ = nullptr;
    errno = 0;
    if (std::fclose(file) != 0) ThrowIoError(errno != 0 ? errno : ENOSPC);
  }

  void RenameOver(const std::filesystem::path& target) {
    std::error_code error;
    std::filesystem::rename(path_, target, error);
    if (error) ThrowIoError(error.value());
    path_.clear();  // it is the target now
  }

 private:
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
};

}  // namespace

std::string BinFileNameFor(const std::string& fileName) {
  const std::size_t lastDot = fileName.rfind('.');
  return (lastDot == std::string::npos ? fileName : fileName.substr(0, lastDot)) + ".bin";
}

std::filesystem::path BinPathBeside(const std::filesystem::path& wavPath) {
  return wavPath.parent_path() / BinFileNameFor(wavPath.filename().string());
}

void WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
  TemporaryFile temporary(target);
  temporary.WriteAll(bytes);
  temporary.Close();
  temporary.RenameOver(target);
}

std::vector<std::string> SaveReportLines(const std::string& binName, const TDigiImage& image) {
  std::vector<std::string> lines{std::string(texts::SavedPrefix) + binName,
                                 std::string(texts::SizePrefix) + std::to_string(image.FDigiSize) +
                                     texts::Byte};
  if (image.Truncated) lines.emplace_back(TruncationWarning);
  return lines;
}

}  // namespace conversion
