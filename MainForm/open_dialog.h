// The window's open dialog: one existing file, its filters shown by name only, starting
// in a given folder. It opens nothing itself.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

namespace mainform {

// Shows the dialog over parent with nameFilters (the first one chosen), starting in
// startFolder (empty: the dialog's own choice), and returns the chosen file's full path,
// or empty for cancel.
QString RunOpenDialog(QWidget* parent, const QString& startFolder, const QStringList& nameFilters);

}  // namespace mainform
