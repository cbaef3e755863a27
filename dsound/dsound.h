// A small DirectSound-style layer: a device that makes secondary buffers and mixes the
// playing ones in software into one output (SDL2, or a virtual output for tests).
// Calls, flags, formats and results follow DirectSound's; only what Pelomir uses exists.
//
// Threads: every call may come from any thread; one mutex per device guards the mixer
// state. The output's pull callback (the audio thread) mixes under that mutex.
#pragma once

#include <cstdint>
#include <memory>

namespace dsound {

using HRESULT = std::int32_t;
using HWND = void*;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;

inline constexpr HRESULT DS_OK = 0;
inline constexpr HRESULT DSERR_BUFFERLOST = static_cast<HRESULT>(0x88780096u);
inline constexpr HRESULT DSERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x88780064u);
inline constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078u);
inline constexpr HRESULT DSERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032u);

inline constexpr bool FAILED(HRESULT hr) { return hr < 0; }
inline constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }

inline constexpr DWORD DSSCL_NORMAL = 1;
inline constexpr DWORD DSSCL_PRIORITY = 2;
inline constexpr DWORD DSSCL_EXCLUSIVE = 3;
inline constexpr DWORD DSSCL_WRITEPRIMARY = 4;

inline constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x00000001;
inline constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x00000020;
inline constexpr DWORD DSBCAPS_CTRLPAN = 0x00000040;
inline constexpr DWORD DSBCAPS_CTRLVOLUME = 0x00000080;
inline constexpr DWORD DSBCAPS_CTRLPOSITIONNOTIFY = 0x00000100;
inline constexpr DWORD DSBCAPS_STICKYFOCUS = 0x00004000;
inline constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x00010000;

inline constexpr DWORD DSBPLAY_LOOPING = 0x00000001;

// GetStatus bits.
inline constexpr DWORD DSBSTATUS_PLAYING = 0x00000001;
inline constexpr DWORD DSBSTATUS_BUFFERLOST = 0x00000002;
inline constexpr DWORD DSBSTATUS_LOOPING = 0x00000004;

// Lock flags: lock from the write cursor (ignores the offset), or the whole buffer
// (ignores the byte count).
inline constexpr DWORD DSBLOCK_FROMWRITECURSOR = 0x00000001;
inline constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x00000002;

inline constexpr DWORD DSBSIZE_MIN = 4;
inline constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;
inline constexpr DWORD DSBFREQUENCY_ORIGINAL = 0;
inline constexpr DWORD DSBFREQUENCY_MIN = 100;
inline constexpr DWORD DSBFREQUENCY_MAX = 200000;
inline constexpr LONG DSBVOLUME_MIN = -10000;
inline constexpr LONG DSBVOLUME_MAX = 0;

inline constexpr std::uint16_t WAVE_FORMAT_PCM = 1;

#pragma pack(push, 1)
// 18 bytes, laid out as in a WAV file's fmt body (which may be longer: cbSize extra bytes).
struct WAVEFORMATEX {
  std::uint16_t wFormatTag;
  std::uint16_t nChannels;
  std::uint32_t nSamplesPerSec;
  std::uint32_t nAvgBytesPerSec;
  std::uint16_t nBlockAlign;
  std::uint16_t wBitsPerSample;
  std::uint16_t cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18);

struct GUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];
};

// dwSize is 36, the size of the structure on the platform the format comes from.
inline constexpr DWORD kDsBufferDescSize = 36;
struct DSBUFFERDESC {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwBufferBytes;
  DWORD dwReserved;
  const WAVEFORMATEX* lpwfxFormat;  // read during CreateSoundBuffer / SetFormat only
  GUID guid3DAlgorithm;
};

// A sound buffer. Reference counted like a COM object: Release() drops one reference
// and deletes the object at zero. A primary buffer supports only SetFormat.
class IDirectSoundBuffer {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

  virtual HRESULT SetFormat(const WAVEFORMATEX* format) = 0;
  // Cursors in bytes of this buffer, frame-aligned; either pointer may be null.
  virtual HRESULT GetCurrentPosition(DWORD* playCursorBytes, DWORD* writeCursorBytes) = 0;
  virtual HRESULT GetFrequency(DWORD* frequencyHz) = 0;
  // DSBSTATUS_* bits: playing (a one-shot that reached its end no longer is), looping, lost.
  virtual HRESULT GetStatus(DWORD* status) = 0;
  // Acquire: hands out one region, or two when [offset, offset+bytes) wraps. The
  // regions stay valid until the matching Unlock; only one lock may be open at a time.
  virtual HRESULT Lock(DWORD offsetBytes, DWORD bytes, void** region1, DWORD* region1Bytes,
                       void** region2, DWORD* region2Bytes, DWORD flags) = 0;
  // Commit: takes exactly the pointers Lock handed out (region2 may be null).
  virtual HRESULT Unlock(void* region1, DWORD region1Bytes, void* region2, DWORD region2Bytes) = 0;
  virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
  virtual HRESULT SetCurrentPosition(DWORD playCursorBytes) = 0;
  virtual HRESULT SetVolume(LONG volumeHundredthsDb) = 0;
  virtual HRESULT SetFrequency(DWORD frequencyHz) = 0;
  virtual HRESULT Stop() = 0;
  virtual HRESULT Restore() = 0;

 protected:
  virtual ~IDirectSoundBuffer() = default;
};

class IDirectSound {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

  virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;
  virtual HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer,
                                    void* outer) = 0;
  virtual HRESULT Compact() = 0;

 protected:
  virtual ~IDirectSound() = default;
};

class AudioOutput;
class DeviceState;

// Opens the default output (by default SDL2's audio device, 44100 Hz, 16-bit stereo,
// at most 512 frames a period) and returns a device. DSERR_NODRIVER when there is no
// audio output. deviceGuid and outer must be null.
HRESULT DirectSoundCreate(const GUID* deviceGuid, IDirectSound** directSound, void* outer);

// Makes the outputs that DirectSoundCreate opens, each for the device that will own it:
// tests, benchmarks and the fuzzer install a factory of virtual outputs; nullptr restores
// the SDL2 default. Call from one thread before DirectSoundCreate.
using AudioOutputFactory = std::unique_ptr<AudioOutput> (*)(void* context,
                                                            std::weak_ptr<DeviceState> device);
void SetAudioOutputFactory(AudioOutputFactory factory, void* context);

}  // namespace dsound
