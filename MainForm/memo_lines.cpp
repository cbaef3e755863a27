// The window's own memo lines (see memo_lines.h).
#include "MainForm/memo_lines.h"

#include <algorithm>
#include <cmath>

#include "MainForm/main_form_texts.h"
#include "conversion/rate_rules.h"
#include "exact/exact_texts.h"

namespace mainform {
namespace {

// Joins fixed text pieces and numbers into finished memo lines and returns them to the caller.
// Decimal gives the effective rate, the percentage and the gain one common number format, while
// whole rates and factors go through QString::number.
QString Decimal(double value) { return QString::fromStdString(exact::texts::DecimalText(value, 1)); }

}  // namespace

QString OffSpeedLine(std::uint32_t tvcRateHz, std::uint32_t fileRateHz, int skipFactor) {
  const double percent = conversion::SpeedChangePercent(tvcRateHz, fileRateHz, skipFactor);
  // The sign picks the ending and is dropped from the number: -10 is written as 10 with the slower
  // text.
  return Text(kOffSpeedEvery) + QString::number(skipFactor) + Text(kOffSpeedByteGives) +
         Decimal(conversion::EffectiveRateHz(fileRateHz, skipFactor)) + Text(kOffSpeedNot) +
         QString::number(tvcRateHz) + Text(kOffSpeedSoTheTvc) + Decimal(std::fabs(percent)) +
         Text(percent > 0 ? kOffSpeedFaster : kOffSpeedSlower);
}

QString SavedSettingsLine(const TConversionSettings& settings, const std::vector<std::string>& soundWords) {
  QString line = Text(kSavedSettings) + QString::number(settings.TvcRateHz) + Text(kHzSuffix);
  // A DigiType other than 1 is named as kDigiType0.
  const bool oneLevelPerByte = settings.DigiType == 1;
  line += Text(kWordSeparator) + Text(oneLevelPerByte ? kDigiType1 : kDigiType0);
  // Only one level per byte stores the graphics mode in its bytes.
  if (oneLevelPerByte) {
    const char* const modes[] = {kGraphMode0, kGraphMode1, kGraphMode2};
    // The clamp keeps the index inside the array: 5 gives kGraphMode2, -1 gives kGraphMode0.
    line += Text(kWordSeparator) + Text(modes[std::clamp(settings.GraphMode, 0, 2)]);
  }
  line += Text(kWordSeparator) + Text(kSavedGain) + Decimal(conversion::GainFactor(settings.GainStep));
  // The separator goes before each word, so an empty list leaves no trailing comma.
  for (const std::string& word : soundWords) line += Text(kWordSeparator) + QString::fromStdString(word);
  return line;
}

}  // namespace mainform
