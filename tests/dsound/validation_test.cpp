// What each call refuses, and with which result: one table per object.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "virtual_device.h"

namespace {

using namespace dsoundtest;

// Starts from a valid 8-bit mono format and lets breakIt spoil it, so a refusal can be traced to
// that one change. The parameter is a plain function pointer, which a lambda converts to only if
// it captures nothing.
WAVEFORMATEX Broken(void (*breakIt)(WAVEFORMATEX&)) {
  WAVEFORMATEX format = PcmFormat(1, 22050, 8);
  breakIt(format);
  return format;
}

// Makes a buffer from desc and returns just the result. A refused call must also have cleared the
// caller's pointer, which is why raw starts out non-null. A buffer that was made is adopted by
// made and released on return, so no row leaves one behind on the shared device.
HRESULT CreateWith(IDirectSound* device, const DSBUFFERDESC& desc) {
  int marker = 0;
  IDirectSoundBuffer* raw = reinterpret_cast<IDirectSoundBuffer*>(&marker);  // must be overwritten
  const HRESULT hr = device->CreateSoundBuffer(&desc, &raw, nullptr);
  if (FAILED(hr)) {
    EXPECT_EQ(raw, nullptr) << "a refused buffer leaves a null reference";
  }
  ComPtr<IDirectSoundBuffer> made(raw);
  return hr;
}

TEST(Validation, CreateSoundBufferChecksSizeAndFormat) {
  const WAVEFORMATEX good = PcmFormat(1, 22050, 8);
  struct Row {
    const char* name;
    WAVEFORMATEX format;
    DWORD sizeInBytes;
    HRESULT expected;
  };
  // The accepted rows sit on the limits and the refused ones just past them: 4 bytes against 3,
  // 100 Hz against 99, 200000 Hz against 200001. The three-channel and 24-bit formats both have
  // 3-byte frames, so their 99 bytes are 33 whole frames and the size gives no other ground for
  // refusal. Formats from PcmFormat have a matching block align and byte rate; only the Broken
  // rows upset those.
  const Row rows[] = {
      {"8-bit mono", good, 44100, DS_OK},
      {"16-bit stereo", PcmFormat(2, 44100, 16), 4, DS_OK},
      {"16-bit mono at 100 Hz", PcmFormat(1, 100, 16), 200, DS_OK},
      {"8-bit stereo at 200000 Hz", PcmFormat(2, 200000, 8), 4096, DS_OK},
      {"0 bytes, as for an empty data chunk", good, 0, DSERR_INVALIDPARAM},
      {"3 bytes", good, 3, DSERR_INVALIDPARAM},
      {"more than 0x0FFFFFFF bytes", good, 0x10000000, DSERR_INVALIDPARAM},
      {"not PCM", Broken([](WAVEFORMATEX& f) { f.wFormatTag = 3; }), 100, DSERR_BADFORMAT},
      {"no channels", Broken([](WAVEFORMATEX& f) { f.nChannels = 0; }), 100, DSERR_BADFORMAT},
      {"three channels", PcmFormat(3, 22050, 8), 99, DSERR_BADFORMAT},
      {"24-bit samples", PcmFormat(1, 22050, 24), 99, DSERR_BADFORMAT},
      {"4-bit samples", Broken([](WAVEFORMATEX& f) { f.wBitsPerSample = 4; }), 100, DSERR_BADFORMAT},
      {"block align too large", Broken([](WAVEFORMATEX& f) { f.nBlockAlign = 2; }), 100, DSERR_BADFORMAT},
      {"byte rate off by one", Broken([](WAVEFORMATEX& f) { f.nAvgBytesPerSec += 1; }), 100, DSERR_BADFORMAT},
      {"rate 0", PcmFormat(1, 0, 8), 100, DSERR_BADFORMAT},
      {"rate 99 Hz", PcmFormat(1, 99, 8), 100, DSERR_BADFORMAT},
      {"rate 200001 Hz", PcmFormat(1, 200001, 8), 100, DSERR_BADFORMAT},
  };
  VirtualDevice device;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CreateWith(device.Device(), SecondaryDesc(&row.format, row.sizeInBytes)), row.expected);
  }
}

