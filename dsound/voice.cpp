// The resampling kernel: linear interpolation in fixed point, one loop per sample layout,
// run in stretches that never cross the buffer's end so the inner loop has no end test.
#include "dsound/voice.h"

#include <algorithm>

#include "dsound/audio_output.h"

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
void MixRun(Voice& v, std::uint64_t& phase, std::int32_t* acc, std::size_t frameCount) {
  const std::uint8_t* data = v.bytes.data();
  const std::uint32_t lastFrame = v.frameCount - 1;
  // At the last frame a looping voice interpolates towards frame 0, a one-shot one holds.
  const std::uint32_t partnerAfterLast = v.looping ? 0 : lastFrame;
  const std::uint64_t step = v.phaseStep;
  const std::int32_t gain = v.gainQ15;
  const std::uint32_t blockAlign = v.blockAlignBytes;
  std::int32_t left = v.lastLeft;
  std::int32_t right = v.lastRight;
  for (std::size_t i = 0; i < frameCount; ++i) {
    const std::uint32_t frame = std::uint32_t(phase >> kPhaseFractionBits);
    const std::uint32_t partner = frame == lastFrame ? partnerAfterLast : frame + 1;
    const std::uint8_t* f0 = data + std::size_t(frame) * blockAlign;
    const std::uint8_t* f1 = data + std::size_t(partner) * blockAlign;
    if constexpr (Channels == 1) {
      left = right = (Lerp(Sample::At(f0, 0), Sample::At(f1, 0), phase) * gain) >> 15;
    } else {
      left = (Lerp(Sample::At(f0, 0), Sample::At(f1, 0), phase) * gain) >> 15;
      right = (Lerp(Sample::At(f0, 1), Sample::At(f1, 1), phase) * gain) >> 15;
    }
    acc[2 * i] += left;
    acc[2 * i + 1] += right;
    phase += step;
  }
  v.lastLeft = left;
  v.lastRight = right;
}

// Returns the frames mixed: fewer than frameCount when a one-shot voice ends.
template <class Sample, int Channels>
std::size_t MixStretches(Voice& v, std::int32_t* acc, std::size_t frameCount) {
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
        StopVoice(v);
        v.phase = 0;
      }
    }
  }
  return done;
}

// The voice's samples alone, without the fade.
std::size_t MixSamples(Voice& voice, std::int32_t* acc, std::size_t frameCount) {
  const bool sixteen = voice.bitsPerSample == 16;
  if (voice.channels == 2)
    return sixteen ? MixStretches<Pcm16, 2>(voice, acc, frameCount) : MixStretches<Pcm8, 2>(voice, acc, frameCount);
  return sixteen ? MixStretches<Pcm16, 1>(voice, acc, frameCount) : MixStretches<Pcm8, 1>(voice, acc, frameCount);
}

// The fade-in's frames, one at a time at a gain of (i + 1) / (rampFrames + 1) of the
// voice's own: the first frame is near silence, and the level heard is what a stop fades from.
std::size_t MixFadingIn(Voice& voice, std::int32_t* acc, std::size_t frameCount) {
  const std::int32_t fullGain = voice.gainQ15;
  const std::int64_t denominator = std::int64_t(voice.rampFrames) + 1;
  std::size_t done = 0;
  while (done < frameCount && voice.playing && voice.fadeInFramesDone < voice.rampFrames) {
    voice.gainQ15 = std::int32_t(fullGain * (std::int64_t(voice.fadeInFramesDone) + 1) / denominator);
    done += MixSamples(voice, acc + 2 * done, 1);
    ++voice.fadeInFramesDone;
  }
  voice.gainQ15 = fullGain;
  return done;
}

// The tail's level in its next frame: level * framesLeft / (rampFrames + 1).
std::int32_t TailLevelNow(const VoiceTail& tail, bool right) {
  if (tail.framesLeft == 0) return 0;
  const std::int64_t level = right ? tail.right : tail.left;
  return std::int32_t(level * tail.framesLeft / (std::int64_t(tail.rampFrames) + 1));
}

}  // namespace

void StartVoice(Voice& voice, bool looping) {
  voice.looping = looping;
  if (voice.playing) return;
  voice.playing = true;
  voice.fadeInFramesDone = 0;
  voice.lastLeft = voice.lastRight = 0;
}

void StopVoice(Voice& voice) {
  if (!voice.playing) return;
  voice.playing = false;
  if (voice.rampFrames == 0) return;
  // A tail still fading is taken over: the new one starts from what is heard now.
  voice.tail = {voice.lastLeft + TailLevelNow(voice.tail, false), voice.lastRight + TailLevelNow(voice.tail, true),
                voice.rampFrames, voice.rampFrames};
}

std::uint64_t PhaseStepFor(std::uint32_t rateHz, std::uint32_t outputRateHz) {
  return (std::uint64_t(rateHz) << kPhaseFractionBits) / outputRateHz;
}

void MixTail(VoiceTail& tail, std::int32_t* acc, std::size_t frameCount) {
  const std::size_t frames = std::min<std::size_t>(frameCount, tail.framesLeft);
  for (std::size_t i = 0; i < frames; ++i) {
    acc[2 * i] += TailLevelNow(tail, false);
    acc[2 * i + 1] += TailLevelNow(tail, true);
    --tail.framesLeft;
  }
}

void MixVoice(Voice& voice, std::int32_t* acc, std::size_t frameCount) {
  MixTail(voice.tail, acc, frameCount);
  if (!voice.playing) return;
  if (voice.frameCount == 0 || voice.phaseStep == 0) {
    // Nothing to read: heard as silence, so it stops without a tail.
    voice.lastLeft = voice.lastRight = 0;
    return;
  }
  const std::uint64_t endPhase = std::uint64_t(voice.frameCount) << kPhaseFractionBits;
  if (voice.phase >= endPhase) voice.phase %= endPhase;
  std::size_t done = 0;
  if (voice.fadeInFramesDone < voice.rampFrames) done = MixFadingIn(voice, acc, frameCount);
  if (done < frameCount && voice.playing) done += MixSamples(voice, acc + 2 * done, frameCount - done);
  // A one-shot end inside this piece: its tail follows at once.
  if (done < frameCount) MixTail(voice.tail, acc + 2 * done, frameCount - done);
}

}  // namespace dsound
