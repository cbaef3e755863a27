// Whole-file reads and writes for test fixtures, and the system's text for an errno.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// Creates or replaces path with exactly bytes. Throws std::runtime_error when the file
// cannot be written, so a fixture never goes missing unnoticed.
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
// Every byte of path; empty when it cannot be read.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);
// The same as text.
std::string ReadText(const std::filesystem::path& path);
// What the system says for errnoValue, as the code under test reports it.
std::string SystemText(int errnoValue);

}  // namespace testsupport
