// The guarded making of the application object (see gui_application.h). Qt reports a
// platform it cannot start through qFatal, whose handler is the last code that runs
// before abort(): the handler here ends the process itself.
#include "app/gui_application.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "MainForm/main_form_texts.h"

namespace pelomir_app {
namespace {

struct THeldMessage {
  QtMsgType type;
  std::string file;
  int line;
  std::string function;
  std::string category;
  QString text;
};

std::mutex gHeldMutex;
std::vector<THeldMessage> gHeld;  // Qt's messages while the application object is made

void HoldOrGiveUp(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    const QString line = mainform::Text(mainform::kProgramName) + QStringLiteral(": ") +
                         mainform::Text(mainform::kNoDisplay) + QLatin1Char('\n');
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    std::_Exit(1);  // nothing else is set up yet; Qt's half-made objects need no unwinding
  }
  const std::lock_guard lock(gHeldMutex);
  gHeld.push_back({type, context.file ? context.file : "", context.line,
                   context.function ? context.function : "", context.category ? context.category : "",
                   text});
}

}  // namespace

std::unique_ptr<QApplication> CreateGuiApplication(int& argc, char** argv) {
  const QtMessageHandler previous = qInstallMessageHandler(HoldOrGiveUp);
  auto application = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(previous);

  std::vector<THeldMessage> held;
  {
    const std::lock_guard lock(gHeldMutex);
    held.swap(gHeld);
  }
  for (const THeldMessage& message : held) {
    const QMessageLogContext context(message.file.empty() ? nullptr : message.file.c_str(), message.line,
                                     message.function.empty() ? nullptr : message.function.c_str(),
                                     message.category.c_str());
    previous(message.type, context, message.text);
  }
  return application;
}

}  // namespace pelomir_app
