// A regular file opened for reading by offset: the one way this program opens an input
// file. Opening never blocks and never throws: a FIFO, device or socket is refused, not
// waited for, and each refusal says why, so every caller keeps its own rule for it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "riff/byte_source.h"

namespace riff {

class RegularFile final : public ByteSource {
 public:
  enum class Refusal {
    None,        // open: a regular file
    Missing,     // nothing at the path (ENOENT, ENOTDIR)
    Directory,   // a folder
    NotRegular,  // a FIFO, device or socket: no size, and it may block or never end
    Failed,      // the system refused to open or describe it (permission, too many files...)
  };

  // Opens path non-blocking, describes the open descriptor (so nothing can be swapped in
  // between), refuses anything that is not a regular file, then clears the non-blocking flag.
  static RegularFile Open(const std::string& path);

  RegularFile() = default;
  ~RegularFile() override;
  RegularFile(RegularFile&& other) noexcept;
  RegularFile& operator=(RegularFile&& other) noexcept;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  Refusal refusal() const { return refusal_; }
  // The system's reason for a refusal (errno): EISDIR for a folder, always 0 for NotRegular
  // (a socket's open fails with ENXIO, which is not passed on). Read a refusal one way:
  // NotRegular gets the caller's own rule, every other refusal this reason.
  int errorNumber() const { return errorNumber_; }

  // The size when it was opened.
  std::uint64_t SizeInBytes() const override { return sizeInBytes_; }
  // Reads from the file as it is now: fewer bytes past its end or after a failed read.
  std::size_t ReadAt(std::uint64_t offsetBytes, std::span<std::uint8_t> out) override;
  // errno of the first read that failed (not one that met the end); 0 while none did.
  int readErrorNumber() const { return readErrorNumber_; }

  // Closes now; 0 or the errno of a failing close. The destructor closes otherwise.
  int Close();

 private:
  int fd_ = -1;
  Refusal refusal_ = Refusal::Failed;
  int errorNumber_ = 0;
  int readErrorNumber_ = 0;
  std::uint64_t sizeInBytes_ = 0;
};

}  // namespace riff
