// The window's font: the designed "MS Sans Serif" where it exists, else an Arial-metric
// sans-serif (close to its widths, so texts fit their designed boxes), else the platform's.
#pragma once

#include <QFont>

namespace mainform {

QFont DesignFont(int pointSize, bool bold);

}  // namespace mainform
