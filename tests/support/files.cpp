// Fixture files through std::fstream.
#include "support/files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace testsupport {

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // Closing flushes what is still buffered, so a write that fails only then, as on a full disk, is
  // seen by the test below.
  out.close();
  if (!out) throw std::runtime_error("cannot write the fixture " + path.string());
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A stream that did not open gives end of file at once, so the range is empty and nothing is
  // thrown.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The generic category takes errno values on Windows too, where the system category expects Win32
// codes.
std::string SystemText(int errnoValue) { return std::generic_category().message(errnoValue); }

}  // namespace testsupport
