// A random-access source of file bytes for the chunk walk: memory or an open file.
// Reads never throw; a read past the end delivers fewer bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace riff {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::uint64_t SizeInBytes() const = 0;
  // Copies up to out.size() bytes starting at offsetBytes; returns how many were copied.
  virtual std::size_t ReadAt(std::uint64_t offsetBytes, std::span<std::uint8_t> out) = 0;
};

// A source over bytes in memory. The span must outlive the source.
class SpanSource final : public ByteSource {
 public:
  explicit SpanSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t SizeInBytes() const override { return bytes_.size(); }
  std::size_t ReadAt(std::uint64_t offsetBytes, std::span<std::uint8_t> out) override {
    if (offsetBytes >= bytes_.size()) return 0;
    const std::size_t count =
        std::min<std::uint64_t>(out.size(), bytes_.size() - offsetBytes);
    if (count) std::memcpy(out.data(), bytes_.data() + offsetBytes, count);
    return count;
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

}  // namespace riff
