// Raising IoError with the system's own text for an errno value.
#include "conversion/conversion_error.h"

#include <cerrno>
#include <system_error>

namespace conversion {

void ThrowIoError(int errnoValue) {
  // A failure that left errno unset still has to read as an I/O error, not "Success".
  if (errnoValue == 0) errnoValue = EIO;
  // generic_category's text is strerror's, without strerror's shared buffer.
  throw IoError(std::generic_category().message(errnoValue), errnoValue);
}

}  // namespace conversion
