// A failed read or write of a file as the user reads it: in Hungarian, the common system
// reasons worded in Hungarian, any other after a Hungarian lead in the system's own words.
// The caller names the file.
#pragma once

#include <string>

#include "conversion/conversion_error.h"

namespace conversion::texts {

// "A fájl nem olvasható be: <reason>." or, for a reason without a Hungarian wording,
// "A fájl nem olvasható be. A rendszer válasza: <system text>". An IoError with the core's
// own text (no errno: a write-protected or non-regular output) reads as it is.
std::string ReadFailureText(const IoError& error);
// The same with "A fájl nem írható ki".
std::string WriteFailureText(const IoError& error);

}  // namespace conversion::texts
