// Secondary buffer calls: validation first, then the state change under the device mutex.
#include "dsound/sound_buffer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "dsound/audio_output.h"
#include "dsound/format_check.h"
#include "dsound/volume.h"

namespace dsound {

// The arguments are checked before the object exists, so a refusal needs no cleanup and leaves
// *buffer untouched. The caller gets the object's one reference; the device and mixer hold only
// raw pointers, which the destructor takes back.
HRESULT SoundBuffer::Create(const std::shared_ptr<DeviceState>& device, const DSBUFFERDESC& desc,
                            IDirectSoundBuffer** buffer) {
  if (desc.lpwfxFormat == nullptr) return DSERR_INVALIDPARAM;
  if (desc.dwBufferBytes < DSBSIZE_MIN || desc.dwBufferBytes > DSBSIZE_MAX) return DSERR_INVALIDPARAM;
  // Copy the 18 bytes once: the caller's block need not outlive this call, nor be aligned.
  WAVEFORMATEX format;
  std::memcpy(&format, desc.lpwfxFormat, sizeof format);
  if (!IsPlayablePcmFormat(format)) return DSERR_BADFORMAT;
  SoundBuffer* made = nullptr;
  try {
    made = new SoundBuffer(device, format, desc.dwBufferBytes);
  } catch (const std::bad_alloc&) {
    return DSERR_OUTOFMEMORY;
  }
  std::lock_guard lock(device->mutex);
  device->buffers.push_back(made);
  device->mixer.Add(&made->voice_);
  *buffer = made;
  return DS_OK;
}

SoundBuffer::SoundBuffer(std::shared_ptr<DeviceState> device, const WAVEFORMATEX& format,
                         DWORD sizeInBytes)
    : device_(std::move(device)), sizeInBytes_(sizeInBytes), formatRateHz_(format.nSamplesPerSec) {
  voice_.channels = format.nChannels;
  voice_.bitsPerSample = format.wBitsPerSample;
  voice_.blockAlignBytes = format.nBlockAlign;
  // A trailing part of a frame is never played: 10 bytes at a block align of 4 give 2 frames.
  voice_.frameCount = sizeInBytes / format.nBlockAlign;
  voice_.rateHz = formatRateHz_;
  voice_.phaseStep = PhaseStepFor(voice_.rateHz, kOutputRateHz);
  voice_.bytes.assign(sizeInBytes, SilenceByte());
}

SoundBuffer::~SoundBuffer() {
  // The voice must leave the mixer under the mutex before its memory goes. The guard ends with
  // this body, before the members are destroyed, so device_ still keeps the mutex alive when it is
  // unlocked.
  std::lock_guard lock(device_->mutex);
  device_->mixer.Remove(&voice_);
  std::erase(device_->buffers, this);
}

std::uint8_t SoundBuffer::SilenceByte() const { return voice_.bitsPerSample == 8 ? 128 : 0; }

HRESULT SoundBuffer::SetFormat(const WAVEFORMATEX*) { return DSERR_INVALIDCALL; }

DWORD SoundBuffer::WriteCursorBytesLocked() const {
  // One output period ahead, converted to this buffer's frames and rounded up.
  const std::uint64_t aheadFrames =
      (std::uint64_t(device_->periodFrames) * voice_.rateHz + kOutputRateHz - 1) / kOutputRateHz;
  // With a period of 512 frames and a rate of 8000 Hz, 4096000 / 44100 is about 92.9, so the
  // cursor is 93 frames ahead; the modulo wraps it past the buffer's end.
  const std::uint64_t frame = (voice_.PlayFrame() + aheadFrames) % voice_.frameCount;
  return DWORD(frame * voice_.blockAlignBytes);
}

HRESULT SoundBuffer::GetCurrentPosition(DWORD* playCursorBytes, DWORD* writeCursorBytes) {
  std::lock_guard lock(device_->mutex);
  const DWORD playBytes = voice_.PlayFrame() * voice_.blockAlignBytes;
  if (playCursorBytes != nullptr) *playCursorBytes = playBytes;
  if (writeCursorBytes != nullptr) {
    // A stopped buffer has nothing queued ahead of its play cursor.
    *writeCursorBytes = voice_.playing ? WriteCursorBytesLocked() : playBytes;
  }
  return DS_OK;
}

HRESULT SoundBuffer::GetFrequency(DWORD* frequencyHz) {
  if (frequencyHz == nullptr) return DSERR_INVALIDPARAM;
  std::lock_guard lock(device_->mutex);
  *frequencyHz = voice_.rateHz;
  return DS_OK;
}

HRESULT SoundBuffer::GetStatus(DWORD* status) {
  if (status == nullptr) return DSERR_INVALIDPARAM;
  std::lock_guard lock(device_->mutex);
  *status = 0;
  // The looping bit is reported only together with playing, since voice_.looping keeps its old
  // value after a stop.
  if (voice_.playing) *status |= DSBSTATUS_PLAYING | (voice_.looping ? DSBSTATUS_LOOPING : 0);
  if (lost_) *status |= DSBSTATUS_BUFFERLOST;
  return DS_OK;
}

HRESULT SoundBuffer::Lock(DWORD offsetBytes, DWORD bytes, void** region1, DWORD* region1Bytes,
                          void** region2, DWORD* region2Bytes, DWORD flags) {
  if (region1 == nullptr || region1Bytes == nullptr) return DSERR_INVALIDPARAM;
  if ((flags & ~(DSBLOCK_FROMWRITECURSOR | DSBLOCK_ENTIREBUFFER)) != 0) return DSERR_INVALIDPARAM;
  std::lock_guard lock(device_->mutex);
  if (lost_) return DSERR_BUFFERLOST;
  // A second lock would resize staging_ and could move the memory the first caller is still
  // writing to.
  if (lockOpen_) return DSERR_INVALIDCALL;
  if ((flags & DSBLOCK_ENTIREBUFFER) != 0) bytes = sizeInBytes_;
  if ((flags & DSBLOCK_FROMWRITECURSOR) != 0) {
    offsetBytes = voice_.playing ? WriteCursorBytesLocked() : voice_.PlayFrame() * voice_.blockAlignBytes;
  }
  if (bytes == 0 || bytes > sizeInBytes_ || offsetBytes >= sizeInBytes_) return DSERR_INVALIDPARAM;

  // In a 1000-byte buffer, 300 bytes from offset 900 split into 100 up to the end and 200 from the
  // start.
  const DWORD firstBytes = std::min(bytes, sizeInBytes_ - offsetBytes);
  // Without a place to return the wrapped part, the lock ends at the buffer's end.
  const bool canWrap = region2 != nullptr && region2Bytes != nullptr;
  const DWORD secondBytes = canWrap ? bytes - firstBytes : 0;
  try {
    staging_.resize(std::size_t(firstBytes) + secondBytes);
  } catch (const std::bad_alloc&) {
    return DSERR_OUTOFMEMORY;
  }
  // Hand out the current contents, so a partial write keeps the rest as it was.
  std::memcpy(staging_.data(), voice_.bytes.data() + offsetBytes, firstBytes);
  if (secondBytes > 0) std::memcpy(staging_.data() + firstBytes, voice_.bytes.data(), secondBytes);

  // Set only after the allocation has succeeded, so a failed Lock leaves no lock open.
  lockOpen_ = true;
  lockOffsetBytes_ = offsetBytes;
  handedOut1_ = staging_.data();
  handedOut1Bytes_ = firstBytes;
  // Both regions lie back to back in staging_. With no wrapped part the second is null, and Unlock
  // then refuses any region2 pointer.
  handedOut2_ = secondBytes > 0 ? staging_.data() + firstBytes : nullptr;
  handedOut2Bytes_ = secondBytes;
  *region1 = handedOut1_;
  *region1Bytes = handedOut1Bytes_;
  if (region2 != nullptr) *region2 = handedOut2_;
  if (region2Bytes != nullptr) *region2Bytes = handedOut2Bytes_;
  return DS_OK;
}

// Commits what Lock handed out. A refusal leaves the lock open, so the caller can try again with
// the right pointers. lost_ is not consulted, so a lock taken before a loss can still be closed.
HRESULT SoundBuffer::Unlock(void* region1, DWORD region1Bytes, void* region2, DWORD region2Bytes) {
  std::lock_guard lock(device_->mutex);
  if (!lockOpen_) return DSERR_INVALIDCALL;
  if (region1 != handedOut1_ || region1Bytes > handedOut1Bytes_) return DSERR_INVALIDPARAM;
  // region2 may be left out (nothing written there), but a pointer must be the one handed out.
  if (region2 == nullptr ? region2Bytes != 0
                         : (region2 != handedOut2_ || region2Bytes > handedOut2Bytes_)) {
    return DSERR_INVALIDPARAM;
  }
  // Only the bytes the caller reports are copied; a shorter count leaves the rest of the range as
  // it was.
  std::memcpy(voice_.bytes.data() + lockOffsetBytes_, handedOut1_, region1Bytes);
  if (region2Bytes > 0) std::memcpy(voice_.bytes.data(), handedOut2_, region2Bytes);
  lockOpen_ = false;
  handedOut1_ = handedOut2_ = nullptr;
  handedOut1Bytes_ = handedOut2Bytes_ = 0;
  return DS_OK;
}

HRESULT SoundBuffer::Play(DWORD reserved, DWORD priority, DWORD flags) {
  if (reserved != 0 || priority != 0 || (flags & ~DSBPLAY_LOOPING) != 0) return DSERR_INVALIDPARAM;
  std::lock_guard lock(device_->mutex);
  if (lost_) return DSERR_BUFFERLOST;
  // The phase is left alone, so playback resumes where Stop left it. On a voice already playing
  // only the looping flag changes.
  StartVoice(voice_, (flags & DSBPLAY_LOOPING) != 0);
  return DS_OK;
}

HRESULT SoundBuffer::SetCurrentPosition(DWORD playCursorBytes) {
  std::lock_guard lock(device_->mutex);
  const DWORD frame = playCursorBytes / voice_.blockAlignBytes;
  // The second test catches bytes after the last whole frame: with 10 bytes and a block align of
  // 4, byte 9 is inside the buffer but gives frame 2, while only frames 0 and 1 exist.
  if (playCursorBytes >= sizeInBytes_ || frame >= voice_.frameCount) return DSERR_INVALIDPARAM;
  voice_.phase = std::uint64_t(frame) << kPhaseFractionBits;
  return DS_OK;
}

HRESULT SoundBuffer::SetVolume(LONG volumeHundredthsDb) {
  if (volumeHundredthsDb < DSBVOLUME_MIN || volumeHundredthsDb > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  const std::int32_t gainQ15 = GainQ15FromHundredthsDb(volumeHundredthsDb);
  std::lock_guard lock(device_->mutex);
  voice_.gainQ15 = gainQ15;
  return DS_OK;
}

HRESULT SoundBuffer::SetFrequency(DWORD frequencyHz) {
  // Replaced before the range test, which the format's own rate passes because Create checked it
  // against the same limits.
  if (frequencyHz == DSBFREQUENCY_ORIGINAL) frequencyHz = formatRateHz_;
  if (frequencyHz < DSBFREQUENCY_MIN || frequencyHz > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
  std::lock_guard lock(device_->mutex);
  voice_.rateHz = frequencyHz;
  // Rate and step must change together: the step moves the voice, the rate feeds the write cursor.
  // At 22050 Hz the step is half a frame per output frame. The phase stays, so the position does
  // not jump.
  voice_.phaseStep = PhaseStepFor(frequencyHz, kOutputRateHz);
  return DS_OK;
}

HRESULT SoundBuffer::Stop() {
  std::lock_guard lock(device_->mutex);
  StopVoice(voice_);
  return DS_OK;
}

HRESULT SoundBuffer::Restore() {
  std::lock_guard lock(device_->mutex);
  if (!lost_) return DS_OK;
  // With restoreFailures at 2, the first two calls fail and the third succeeds. The bytes are
  // still silence then, so the caller has to write the sound again.
  if (restoreFailuresLeft_ > 0) {
    --restoreFailuresLeft_;
    return DSERR_BUFFERLOST;
  }
  lost_ = false;
  return DS_OK;
}

void SoundBuffer::MarkLost(int restoreFailures) {
  lost_ = true;
  restoreFailuresLeft_ = std::max(restoreFailures, 0);
  // Cleared directly rather than through StopVoice, so the loss starts no new fade-out. The phase
  // stays where it was.
  voice_.playing = false;
  std::fill(voice_.bytes.begin(), voice_.bytes.end(), SilenceByte());
}

}  // namespace dsound
