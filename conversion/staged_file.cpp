// TStagedFile with the standard library: exclusive creation ("wbx"), a checked write loop,
// a checked close, and std::filesystem::rename for the replace.
#include "conversion/staged_file.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

#include "conversion/conversion_error.h"

namespace conversion {
namespace {

constexpr int kMaxNameAttempts = 100;
// The target's name is shortened in the temporary's name, so that the temporary stays
// within the file system's name limit whenever the target's own name does.
constexpr std::size_t kKeptNameChars = 64;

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
  return "." + targetName.substr(0, kKeptNameChars) + "." + hex + ".tmp";
}

std::FILE* CreateTemporary(const std::filesystem::path& target, std::filesystem::path& path) {
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    path = target.parent_path() / TemporaryNameFor(target.filename().string());
    errno = 0;
    if (std::FILE* file = std::fopen(path.c_str(), "wbx")) return file;  // "x": O_CREAT | O_EXCL
    if (errno != EEXIST) break;
  }
  const int error = errno;
  path.clear();  // nothing of ours to remove
  ThrowIoError(error);
}

void WriteAll(std::FILE* file, std::span<const std::uint8_t> bytes) {
  const std::uint8_t* next = bytes.data();
  std::size_t leftBytes = bytes.size();
  while (leftBytes > 0) {
    errno = 0;
    const std::size_t written = std::fwrite(next, 1, leftBytes, file);
    if (written < leftBytes && std::ferror(file)) ThrowIoError(errno != 0 ? errno : ENOSPC);
    if (written == 0) ThrowIoError(ENOSPC);  // a write that stores nothing reads as a full disk
    next += written;
    leftBytes -= written;
  }
}

void RemoveQuietly(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

}  // namespace

TStagedFile::TStagedFile(std::filesystem::path target, std::span<const std::uint8_t> bytes)
    : target_(std::move(target)) {
  // A rename would refuse a directory only at commit time, after another staged output
  // may already have been committed; refuse it while nothing has changed yet.
  std::error_code statusError;
  if (std::filesystem::is_directory(target_, statusError)) ThrowIoError(EISDIR);

  std::filesystem::path path;
  std::FILE* file = CreateTemporary(target_, path);
  try {
    WriteAll(file, bytes);
  } catch (...) {
    std::fclose(file);
    RemoveQuietly(path);
    throw;
  }
  // Flushes; a buffered write that fails only now fails here.
  errno = 0;
  if (std::fclose(file) != 0) {
    const int error = errno != 0 ? errno : ENOSPC;
    RemoveQuietly(path);
    ThrowIoError(error);
  }
  temporary_ = std::move(path);
}

TStagedFile::~TStagedFile() {
  if (!temporary_.empty()) RemoveQuietly(temporary_);
}

void TStagedFile::Commit() {
  std::error_code error;
  std::filesystem::rename(temporary_, target_, error);
  if (error) ThrowIoError(error.value());
  temporary_.clear();  // it is the target now
}

}  // namespace conversion
