// TGEWave made from bytes in memory: the buffer is as long as the bytes and holds them all
// from the start, so the wave never refills and has no file.
#include <cstring>
#include <limits>

#include "GE_Wave/ge_direct_sound.h"
#include "GE_Wave/ge_wave.h"

using namespace dsound;

TGEWave::TGEWave(TGEDirectSound* Device, const WAVEFORMATEX& Format,
                 std::span<const std::uint8_t> Data) {
  FDevice = Device;
  FFormat.resize(sizeof(WAVEFORMATEX));
  std::memcpy(FFormat.data(), &Format, sizeof Format);
  SamplesPerSec = Format.nSamplesPerSec;
  BitsPerSample = Format.wBitsPerSample;
  if (Data.size() > std::numeric_limits<std::uint32_t>::max()) return;
  FDataSize = static_cast<std::uint32_t>(Data.size());
  if (!FDevice || !FDevice->FDirectSound || !CreateBufferOfSize(FDataSize)) return;
  if (!LoadData(Data.data(), FDataSize)) return;
  FFullyLoaded = true;
  FOK = true;
  FReady = true;
}
