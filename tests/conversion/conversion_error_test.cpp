/*
 * Checks that ThrowIoError turns an errno value into an IoError carrying that number and its
 * strerror text.
 */
#include "conversion/conversion_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

TEST(ConversionError, CarriesTheSystemText) {
  for (const int errnoValue : {ENOENT, ENOSPC, EISDIR}) {
    SCOPED_TRACE(errnoValue);
    try {
      conversion::ThrowIoError(errnoValue);
      ADD_FAILURE() << "no error raised";
    } catch (const conversion::IoError& error) {
      EXPECT_STREQ(error.what(), std::strerror(errnoValue));
      EXPECT_EQ(error.ErrnoValue(), errnoValue);
    }
  }
}

TEST(ConversionError, NeverReadsAsSuccess) {
  try {
    // Zero means no error to errno, so the thrown text must fall back to that of EIO.
    conversion::ThrowIoError(0);
    ADD_FAILURE() << "no error raised";
  } catch (const conversion::IoError& error) {
    EXPECT_STREQ(error.what(), std::strerror(EIO));
  }
}
