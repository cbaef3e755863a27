// What the exact path refuses a sound for: a kind and its facts, never a sentence. The
// user's sentence is made at the edge (exact_texts.h), so the window, the command line and
// a batch summary all read the same kind.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace exact {

enum class DecodeErrorKind {
  NotRegularFile,     // a FIFO, device or socket: it has no size and may block or never end
  Unreadable,         // libsndfile cannot read it as a sound; Reason() is libsndfile's text
  BadRateOrChannels,  // libsndfile read it but gave it no rate or no channel
  RateOutOfBounds,    // its rate lies outside what is decoded: RateHz() and LimitHz()
  NoFrames,           // it holds no frame
  LibraryMissing,     // a codec library or one of its functions cannot be loaded: Library(),
                      // Symbol() (empty when the library itself is missing), Reason()
};

class DecodeError : public std::runtime_error {
 public:
  // reason: libsndfile's text (Unreadable) or the loader's (LibraryMissing).
  explicit DecodeError(DecodeErrorKind kind, std::string reason = {});
  // libsndfile's refusal to open a sound, by its reason. Its reason for a header without a
  // rate or a channel count makes it BadRateOrChannels; else Unreadable with the
  // TellingReason (its catch-alls leave none).
  static DecodeError Unreadable(const std::string& libsndfileReason);
  // A rate above the highest or below the lowest one decoded; limitHz is the bound crossed.
  static DecodeError RateOutOfBounds(std::uint32_t rateHz, std::uint32_t limitHz);
  // A library that did not load (symbol empty) or lacks symbol; reason without its name.
  static DecodeError LibraryMissing(std::string library, std::string symbol, std::string reason);

  DecodeErrorKind Kind() const { return kind_; }
  const std::string& Reason() const { return reason_; }
  std::uint32_t RateHz() const { return rateHz_; }
  std::uint32_t LimitHz() const { return limitHz_; }
  const std::string& Library() const { return library_; }
  const std::string& Symbol() const { return symbol_; }

 private:
  DecodeErrorKind kind_;
  std::string reason_;
  std::uint32_t rateHz_ = 0;
  std::uint32_t limitHz_ = 0;
  std::string library_;
  std::string symbol_;
};

// libsndfile's reason as it is passed on: empty for its catch-alls, which say nothing true
// of a regular file read through a byte source ("File does not exist or is not a regular
// file (possibly a pipe?).", said when the MP3 decoder gives up at the start, and
// "Unspecified internal error.", said when it gives up inside the file).
std::string TellingReason(const std::string& libsndfileReason);

}  // namespace exact
