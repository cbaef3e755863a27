// Start-up of the window program: the command line, the application object, its title,
// the GUI-thread calls of the sound unit, the main window, a file given on the command
// line (in the exact mode with --exact), and the event loop.
#include <QApplication>

#include "MainForm/MainForm.h"
#include "app/application_setup.h"
#include "app/command_line.h"
#include "app/gui_application.h"

using pelomir_app::TCommandLine;

int main(int argc, char* argv[]) {
  {
    // --help, --version and bad usage need no display, so they are answered before the
    // window's application object, which does, is made. Qt's own options (-platform,
    // -style), which only that object takes out, are no fault.
    TCommandLine early;
    const TCommandLine::Request request =
        early.Parse(pelomir_app::WithoutQtOptions(pelomir_app::ArgumentsOf(argc, argv)));
    if (request != TCommandLine::Request::OpenWindow) {
      QCoreApplication application(argc, argv);
      pelomir_app::SetUpApplication(application);
      return early.Answer(request);
    }
  }

  const std::unique_ptr<QApplication> application = pelomir_app::CreateGuiApplication(argc, argv);
  pelomir_app::SetUpApplication(*application);
  TCommandLine commandLine;
  const TCommandLine::Request request = commandLine.Parse(QCoreApplication::arguments());
  if (request != TCommandLine::Request::OpenWindow) return commandLine.Answer(request);

  mainform::TQtSynchronizer synchronizer(application.get());
  SetGESynchronizer(&synchronizer);

  int exitCode = 0;
  {
    TfrmMain frmMain;
    frmMain.show();
    if (commandLine.ExactMode()) frmMain.chkExact->setChecked(true);
    // Opened once the window has painted, so it is on the screen behind its messages.
    if (const std::filesystem::path file = commandLine.NativeFileToOpen(pelomir_app::NativeArgumentsOf(argc, argv));
        !file.empty())
      frmMain.OpenFileOnceShown(file);
    exitCode = application->exec();
  }  // the window and its waves go before the synchronizer they may call through
  SetGESynchronizer(nullptr);
  return exitCode;
}