TEST(Validation, CreateSoundBufferChecksTheDescriptionAndPrimaryRequest) {
  const WAVEFORMATEX good = PcmFormat(1, 22050, 8);
  // Zero-initialised, so the size is 0 and the format null, which is what a primary buffer request
  // must have. Every row below starts from this accepted description.
  DSBUFFERDESC primary{};
  primary.dwSize = kDsBufferDescSize;
  primary.dwFlags = DSBCAPS_PRIMARYBUFFER;
  struct Row {
    const char* name;
    std::function<void(DSBUFFERDESC&)> change;
    HRESULT expected;
  };
  const Row rows[] = {
      {"the primary buffer: no size, no format", [](DSBUFFERDESC&) {}, DS_OK},
      {"a primary buffer with a size", [](DSBUFFERDESC& d) { d.dwBufferBytes = 4096; }, DSERR_INVALIDPARAM},
      {"a primary buffer with a format", [&](DSBUFFERDESC& d) { d.lpwfxFormat = &good; }, DSERR_INVALIDPARAM},
      {"a secondary buffer without a format",
       [](DSBUFFERDESC& d) {
         // Assigning the flags, rather than adding to them, drops DSBCAPS_PRIMARYBUFFER and turns
         // this into a secondary request. The size is valid, which leaves the null format as the
         // cause.
         d.dwFlags = DSBCAPS_CTRLVOLUME;
         d.dwBufferBytes = 4096;
       },
       DSERR_INVALIDPARAM},
      {"a wrong dwSize", [](DSBUFFERDESC& d) { d.dwSize = 20; }, DSERR_INVALIDPARAM},
  };
  VirtualDevice device;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh copy for each row, so that one row's change doesn't reach the next.
    DSBUFFERDESC desc = primary;
    row.change(desc);
    EXPECT_EQ(CreateWith(device.Device(), desc), row.expected);
  }
  IDirectSoundBuffer* raw = nullptr;
  EXPECT_EQ(device.Device()->CreateSoundBuffer(nullptr, &raw, nullptr), DSERR_INVALIDPARAM);
  EXPECT_EQ(device.Device()->CreateSoundBuffer(&primary, nullptr, nullptr), DSERR_INVALIDPARAM);
  // Any non-null address will do for the third argument: the call is refused because one is given
  // at all.
  int outer = 0;
  EXPECT_EQ(device.Device()->CreateSoundBuffer(&primary, &raw, &outer), DSERR_INVALIDPARAM);
  EXPECT_EQ(raw, nullptr);
}

TEST(Validation, PrimaryBufferTakesOnlyAPlayableFormat) {
  VirtualDevice device;
  DSBUFFERDESC desc{};
  desc.dwSize = kDsBufferDescSize;
  desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
  IDirectSoundBuffer* raw = nullptr;
  ASSERT_EQ(device.Device()->CreateSoundBuffer(&desc, &raw, nullptr), DS_OK);
  ComPtr<IDirectSoundBuffer> primary(raw);
  const WAVEFORMATEX mixFormat = PcmFormat(2, 44100, 16);
  // 2 channels of 16 bits make 2 * 16 / 8 = 4 bytes a frame, and 4 * 44100 = 176400 bytes a
  // second. This checks the helper's arithmetic before the format is used.
  EXPECT_EQ(mixFormat.nBlockAlign, 4);
  EXPECT_EQ(mixFormat.nAvgBytesPerSec, 176400u);
  EXPECT_EQ(primary->SetFormat(&mixFormat), DS_OK);
  // The 12-bit format agrees with itself, with a block align of 2 * 12 / 8 = 3, so the sample size
  // is what gets it refused.
  const WAVEFORMATEX bad = PcmFormat(2, 44100, 12);
  EXPECT_EQ(primary->SetFormat(&bad), DSERR_BADFORMAT);
  EXPECT_EQ(primary->SetFormat(nullptr), DSERR_INVALIDPARAM);
  EXPECT_EQ(primary->Play(0, 0, DSBPLAY_LOOPING), DSERR_INVALIDCALL);
}

