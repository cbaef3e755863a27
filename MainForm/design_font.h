// The window's font: an Arial-metric sans-serif, whose widths are close to the designed
// "MS Sans Serif" so texts fit their designed boxes; else the platform's sans-serif.
#pragma once

#include <QFont>

namespace mainform {

QFont DesignFont(int pointSize, bool bold);

}  // namespace mainform
