// The sound unit's messages, the program's resource strings, in one place (UTF-8).
// Only texts live here; the forms AddError gives them are in the device and the wave.
#pragma once

// Device (TGEDirectSound).
extern const char* const SGEDirectSoundCreate;
extern const char* const SGESetCooperativeLevel;
extern const char* const SGEPrimaryBufferCreate;
extern const char* const SGESetPrimaryBufferFormat;

// Wave (TGEWave).
extern const char* const SGENotWaveFile;
extern const char* const SGESecondaryBufferCreate;
extern const char* const SGELockBuffer;
extern const char* const SGEPlayStart;
extern const char* const SGEPlayStop;
extern const char* const SGESetVolume;
extern const char* const SGEGetFrequency;
extern const char* const SGESetFrequency;
extern const char* const SGEGetPosition;
extern const char* const SGESetPosition;
