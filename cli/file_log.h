// The buffered output of one input's conversion: two streams, for standard output and
// standard error, whose text is kept in the order written, so that a run of many files can
// print each file's lines together, in input order, whichever thread converted it. One
// thread writes a log; it is replayed once that thread is done with it.
#pragma once

#include <iosfwd>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace cli {

class TFileLog {
 public:
  TFileLog();
  TFileLog(const TFileLog&) = delete;
  TFileLog& operator=(const TFileLog&) = delete;

  std::ostream& out() { return out_; }
  std::ostream& err() { return err_; }

  // Writes the kept text to out and err in the order it came, flushing one stream before
  // the other takes over, so a terminal showing both shows that order too.
  void Replay(std::ostream& out, std::ostream& err) const;

 private:
  struct TPiece {
    bool toErr;
    std::string text;
  };

  // Appends what its stream writes to the log's pieces.
  class TPieceBuffer : public std::streambuf {
   public:
    TPieceBuffer(std::vector<TPiece>& pieces, bool toErr) : pieces_(pieces), toErr_(toErr) {}

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;

   private:
    std::string& Tail();
    std::vector<TPiece>& pieces_;
    bool toErr_;
  };

  std::vector<TPiece> pieces_;
  TPieceBuffer outBuffer_{pieces_, false};
  TPieceBuffer errBuffer_{pieces_, true};
  std::ostream out_{&outBuffer_};
  std::ostream err_{&errBuffer_};
};

}  // namespace cli
