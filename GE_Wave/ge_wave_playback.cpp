// TGEWave playback: the refill pass (Update, FillFromFile), Prepare, Play, Pause, Stop,
// StopAtEnd and SetPosition. Counter arithmetic is unsigned 32-bit on purpose: the ring
// distances rely on it.
#include <algorithm>
#include <cstring>

#include "GE_Wave/ge_clock.h"
#include "GE_Wave/ge_texts.h"
#include "GE_Wave/ge_wave.h"

using namespace dsound;

namespace {

// Every wait is bounded: a pass that keeps failing, or a thread pass that cannot end
// while the GUI thread waits for it, must not hang the GUI.
constexpr int kMaxFillTries = 1000;
constexpr int kMaxThreadBusyWaits = 1000;
constexpr std::uint32_t kRetrySleepMs = 1;

// Clears a flag when the scope ends, also by an exception.
class TFlagGuard {
 public:
  explicit TFlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~TFlagGuard() { flag_ = false; }
  TFlagGuard(const TFlagGuard&) = delete;
  TFlagGuard& operator=(const TFlagGuard&) = delete;

 private:
  bool& flag_;
};

}  // namespace

bool TGEWave::Update() {
  if (!FBuffer || FBusy) return false;
  TFlagGuard busy(FBusy);

  const std::uint32_t bufferBytes = FBufferDesc.dwBufferBytes;
  std::uint32_t freeBytes = 0;
  if (!FPlaying) {
    // Stopped or paused: fill the whole ring from offset 0.
    FWriteCursor = 0;
    FLastPlayCursor = 0;
    FBytesPlayed = FDataRead;
    freeBytes = bufferBytes;
    FLastResult = 0;
  } else {
    DWORD playCursor = 0;
    DWORD writeCursor = 0;  // not used: the pass writes only what has been played
    FLastResult = FBuffer->GetCurrentPosition(&playCursor, &writeCursor);
    if (FAILED(FLastResult)) {
      AddError(SGEGetPosition);
    } else {
      std::uint32_t advance = playCursor - FLastPlayCursor;
      if (playCursor < FLastPlayCursor) advance += bufferBytes;
      FBytesPlayed += advance;
      FLastPlayCursor = playCursor;
      if (!FFullyLoaded) {
        freeBytes = playCursor - FWriteCursor;
        if (playCursor < FWriteCursor) freeBytes += bufferBytes;
      }
    }
  }
  if (FAILED(FLastResult)) return false;

  if (!FLoop && FBytesPlayed >= FDataSize) {
    Stop();
    StopAtEnd();
    return false;
  }
  if (FFullyLoaded) return true;

  TLockedRegions locked;
  if (!LockBuffer(freeBytes, locked)) return false;
  bool supplied = true;
  try {
    supplied = FillFromFile(static_cast<std::uint8_t*>(locked.Region1), locked.Bytes1);
    if (locked.Region2) {
      supplied = FillFromFile(static_cast<std::uint8_t*>(locked.Region2), locked.Bytes2) && supplied;
    }
  } catch (...) {
    UnlockBuffer(locked);
    throw;
  }
  UnlockBuffer(locked);
  if (!supplied) return false;
  FFullyLoaded = (bufferBytes == FDataSize);
  return true;
}

bool TGEWave::FillFromFile(std::uint8_t* Region, std::uint32_t Count) {
  const std::uint32_t bufferBytes = FBufferDesc.dwBufferBytes;
  const std::uint8_t silence = Format()->wBitsPerSample == 8 ? 128 : 0;

  const std::uint32_t want = std::min(Count, FDataSize - FDataRead);
  const auto got = static_cast<std::uint32_t>(FStream->Read(Region, want));
  FDataRead += got;
  FWriteCursor = (FWriteCursor + got) % bufferBytes;
  if (got >= Count) return true;

  std::uint32_t filled = got;
  bool supplied = true;
  if (FLoop) {
    // Start the data over until the region is full. A read that brings nothing (no bytes
    // at FDataStart) can never fill it: the pass fails instead of looping forever, and the
    // rest becomes silence so that no stale bytes are heard.
    while (filled < Count) {
      FStream->Seek(FDataStart);
      const std::uint32_t missing = std::min(Count - filled, FDataSize);
      const auto read = static_cast<std::uint32_t>(FStream->Read(Region + filled, missing));
      FDataRead = read;
      FWriteCursor = (FWriteCursor + read) % bufferBytes;
      if (read == 0) {
        supplied = false;
        break;
      }
      filled += read;
    }
  }
  // The write cursor stays at the end of the data: later passes write silence again.
  if (filled < Count) std::memset(Region + filled, silence, Count - filled);
  return supplied;
}

