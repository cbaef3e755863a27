// The sound unit's resource strings. The spellings are the program's own.
#include "GE_Wave/ge_texts.h"

// Defines the error texts that the device and the wave pass to their AddError, which adds the line
// end and, for a wave, the result code. Including the header matters: its extern declarations give
// these const pointers external linkage.
const char* const SGEDirectSoundCreate = "[GEWave] DirectSound létrehozás hiba.";
const char* const SGESetCooperativeLevel = "[GEWave] SetCooperativeLevel hiba.";
const char* const SGEPrimaryBufferCreate = "[GEWave] PrimarySoundBuffer létrehozás hiba.";
const char* const SGESetPrimaryBufferFormat = "[GEWave] SetPrimaryBufferFormat hiba.";

const char* const SGENotWaveFile = "[GEWave] Nem wave fájl.";
// The wave adds its file path in brackets after this text.
const char* const SGESecondaryBufferCreate = "[GEWave] SecondarySoundBuffer létrehozás hiba.";
// Recorded only after a lost buffer has been restored and locked again without success, or at once
// for other failures.
const char* const SGELockBuffer = "[GEWave] Hiba a buffer zárolásakor.";
const char* const SGEPlayStart = "[GEWave] Hiba a lejátszás indításakor.";
const char* const SGEPlayStop = "[GEWave] Hiba a lejátszás megállításakor.";
const char* const SGESetVolume = "[GEWave] Hiba a hangerő beállításakor.";
const char* const SGEGetFrequency = "[GEWave] Hiba a frekvencia lekérdezésekor.";
const char* const SGESetFrequency = "[GEWave] Hiba a frekvencia beállításakor.";
const char* const SGEGetPosition = "[GEWave] Hiba a pozíció lekérdezésekor.";
const char* const SGESetPosition = "[GEWave] Hiba a pozíció beállításakor.";
