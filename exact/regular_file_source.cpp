// The regular-file byte source (see regular_file_source.h).
#include "exact/regular_file_source.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "conversion/conversion_error.h"

namespace exact {

RegularFileSource::RegularFileSource(const std::filesystem::path& path) {
  errno = 0;
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) conversion::ThrowIoError(errno);
  struct stat info {};
  int refusal = 0;
  if (::fstat(fd_, &info) != 0) refusal = errno;
  else if (S_ISDIR(info.st_mode)) refusal = EISDIR;
  if (refusal != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd_);
    if (refusal != 0) conversion::ThrowIoError(refusal);
    throw NotRegularFile{};
  }
  // Regular files never block; clear the flag anyway so reads behave as usual.
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  sizeInBytes_ = static_cast<std::uint64_t>(info.st_size);
}

RegularFileSource::~RegularFileSource() { ::close(fd_); }

std::size_t RegularFileSource::ReadAt(std::uint64_t offsetBytes, std::span<std::uint8_t> out) {
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t got = ::pread(fd_, out.data() + done, out.size() - done,
                                static_cast<off_t>(offsetBytes + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // end of file or a read error: fewer bytes
    done += static_cast<std::size_t>(got);
  }
  return done;
}

}  // namespace exact
