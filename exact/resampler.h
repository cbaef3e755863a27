// Resampling mono samples from one rate to another with libsoxr's very-high-quality recipe,
// for any ratio, so pitch and duration are exact.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace exact {

// samples at fromHz resampled to toHz, with offset subtracted from every sample on the way
// in (the filter sees silence before the first sample and after the last, so an offset left
// in would ring there as a click). Empty when samples is or either rate is 0. Throws
// std::bad_alloc, or std::runtime_error when libsoxr cannot be loaded or refuses the rates.
std::vector<float> Resample(std::span<const float> samples, std::uint32_t fromHz,
                            std::uint32_t toHz, double offset = 0);

}  // namespace exact
