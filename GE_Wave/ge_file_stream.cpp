// The wave's file stream on stdio. Other programs may still write the file while it is
// open: Linux has no share-deny-write, and an advisory lock would not stop them.
#include "GE_Wave/ge_file_stream.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void ThrowOpenError(const std::string& path, const std::string& reason) {
  throw EGEFileError("Cannot open file \"" + path + "\". " + reason);
}

}  // namespace

TGEFileStream::TGEFileStream(const std::string& path) {
  // Non-blocking, so that a FIFO cannot hang the GUI thread before it is refused.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) ThrowOpenError(path, std::strerror(errno));
  struct stat info {};
  std::string refusal;
  if (::fstat(fd, &info) != 0) refusal = std::strerror(errno);
  else if (S_ISDIR(info.st_mode)) refusal = std::strerror(EISDIR);
  else if (!S_ISREG(info.st_mode)) refusal = "Not a regular file";
  if (refusal.empty()) {
    file_ = ::fdopen(fd, "rb");
    if (!file_) refusal = std::strerror(errno);
  }
  if (!refusal.empty()) {
    ::close(fd);
    ThrowOpenError(path, refusal);
  }
  sizeInBytes_ = static_cast<std::uint64_t>(info.st_size);
}

TGEFileStream::~TGEFileStream() {
  if (file_) std::fclose(file_);
}

std::size_t TGEFileStream::ReadAt(std::uint64_t offsetBytes, std::span<std::uint8_t> out) {
  if (out.empty() || offsetBytes >= sizeInBytes_) return 0;
  if (fseeko(file_, static_cast<off_t>(offsetBytes), SEEK_SET) != 0) return 0;
  const std::size_t got = std::fread(out.data(), 1, out.size(), file_);
  std::clearerr(file_);
  return got;
}

std::size_t TGEFileStream::Read(std::uint8_t* out, std::size_t byteCount) {
  const std::size_t got = ReadAt(positionBytes_, {out, byteCount});
  positionBytes_ += got;
  return got;
}
