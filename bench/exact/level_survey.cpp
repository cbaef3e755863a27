// How levelling and the quantiser choices score on a set of clips: each sound file given
// (speech, effects, music) and a few made here (tones, noise bursts, a decaying chord), at
// each TVC rate, against the resampled sound before any levelling. Run by hand:
//   level_survey [--match-rms DB] CLASS=FILE...
// CLASS names the clip's class in the summary (speech, effects, music...). Prints one row
// per clip, rate and choice, then each class's means.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "conversion/rate_rules.h"
#include "exact/active_rms.h"
#include "exact/error_weighting.h"
#include "exact/exact_pipeline.h"
#include "exact/quantiser.h"
#include "exact/sound_decoder.h"

namespace {

// The same length serves every rate; convolution costs this many multiplications per sample in
// Filtered.
constexpr int AWeightingTaps = 128;
constexpr double SegmentSeconds = 0.02;
// A segment's SNR is clamped to this range before averaging, so one nearly perfect or hopeless
// segment can't pull the clip's mean far.
constexpr double SegmentFloorDb = -10;
constexpr double SegmentCeilingDb = 35;

struct TClip {
  std::string name;
  std::string kind;
  exact::TDecodedSound sound;
};

// One row of the comparison: the settings handed to Quantise, and the name that labels the row and
// keys the sums in main.
struct TChoice {
  const char* name;
  exact::TExactSettings settings;
};

struct TScores {
  double snr = 0;     // scale-invariant
  double aSnr = 0;    // the same through the A-weighting
  double segSnr = 0;  // mean of 20 ms segments within 40 dB of the loudest
  double activeRmsDbfs = 0;
  // Taken from the quantiser's RmsHeldByPeak; adds " held" to the printed row.
  bool held = false;
};

// Causal FIR convolution. Samples before the start count as zero, and the result is as long as x,
// so two signals put through the same taps stay aligned sample by sample.
std::vector<double> Filtered(const std::vector<double>& x, const std::vector<double>& taps) {
  std::vector<double> y(x.size());
  for (std::size_t n = 0; n < x.size(); ++n) {
    double sum = 0;
    for (std::size_t k = 0; k < taps.size() && k <= n; ++k) sum += taps[k] * x[n - k];
    y[n] = sum;
  }
  return y;
}

double Dot(const std::vector<double>& a, const std::vector<double>& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += a[i] * b[i];
  return sum;
}

// alpha is the least-squares gain from ref to out, so a pure change of level costs nothing and
// only what no gain can explain counts as noise. For ref {1, 0} and out {2, 1}, alpha is 2, signal
// 4 and noise 1, giving about 6 dB. ref needs some energy, as it divides, and both vectors need
// the same length.
double ScaleInvariantSnr(const std::vector<double>& out, const std::vector<double>& ref) {
  const double alpha = Dot(out, ref) / Dot(ref, ref);
  double signal = 0, noise = 0;
  for (std::size_t i = 0; i < ref.size(); ++i) {
    signal += alpha * ref[i] * alpha * ref[i];
    noise += (out[i] - alpha * ref[i]) * (out[i] - alpha * ref[i]);
  }
  return 10 * std::log10(signal / noise);
}

double SegmentalSnr(const std::vector<double>& out, const std::vector<double>& ref, std::uint32_t rateHz) {
  // One gain for the whole clip, not one per segment, so a level that wanders within the clip
  // still counts as noise.
  const double alpha = Dot(out, ref) / Dot(ref, ref);
  // 160 samples at 8000 Hz. Segments don't overlap, and a tail shorter than one is left out.
  const std::size_t size = std::size_t(SegmentSeconds * rateHz);
  std::vector<std::pair<double, double>> segments;
  double loudest = 0;
  for (std::size_t begin = 0; begin + size <= ref.size(); begin += size) {
    double signal = 0, noise = 0;
    for (std::size_t i = begin; i < begin + size; ++i) {
      signal += alpha * ref[i] * alpha * ref[i];
      noise += (out[i] - alpha * ref[i]) * (out[i] - alpha * ref[i]);
    }
    segments.push_back({signal, noise});
    loudest = std::max(loudest, signal);
  }
  double sum = 0;
  int count = 0;
  for (const auto& [signal, noise] : segments) {
    // 1e-4 in power is 40 dB down: near-silent gaps would otherwise drag the mean with noise
    // nobody notices. The second test matters when loudest is 0, as for an output of zeros, where
    // nothing is below the threshold.
    if (signal < loudest * 1e-4 || signal <= 0) continue;
    const double db = noise > 0 ? 10 * std::log10(signal / noise) : SegmentCeilingDb;
    sum += std::clamp(db, SegmentFloorDb, SegmentCeilingDb);
    ++count;
  }
  return count ? sum / count : 0;
}

TScores Score(const exact::TResampledSound& resampled, const TChoice& choice) {
  // The reference is the resampled sound less its mean, so a constant offset isn't scored as
  // signal. The mean needs at least one sample.
  std::vector<double> ref(resampled.Samples.begin(), resampled.Samples.end());
  double mean = 0;
  for (const double v : ref) mean += v;
  mean /= double(ref.size());
  for (double& v : ref) v -= mean;
  const exact::TQuantised q = exact::Quantise(resampled, choice.settings);
  std::vector<double> out(q.Levels.size());
  // Levels are unsigned steps around SilenceLevel; subtracting it makes them signed like ref. The
  // scores pair out[i] with ref[i], so there must be one level per resampled sample.
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = double(q.Levels[i]) - exact::SilenceLevel;
  TScores s;
  s.snr = ScaleInvariantSnr(out, ref);
  const auto a = exact::WeightingFilter(resampled.RateHz, 0.0, AWeightingTaps);
  // Both sides go through the same filter, so its delay cancels and only the weighting of the
  // error changes.
  s.aSnr = ScaleInvariantSnr(Filtered(out, a), Filtered(ref, a));
  s.segSnr = SegmentalSnr(out, ref, resampled.RateHz);
  // Without a measured value the row shows minus infinity instead of a number that looks real.
  s.activeRmsDbfs = q.ActiveRmsDbfs.value_or(-HUGE_VAL);
  s.held = q.RmsHeldByPeak;
  return s;
}

// Made clips, 22050 Hz, so every rate resamples them.
constexpr std::uint32_t MadeRateHz = 22050;

std::vector<TClip> MadeClips() {
  std::vector<TClip> clips;
  // A fixed seed gives the same noise on each run, so results can be compared. The bursts and the
  // explosion draw from this one generator in turn, so a change in the draws of the first alters
  // the second.
  std::mt19937 rng(17);
  std::normal_distribution<double> gauss(0, 1);
  const auto seconds = [](double s) { return std::size_t(s * MadeRateHz); };
  const auto add = [&](const char* name, const char* kind, std::vector<float> samples) {
    TClip clip{name, kind, {}};
    clip.sound.RateHz = MadeRateHz;
    clip.sound.Samples = std::move(samples);
    clips.push_back(std::move(clip));
  };
  {
    std::vector<float> s(seconds(1.5));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = float(0.3 * std::sin(2 * std::numbers::pi * 440 * i / MadeRateHz));
    add("tone 440 Hz", "tones", s);
  }
  {
    std::vector<float> s(seconds(2));
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = double(i) / MadeRateHz;
      // Dividing the three sines by 3 keeps the peak within 0.5.
      s[i] = float(0.5 * std::exp(-2 * t) *
                   (std::sin(2 * std::numbers::pi * 262 * t) + std::sin(2 * std::numbers::pi * 330 * t) +
                    std::sin(2 * std::numbers::pi * 392 * t)) / 3);
    }
    add("decaying chord", "music", s);
  }
  {
    std::vector<float> s(seconds(2));
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = double(i) / MadeRateHz;
      // Four bursts in two seconds: 150 ms falling to about 5% (e^-3), then 350 ms of digital
      // silence, which exercises the handling of pauses.
      const double burst = std::fmod(t, 0.5) < 0.15 ? std::exp(-20 * std::fmod(t, 0.5)) : 0;
      s[i] = float(0.6 * burst * gauss(rng) / 3);
    }
    add("noise bursts", "effects", s);
  }
  {
    std::vector<float> s(seconds(1.2));
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = double(i) / MadeRateHz;
      // The phase is summed step by step so the pitch really glides from 1500 Hz to 60 Hz at 1.2
      // s; sin(2 pi f(t) t) would fall twice as fast.
      phase += 2 * std::numbers::pi * (1500 - 1200 * t) / MadeRateHz;
      s[i] = float(0.2 * std::sin(phase) * (1 - t / 1.2));
    }
    add("falling chirp", "effects", s);
  }
  {
    std::vector<float> s(seconds(1.5));
    double low = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = double(i) / MadeRateHz;
      // A one-pole low-pass: each step moves 5% of the way to fresh noise, which leaves a rumble
      // below roughly 180 Hz.
      low += 0.05 * (gauss(rng) - low);
      // The 10 ms ramp keeps the start from being a click.
      s[i] = float(0.9 * low * std::exp(-3 * t) * (t < 0.01 ? t / 0.01 : 1));
    }
    add("explosion", "effects", s);
  }
  return clips;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<TClip> clips = MadeClips();
  double matchDb = -16;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--match-rms" && i + 1 < argc) {
      matchDb = std::atof(argv[++i]);
      continue;
    }
    // "music=a/b.ogg" gives class "music" and name "b.ogg"; without "=" the class is "files".
    const auto eq = arg.find('=');
    TClip clip;
    clip.kind = eq == std::string::npos ? "files" : arg.substr(0, eq);
    const std::string path = eq == std::string::npos ? arg : arg.substr(eq + 1);
    // With no slash, npos + 1 wraps to 0 and the whole path is the name.
    clip.name = path.substr(path.find_last_of('/') + 1);
    clip.sound = exact::DecodeSoundFile(path);
    clips.push_back(std::move(clip));
  }
  // Starts from default settings and applies one change, so each choice differs from "peak round"
  // only by what its lambda sets.
  const auto with = [](auto change) {
    exact::TExactSettings s;
    change(s);
    return s;
  };
  // Built after the arguments are read, so --match-rms works wherever it stands. The summary looks
  // up "peak round" by name as its base, so that entry must stay.
  const std::vector<TChoice> choices = {
      {"peak round", {}},
      {"peak round kept", with([](auto& s) { s.KeepPolarity = true; })},
      {"loud round", with([](auto& s) { s.Level = exact::TLevelling::Loud; })},
      {"loud weighted", with([](auto& s) {
         s.Level = exact::TLevelling::Loud;
         s.Quantiser = exact::TQuantiserKind::Weighted;
       })},
      {"peak dither", with([](auto& s) { s.Dither = true; })},
      {"match-rms", with([&](auto& s) { s.MatchRmsDb = matchDb; })},
  };

  // class -> rate -> choice -> sums
  std::map<std::string, std::map<std::uint32_t, std::map<std::string, std::vector<TScores>>>> all;
  std::printf("%-28s %-8s %5s  %-16s %7s %7s %7s %8s\n", "clip", "class", "rate", "choice", "SNR", "A-SNR",
              "segSNR", "RMS dBFS");
  for (const TClip& clip : clips) {
    for (const std::uint32_t rateHz : {4000u, 8000u, 12000u}) {
      // Resampled once per rate and shared by all choices, so their scores differ only through the
      // quantiser's settings.
      exact::TResampledSound resampled =
          exact::MeasureAndResample(clip.sound.Samples, clip.sound.RateHz, rateHz);
      // Resampling gets only samples and a rate, so the decoder's flag is carried over by hand.
      resampled.Truncated = clip.sound.Truncated;
      for (const TChoice& choice : choices) {
        const TScores s = Score(resampled, choice);
        // Every choice gets its scores in the same clip order; the summary's comparison by index
        // relies on it.
        all[clip.kind][rateHz][choice.name].push_back(s);
        std::printf("%-28.28s %-8s %5u  %-16s %7.2f %7.2f %7.2f %8.2f%s\n", clip.name.c_str(), clip.kind.c_str(),
                    rateHz, choice.name, s.snr, s.aSnr, s.segSnr, s.activeRmsDbfs, s.held ? " held" : "");
      }
    }
  }
  std::printf("\nmeans (and the worst SNR change against peak round)\n");
  for (const auto& [kind, rates] : all) {
    for (const auto& [rateHz, byChoice] : rates) {
      const auto& base = byChoice.at("peak round");
      // The map sorts by name, so the summary's rows don't follow the order of choices.
      for (const auto& [name, scores] : byChoice) {
        double snr = 0, a = 0, seg = 0, worst = HUGE_VAL;
        for (std::size_t i = 0; i < scores.size(); ++i) {
          snr += scores[i].snr;
          a += scores[i].aSnr;
          seg += scores[i].segSnr;
          // Index i is the same clip in both lists. With base SNRs 20 and 30 and a choice's 26 and
          // 29, the mean rises by 2.5 dB but the worst change is -1, which the mean would hide.
          worst = std::min(worst, scores[i].snr - base[i].snr);
        }
        const double n = double(scores.size());
        std::printf("%-8s %5u  %-16s SNR %6.2f  A-SNR %6.2f  segSNR %6.2f  worst dSNR %+6.2f\n", kind.c_str(),
                    rateHz, name.c_str(), snr / n, a / n, seg / n, worst);
      }
    }
  }
}
