// How the window's actions turn values into what its labels show.
#pragma once

#include <QLabel>
#include <QString>
#include <cstdint>

#include "MainForm/main_form_texts.h"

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

}  // namespace mainform
