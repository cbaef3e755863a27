// libFuzzer target over the file-reading paths. Each input becomes a file (a memfd) that
// the sample input's file reader reads, and that two waves on a virtual output open, size,
// load and play in virtual time, as the window uses them: the original straight from the
// file, the preview as LoadData gives it. Invariants: no crash, every read stays inside the
// file, and a wave plays only bytes that the file or LoadData gave it.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "GE_Wave/GE_Wave.h"
#include "GE_Wave/virtual_scheduler.h"
#include "conversion/digi_converter.h"
#include "conversion/sample_input.h"
#include "dsound/virtual_output.h"
#include "fuzz/invariants.h"
#include "riff/riff_walk.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using fuzzcheck::Require;

// One memfd for the whole run, rewritten for each input; opened again by its /proc path,
// as any file is opened by name.
class InputFile {
 public:
  InputFile() : fd_(memfd_create("pelomir-fuzz-input", MFD_CLOEXEC)) {
    Require(fd_ >= 0, "memfd_create");
    path_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  const std::string& Write(std::span<const std::uint8_t> bytes) {
    Require(ftruncate(fd_, 0) == 0, "truncating the input file");
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t wrote = pwrite(fd_, bytes.data() + done, bytes.size() - done, off_t(done));
      Require(wrote > 0, "writing the input file");
      done += std::size_t(wrote);
    }
    return path_;
  }

 private:
  int fd_;
  std::string path_;
};

// The file reader must give what the reader over memory gives; it leaves out the samples
// of a file that the check refuses.
void CheckSampleInput(const std::string& path, std::span<const std::uint8_t> bytes) {
  const conversion::TSampleInput fromFile = conversion::ReadSamples(path);
  const conversion::TSampleInput fromMemory = conversion::SamplesFromFileBytes(bytes);
  Require(fromFile.FDataBytes == fromMemory.FDataBytes, "file and memory agree on the data bytes");
  Require(fromFile.FDataBytes <= bytes.size(), "data bytes within the file");
  Require(fromFile.SamplesPerSec == fromMemory.SamplesPerSec &&
              fromFile.BitsPerSample == fromMemory.BitsPerSample &&
              fromFile.Channels == fromMemory.Channels,
          "file and memory agree on the format");
  const bool accepted = conversion::VerdictFor(fromFile.FDataBytes, fromFile.BitsPerSample) ==
                        conversion::svAccepted;
  Require(accepted ? fromFile.FSamples == fromMemory.FSamples : fromFile.FSamples.empty(),
          "the file reader gives the samples of an accepted file only");
}

// One output frame, left and right, as the mixer makes it from one buffer frame at the
// output rate and full volume: a 1:1 step reads each frame exactly, without interpolation.
struct Levels {
  std::int16_t left = 0;
  std::int16_t right = 0;
  bool operator==(const Levels&) const = default;
};
constexpr Levels kSilence{};

struct FrameLayout {
  std::uint16_t channels = 1;
  std::uint16_t bits = 8;
  std::uint32_t blockAlign() const { return std::uint32_t(channels) * bits / 8; }
  std::uint8_t silenceByte() const { return bits == 8 ? 128 : 0; }

  // The frame at byteOffset of bytes, padded with silence past their end.
  Levels At(const Bytes& bytes, std::size_t byteOffset, std::uint8_t padding) const {
    auto byteAt = [&](std::size_t i) { return i < bytes.size() ? bytes[i] : padding; };
    auto sample = [&](unsigned channel) -> std::int16_t {
      const std::size_t at = byteOffset + std::size_t(channel) * (bits / 8);
      if (bits == 8) return std::int16_t((int(byteAt(at)) - 128) * 256);
      return std::int16_t(std::uint16_t(byteAt(at) | byteAt(at + 1) << 8));
    };
    const std::int16_t left = sample(0);
    return {left, channels == 2 ? sample(1) : left};
  }
};

