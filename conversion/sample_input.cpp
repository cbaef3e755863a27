// Sample input: the data chunk of a WAV file as mono 8-bit samples, and the acceptance
// check. Only ReadSamples touches the file system.
#include "conversion/sample_input.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <system_error>

#include "conversion/conversion_error.h"
#include "conversion/conversion_texts.h"
#include "riff/riff_walk.h"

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

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// The whole file, read in pieces until its end: no size is asked for, so no length can
// be negative or wrapped, and a file that changes size while it is read is still safe.
// Only a regular file is opened: a FIFO would block the open, and a device such as
// /dev/zero never ends. Those have no size, so they read as no bytes at all.
std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path) {
  std::error_code statusError;
  const std::filesystem::file_status status = std::filesystem::status(path, statusError);
  // A failing status (missing file, bad folder) falls through, so the open reports it.
  if (!statusError && std::filesystem::exists(status) &&
      !std::filesystem::is_regular_file(status) && !std::filesystem::is_directory(status)) {
    return {};
  }

  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) ThrowIoError(errno);

  std::vector<std::uint8_t> bytes;
  constexpr std::size_t pieceBytes = 64 * 1024;
  try {
    for (;;) {
      const std::size_t sizeBefore = bytes.size();
      bytes.resize(sizeBefore + pieceBytes);
      errno = 0;
      const std::size_t got = std::fread(bytes.data() + sizeBefore, 1, pieceBytes, file.get());
      bytes.resize(sizeBefore + got);
      if (got < pieceBytes) {
        // A directory opens fine on POSIX and fails here with EISDIR.
        if (std::ferror(file.get())) ThrowIoError(errno);
        break;
      }
    }
  } catch (const std::bad_alloc&) {
    ThrowIoError(ENOMEM);
  }
  // Read-only use: a failing close loses nothing, but it is still a failed read.
  errno = 0;
  if (std::fclose(file.release()) != 0) ThrowIoError(errno);
  return bytes;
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
  TSampleInput input;
  const riff::ChunkWalk walk = riff::WalkChunks(fileBytes);
  if (!walk.ok()) return input;

  // The walk leaves the format zeroed unless the fmt block is usable.
  input.SamplesPerSec = walk.format.samplesPerSec;
  input.BitsPerSample = walk.format.bitsPerSample;
  input.Channels = walk.format.channels;
  if (!walk.hasData || walk.dataAvailable == 0) return input;

  // dataAvailable > 0 means dataStart lies inside the file and the body fits in it.
  const std::span<const std::uint8_t> data = fileBytes.subspan(walk.dataStart, walk.dataAvailable);
  input.FDataBytes = walk.dataAvailable;
  if (input.BitsPerSample == 8 && input.Channels > 1) {
    input.FSamples = MixDownToMono(data, input.Channels);
  } else {
    // Mono 8-bit, or data that the check refuses anyway: kept as it is.
    input.FSamples.assign(data.begin(), data.end());
  }
  return input;
}

TSampleInput ReadSamples(const std::filesystem::path& path) {
  const std::vector<std::uint8_t> fileBytes = ReadWholeFile(path);
  try {
    return SamplesFromFileBytes(fileBytes);
  } catch (const std::bad_alloc&) {
    ThrowIoError(ENOMEM);
  }
}

TSampleCheck CheckSamples(std::uint32_t dataBytes, std::uint32_t SamplesPerSec,
                          std::uint16_t BitsPerSample) {
  TSampleCheck check;
  if (dataBytes > MaxSampleSize) {
    check.verdict = svTooLarge;  // tested first: a large 16-bit file is only "too large"
  } else if (BitsPerSample != 8) {
    check.verdict = svNot8Bit;
  }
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
