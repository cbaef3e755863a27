// Loading the codec libraries: a refusal names the library once, and the function missing.
#include "exact/codec_libraries.h"

#include <gtest/gtest.h>

#include <string>

#include "exact/decode_error.h"

using exact::DecodeError;
using exact::DecodeErrorKind;

// The name is made up, so the loader has to fail. The error must carry the library's name in
// Library alone, because a Reason that repeated it would name it twice in a message.
TEST(CodecLibraries, AMissingLibraryIsNamedOnceWithTheLoadersReason) {
#ifdef _WIN32
  const char* const library = "pelomir-nincs.dll";
#else
  const char* const library = "libpelomir-nincs.so.0";
#endif
  try {
    exact::codecs::OpenLibrary(library);
    ADD_FAILURE() << "loaded";
  } catch (const DecodeError& error) {
    EXPECT_EQ(error.Kind(), DecodeErrorKind::LibraryMissing);
    EXPECT_EQ(error.Library(), library);
    // Both failures have the kind LibraryMissing; an empty Symbol is what tells a missing library
    // from a missing function.
    EXPECT_EQ(error.Symbol(), "");
#ifdef _WIN32
    // The system's own words, which differ between its versions and languages.
    EXPECT_NE(error.Reason(), "");
    EXPECT_EQ(error.Reason().find(library), std::string::npos) << error.Reason();
#else
    // The loader's own message begins with the library's name and a colon; the exact match shows
    // that this prefix is gone.
    EXPECT_EQ(error.Reason(), "cannot open shared object file: No such file or directory");
#endif
  }
}

TEST(CodecLibraries, AMissingFunctionNamesItsLibrary) {
  // Opened outside the try block: if soxr itself were missing, the error would have the same kind
  // as the one expected below.
  void* soxr = exact::codecs::OpenLibrary(exact::codecs::SoxrLibrary);
  try {
    exact::codecs::FindSymbol(soxr, exact::codecs::SoxrLibrary, "soxr_nincs");
    ADD_FAILURE() << "found";
  } catch (const DecodeError& error) {
    EXPECT_EQ(error.Kind(), DecodeErrorKind::LibraryMissing);
    EXPECT_EQ(error.Library(), exact::codecs::SoxrLibrary);
    EXPECT_EQ(error.Symbol(), "soxr_nincs");
    EXPECT_EQ(error.Reason(), "");
  }
}