constexpr std::size_t kTickFrames = 4410;  // what 100 ms of output pulls
constexpr std::size_t kMaxPieces = 64;      // bounds one input's playing time

class WavePlayer {
 public:
  WavePlayer(gewavetest::VirtualScheduler& scheduler, dsound::VirtualOutput& output)
      : scheduler_(scheduler), output_(output) {}

  // Plays from the start at the output rate the wanted frames and a little more, as far
  // as the pieces allow, letting the refill thread run a pass after each piece. Pieces of
  // at most half the buffer, so that the refills keep ahead of the play cursor.
  std::vector<Levels> PlayFromStart(TGEWave& wave, std::size_t wantedFrames) {
    const std::size_t bufferFrames = wave.FBufferDesc.dwBufferBytes / Layout(wave).blockAlign();
    const std::size_t piece = std::clamp<std::size_t>(bufferFrames / 2, 1, kTickFrames);
    wantedFrames = std::min(wantedFrames + 2 * piece, kMaxPieces * piece);

    wave.SetFrequency(dsound::kOutputRateHz);
    wave.SetPosition(0);
    wave.Play();
    std::vector<Levels> heard;
    while (heard.size() < wantedFrames) {
      const std::vector<std::int16_t> mixed = output_.Advance(piece);
      for (std::size_t i = 0; i < mixed.size(); i += 2) heard.push_back({mixed[i], mixed[i + 1]});
      scheduler_.Tick();
    }
    wave.Stop();
    return heard;
  }

  static FrameLayout Layout(const TGEWave& wave) {
    return {std::max<std::uint16_t>(1, wave.Channels()), wave.BitsPerSample};
  }

 private:
  gewavetest::VirtualScheduler& scheduler_;
  dsound::VirtualOutput& output_;
};

// The wave's bookkeeping stays inside the file: its data is what the file really holds.
void CheckWaveInsideFile(const TGEWave& wave, const riff::ChunkWalk& walk, std::size_t fileBytes) {
  Require(wave.FDataStart == walk.dataStart, "the wave's data starts where the walk found it");
  Require(wave.FDataSize == walk.dataAvailable, "the wave's data is what the file holds");
  Require(std::uint64_t(wave.FDataStart) + wave.FDataSize <= fileBytes, "wave data inside the file");
  Require(wave.FDataRead <= wave.FDataSize, "no more read than the data holds");
  Require(wave.FBufferDesc.dwBufferBytes <= wave.FDataSize, "no buffer larger than the data");
  Require(wave.FStream && wave.FStream->Position() <= fileBytes, "stream position inside the file");
}

// The original plays the file's data bytes in order, then silence. A trailing partial
// frame may be dropped or padded.
void CheckOriginal(TGEWave& wave, WavePlayer& player, const riff::ChunkWalk& walk,
                   std::span<const std::uint8_t> bytes) {
  if (!wave.Prepare()) return;
  const FrameLayout layout = WavePlayer::Layout(wave);
  Bytes data;
  if (walk.dataAvailable > 0) {
    data.assign(bytes.begin() + walk.dataStart, bytes.begin() + walk.dataStart + walk.dataAvailable);
  }
  const std::size_t wholeFrames = data.size() / layout.blockAlign();
  const std::vector<Levels> heard = player.PlayFromStart(wave, wholeFrames);
  for (std::size_t i = 0; i < heard.size(); ++i) {
    const std::size_t at = i * layout.blockAlign();
    if (i < wholeFrames) {
      Require(heard[i] == layout.At(data, at, 0), "the original plays the file's data in order");
    } else {
      Require(heard[i] == kSilence || (at < data.size() && heard[i] == layout.At(data, at, layout.silenceByte())),
              "after its data the original plays silence");
    }
  }
}

