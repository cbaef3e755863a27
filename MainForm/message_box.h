// The window's message box: modal, one OK button, no icon, caption "Pelomir". It shows
// its text as plain text; it decides nothing about when a message is due.
#pragma once

#include <QString>
#include <QWidget>

namespace mainform {

// Shows text over parent and returns once the user has closed the box. The text is
// never read as markup: a file name such as "<b>x.wav" in an error shows as it is.
void ShowMessageBox(QWidget* parent, const QString& text);

}  // namespace mainform
