// Little-endian integers of a RIFF file, read from bytes that the caller knows are there.
#pragma once

#include <cstdint>

namespace riff {

inline std::uint16_t U16Le(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
inline std::uint32_t U32Le(const std::uint8_t* p) {
  return std::uint32_t(U16Le(p)) | std::uint32_t(U16Le(p + 2)) << 16;
}

}  // namespace riff
