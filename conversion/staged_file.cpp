// TStagedFile with the standard library: exclusive creation (CreateExclusive), a checked
// write loop, a checked close, the replaced file's permission bits, and std::filesystem::rename.
#include "conversion/staged_file.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#include "conversion/conversion_error.h"
#include "conversion/conversion_texts.h"
#include "conversion/exclusive_file.h"

namespace conversion {
namespace {

constexpr int kMaxNameAttempts = 100;
// The target's name is shortened in the temporary's name, so that the temporary stays
// within the file system's name limit whenever the target's own name does.
constexpr std::size_t kKeptNameChars = 64;

// A name for the temporary file that no one else picks: random bits, a process-wide
// counter and the time. Creation is exclusive anyway, so a clash only costs a retry.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& target) {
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
  // The name is cut in the system's own encoding (UTF-16 on Windows), so that no byte
  // string has to stand for a name it cannot spell.
  std::filesystem::path::string_type name(1, '.');
  name.append(target.filename().native(), 0, kKeptNameChars);
  std::filesystem::path path = target.parent_path() / name;
  path += ".";
  path += hex;
  path += ".tmp";
  return path;
}

std::FILE* CreateTemporary(const std::filesystem::path& target, std::filesystem::path& path) {
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    path = TemporaryPathFor(target);
    errno = 0;
    if (std::FILE* file = CreateExclusive(path)) return file;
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

// The file a write to target replaces: target itself, or the file a symlink at target
// leads to (existing or not), so the write goes through the link and the link stays.
// A chain of links longer than the system's own limit is refused as the system would.
std::filesystem::path ThroughLinks(std::filesystem::path target) {
  constexpr int MaxLinks = 40;  // Linux's limit for a path's links
  for (int hops = 0; hops < MaxLinks; ++hops) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(target, error))) return target;
    const std::filesystem::path next = std::filesystem::read_symlink(target, error);
    if (error) ThrowIoError(error.value());
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  ThrowIoError(ELOOP);
}

// What the replacement of target must look like: nothing for a new file (the process's
// defaults apply), else the existing file's permission bits. The owner's write bit is
// read from the mode itself, not asked of access(), so that root is refused as well:
// a cleared bit means the user wants the file kept. A directory, FIFO, device or socket
// is refused too: a rename would turn a FIFO or a device node (as root, /dev/null) into
// a plain file, and would refuse a directory only at commit time, after another staged
// output may already have been committed.
std::optional<std::filesystem::perms> PermissionsToKeep(const std::filesystem::path& target) {
  std::error_code statusError;
  const std::filesystem::file_status status = std::filesystem::symlink_status(target, statusError);
  if (!std::filesystem::exists(status)) return std::nullopt;
  if (std::filesystem::is_directory(status)) ThrowIoError(EISDIR);
  if (!std::filesystem::is_regular_file(status)) throw IoError(texts::NotRegularOutput);
  const std::filesystem::perms permissions = status.permissions();
  if ((permissions & std::filesystem::perms::owner_write) == std::filesystem::perms::none)
    throw IoError(texts::WriteProtected);
  return permissions & std::filesystem::perms::mask;
}

}  // namespace

TStagedFile::TStagedFile(std::filesystem::path target, std::span<const std::uint8_t> bytes)
    : target_(ThroughLinks(std::move(target))) {
  // Refusals come before anything is written, while nothing has changed yet.
  const std::optional<std::filesystem::perms> keptPermissions = PermissionsToKeep(target_);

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
  if (keptPermissions) {
    std::error_code permissionsError;
    std::filesystem::permissions(path, *keptPermissions, std::filesystem::perm_options::replace,
                                 permissionsError);
    if (permissionsError) {
      RemoveQuietly(path);
      ThrowIoError(permissionsError.value());
    }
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
