// How the window program sets up its application object before the window is made.
// Creates no window and runs no event loop.
#pragma once

#include <QCoreApplication>

namespace pelomir_app {

// Names the application "Pelomir", gives it the program's version and installs Qt's
// Hungarian translation. It sets no display name: X11, Wayland and Windows append a
// display name to every window caption, and the window's caption is its own. Also used
// on the plain application object that answers --help without a display.
void SetUpApplication(QCoreApplication& application);

}  // namespace pelomir_app
