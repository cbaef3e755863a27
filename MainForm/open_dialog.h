// The window's open dialog: one existing ".wav" file, its filter shown by name only,
// starting in a given folder. It opens nothing itself.
#pragma once

#include <QString>
#include <QWidget>

namespace mainform {

// Shows the dialog over parent, starting in startFolder (empty: the dialog's own
// choice), and returns the chosen file's full path, or empty for cancel.
QString RunOpenDialog(QWidget* parent, const QString& startFolder);

}  // namespace mainform
