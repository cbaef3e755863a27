// TGEWave: construction (chunk walk, buffer creation), error recording, buffer recovery
// and locking, LoadData, volume, frequency and destruction. Playback is ge_wave_playback.cpp.
#include "GE_Wave/ge_wave.h"

#include <algorithm>
#include <cstring>

#include "GE_Wave/ge_clock.h"
#include "GE_Wave/ge_direct_sound.h"
#include "GE_Wave/ge_texts.h"
#include "riff/riff_walk.h"

using namespace dsound;

namespace {

// RestoreBuffer gives up after this many retries (10 ms apart) and leaves the loss recorded.
constexpr int kMaxRestoreRetries = 100;
constexpr std::uint32_t kRestoreRetrySleepMs = 10;
// Destroy waits this long for a pass of the refill thread.
constexpr int kMaxDestroyWaits = 30;
constexpr std::uint32_t kDestroyWaitSleepMs = 10;
// The largest data a wave loads whole. Its own limit: it only happens to equal the largest
// file the window accepts.
constexpr std::uint32_t kMaxWholeBytes = 0x40000;
constexpr DWORD kSecondaryFlags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME |
                                  DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_GETCURRENTPOSITION2;

// The stream's own read error text, for a file cut short where a whole read was required.
constexpr const char* kStreamReadError = "Stream read error";

}  // namespace

TGEWave::TGEWave(TGEDirectSound* Device, const std::string& FileName, bool Loop, bool LoadWhole,
                 bool StickyFocus)
    : TGEWave(Device, FileName, std::make_unique<TGEFileStream>(FileName), Loop, LoadWhole, StickyFocus) {}

TGEWave::TGEWave(TGEDirectSound* Device, const std::string& FileName, std::unique_ptr<TGEFileStream> Stream,
                 bool Loop, bool LoadWhole, bool StickyFocus) {
  FDevice = Device;
  FFilePath = FileName;
  FLoop = Loop;
  FStickyFocus = StickyFocus;
  FStream = std::move(Stream);
  if (!ReadChunks()) return;
  if (!CreateBuffer(LoadWhole)) return;
  FStream->Seek(FDataStart);
  FOK = true;
  FReady = true;
}

TGEWave::~TGEWave() {
  try {
    Stop();
  } catch (...) {
  }
  if (FThread) {
    for (int i = 0; FThreadBusy && i < kMaxDestroyWaits; ++i) GEClock().Sleep(kDestroyWaitSleepMs);
  }
  // The refill thread must never run a pass for a wave that is gone.
  FThread.reset();
  FStream.reset();
  FBuffer.reset();
}

bool TGEWave::ReadChunks() {
  const riff::ChunkWalk walk = riff::WalkChunks(*FStream);
  if (walk.error == riff::WalkError::TooShortForHeader) throw EGEFileError(kStreamReadError);
  if (walk.error == riff::WalkError::NotRiffWave) {
    FStream->Seek(riff::kRiffHeaderSize);
    AddError(SGENotWaveFile);
    return false;
  }
  if (walk.fmtCutShort) throw EGEFileError(kStreamReadError);

  if (walk.hasFmt) {
    // The wave reports what the fmt body declares as far as it goes, also from a body
    // too short to play; only a usable body becomes the buffer's format block.
    const riff::WaveFormat declared = riff::DeclaredFormat(walk.fmtBody);
    SamplesPerSec = declared.samplesPerSec;
    BitsPerSample = declared.bitsPerSample;
    if (walk.fmtUsable) {
      // Padded to a whole WAVEFORMATEX so that cbSize reads as 0 for a 16-byte body.
      FFormat = walk.fmtBody;
      if (FFormat.size() < sizeof(WAVEFORMATEX)) FFormat.resize(sizeof(WAVEFORMATEX), 0);
    }
  }
  if (walk.hasData) {
    FDataStart = walk.dataStart;
    // What the file really holds: a declared size past its end would choose the load mode
    // and the refills by bytes that do not exist.
    FDataSize = walk.dataAvailable;
  }
  return true;
}

const WAVEFORMATEX* TGEWave::Format() const {
  return FFormat.empty() ? nullptr : reinterpret_cast<const WAVEFORMATEX*>(FFormat.data());
}

std::uint16_t TGEWave::Channels() const { return FFormat.empty() ? 0 : Format()->nChannels; }

bool TGEWave::CreateBuffer(bool LoadWhole) {
  // Without a usable format block there is nothing to describe the buffer with.
  if (FFormat.empty() || !FDevice || !FDevice->FDirectSound) return false;

  std::uint32_t sizeInBytes = (LoadWhole && FDataSize <= kMaxWholeBytes)
                                  ? FDataSize
                                  : 2u * Format()->nAvgBytesPerSec;
  if (FDataSize < sizeInBytes) sizeInBytes = FDataSize;
  FPlayFlags = (FLoop || sizeInBytes < FDataSize) ? DSBPLAY_LOOPING : 0;
  return CreateBufferOfSize(sizeInBytes);
}

