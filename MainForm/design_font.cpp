/*
 * Builds a font that Qt matches by trying the families in order, then the style hint; pointSize
 * must exceed 0.
 */
#include "MainForm/design_font.h"

#include <QStringList>

namespace mainform {

QFont DesignFont(int pointSize, bool bold) {
  QFont font;
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                    QStringLiteral("Sans Serif")});
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(pointSize);
  font.setBold(bold);
  return font;
}

}  // namespace mainform