bool TGEWave::Prepare() {
  if (!FBuffer) return false;
  for (int tries = 0; tries < kMaxFillTries; ++tries) {
    if (Update()) return true;
    GEClock().Sleep(kRetrySleepMs);
  }
  return false;
}

HRESULT TGEWave::PlayBuffer() {
  FLastResult = FBuffer->Play(0, 0, FPlayFlags);
  if (FLastResult == DSERR_BUFFERLOST) {
    RestoreBuffer();
    FLastResult = FBuffer->Play(0, 0, FPlayFlags);
  }
  return FLastResult;
}

void TGEWave::Play() {
  if (!FReady || FPlaying) return;
  if (!(FBytesPlayed < FDataSize || FLoop)) return;
  try {
    FEnded = false;
    if (!FPaused) {
      for (int i = 0; FThreadBusy && i < kMaxThreadBusyWaits; ++i) GEClock().Sleep(kRetrySleepMs);
      if (!FFullyLoaded) {
        int tries = 0;
        while (!Update()) {
          // Every pass failed: the failure is recorded, and a ring of stale bytes is not played.
          if (++tries >= kMaxFillTries) return;
          GEClock().Sleep(kRetrySleepMs);
        }
      }
    }
    if (SUCCEEDED(PlayBuffer())) {
      FPlaying = true;
      FPaused = false;
      if (!FFullyLoaded) {
        if (FThread) FThread->Resume();
        else FThread = std::make_unique<TGEWaveNotifyThread>(this);
      }
    } else {
      AddError(SGEPlayStart);
    }
  } catch (...) {
    Stop();
    throw;
  }
}

void TGEWave::Pause() {
  if (!FReady || !FPlaying) return;
  FLastResult = FBuffer->Stop();
  if (FAILED(FLastResult)) {
    AddError(SGEPlayStop);
    return;
  }
  FPlaying = false;
  FPaused = true;
  if (FThread) FThread->Suspend();
}

void TGEWave::Stop() {
  if (!FReady || !(FPlaying || FPaused)) return;
  if (!FPaused) Pause();
  if (FPaused) {
    FPlaying = false;
    FPaused = false;
  }
}

void TGEWave::StopAtEnd() { FEnded = true; }

bool TGEWave::Sounding() const {
  if (!FBuffer || !FPlaying) return false;
  DWORD status = 0;
  return SUCCEEDED(FBuffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING) != 0;
}

void TGEWave::SetPosition(std::int32_t Position) {
  if (!FBuffer) return;
  std::uint32_t position = Position < 0 ? 0u : static_cast<std::uint32_t>(Position);
  if (position >= FDataSize) position = FDataSize - 1;
  const std::uint16_t blockAlign = Format() ? Format()->nBlockAlign : 0;
  if (blockAlign != 0) position -= position % blockAlign;

  const bool wasPlaying = FPlaying;
  if (wasPlaying) {
    Pause();
    FPaused = false;
  }
  FLastResult = FBuffer->SetCurrentPosition(0);
  if (FAILED(FLastResult)) {
    AddError(SGESetPosition);
    return;
  }
  FDataRead = position;
  FBytesPlayed = position;
  if (FStream) FStream->Seek(std::uint64_t(FDataStart) + position);
  if (wasPlaying) Play();
}
