// Fades at the ends of a mono sound, so converted data never starts or ends on a jump:
// each end is raised from or lowered to the sound's mean (what conditioning takes for
// silence, level 8) along a half cosine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace exact {

// The fade every end inside sound gets (a chosen end, a budget cut, a trimmed edge).
inline constexpr int EdgeFadeMilliseconds = 10;
// The range of the longer fades a user may ask for.
inline constexpr int MinFadeMilliseconds = 0;
inline constexpr int MaxFadeMilliseconds = 5000;

// Frames of milliseconds at rateHz, rounded to the nearest.
std::size_t FramesOfMilliseconds(int milliseconds, std::uint32_t rateHz);

// Fades the first fadeInFrames samples up from the mean and the last fadeOutFrames down to
// it (each clamped to the sound's length; they may overlap). The first and last faded
// samples lie on the mean itself.
void ApplyFades(std::vector<float>& samples, std::size_t fadeInFrames, std::size_t fadeOutFrames);

}  // namespace exact
