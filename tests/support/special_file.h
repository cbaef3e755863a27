// A path that names something other than a regular file and opens without blocking:
// a FIFO with no writer, made in a folder, on POSIX; on Windows, which has no FIFOs in
// the file system, the NUL device.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// Throws std::system_error when the FIFO cannot be made.
std::filesystem::path NotRegularFile(const std::filesystem::path& folder, const std::string& name);

}  // namespace testsupport
