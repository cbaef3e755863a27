// Start-up of the window program: the application object, its title, the GUI-thread
// calls of the sound unit, the main window and the event loop. No arguments of our own.
#include <QApplication>

#include "MainForm/MainForm.h"
#include "app/application_setup.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  pelomir_app::SetUpApplication(application);

  mainform::TQtSynchronizer synchronizer(&application);
  SetGESynchronizer(&synchronizer);

  int exitCode = 0;
  {
    TfrmMain frmMain;
    frmMain.show();
    exitCode = application.exec();
  }  // the window and its waves go before the synchronizer they may call through
  SetGESynchronizer(nullptr);
  return exitCode;
}
