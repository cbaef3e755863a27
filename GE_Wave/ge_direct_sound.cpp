// TGEDirectSound: the device set-up in its fixed order, and the wave factory.
#include "GE_Wave/ge_direct_sound.h"

#include <cstring>
#include <utility>

#include "GE_Wave/ge_texts.h"
#include "GE_Wave/ge_wave.h"
#include "riff/regular_file.h"

using namespace dsound;

namespace {

// Sets up the sound output once and then hands out waves bound to it. The constructor opens the
// device, sets its cooperative level, creates a primary buffer and gives it a format; a failed
// step records its text and ends the set-up with FReady still false. LoadWave and MakeWave test
// that outcome first and return null without it. PcmFormat serves both the primary format and
// waves made from memory.
WAVEFORMATEX PcmFormat(std::uint32_t samplesPerSec, std::uint16_t channels, std::uint16_t bitsPerSample) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = channels;
  format.nSamplesPerSec = samplesPerSec;
  format.wBitsPerSample = bitsPerSample;
  format.nBlockAlign = static_cast<std::uint16_t>(bitsPerSample / 8 * channels);
  // For 44100 Hz, 16-bit stereo a frame is 16 / 8 * 2 = 4 bytes, so this gives 176400 bytes per
  // second.
  format.nAvgBytesPerSec = format.nBlockAlign * samplesPerSec;
  format.cbSize = 0;
  return format;
}

}  // namespace

TGEDirectSound::TGEDirectSound(HWND Handle, bool Priority) {
  FReady = false;
  FPrimarySet = false;
  FHandle = Handle;

  FLastResult = DirectSoundCreate(nullptr, OutPtr(FDirectSound), nullptr);
  if (FAILED(FLastResult)) {
    AddError(SGEDirectSoundCreate);
    return;
  }
  FLastResult = FDirectSound->SetCooperativeLevel(FHandle, Priority ? DSSCL_PRIORITY : DSSCL_NORMAL);
  if (FAILED(FLastResult)) {
    AddError(SGESetCooperativeLevel);
    return;
  }

  // Size and format stay zero and null in the request: a primary buffer takes its format through
  // SetFormat below.
  std::memset(&FPrimaryDesc, 0, sizeof FPrimaryDesc);
  FPrimaryDesc.dwSize = kDsBufferDescSize;
  FPrimaryDesc.dwFlags = DSBCAPS_PRIMARYBUFFER;
  // Released when the set-up ends: the device keeps no reference to the primary buffer.
  ComPtr<IDirectSoundBuffer> primary;
  FLastResult = FDirectSound->CreateSoundBuffer(&FPrimaryDesc, OutPtr(primary), nullptr);
  if (FAILED(FLastResult)) {
    AddError(SGEPrimaryBufferCreate);
  } else {
    const WAVEFORMATEX format = PcmFormat(44100, 2, 16);
    FLastResult = primary->SetFormat(&format);
    if (FAILED(FLastResult)) {
      AddError(SGESetPrimaryBufferFormat);
    } else {
      FPrimarySet = true;
      FOK = true;
      FReady = true;
      FDirectSound->Compact();  // only a hint; its result decides nothing
    }
  }
}

// Leaves FLastResult alone, so the failed call's code stays readable beside the text.
void TGEDirectSound::AddError(const std::string& Msg) {
  FErrorText = Msg + "\r";
  FOK = false;
}

std::unique_ptr<TGEWave> TGEDirectSound::LoadWave(const std::string& FileName, bool Loop,
                                                  bool LoadWhole) {
  if (!FReady || !FPrimarySet) return nullptr;
  riff::RegularFile file = riff::RegularFile::Open(FileName);
  // No file there (a folder is none either) gives no wave; any other refusal is raised.
  if (file.refusal() == riff::RegularFile::Refusal::Missing ||
      file.refusal() == riff::RegularFile::Refusal::Directory) {
    return nullptr;
  }
  // The stream takes over the file already opened, so the file tested above is the one read; its
  // constructor throws EGEFileError for the remaining refusals.
  auto stream = std::make_unique<TGEFileStream>(FileName, std::move(file));
  return std::make_unique<TGEWave>(this, FileName, std::move(stream), Loop, LoadWhole, false);
}

std::unique_ptr<TGEWave> TGEDirectSound::MakeWave(std::uint32_t SamplesPerSec, std::uint16_t Channels,
                                                  std::uint16_t BitsPerSample,
                                                  std::span<const std::uint8_t> Data) {
  if (!FReady || !FPrimarySet) return nullptr;
  return std::make_unique<TGEWave>(this, PcmFormat(SamplesPerSec, Channels, BitsPerSample), Data);
}
