// The wave's open WAV file: a read-only stream with a position over the program's one
// regular-file source, also a riff::ByteSource for the chunk walk. Opening failures throw;
// reads never throw and may deliver less.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "riff/regular_file.h"

// A file error that leaves a wave's constructor (cannot open, header or fmt cut short).
class EGEFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TGEFileStream final : public riff::ByteSource {
 public:
  // Opens path for reading; throws EGEFileError with the system's reason when it cannot.
  explicit TGEFileStream(const std::string& path);
  // Takes a file opened for path; throws EGEFileError, as above, when it was refused.
  TGEFileStream(const std::string& path, riff::RegularFile file);

  std::uint64_t SizeInBytes() const override { return file_.SizeInBytes(); }
  std::size_t ReadAt(std::uint64_t offsetBytes, std::span<std::uint8_t> out) override {
    return file_.ReadAt(offsetBytes, out);
  }

  // Sequential reads from Position(); a seek past the end is allowed (reads then give 0).
  void Seek(std::uint64_t positionBytes) { positionBytes_ = positionBytes; }
  std::uint64_t Position() const { return positionBytes_; }
  std::size_t Read(std::uint8_t* out, std::size_t byteCount);

 private:
  riff::RegularFile file_;
  std::uint64_t positionBytes_ = 0;
};
