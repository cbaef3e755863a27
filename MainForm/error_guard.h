// The default error box of the window's handlers: an error that escapes a handler is
// shown with its own text, so no exception ever crosses Qt's event loop.
#pragma once

#include <QString>
#include <exception>
#include <functional>

namespace mainform {

// Shows one text to the user (a modal box in the program, a recorder in tests).
using MessageBoxFn = std::function<void(const QString& text)>;

// The text of an error: what() of a standard exception, kUnknownError otherwise.
QString ErrorText(const std::exception_ptr& error);

// Runs work; an exception that leaves it is shown through showError. Never throws
// (an error while showing the error is dropped).
void RunGuarded(const MessageBoxFn& showError, const std::function<void()>& work) noexcept;

}  // namespace mainform
