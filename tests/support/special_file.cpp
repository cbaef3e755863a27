/*
 * Makes a new FIFO on each POSIX call, so a name already taken in the folder throws, and leaves
 * its removal to the caller; Windows uses neither argument.
 */
#include "support/special_file.h"

#include <cerrno>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace testsupport {

std::filesystem::path NotRegularFile(const std::filesystem::path& folder, const std::string& name) {
#ifdef _WIN32
  (void)folder;
  (void)name;
  return "NUL";
#else
  const std::filesystem::path fifo = folder / name;
  if (::mkfifo(fifo.c_str(), 0600) != 0)
    throw std::system_error(errno, std::generic_category(), "cannot make the FIFO " + fifo.string());
  return fifo;
#endif
}

}  // namespace testsupport
