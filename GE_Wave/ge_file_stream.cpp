// The wave's file stream on stdio. Other programs may still write the file while it is
// open: Linux has no share-deny-write, and an advisory lock would not stop them.
#include "GE_Wave/ge_file_stream.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

TGEFileStream::TGEFileStream(const std::string& path) {
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) {
    const int error = errno;
    throw EGEFileError("Cannot open file \"" + path + "\". " + std::strerror(error));
  }
  struct stat info {};
  int error = 0;
  if (fstat(fileno(file_), &info) != 0) error = errno;
  else if (S_ISDIR(info.st_mode)) error = EISDIR;
  if (error != 0) {
    std::fclose(file_);
    file_ = nullptr;
    throw EGEFileError("Cannot open file \"" + path + "\". " + std::strerror(error));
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
