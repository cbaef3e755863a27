// The wave's open WAV file: a read-only stream with a position, also a riff::ByteSource
// for the chunk walk. Opening failures throw; reads never throw and may deliver less.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <stdexcept>
#include <string>

#include "riff/byte_source.h"

// A file error that leaves a wave's constructor (cannot open, header or fmt cut short).
class EGEFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TGEFileStream final : public riff::ByteSource {
 public:
  // Opens path for reading; throws EGEFileError with the system's reason when it cannot.
  explicit TGEFileStream(const std::string& path);
  ~TGEFileStream() override;
  TGEFileStream(const TGEFileStream&) = delete;
  TGEFileStream& operator=(const TGEFileStream&) = delete;

  std::uint64_t SizeInBytes() const override { return sizeInBytes_; }
  std::size_t ReadAt(std::uint64_t offsetBytes, std::span<std::uint8_t> out) override;

  // Sequential reads from Position(); a seek past the end is allowed (reads then give 0).
  void Seek(std::uint64_t positionBytes) { positionBytes_ = positionBytes; }
  std::uint64_t Position() const { return positionBytes_; }
  std::size_t Read(std::uint8_t* out, std::size_t byteCount);

 private:
  std::FILE* file_ = nullptr;
  std::uint64_t sizeInBytes_ = 0;
  std::uint64_t positionBytes_ = 0;
};
