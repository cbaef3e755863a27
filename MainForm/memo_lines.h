// The memo lines the window writes beside the designed ones: the warning that the TVC plays
// a conversion audibly off its speed, and the settings a save used. Texts only; when a line
// is due is the actions' business.
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "MainForm/opened_sound.h"

namespace mainform {

// Every skipFactor-th byte of a sound of fileRateHz: its effective rate, the TVC rate, and
// how much faster or slower the TVC plays it.
QString OffSpeedLine(std::uint32_t tvcRateHz, std::uint32_t fileRateHz, int skipFactor);

// After a save's "Mérete" line: the TVC rate, the layout and the gain of settings, then
// the opened sound's own words (ChoiceWords).
QString SavedSettingsLine(const TConversionSettings& settings, const std::vector<std::string>& soundWords);

}  // namespace mainform
