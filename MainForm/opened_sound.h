// The sound a window has open, as its actions see it: what the memo says of it, what the
// upper view draws, what the original wave plays, and how one conversion is made from it.
// Two kinds exist (the designed WAV path and the exact path); which one a file gets is
// decided once, by OpenSound. GUI thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "GE_Wave/ge_direct_sound.h"
#include "GE_Wave/ge_wave.h"
#include "conversion/digi_layout.h"
#include "exact/byte_budget.h"
#include "exact/sound_overview.h"
#include "exact/sound_part.h"
#include "exact/quantiser.h"

namespace mainform {

// The control values one conversion reads. A new control adds its field here, with the
// default that keeps today's conversions as they are.
struct TConversionSettings {
  std::uint32_t TvcRateHz = 4000;  // the chosen TVC rate
  std::uint32_t SkipFactor = 1;    // read only where SkipFactorApplies()
  int DigiType = 1;                // 0 = "2x4 bit / byte", 1 = "4 bit / byte + Graph. mode"
  int GraphMode = 2;
  int GainStep = 0;                // k, 0..40
  bool ForSave = false;            // true: the complete ".bin" image
  // The exact strip's choices, read by a kind with a timeline: the part of the file, its
  // silent edges trimmed, and the most bytes the ".bin" may take.
  exact::TSoundPart Part;
  bool TrimSilence = false;
  std::uint32_t MaxBytes = exact::MaxBudgetBytes;
  // How the sound fills the levels and is quantised, where the kind has the choice.
  exact::TLevelling Levelling = exact::TLevelling::Peak;
  exact::TQuantiserKind Quantiser = exact::TQuantiserKind::Round;
  // A preview that should follow a control at once: a kind whose chosen quantiser is slow
  // may round instead, and says so (TConversion::Provisional).
  bool Quick = false;
  // The whole file's largest |mono sample|, once the timeline has read all of it; none: the
  // quality line's peak is of what the conversion read.
  std::optional<double> FilePeak;
};

struct TConversion {
  conversion::TDigiImage Image;
  // Memo lines after the open's first preview and after a save's report; none for some kinds.
  std::vector<std::string> ReportLines;
  // What the conversion takes of the file changed (another part, or more of the file read
  // for a rate or layout): ViewSamples() and MakeOriginalWave hold it now.
  bool ConvertedChanged = false;
  // Where in the file (seconds) the byte budget cut what was converted; none: not cut.
  std::optional<double> CutSeconds;
  // Quick rounded instead of the chosen quantiser: the conversion without Quick differs.
  bool Provisional = false;
};

// What the timeline of a kind that has one reads: the sound's length as the open found it
// (an estimate for some codecs), and the file itself for the overview's threads.
struct TTimelineSource {
  double DurationSeconds = 0;
  exact::TMonoOpener Open;
  std::uint32_t RateHz = 0;
  std::uint64_t FileFrames = 0;
};

// The sound's acceptance check of the wave block: its memo line (none when empty), the
// message box text of a refusal (empty: accepted), and whether the exact kind can open
// what was refused.
struct TSoundCheck {
  std::string Line;
  std::string Refusal;
  bool ExactMayOpen = false;
};

// What the label beside "Eredeti wav:" says and what the rate track bar starts from.
struct TOriginalFormat {
  std::uint32_t RateHz = 0;
  std::uint16_t Bits = 0;
  bool BitsKnown = true;  // false for an encoding without a sample width
};

class TOpenedSound {
 public:
  virtual ~TOpenedSound() = default;

  // Memo lines the open writes after "Beolvasva: <name>", before the wave block runs.
  virtual std::vector<std::string> OpenLines() const = 0;
  virtual TSoundCheck Check() const = 0;
  virtual TOriginalFormat OriginalFormat() const = 0;
  // The upper view's samples, unsigned 8-bit (128 = silence); empty when nothing was read.
  virtual const std::vector<std::uint8_t>& ViewSamples() const = 0;
  // Whether the skip factor takes part in a conversion (else the resampler meets the rate).
  virtual bool SkipFactorApplies() const = 0;
  // The file's rate a skip factor is matched against; 0: none matches.
  virtual std::uint32_t SkipMatchRateHz() const = 0;

  // The wave "Eredeti lejátszása" plays, on a ready device. Null when the file is gone,
  // which ends the open without a word; may throw EGEFileError.
  virtual std::unique_ptr<TGEWave> MakeOriginalWave(TGEDirectSound& device) const = 0;
  // The timeline the exact strip shows and selects on; none for a kind without one.
  virtual std::optional<TTimelineSource> Timeline() const { return std::nullopt; }
  // Whether previews play through a wave made at open, before the first conversion, that
  // each play loads anew (then MakeOpenPreviewWave makes it), rather than through a wave
  // made from the first preview.
  virtual bool PlaysPreviewsThroughOpenWave() const = 0;
  // That wave, on a ready device; null when the file is gone (the open then ends).
  virtual std::unique_ptr<TGEWave> MakeOpenPreviewWave(TGEDirectSound& device) const = 0;
  // The wave that plays image at the TVC rate from its start, filled and positioned:
  // current loaded with it, or a new one in its place. Null when none can play it.
  virtual std::unique_ptr<TGEWave> PreviewWave(TGEDirectSound& device, std::unique_ptr<TGEWave> current,
                                               const conversion::TDigiImage& image,
                                               std::uint32_t tvcRateHz) const = 0;

  // What the save's settings line says of this kind beyond the rate, layout and gain.
  virtual std::vector<std::string> ChoiceWords(const TConversionSettings& settings) const = 0;
  // The save report's warning of a cut result: the designed limit's, or the budget's.
  virtual std::string CutWarning(const TConversionSettings& settings) const {
    (void)settings;
    return conversion::TruncationWarning;
  }

  // Whether a change of the layout (type, graphics mode) converts anew at once, so the
  // quality line follows it; else the next gain, rate or save converts.
  virtual bool FollowsLayoutChanges() const = 0;

  // One conversion with settings. Throws std::bad_alloc, or std::runtime_error from a
  // stage that fails (the default error box shows it).
  virtual TConversion Convert(const TConversionSettings& settings) = 0;
};

// An open the window refuses: the old sound is dropped and Text is shown.
class TSoundRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Opens path as the chosen kind: the exact one when exact is true, the designed one else.
// digiType is the layout the first conversion takes (the exact kind reads no more of the
// file than that conversion needs). The designed open throws conversion::IoError as it
// reads (the old sound then stays); the exact one throws TSoundRefused with the sentence
// for the user; a folder is refused so by either.
std::unique_ptr<TOpenedSound> OpenSound(const std::filesystem::path& path, bool exact, int digiType);

}  // namespace mainform
