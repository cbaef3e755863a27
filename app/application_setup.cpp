// The application object's settings for the window program.
#include "app/application_setup.h"

#include "MainForm/main_form_texts.h"

namespace pelomir_app {

void SetUpApplication(QApplication& application) {
  application.setApplicationName(mainform::Text(mainform::kApplicationTitle));
}

}  // namespace pelomir_app
