// The regular-file source on Windows: a C runtime descriptor opened from the UTF-8 path
// as UTF-16, described by _fstat64, and read by offset with ReadFile, so no stream buffer
// can serve bytes the file no longer holds. Windows has no FIFOs or sockets in the file
// system; its devices (NUL, CON) are refused as not regular.
#include "riff/regular_file.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <utility>

namespace riff {
namespace {

std::wstring Utf16(const std::string& text) {
  if (text.empty()) return {};
  const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                           static_cast<int>(text.size()), nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                        wide.data(), length);
  return wide;
}

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

RegularFile RegularFile::Open(const std::string& path) {
  RegularFile file;
  const std::wstring widePath = Utf16(path);
  if (widePath.empty() || widePath.find(L'\0') != std::wstring::npos) {
    // Not UTF-8, or empty: no file has that name.
    file.errorNumber_ = ENOENT;
    file.refusal_ = Refusal::Missing;
    return file;
  }
  const int fd = ::_wopen(widePath.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) {
    const int error = errno;
    // Opening a folder is "access denied" on Windows.
    if (error == EACCES && IsFolder(widePath)) {
      file.errorNumber_ = EISDIR;
      file.refusal_ = Refusal::Directory;
    } else {
      file.errorNumber_ = error;
      file.refusal_ = (error == ENOENT || error == ENOTDIR) ? Refusal::Missing : Refusal::Failed;
    }
    return file;
  }
  struct _stat64 info {};
  if (::_fstat64(fd, &info) != 0) {
    file.errorNumber_ = errno;
    file.refusal_ = Refusal::Failed;
  } else if ((info.st_mode & _S_IFMT) == _S_IFDIR) {
    file.errorNumber_ = EISDIR;
    file.refusal_ = Refusal::Directory;
  } else if ((info.st_mode & _S_IFMT) != _S_IFREG) {
    file.refusal_ = Refusal::NotRegular;
  } else {
    file.refusal_ = Refusal::None;
  }
  if (file.refusal_ != Refusal::None) {
    ::_close(fd);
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
  if (offsetBytes > static_cast<std::uint64_t>(INT64_MAX)) return 0;
  const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd_));
  std::size_t done = 0;
  while (done < out.size()) {
    // A positioned read: the offset travels with the call, not in the descriptor.
    const std::uint64_t at = offsetBytes + done;
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
    position.OffsetHigh = static_cast<DWORD>(at >> 32);
    const std::size_t left = out.size() - done;
    const DWORD wanted = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
    DWORD got = 0;
    if (!::ReadFile(handle, out.data() + done, wanted, &got, &position)) {
      if (::GetLastError() == ERROR_HANDLE_EOF) break;
      if (readErrorNumber_ == 0) readErrorNumber_ = EIO;
      break;
    }
    if (got == 0) break;  // the end of the file
    done += got;
  }
  return done;
}

int RegularFile::Close() {
  if (fd_ < 0) return 0;
  const int result = ::_close(std::exchange(fd_, -1));
  return result == 0 ? 0 : errno;
}

}  // namespace riff