// The preview wave plays what LoadData gave it from its start (the rest of the buffer is
// the 128 fill), and nothing of the file: after the buffer only silence, or for a looping
// buffer the same bytes again.
void CheckPreview(TGEWave& wave, WavePlayer& player, const Bytes& samples) {
  wave.Prepare();
  const FrameLayout layout = WavePlayer::Layout(wave);
  // As the window builds it: the preview of the samples, each sample on every channel.
  conversion::TConvertSettings settings;
  settings.DigiType = 0;
  const conversion::TDigiImage image = conversion::Convert(samples, settings);
  Bytes given;
  for (std::uint8_t sample : image.FPreviewData) given.insert(given.end(), layout.channels, sample);
  Require(wave.LoadData(given.data(), std::uint32_t(given.size())), "LoadData on a ready wave");

  const std::uint32_t bufferBytes = wave.FBufferDesc.dwBufferBytes;
  Bytes content(given.begin(), given.begin() + std::min<std::size_t>(given.size(), bufferBytes));
  content.resize(bufferBytes, 128);
  const std::size_t bufferFrames = bufferBytes / layout.blockAlign();
  if (bufferFrames == 0) return;
  const std::size_t givenFrames = std::min(given.size() / layout.blockAlign(), bufferFrames);
  const bool looping = (wave.FPlayFlags & dsound::DSBPLAY_LOOPING) != 0;

  const std::vector<Levels> heard = player.PlayFromStart(wave, bufferFrames);
  for (std::size_t i = 0; i < heard.size(); ++i) {
    const Levels loaded = layout.At(content, (i % bufferFrames) * layout.blockAlign(), 128);
    if (i < givenFrames) {
      Require(heard[i] == loaded, "the preview plays LoadData's bytes from their start");
    } else if (i < bufferFrames) {
      Require(heard[i] == loaded || heard[i] == kSilence, "the rest of the buffer is its fill");
    } else {
      Require(heard[i] == kSilence || (looping && heard[i] == loaded),
              "after its buffer the preview plays nothing new");
    }
  }
}

// A window handle for the device; the layer only refuses null.
const dsound::HWND kWindow = reinterpret_cast<dsound::HWND>(0x5EED);

void CheckWaves(const std::string& path, std::span<const std::uint8_t> bytes) {
  const riff::ChunkWalk walk = riff::WalkChunks(bytes);
  gewavetest::VirtualScheduler scheduler;  // outlives the device and every wave
  auto owned = std::make_unique<dsound::VirtualOutput>();
  dsound::VirtualOutput& output = *owned;
  dsound::InstallVirtualOutput(std::move(owned));
  TGEDirectSound device(kWindow, true);
  dsound::UninstallVirtualOutput();
  Require(device.FReady, "a device on the virtual output");
  WavePlayer player(scheduler, output);

  // The window loads both waves whole where they fit; the original here is loaded
  // streaming for inputs whose last byte is odd, so both load modes are fuzzed.
  const bool loadWhole = bytes.empty() || (bytes.back() & 1) == 0;
  std::unique_ptr<TGEWave> original;
  std::unique_ptr<TGEWave> preview;
  try {
    original = device.LoadWave(path, false, loadWhole);
    preview = device.LoadWave(path, false, true);
  } catch (const EGEFileError&) {
    return;  // header or fmt cut short: refused, as designed
  }
  Require(original && preview, "a wave for an existing file");
  if (!original->FReady || !preview->FReady) return;
  CheckWaveInsideFile(*original, walk, bytes.size());
  CheckOriginal(*original, player, walk, bytes);
  CheckWaveInsideFile(*original, walk, bytes.size());

  CheckPreview(*preview, player, conversion::SamplesFromFileBytes(bytes).FSamples);
  CheckWaveInsideFile(*preview, walk, bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static InputFile file;
  const std::span<const std::uint8_t> bytes(data, size);
  const std::string& path = file.Write(bytes);
  CheckSampleInput(path, bytes);
  CheckWaves(path, bytes);
  return 0;
}
