// The regular-file source on POSIX descriptors: pread, so no stream buffer can serve bytes
// the file no longer holds.
#include "riff/regular_file.h"

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace riff {
namespace {

RegularFile::Refusal RefusalOfOpenError(int errorNumber) {
  switch (errorNumber) {
    case ENOENT:
    case ENOTDIR: return RegularFile::Refusal::Missing;
    // Opening a socket, or a device with no driver behind it, gives ENXIO.
    case ENXIO: return RegularFile::Refusal::NotRegular;
    default: return RegularFile::Refusal::Failed;
  }
}

}  // namespace

RegularFile RegularFile::Open(const std::string& path) {
  RegularFile file;
  // Non-blocking: a FIFO without a writer would otherwise hang the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    file.errorNumber_ = errno;
    file.refusal_ = RefusalOfOpenError(file.errorNumber_);
    // A socket's "No such device or address" says nothing of what is wrong: it is refused
    // as a FIFO is, with no system reason.
    if (file.refusal_ == Refusal::NotRegular) file.errorNumber_ = 0;
    return file;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    file.errorNumber_ = errno;
    file.refusal_ = Refusal::Failed;
  } else if (S_ISDIR(info.st_mode)) {
    file.errorNumber_ = EISDIR;
    file.refusal_ = Refusal::Directory;
  } else if (!S_ISREG(info.st_mode)) {
    file.refusal_ = Refusal::NotRegular;
  } else {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
      file.errorNumber_ = errno;
      file.refusal_ = Refusal::Failed;
    } else {
      file.refusal_ = Refusal::None;
    }
  }
  if (file.refusal_ != Refusal::None) {
    ::close(fd);
    return file;
  }
  file.fd_ = fd;
  file.sizeInBytes_ = static_cast<std::uint64_t>(info.st_size);
  return file;
}

RegularFile::~RegularFile() { Close(); }

RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      refusal_(other.refusal_),
      errorNumber_(other.errorNumber_),
      readErrorNumber_(other.readErrorNumber_),
      sizeInBytes_(other.sizeInBytes_) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    refusal_ = other.refusal_;
    errorNumber_ = other.errorNumber_;
    readErrorNumber_ = other.readErrorNumber_;
    sizeInBytes_ = other.sizeInBytes_;
  }
  return *this;
}

std::size_t RegularFile::ReadAt(std::uint64_t offsetBytes, std::span<std::uint8_t> out) {
  if (fd_ < 0 || out.empty()) return 0;
  if (offsetBytes > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return 0;
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t got = ::pread(fd_, out.data() + done, out.size() - done,
                                static_cast<off_t>(offsetBytes + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      if (readErrorNumber_ == 0) readErrorNumber_ = errno;
      break;
    }
    if (got == 0) break;  // the end of the file
    done += static_cast<std::size_t>(got);
  }
  return done;
}

int RegularFile::Close() {
  if (fd_ < 0) return 0;
  const int result = ::close(std::exchange(fd_, -1));
  return result == 0 ? 0 : errno;
}

}  // namespace riff
