// The window's file dialogs: the open dialog (one existing file, its filters shown by
// name only, starting in a given folder) and the save dialog of "Mentés másként...", both
// opened large enough that their columns show whole. They open and write nothing themselves.
#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace mainform {

// Sets dialog up as the open dialog: nameFilters (the first one chosen), startFolder
// (empty: the dialog's own choice), and its size and columns.
void PrepareOpenDialog(QFileDialog& dialog, const QString& startFolder, const QStringList& nameFilters);
// Sets dialog up as the save dialog, proposing proposedPath (a folder and a name); the
// desktop's own question guards an existing file.
void PrepareSaveDialog(QFileDialog& dialog, const QString& proposedPath);

// Shows the open dialog over parent and returns the chosen file's full path, or empty for cancel.
QString RunOpenDialog(QWidget* parent, const QString& startFolder, const QStringList& nameFilters);
// Shows the save dialog over parent and returns the chosen path, or empty for cancel.
QString RunSaveDialog(QWidget* parent, const QString& proposedPath);

}  // namespace mainform
