// TConvertSettings in one line, in the order the controls are read.
#pragma once

#include <cstdint>

#include "conversion/digi_converter.h"

namespace testsupport {

inline conversion::TConvertSettings Settings(int digiType, std::uint32_t skipFactor, int graphMode,
                                             int gainStep, bool forSave) {
  conversion::TConvertSettings settings;
  settings.DigiType = digiType;
  settings.SkipFactor = skipFactor;
  settings.GraphMode = graphMode;
  settings.GainStep = gainStep;
  settings.ForSave = forSave;
  return settings;
}

}  // namespace testsupport
