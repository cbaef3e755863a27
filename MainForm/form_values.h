// How the window's actions turn values into what its labels show.
#pragma once

#include <QLabel>
#include <QString>
#include <cstdint>

#include "MainForm/main_form_texts.h"
#include "conversion/rate_rules.h"
#include "exact/exact_texts.h"

namespace mainform {

// Labels that size themselves to their text.
inline void SetCaption(QLabel* label, const QString& text) {
  label->setText(text);
  label->adjustSize();
}

// "<rate> Hz / <bits> bit"; "<rate> Hz" alone for an encoding without a sample width (0).
inline QString FormatText(std::uint32_t samplesPerSec, std::uint16_t bitsPerSample, bool widthKnown = true) {
  QString text = QString::number(samplesPerSec);
  if (!widthKnown) return text + Text(kHzSuffix);
  return text + Text(kHzSeparator) + QString::number(bitsPerSample) + Text(kBitSuffix);
}

// The gain of a trbLoudness position, beside its label: "x1,5" (1 + k/10, so one decimal
// is exact).
inline QString GainValueText(int gainStep) {
  return QStringLiteral("x") + QString::fromStdString(exact::texts::DecimalText(conversion::GainFactor(gainStep), 1));
}

}  // namespace mainform
