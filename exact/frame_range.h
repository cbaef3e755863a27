// A run of a file's frames, by frame number: the part of a sound a conversion takes.
#pragma once

#include <cstdint>

namespace exact {

struct TFrameRange {
  std::uint64_t First = 0;          // the first frame taken
  std::uint64_t Count = UINT64_MAX;  // frames from First on; more than the file holds: to its end

  bool operator==(const TFrameRange&) const = default;
};

}  // namespace exact
