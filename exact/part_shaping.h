// The stages between reading a part of a sound and resampling it: silence trimmed, the
// byte budget's cut, and the fades. Mono samples at the file's rate in, the same out; it
// knows no file and no codec: the caller seeks to the part and hands over a reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "exact/byte_budget.h"
#include "exact/quantiser.h"

namespace exact {

// What the user asks of the part's ends besides where they lie. Values out of range are
// clamped.
struct TPartSettings {
  bool TrimSilence = false;
  int FadeInMilliseconds = 0;    // MinFadeMilliseconds..MaxFadeMilliseconds (fades.h)
  int FadeOutMilliseconds = 0;

  bool operator==(const TPartSettings&) const = default;
};

// Where the part lies and what it becomes.
struct TPartFrame {
  std::uint32_t FileRateHz = 0;
  std::uint32_t TvcRateHz = 0;
  int DigiType = 1;
  std::uint32_t MaxBytes = MaxBudgetBytes;  // the budget, MinBudgetBytes..MaxBudgetBytes
  std::uint64_t FirstFrame = 0;             // the reader starts here
  std::optional<std::uint64_t> EndFrame;    // none: to the end of the file
  std::uint64_t FileFrames = 0;             // as the file states it (maybe an estimate)
};

// Appends up to frameCount more mono frames of the file, in order, to mono; returns how
// many it appended. Fewer than asked: the file ended.
using TMonoReader = std::function<std::size_t(std::size_t frameCount, std::vector<float>& mono)>;

struct TShapedPart {
  std::vector<float> Samples;       // mono at the file's rate: what is resampled
  std::uint64_t FirstFrame = 0;     // of the file, where Samples starts
  std::uint64_t TrimmedFrames = 0;  // dropped as silence at both ends
  bool BudgetCut = false;           // the part went on past what the budget holds
  // The most levels to keep of the resampled, quantised part: what the budget stores.
  std::size_t StoredLevels = 0;

  std::uint64_t EndFrame() const { return FirstFrame + Samples.size(); }
};

// Reads the part through read (never more than the part, and beyond the budget only as
// far as trimmed silence needs), trims its silent edges when asked (judged with settings),
// cuts it at the budget, and fades: each end inside the file by EdgeFadeMilliseconds at
// least, and the ends by the fades asked for. Throws what read throws and std::bad_alloc.
TShapedPart ShapePart(const TMonoReader& read, const TPartFrame& frame, const TPartSettings& part,
                      const TExactSettings& settings);

}  // namespace exact
