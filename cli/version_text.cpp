// The --version text (see version_text.h).
#include "cli/version_text.h"

#include "exact/codec_libraries.h"
#include "exact/exact_texts.h"

#ifndef PELOMIR_VERSION
#error "PELOMIR_VERSION must be defined by the build"
#endif

namespace cli {
namespace {

// Each library gets its own try, so a DecodeError from one fills only its own line and the other
// is still asked. Other exceptions pass through.
template <typename Version>
std::string LibraryLine(Version version) {
  try {
    return version();
  } catch (const exact::DecodeError& error) {
    return exact::texts::DecodeErrorText(error);
  }
}

}  // namespace

std::string VersionText() {
  std::string text = "pelomir-convert " PELOMIR_VERSION "\n";
  text += LibraryLine(exact::codecs::SndfileVersion);
  text += "\n";
  // No newline follows this last line.
  text += LibraryLine(exact::codecs::SoxrVersion);
  return text;
}

}  // namespace cli
