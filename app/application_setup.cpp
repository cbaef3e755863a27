// The application object's settings for the window program.
#include "app/application_setup.h"

#include "MainForm/main_form_texts.h"
#include "app/qt_translation.h"

#ifndef PELOMIR_VERSION
#error "PELOMIR_VERSION must be defined by the build"
#endif

namespace pelomir_app {

void SetUpApplication(QCoreApplication& application) {
  QCoreApplication::setApplicationName(mainform::Text(mainform::kApplicationTitle));
  QCoreApplication::setApplicationVersion(QStringLiteral(PELOMIR_VERSION));
  InstallQtTranslation(application);  // without it Qt's dialogs speak English, nothing worse
}

}  // namespace pelomir_app
