// A byte source over a regular file, opened so that a FIFO or device is refused before it
// can block: non-blocking open, then fstat of the open descriptor. Reads use pread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "riff/byte_source.h"

namespace exact {

class RegularFileSource final : public riff::ByteSource {
 public:
  // Throws conversion::IoError with the system's text when the file cannot be opened or is
  // a directory; NotRegularFile when it is anything else that is not a regular file.
  explicit RegularFileSource(const std::filesystem::path& path);
  ~RegularFileSource() override;
  RegularFileSource(const RegularFileSource&) = delete;
  RegularFileSource& operator=(const RegularFileSource&) = delete;

  std::uint64_t SizeInBytes() const override { return sizeInBytes_; }
  std::size_t ReadAt(std::uint64_t offsetBytes, std::span<std::uint8_t> out) override;

  struct NotRegularFile {};

 private:
  int fd_ = -1;
  std::uint64_t sizeInBytes_ = 0;  // at open; a file that shrinks later reads short
};

}  // namespace exact
