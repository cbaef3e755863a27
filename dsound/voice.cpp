// The resampling kernel: linear interpolation in fixed point, one loop per sample layout,
// run in stretches that never cross the buffer's end so the inner loop has no end test.
#include "dsound/voice.h"

#include <algorithm>

namespace dsound {
namespace {

// Samples scaled to signed 16-bit range: 8-bit data is centred on 128.
struct Pcm8 {
  static std::int32_t At(const std::uint8_t* frame, int channel) {
    return (std::int32_t(frame[channel]) - 128) << 8;
  }
};
struct Pcm16 {
  static std::int32_t At(const std::uint8_t* frame, int channel) {
    const std::uint8_t* p = frame + 2 * channel;
    return std::int16_t(std::uint16_t(p[0] | (p[1] << 8)));
  }
};

// Between s0 and s1 by the phase's top 15 fraction bits; exact when the fraction is 0.
// |s1 - s0| <= 65535 and frac < 2^15, so the product fits in 32 bits.
inline std::int32_t Lerp(std::int32_t s0, std::int32_t s1, std::uint64_t phase) {
  const std::int32_t frac = std::int32_t(std::uint32_t(phase) >> 17);
  return s0 + (((s1 - s0) * frac) >> 15);
}

template <class Sample, int Channels>
void MixRun(const Voice& v, std::uint64_t& phase, std::int32_t* acc, std::size_t frameCount) {
  const std::uint8_t* data = v.bytes.data();
  const std::uint32_t lastFrame = v.frameCount - 1;
  // At the last frame a looping voice interpolates towards frame 0, a one-shot one holds.
  const std::uint32_t partnerAfterLast = v.looping ? 0 : lastFrame;
  const std::uint64_t step = v.phaseStep;
  const std::int32_t gain = v.gainQ15;
  const std::uint32_t blockAlign = v.blockAlignBytes;
  for (std::size_t i = 0; i < frameCount; ++i) {
    const std::uint32_t frame = std::uint32_t(phase >> kPhaseFractionBits);
    const std::uint32_t partner = frame == lastFrame ? partnerAfterLast : frame + 1;
    const std::uint8_t* f0 = data + std::size_t(frame) * blockAlign;
    const std::uint8_t* f1 = data + std::size_t(partner) * blockAlign;
    if constexpr (Channels == 1) {
      const std::int32_t s = (Lerp(Sample::At(f0, 0), Sample::At(f1, 0), phase) * gain) >> 15;
      acc[2 * i] += s;
      acc[2 * i + 1] += s;
    } else {
      acc[2 * i] += (Lerp(Sample::At(f0, 0), Sample::At(f1, 0), phase) * gain) >> 15;
      acc[2 * i + 1] += (Lerp(Sample::At(f0, 1), Sample::At(f1, 1), phase) * gain) >> 15;
    }
    phase += step;
  }
}

template <class Sample, int Channels>
void MixStretches(Voice& v, std::int32_t* acc, std::size_t frameCount) {
  const std::uint64_t endPhase = std::uint64_t(v.frameCount) << kPhaseFractionBits;
  std::size_t done = 0;
  while (done < frameCount && v.playing) {
    const std::uint64_t framesToEnd = (endPhase - v.phase + v.phaseStep - 1) / v.phaseStep;
    const std::size_t run = std::size_t(std::min<std::uint64_t>(framesToEnd, frameCount - done));
    MixRun<Sample, Channels>(v, v.phase, acc + 2 * done, run);
    done += run;
    if (v.phase >= endPhase) {
      if (v.looping) {
        v.phase %= endPhase;
      } else {
        v.playing = false;
        v.phase = 0;
      }
    }
  }
}

}  // namespace

std::uint64_t PhaseStepFor(std::uint32_t rateHz, std::uint32_t outputRateHz) {
  return (std::uint64_t(rateHz) << kPhaseFractionBits) / outputRateHz;
}

void MixVoice(Voice& voice, std::int32_t* acc, std::size_t frameCount) {
  if (!voice.playing || voice.frameCount == 0 || voice.phaseStep == 0) return;
  const std::uint64_t endPhase = std::uint64_t(voice.frameCount) << kPhaseFractionBits;
  if (voice.phase >= endPhase) voice.phase %= endPhase;
  const bool sixteen = voice.bitsPerSample == 16;
  if (voice.channels == 2) {
    sixteen ? MixStretches<Pcm16, 2>(voice, acc, frameCount) : MixStretches<Pcm8, 2>(voice, acc, frameCount);
  } else {
    sixteen ? MixStretches<Pcm16, 1>(voice, acc, frameCount) : MixStretches<Pcm8, 1>(voice, acc, frameCount);
  }
}

}  // namespace dsound
