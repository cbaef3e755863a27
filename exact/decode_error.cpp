// The decoder's error kinds (see decode_error.h). what() is a short developer's note in
// English for logs and test output; users read exact::texts::ErrorText.
#include "exact/decode_error.h"

#include <string>
#include <utility>

namespace exact {
namespace {

std::string NoteOf(DecodeErrorKind kind, const std::string& reason) {
  std::string note;
  // There is no default: a new kind needs its own case, or its note starts empty.
  switch (kind) {
    case DecodeErrorKind::NotRegularFile: note = "not a regular file"; break;
    case DecodeErrorKind::Unreadable: note = "unreadable sound"; break;
    case DecodeErrorKind::BadRateOrChannels: note = "bad rate or channel count"; break;
    case DecodeErrorKind::RateOutOfBounds: note = "rate out of bounds"; break;
    case DecodeErrorKind::NoFrames: note = "no frames"; break;
    case DecodeErrorKind::LibraryMissing: note = "library missing"; break;
  }
  if (!reason.empty()) {
    note += ": ";
    note += reason;
  }
  return note;
}

}  // namespace

// The base class is initialised first, so NoteOf reads reason before it is moved into reason_.
DecodeError::DecodeError(DecodeErrorKind kind, std::string reason)
    : std::runtime_error(NoteOf(kind, reason)), kind_(kind), reason_(std::move(reason)) {}

// libsndfile's own words, as its error table spells them.
std::string TellingReason(const std::string& libsndfileReason) {
  // Whole strings are compared, full stop included; a reason spelt any other way is passed on
  // unchanged.
  if (libsndfileReason == "File does not exist or is not a regular file (possibly a pipe?)." ||
      libsndfileReason == "Unspecified internal error.")
    return {};
  return libsndfileReason;
}

DecodeError DecodeError::Unreadable(const std::string& libsndfileReason) {
  // Tested on the raw text. The kind alone tells this case, so no reason is kept.
  if (libsndfileReason == "Internal error : SF_INFO struct incomplete.")
    return DecodeError(DecodeErrorKind::BadRateOrChannels);
  return DecodeError(DecodeErrorKind::Unreadable, TellingReason(libsndfileReason));
}

DecodeError DecodeError::RateOutOfBounds(std::uint32_t rateHz, std::uint32_t limitHz) {
  // This text is only for what(), which keeps its own copy when reason_ is cleared: 900 Hz against
  // 1000 gives "rate out of bounds: 900 Hz, limit 1000 Hz".
  DecodeError error(DecodeErrorKind::RateOutOfBounds,
                    std::to_string(rateHz) + " Hz, limit " + std::to_string(limitHz) + " Hz");
  error.reason_.clear();  // the facts are the two rates
  error.rateHz_ = rateHz;
  error.limitHz_ = limitHz;
  return error;
}

DecodeError DecodeError::LibraryMissing(std::string library, std::string symbol, std::string reason) {
  // The note is built from all three strings before they are moved into the fields below. Reason()
  // then gives the loader's text alone, without the library's name that what() carries.
  DecodeError error(DecodeErrorKind::LibraryMissing,
                    library + (symbol.empty() ? "" : " " + symbol) + ": " + reason);
  error.reason_ = std::move(reason);
  error.library_ = std::move(library);
  error.symbol_ = std::move(symbol);
  return error;
}

}  // namespace exact
