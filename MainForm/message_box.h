// The window's message box: modal, one OK button, no icon, caption "Pelomir", and the
// same box with one more button that offers a way on. It shows its text as plain text; it
// decides nothing about when a message is due.
#pragma once

#include <QFont>
#include <QString>
#include <QWidget>
#include <functional>

namespace mainform {

// The least width of a box in font: a short text still leaves the window manager room
// for the whole caption.
int MessageBoxMinimumWidth(const QFont& font);

// Shows text over parent and returns once the user has closed the box. The text is
// never read as markup: a file name such as "<b>x.wav" in an error shows as it is.
void ShowMessageBox(QWidget* parent, const QString& text);

// The same box with a button choice after OK. OK stays the default, so Enter, Escape and
// closing the box answer as the one-button box does. True when choice was pressed.
bool ShowMessageBoxWithChoice(QWidget* parent, const QString& text, const QString& choice);
// Shows text with choice as ShowMessageBoxWithChoice does (a recorder in tests).
using ChoiceBoxFn = std::function<bool(const QString& text, const QString& choice)>;

}  // namespace mainform
