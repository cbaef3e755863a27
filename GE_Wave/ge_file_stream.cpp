// The wave's file stream. Other programs may still write the file while it is open: Linux
// has no share-deny-write, and an advisory lock would not stop them.
#include "GE_Wave/ge_file_stream.h"

#include <cstring>
#include <utility>

TGEFileStream::TGEFileStream(const std::string& path)
    : TGEFileStream(path, riff::RegularFile::Open(path)) {}

TGEFileStream::TGEFileStream(const std::string& path, riff::RegularFile file) : file_(std::move(file)) {
  if (file_.IsOpen()) return;
  // A FIFO, device or socket has no system reason of its own.
  const std::string reason = file_.refusal() == riff::RegularFile::Refusal::NotRegular
                                 ? "Not a regular file"
                                 : std::strerror(file_.errorNumber());
  throw EGEFileError("Cannot open file \"" + path + "\". " + reason);
}

std::size_t TGEFileStream::Read(std::uint8_t* out, std::size_t byteCount) {
  const std::size_t got = file_.ReadAt(positionBytes_, {out, byteCount});
  positionBytes_ += got;
  return got;
}
