// TGEDirectSound: opens the default sound output for one window, sets the primary format
// (44100 Hz, 16-bit, stereo) and makes waves. It keeps no list of the waves it makes.
// GUI thread only. Failures are recorded in its fields, never raised.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "dsound/com_ptr.h"
#include "dsound/dsound.h"

class TGEWave;

class TGEDirectSound {
 public:
  // Priority true asks for DSSCL_PRIORITY, false for DSSCL_NORMAL. Never throws.
  TGEDirectSound(dsound::HWND Handle, bool Priority);
  TGEDirectSound(const TGEDirectSound&) = delete;
  TGEDirectSound& operator=(const TGEDirectSound&) = delete;

  // FErrorText := Msg + CR; FOK := false.
  void AddError(const std::string& Msg);
  // A new wave for an existing file, or null when the device is not ready or the file
  // does not exist. The caller owns the wave. Throws EGEFileError when the file cannot be
  // opened or is cut short inside its header or fmt chunk.
  std::unique_ptr<TGEWave> LoadWave(const std::string& FileName, bool Loop, bool LoadWhole);
  // A new wave of 8- or 16-bit PCM in SamplesPerSec and Channels, fully loaded with Data
  // (whole frames, as that format lays them out), or null when the device is not ready.
  // For sound made in memory; it never refills, never loops. The caller owns the wave; a
  // format the device refuses gives a wave that is not ready. Never throws but bad_alloc.
  std::unique_ptr<TGEWave> MakeWave(std::uint32_t SamplesPerSec, std::uint16_t Channels,
                                    std::uint16_t BitsPerSample, std::span<const std::uint8_t> Data);

  // Readable state; read-only for users of the device.
  bool FReady = false;                         // the whole set-up succeeded
  dsound::HWND FHandle = nullptr;              // the window given to the constructor
  dsound::HRESULT FLastResult = 0;             // the last tested result of the set-up
  dsound::ComPtr<dsound::IDirectSound> FDirectSound;  // null when the output did not open
  dsound::DSBUFFERDESC FPrimaryDesc{};         // how the primary buffer was requested
  bool FOK = false;                            // true after a successful set-up
  std::string FErrorText;                      // last failure + CR
  bool FPrimarySet = false;                    // the primary format has been set
};
