// Qt's Hungarian translation (see qt_translation.h).
#include "app/qt_translation.h"

#include <QLibraryInfo>
#include <QTranslator>

namespace pelomir_app {

bool InstallQtTranslation(QCoreApplication& application) {
  // The application is the parent and so deletes an installed translator at its own end; deleting
  // it sooner would take the texts out again.
  auto* translator = new QTranslator(&application);
  if (!translator->load(QStringLiteral("qtbase_hu"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  return true;
}

}  // namespace pelomir_app
