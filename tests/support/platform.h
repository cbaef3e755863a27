// What the tests expect that differs between POSIX and Windows, in one place, so that a
// test keeps one table and picks its variant rows or values from here.
#pragma once

#include <cerrno>
#include <filesystem>

namespace testsupport::platform {

#ifdef _WIN32
inline constexpr bool kWindows = true;
// A path under a regular file: Windows says the path is not found.
inline constexpr int kUnderARegularFileErrno = ENOENT;
// A device that opens and reads without blocking.
inline constexpr const char* kDevicePath = "NUL";
#else
inline constexpr bool kWindows = false;
inline constexpr int kUnderARegularFileErrno = ENOTDIR;
inline constexpr const char* kDevicePath = "/dev/zero";
#endif
// FIFOs, Unix-domain sockets, devices at a path and resource limits exist on POSIX only.
inline constexpr bool kHasSpecialFiles = !kWindows;

// The permission bits a file has after being given mode: Windows keeps only a read-only
// flag, which clears every write bit or none.
inline std::filesystem::perms AsStored(std::filesystem::perms mode) {
  using std::filesystem::perms;
  if (!kWindows) return mode;
  const bool writable = (mode & perms::owner_write) != perms::none;
  return writable ? perms(0666) : perms(0444);
}

}  // namespace testsupport::platform
