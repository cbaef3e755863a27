// Creating a file that must not exist yet, as a binary stream: the one place where the
// system's own call is chosen (fopen's "x" on POSIX; _wsopen_s on Windows, whose C runtime
// has no "x" and whose fopen takes no UTF-16 names).
#pragma once

#include <cstdio>
#include <filesystem>

namespace conversion {

// The new file open for writing, or nullptr with errno set (EEXIST when path exists).
std::FILE* CreateExclusive(const std::filesystem::path& path);

}  // namespace conversion
