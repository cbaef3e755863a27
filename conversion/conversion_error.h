// The error raised by file input and output of the conversion core.
// Its message is the system's own text for the failure (strerror), or the core's own
// text where the system has none (a write-protected output).
#pragma once

#include <stdexcept>
#include <string>

namespace conversion {

class IoError : public std::runtime_error {
 public:
  // errnoValue: the system's reason, 0 for the core's own texts.
  explicit IoError(const std::string& systemText, int errnoValue = 0)
      : std::runtime_error(systemText), errnoValue_(errnoValue) {}
  int ErrnoValue() const { return errnoValue_; }

 private:
  int errnoValue_;
};

// Throws IoError with the system's text for errnoValue (ENOSPC for a short write).
[[noreturn]] void ThrowIoError(int errnoValue);

}  // namespace conversion
