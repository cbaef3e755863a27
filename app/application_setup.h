// How the window program sets up its application object before the window is made.
// Creates no window and runs no event loop.
#pragma once

#include <QApplication>

namespace pelomir_app {

// Names the application "Pelomir". It sets no display name: X11, Wayland and Windows
// append a display name to every window caption, and the window's caption is its own.
void SetUpApplication(QApplication& application);

}  // namespace pelomir_app
