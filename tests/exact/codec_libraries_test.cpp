// Loading the codec libraries: a refusal names the library once, and the function missing.
#include "exact/codec_libraries.h"

#include <gtest/gtest.h>

#include "exact/decode_error.h"

using exact::DecodeError;
using exact::DecodeErrorKind;

TEST(CodecLibraries, AMissingLibraryIsNamedOnceWithTheLoadersReason) {
  try {
    exact::codecs::OpenLibrary("libpelomir-nincs.so.0");
    ADD_FAILURE() << "loaded";
  } catch (const DecodeError& error) {
    EXPECT_EQ(error.Kind(), DecodeErrorKind::LibraryMissing);
    EXPECT_EQ(error.Library(), "libpelomir-nincs.so.0");
    EXPECT_EQ(error.Symbol(), "");
    EXPECT_EQ(error.Reason(), "cannot open shared object file: No such file or directory");
  }
}

TEST(CodecLibraries, AMissingFunctionNamesItsLibrary) {
  void* soxr = exact::codecs::OpenLibrary(exact::codecs::SoxrLibrary);
  try {
    exact::codecs::FindSymbol(soxr, exact::codecs::SoxrLibrary, "soxr_nincs");
    ADD_FAILURE() << "found";
  } catch (const DecodeError& error) {
    EXPECT_EQ(error.Kind(), DecodeErrorKind::LibraryMissing);
    EXPECT_EQ(error.Library(), "libsoxr.so.0");
    EXPECT_EQ(error.Symbol(), "soxr_nincs");
    EXPECT_EQ(error.Reason(), "");
  }
}
