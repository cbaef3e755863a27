// The window program's application object, made so that a missing display ends the
// program with one clear line instead of Qt's abort.
#pragma once

#include <QApplication>
#include <memory>

namespace pelomir_app {

// Makes the QApplication (which takes Qt's own options out of argc/argv). When Qt finds
// no window system to talk to, prints "pelomir: <kNoDisplay>" on standard error and
// ends the process with exit code 1; Qt's own messages of that attempt are dropped.
// Messages of a successful start are passed on afterwards. argc must outlive the object.
std::unique_ptr<QApplication> CreateGuiApplication(int& argc, char** argv);

}  // namespace pelomir_app