TEST(Validation, SecondaryBufferCallsCheckTheirArguments) {
  VirtualDevice device;
  // 16-bit stereo: 4-byte frames, 100 frames.
  const WAVEFORMATEX format = PcmFormat(2, 22050, 16);
  // The lambdas in the table capture these by reference, so they are declared before it and are
  // shared by all its rows.
  void* p1 = nullptr;
  void* p2 = nullptr;
  DWORD n1 = 0;
  DWORD n2 = 0;
  DWORD value = 0;
  struct Row {
    const char* name;
    std::function<HRESULT(IDirectSoundBuffer*)> call;
    HRESULT expected;
  };
  // The offsets and lengths are measured against the 400-byte buffer made for each row. A lock of
  // 401 bytes is one too long, and offset 400 is already past the end. Position 399 is accepted
  // although it isn't on a frame boundary: it lies inside the last frame, bytes 396 to 399.
  // Frequency and volume are tried on both sides of each limit, 100 to 200000 Hz and -10000 to 0.
  const Row rows[] = {
      {"SetFormat on a secondary buffer", [&](IDirectSoundBuffer* b) { return b->SetFormat(&format); },
       DSERR_INVALIDCALL},
      {"SetFrequency 99", [](IDirectSoundBuffer* b) { return b->SetFrequency(99); }, DSERR_INVALIDPARAM},
      {"SetFrequency 100", [](IDirectSoundBuffer* b) { return b->SetFrequency(100); }, DS_OK},
      {"SetFrequency 200000", [](IDirectSoundBuffer* b) { return b->SetFrequency(200000); }, DS_OK},
      {"SetFrequency 200001", [](IDirectSoundBuffer* b) { return b->SetFrequency(200001); }, DSERR_INVALIDPARAM},
      {"SetFrequency original", [](IDirectSoundBuffer* b) { return b->SetFrequency(0); }, DS_OK},
      {"SetVolume 1", [](IDirectSoundBuffer* b) { return b->SetVolume(1); }, DSERR_INVALIDPARAM},
      {"SetVolume 0", [](IDirectSoundBuffer* b) { return b->SetVolume(0); }, DS_OK},
      {"SetVolume -10000", [](IDirectSoundBuffer* b) { return b->SetVolume(-10000); }, DS_OK},
      {"SetVolume -10001", [](IDirectSoundBuffer* b) { return b->SetVolume(-10001); }, DSERR_INVALIDPARAM},
      {"GetFrequency into null", [](IDirectSoundBuffer* b) { return b->GetFrequency(nullptr); },
       DSERR_INVALIDPARAM},
      {"Lock of 0 bytes", [&](IDirectSoundBuffer* b) { return b->Lock(0, 0, &p1, &n1, &p2, &n2, 0); },
       DSERR_INVALIDPARAM},
      {"Lock of more than the buffer",
       [&](IDirectSoundBuffer* b) { return b->Lock(0, 401, &p1, &n1, &p2, &n2, 0); }, DSERR_INVALIDPARAM},
      {"Lock at the buffer's end", [&](IDirectSoundBuffer* b) { return b->Lock(400, 4, &p1, &n1, &p2, &n2, 0); },
       DSERR_INVALIDPARAM},
      {"Lock without a first region",
       [&](IDirectSoundBuffer* b) { return b->Lock(0, 4, nullptr, &n1, &p2, &n2, 0); }, DSERR_INVALIDPARAM},
      {"Lock with an unknown flag", [&](IDirectSoundBuffer* b) { return b->Lock(0, 4, &p1, &n1, &p2, &n2, 8); },
       DSERR_INVALIDPARAM},
      {"Unlock without a Lock", [&](IDirectSoundBuffer* b) { return b->Unlock(p1, 4, nullptr, 0); },
       DSERR_INVALIDCALL},
      {"SetCurrentPosition at the end",
       [](IDirectSoundBuffer* b) { return b->SetCurrentPosition(400); }, DSERR_INVALIDPARAM},
      {"SetCurrentPosition at the last frame",
       [](IDirectSoundBuffer* b) { return b->SetCurrentPosition(399); }, DS_OK},
      {"Play with an unknown flag", [](IDirectSoundBuffer* b) { return b->Play(0, 0, 2); }, DSERR_INVALIDPARAM},
      {"Play with a reserved value", [](IDirectSoundBuffer* b) { return b->Play(1, 0, 0); }, DSERR_INVALIDPARAM},
      {"Play with a priority", [](IDirectSoundBuffer* b) { return b->Play(0, 1, 0); }, DSERR_INVALIDPARAM},
      {"GetCurrentPosition into null pointers",
       [](IDirectSoundBuffer* b) { return b->GetCurrentPosition(nullptr, nullptr); }, DS_OK},
      {"GetFrequency", [&](IDirectSoundBuffer* b) { return b->GetFrequency(&value); }, DS_OK},
      {"Restore of a buffer that is not lost", [](IDirectSoundBuffer* b) { return b->Restore(); }, DS_OK},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new buffer for every row keeps a rate, volume or lock from one row out of the next.
    // MakeBuffer fills it through a Lock and a matching Unlock, so the row that unlocks without a
    // lock starts with none outstanding.
    auto buffer = device.MakeBuffer(format, std::vector<std::uint8_t>(400, 0));
    EXPECT_EQ(row.call(buffer.get()), row.expected);
  }
}

