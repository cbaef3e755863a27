// Sample input: the data chunk of a WAV file as mono 8-bit samples, and the acceptance
// check. Only ReadSamples touches the file system.
#include "conversion/sample_input.h"

#include <cerrno>
#include <new>
#include <system_error>

#include "conversion/conversion_error.h"
#include "conversion/conversion_texts.h"
#include "riff/regular_file.h"
#include "riff/riff_walk.h"
#include "riff/utf8_path.h"
#include "riff/wave_format.h"

namespace conversion {
namespace {

// Each frame of `channels` bytes becomes the mean of its bytes, rounded down; a
// trailing partial frame is dropped.
std::vector<std::uint8_t> MixDownToMono(std::span<const std::uint8_t> data, std::uint16_t channels) {
  const std::size_t frameCount = data.size() / channels;
  std::vector<std::uint8_t> mono(frameCount);
  const std::uint8_t* frame = data.data();
  for (std::size_t i = 0; i < frameCount; ++i, frame += channels) {
    unsigned sum = 0;  // at most 65535 x 255: fits
    for (unsigned c = 0; c < channels; ++c) sum += frame[c];
    mono[i] = static_cast<std::uint8_t>(sum / channels);
  }
  return mono;
}

// The format and the data size that a walk found; the samples are taken separately.
TSampleInput DescribedBy(const riff::ChunkWalk& walk) {
  TSampleInput input;
  if (!walk.ok()) return input;
  // Converting needs a whole format: a fmt body too short to use gives 0 Hz and 0 bits.
  const riff::WaveFormat usable = riff::UsableFormat(walk.fmtBody).value_or(riff::WaveFormat{});
  input.SamplesPerSec = usable.samplesPerSec;
  input.BitsPerSample = usable.bitsPerSample;
  input.Channels = usable.channels;
  input.Declared = riff::DeclaredFormat(walk.fmtBody);
  if (walk.hasData) input.FDataBytes = walk.dataAvailable;
  return input;
}

// data: the bytes of the data chunk that are there.
void TakeSamples(TSampleInput& input, std::span<const std::uint8_t> data) {
  input.FDataBytes = static_cast<std::uint32_t>(data.size());
  if (input.BitsPerSample == 8 && input.Channels > 1) {
    input.FSamples = MixDownToMono(data, input.Channels);
  } else {
    // Mono 8-bit, or data that the check refuses anyway: kept as it is.
    input.FSamples.assign(data.begin(), data.end());
  }
}

}  // namespace

std::string FileNameOf(const std::string& path) {
#ifdef _WIN32
  const char* const separators = "/\\:";
#else
  // On POSIX a backslash or a colon is an ordinary character of a file name.
  const char* const separators = "/";
#endif
  const std::size_t last = path.find_last_of(separators);
  return last == std::string::npos ? path : path.substr(last + 1);
}

TSampleInput SamplesFromFileBytes(std::span<const std::uint8_t> fileBytes) {
  const riff::ChunkWalk walk = riff::WalkChunks(fileBytes);
  TSampleInput input = DescribedBy(walk);
  // FDataBytes > 0 means dataStart lies inside the file and the body fits in it.
  if (input.FDataBytes > 0) TakeSamples(input, fileBytes.subspan(walk.dataStart, input.FDataBytes));
  return input;
}

TSampleInput ReadSamples(const std::filesystem::path& path) {
  riff::RegularFile file = riff::RegularFile::Open(riff::Utf8Of(path));
  // A FIFO, device or socket has no size, and reading it could block or never end.
  if (file.refusal() == riff::RegularFile::Refusal::NotRegular) return {};
  if (!file.IsOpen()) ThrowIoError(file.errorNumber());

  // The walk reads only chunk headers and the fmt body, so a huge file costs no more
  // than a small one until its samples are read, and they are read only when the check
  // can accept them.
  const riff::ChunkWalk walk = riff::WalkChunks(file);
  TSampleInput input = DescribedBy(walk);
  if (input.FDataBytes > 0 && VerdictFor(input.FDataBytes, input.BitsPerSample) == svAccepted) {
    try {
      std::vector<std::uint8_t> data(input.FDataBytes);
      // A file cut short since the walk gives fewer bytes, and fewer samples.
      data.resize(file.ReadAt(walk.dataStart, data));
      TakeSamples(input, data);
    } catch (const std::bad_alloc&) {
      ThrowIoError(ENOMEM);
    }
  }
  if (file.readErrorNumber() != 0) ThrowIoError(file.readErrorNumber());
  // Read-only use: a failing close loses nothing, but it is still a failed read.
  if (const int closeError = file.Close(); closeError != 0) ThrowIoError(closeError);
  return input;
}

TSampleVerdict VerdictFor(std::uint32_t dataBytes, std::uint16_t BitsPerSample) {
  if (dataBytes > MaxSampleSize) return svTooLarge;  // first: a large 16-bit file is only "too large"
  if (BitsPerSample != 8) return svNot8Bit;
  return svAccepted;
}

TSampleCheck CheckSamples(std::uint32_t dataBytes, std::uint32_t SamplesPerSec,
                          std::uint16_t BitsPerSample) {
  TSampleCheck check;
  check.verdict = VerdictFor(dataBytes, BitsPerSample);
  check.line = std::string(texts::SizePrefix) + std::to_string(dataBytes) + texts::ByteSemicolon +
               std::to_string(SamplesPerSec) + texts::HzSlash + std::to_string(BitsPerSample) +
               texts::Bit;
  if (check.verdict == svTooLarge) check.line += texts::TooLargeSuffix;
  if (check.verdict == svNot8Bit) check.line += texts::Not8BitSuffix;
  return check;
}

std::string VerdictMessage(TSampleVerdict verdict) {
  switch (verdict) {
    case svTooLarge: return texts::TooLargeMessage;
    case svNot8Bit: return texts::Not8BitMessage;
    case svAccepted: break;
  }
  return {};
}

}  // namespace conversion