bool TGEWave::CreateBufferOfSize(std::uint32_t SizeInBytes) {
  std::memset(&FBufferDesc, 0, sizeof FBufferDesc);
  FBufferDesc.dwSize = kDsBufferDescSize;
  FBufferDesc.dwFlags = kSecondaryFlags | (FStickyFocus ? DSBCAPS_STICKYFOCUS : 0);
  FBufferDesc.dwBufferBytes = SizeInBytes;
  FBufferDesc.lpwfxFormat = Format();
  FLastResult = FDevice->FDirectSound->CreateSoundBuffer(&FBufferDesc, OutPtr(FBuffer), nullptr);
  if (FAILED(FLastResult)) {
    FBuffer.reset();
    AddError(std::string(SGESecondaryBufferCreate) + " (" + FFilePath + ")");
    return false;
  }
  return true;
}

void TGEWave::AddError(const std::string& Msg) {
  FErrorText = Msg + "\r" + " (Result: " + std::to_string(FLastResult) + ")";
  FOK = false;
}

void TGEWave::RestoreBuffer() {
  FLastResult = FBuffer->Restore();
  for (int i = 0; FLastResult == DSERR_BUFFERLOST && i < kMaxRestoreRetries; ++i) {
    GEClock().Sleep(kRestoreRetrySleepMs);
    FLastResult = FBuffer->Restore();
  }
}

bool TGEWave::LockBuffer(std::uint32_t Bytes, TLockedRegions& Locked) {
  Locked = {};
  FLastResult = FBuffer->Lock(FWriteCursor, Bytes, &Locked.Region1, &Locked.Bytes1,
                              &Locked.Region2, &Locked.Bytes2, 0);
  if (FLastResult == DSERR_BUFFERLOST) {
    RestoreBuffer();
    Locked = {};
    FLastResult = FBuffer->Lock(FWriteCursor, Bytes, &Locked.Region1, &Locked.Bytes1,
                                &Locked.Region2, &Locked.Bytes2, 0);
  }
  if (FAILED(FLastResult)) {
    AddError(SGELockBuffer);
    return false;
  }
  return true;
}

void TGEWave::UnlockBuffer(const TLockedRegions& Locked) {
  FLastResult = FBuffer->Unlock(Locked.Region1, Locked.Bytes1, Locked.Region2, Locked.Bytes2);
}

// LoadData, SetVolume, GetFrequency and SetPosition are meant for ready waves only; on a
// wave without a buffer they do nothing rather than crash.
bool TGEWave::LoadData(const std::uint8_t* Data, std::uint32_t Size) {
  if (!FBuffer) return false;
  FWriteCursor = 0;
  FLastResult = 0;
  TLockedRegions locked;
  if (!LockBuffer(FBufferDesc.dwBufferBytes, locked)) return false;

  auto* region1 = static_cast<std::uint8_t*>(locked.Region1);
  auto* region2 = static_cast<std::uint8_t*>(locked.Region2);
  if (region1) std::memset(region1, 128, locked.Bytes1);
  if (region2) std::memset(region2, 128, locked.Bytes2);

  const std::uint32_t copyBytes = Data ? std::min(Size, FBufferDesc.dwBufferBytes) : 0;
  const std::uint32_t first = region1 ? std::min<std::uint32_t>(copyBytes, locked.Bytes1) : 0;
  if (first) std::memcpy(region1, Data, first);
  const std::uint32_t second =
      region2 ? std::min<std::uint32_t>(copyBytes - first, locked.Bytes2) : 0;
  if (second) std::memcpy(region2, Data + first, second);

  UnlockBuffer(locked);
  // The buffer now holds all the wave plays: no refill pass may read the file over it,
  // and a ring that is not looped plays once.
  FFullyLoaded = true;
  FPlayFlags = FLoop ? DSBPLAY_LOOPING : 0;
  return true;
}

void TGEWave::SetVolume(std::int32_t Volume) {
  if (!FBuffer) return;
  Volume = std::clamp<std::int32_t>(Volume, DSBVOLUME_MIN, DSBVOLUME_MAX);
  FLastResult = FBuffer->SetVolume(Volume);
  if (FAILED(FLastResult)) AddError(SGESetVolume);
}

std::uint32_t TGEWave::GetFrequency() {
  if (!FBuffer) return 0;
  DWORD frequencyHz = 0;
  FLastResult = FBuffer->GetFrequency(&frequencyHz);
  if (FAILED(FLastResult)) {
    AddError(SGEGetFrequency);
    return 0;
  }
  return frequencyHz;
}

void TGEWave::SetFrequency(std::uint32_t Frequency) {
  if (!FBuffer) return;
  FLastResult = FBuffer->SetFrequency(Frequency);
  if (FAILED(FLastResult)) AddError(SGESetFrequency);
}