TEST(Validation, FrequencyReadsBackAndOriginalRestoresTheFormatRate) {
  VirtualDevice device;
  auto buffer = device.MakeBuffer(PcmFormat(1, 22050, 8), std::vector<std::uint8_t>(100, 128));
  DWORD rateHz = 0;
  ASSERT_EQ(buffer->GetFrequency(&rateHz), DS_OK);
  EXPECT_EQ(rateHz, 22050u);
  ASSERT_EQ(buffer->SetFrequency(8000), DS_OK);
  ASSERT_EQ(buffer->GetFrequency(&rateHz), DS_OK);
  EXPECT_EQ(rateHz, 8000u);
  // 50 Hz is under the lower limit of 100. Reading back 8000 afterwards, and neither 50 nor 22050,
  // shows that the last accepted rate stays in force.
  ASSERT_EQ(buffer->SetFrequency(50), DSERR_INVALIDPARAM);
  ASSERT_EQ(buffer->GetFrequency(&rateHz), DS_OK);
  EXPECT_EQ(rateHz, 8000u) << "a refused rate changes nothing";
  // Goes back to the rate in the buffer's format, 22050 Hz, and not to the rate set before the
  // last one.
  ASSERT_EQ(buffer->SetFrequency(DSBFREQUENCY_ORIGINAL), DS_OK);
  ASSERT_EQ(buffer->GetFrequency(&rateHz), DS_OK);
  EXPECT_EQ(rateHz, 22050u);
}

TEST(Validation, DeviceChecksCooperativeLevelAndCreateArguments) {
  VirtualDevice device;
  // Only the address of this is used, as a non-null window handle and later as a non-null pointer
  // argument.
  int window = 0;
  struct Row {
    const char* name;
    HWND window;
    DWORD level;
    HRESULT expected;
  };
  // The rows with a bad level pass a window and the row without a window passes a good level, so
  // each refusal has one cause.
  const Row rows[] = {
      {"normal", &window, DSSCL_NORMAL, DS_OK},
      {"priority", &window, DSSCL_PRIORITY, DS_OK},
      {"exclusive", &window, DSSCL_EXCLUSIVE, DS_OK},
      {"write primary", &window, DSSCL_WRITEPRIMARY, DS_OK},
      {"no window", nullptr, DSSCL_PRIORITY, DSERR_INVALIDPARAM},
      {"level 0", &window, 0, DSERR_INVALIDPARAM},
      {"level 5", &window, 5, DSERR_INVALIDPARAM},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(device.Device()->SetCooperativeLevel(row.window, row.level), row.expected);
  }
  EXPECT_EQ(device.Device()->Compact(), DS_OK);

  const GUID someDevice{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  // Starts as a non-null pointer, so that the null check below proves the refused call cleared it.
  IDirectSound* raw = reinterpret_cast<IDirectSound*>(&window);
  EXPECT_EQ(DirectSoundCreate(&someDevice, &raw, nullptr), DSERR_INVALIDPARAM);
  EXPECT_EQ(raw, nullptr);
  EXPECT_EQ(DirectSoundCreate(nullptr, &raw, &window), DSERR_INVALIDPARAM);
  // With no place to store a device, the call must answer with an error and not write through the
  // null pointer.
  EXPECT_EQ(DirectSoundCreate(nullptr, nullptr, nullptr), DSERR_INVALIDPARAM);
}

}  // namespace
