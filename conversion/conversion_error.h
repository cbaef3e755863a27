// The error raised by file input and output of the conversion core.
// Its message is the system's own text for the failure (strerror), or the core's own
// text where the system has none (a write-protected output).
#pragma once

#include <stdexcept>
#include <string>

namespace conversion {

class IoError : public std::runtime_error {
 public:
  explicit IoError(const std::string& systemText) : std::runtime_error(systemText) {}
};

// Throws IoError with the system's text for errnoValue (ENOSPC for a short write).
[[noreturn]] void ThrowIoError(int errnoValue);

}  // namespace conversion
