// TGEWave: one WAV file bound to one secondary sound buffer, fully loaded or streaming
// from the open file. Every member runs in the GUI thread (refill passes included).
// Failures of sound calls are recorded in FLastResult/FErrorText/FOK, never raised.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "GE_Wave/ge_file_stream.h"
#include "GE_Wave/ge_notify_thread.h"
#include "dsound/com_ptr.h"
#include "dsound/dsound.h"

class TGEDirectSound;

class TGEWave {
 public:
  // Reads the file's chunks and creates the buffer. Throws EGEFileError when the file
  // cannot be opened or its header or fmt chunk is cut short; any other failure leaves a
  // wave that is not ready.
  TGEWave(TGEDirectSound* Device, const std::string& FileName, bool Loop, bool LoadWhole,
          bool StickyFocus);
  // The same, from Stream, the file FileName already opened.
  TGEWave(TGEDirectSound* Device, const std::string& FileName, std::unique_ptr<TGEFileStream> Stream,
          bool Loop, bool LoadWhole, bool StickyFocus);
  // A fully loaded wave of Format holding the bytes of Data, with no file behind it. Any
  // failure leaves a wave that is not ready. Never throws but std::bad_alloc.
  TGEWave(TGEDirectSound* Device, const dsound::WAVEFORMATEX& Format,
          std::span<const std::uint8_t> Data);
  // Stops the wave, ends its refill thread, closes the file and releases the buffer.
  ~TGEWave();
  TGEWave(const TGEWave&) = delete;
  TGEWave& operator=(const TGEWave&) = delete;

  // FErrorText := Msg + CR + " (Result: " + FLastResult + ")"; FOK := false.
  void AddError(const std::string& Msg);
  // Whole buffer := 128, then the first min(Size, buffer bytes) bytes := Data, which is
  // then all the wave plays: it is never refilled from the file, and it plays once unless
  // the wave loops. Ready waves only (false without a buffer).
  bool LoadData(const std::uint8_t* Data, std::uint32_t Size);
  // Hundredths of a decibel, clamped to -10000..0. Nothing happens without a buffer.
  void SetVolume(std::int32_t Volume);
  // The playback rate in Hz; 0 when the call fails or there is no buffer.
  std::uint32_t GetFrequency();
  // Passed on unclamped; nothing happens without a buffer.
  void SetFrequency(std::uint32_t Frequency);

  // One refill pass: true when the buffer is supplied as far as needed; false when nothing
  // could be done, also for a looping wave whose file holds no bytes at its data start.
  bool Update();
  // Fills the buffer before the first playback: true once a pass has succeeded; false for
  // a wave that is not ready or whose passes keep failing.
  bool Prepare();
  void Play();
  void Pause();
  void Stop();
  void StopAtEnd();
  // Whether the wave is heard now: played and not yet stopped, nor, for a fully loaded
  // wave that plays once, past its end (the buffer says so). False without a buffer.
  bool Sounding() const;
  // A byte offset in the data, clamped and rounded down to a frame. Nothing happens
  // without a buffer.
  void SetPosition(std::int32_t Position);

  // nChannels of the format block, 0 without one.
  std::uint16_t Channels() const;

  // State, in declaration order. Public so that the window and tests can read it;
  // read-only for users of the wave.
  dsound::HRESULT FLastResult = 0;       // last tested result; 0 until the first one
  std::string FErrorText;                // last recorded failure (form under AddError)
  bool FReady = false;                   // file read and buffer created
  bool FStickyFocus = false;
  std::uint32_t FPlayFlags = 0;          // DSBPLAY_LOOPING or 0
  std::unique_ptr<TGEFileStream> FStream;  // the open WAV file; null for a wave from memory
  std::uint32_t FDataStart = 0;          // file offset of the first sample byte
  std::uint32_t FDataSize = 0;           // sample bytes the file holds (declared size clamped)
  std::uint32_t FDataRead = 0;           // sample bytes written into the buffer so far
  dsound::DSBUFFERDESC FBufferDesc{};    // how the buffer was requested
  dsound::ComPtr<dsound::IDirectSoundBuffer> FBuffer;  // null until created
  std::unique_ptr<TGEWaveNotifyThread> FThread;   // the refill thread of a streaming wave
  std::uint32_t FWriteCursor = 0;        // buffer offset of the next refill write
  std::uint32_t FLastPlayCursor = 0;     // play cursor seen by the previous pass
  std::uint32_t FBytesPlayed = 0;        // data position of the play cursor
  bool FBusy = false;                    // a pass (Update) is running
  bool FThreadBusy = false;              // the refill thread's pass is running
  bool FFullyLoaded = false;             // the buffer holds all it plays: no more refills
  std::string FFilePath;
  bool FLoop = false;
  bool FPlaying = false;
  bool FEnded = false;                   // stopped because every byte had been played
  bool FPaused = false;
  bool FOK = false;
  TGEDirectSound* FDevice = nullptr;     // not owned
  std::uint32_t SamplesPerSec = 0;       // nSamplesPerSec of the fmt chunk
  std::uint16_t BitsPerSample = 0;       // wBitsPerSample of the fmt chunk
  // The fmt body, byte for byte (at least a whole WAVEFORMATEX, zero-padded); empty
  // without a usable fmt chunk. FBufferDesc.lpwfxFormat points into it.
  std::vector<std::uint8_t> FFormat;

 private:
  struct TLockedRegions {
    void* Region1 = nullptr;
    dsound::DWORD Bytes1 = 0;
    void* Region2 = nullptr;
    dsound::DWORD Bytes2 = 0;
  };

  bool ReadChunks();
  bool CreateBuffer(bool LoadWhole);
  bool CreateBufferOfSize(std::uint32_t SizeInBytes);
  const dsound::WAVEFORMATEX* Format() const;
  void RestoreBuffer();
  bool LockBuffer(std::uint32_t Bytes, TLockedRegions& Locked);
  void UnlockBuffer(const TLockedRegions& Locked);
  // False when a looping wave's data cannot be started over (nothing at FDataStart).
  bool FillFromFile(std::uint8_t* Region, std::uint32_t Count);
  dsound::HRESULT PlayBuffer();
};
