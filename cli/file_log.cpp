// The buffered output of one input's conversion (see file_log.h).
#include "cli/file_log.h"

namespace cli {

TFileLog::TFileLog() = default;

// Opens a new piece only when the stream changes: out "a", out "b", err "c" is kept as "ab", "c".
std::string& TFileLog::TPieceBuffer::Tail() {
  if (pieces_.empty() || pieces_.back().toErr != toErr_) pieces_.push_back({toErr_, {}});
  return pieces_.back().text;
}

// The buffer sets no put area, so single characters arrive here one by one; eof stores nothing,
// and not_eof still reports success.
TFileLog::TPieceBuffer::int_type TFileLog::TPieceBuffer::overflow(int_type c) {
  if (!traits_type::eq_int_type(c, traits_type::eof())) Tail() += traits_type::to_char_type(c);
  return traits_type::not_eof(c);
}

std::streamsize TFileLog::TPieceBuffer::xsputn(const char* text, std::streamsize count) {
  Tail().append(text, static_cast<std::size_t>(count));
  return count;
}

void TFileLog::Replay(std::ostream& out, std::ostream& err) const {
  for (const TPiece& piece : pieces_) {
    std::ostream& target = piece.toErr ? err : out;
    target << piece.text;
    target.flush();
  }
}

}  // namespace cli
