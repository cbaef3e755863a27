// A sound file as the overview reads it (sound_overview.h): every open is a decoder of its
// own on the file, so each of the overview's threads seeks and reads on its own.
#pragma once

#include <filesystem>

#include "exact/sound_overview.h"

namespace exact {

// Opens the file at path afresh on each call (TSoundDecoder::OpenFile; what it throws).
TMonoOpener FileMonoOpener(std::filesystem::path path);

}  // namespace exact
