/*
 * _wsopen_s creates the file, failing if it exists, and _fdopen wraps its descriptor in a stream.
 * Failures return nullptr with errno set.
 */
#include "conversion/exclusive_file.h"

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <cerrno>

namespace conversion {

std::FILE* CreateExclusive(const std::filesystem::path& path) {
  int fd = -1;
  const errno_t error =
      ::_wsopen_s(&fd, path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                  _SH_DENYNO, _S_IREAD | _S_IWRITE);
  if (error != 0) {
    errno = error;
    return nullptr;
  }
  std::FILE* file = ::_fdopen(fd, "wb");
  if (!file) {
    // Saved first, since the cleanup calls may change errno.
    const int fdopenError = errno;
    ::_close(fd);
    ::_wremove(path.c_str());
    errno = fdopenError;
  }
  return file;
}

}  // namespace conversion
