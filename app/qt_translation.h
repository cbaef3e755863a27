// Qt's own Hungarian texts for its dialogs and buttons (the open dialog, the message
// box, the command line's help), from Qt's translations folder.
#pragma once

#include <QCoreApplication>

namespace pelomir_app {

// Loads "qtbase_hu" from QLibraryInfo's translations path and installs it in
// application. False when the translation is not there (Debian's qt6-translations-l10n
// is missing): Qt's texts then stay English.
bool InstallQtTranslation(QCoreApplication& application);

}  // namespace pelomir_app
