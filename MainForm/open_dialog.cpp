// The window's file dialogs (see open_dialog.h).
#include "MainForm/open_dialog.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>
#include <algorithm>

namespace mainform {
namespace {

// Room for a long file name beside the size, type and date columns at the window's font.
constexpr QSize kRoomyDialog(900, 560);

// Qt's own dialog (where the desktop offers none) opens at a size that cuts its columns
// ("31,...KiB"): it opens larger, within the screen, and the columns other than the
// name's fit their contents while the name's takes the rest.
void SizeForColumns(QFileDialog& dialog) {
  QSize size = kRoomyDialog.expandedTo(dialog.sizeHint());
  if (const QScreen* screen = dialog.screen()) size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
  dialog.resize(size);
  if (auto* view = dialog.findChild<QTreeView*>()) {
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
      header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
}

QString ChosenPath(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().constFirst();
}

}  // namespace

void PrepareOpenDialog(QFileDialog& dialog, const QString& startFolder, const QStringList& nameFilters) {
  if (!startFolder.isEmpty()) dialog.setDirectory(startFolder);
  dialog.setNameFilters(nameFilters);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // The filters' patterns spell out every case for GTK; the user sees only their names.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  SizeForColumns(dialog);
}

void PrepareSaveDialog(QFileDialog& dialog, const QString& proposedPath) {
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  const QFileInfo proposed(proposedPath);
  dialog.setDirectory(proposed.absolutePath());
  dialog.selectFile(proposed.fileName());
  SizeForColumns(dialog);
}

QString RunOpenDialog(QWidget* parent, const QString& startFolder, const QStringList& nameFilters) {
  QFileDialog dialog(parent);
  PrepareOpenDialog(dialog, startFolder, nameFilters);
  return ChosenPath(dialog);
}

QString RunSaveDialog(QWidget* parent, const QString& proposedPath) {
  QFileDialog dialog(parent);
  PrepareSaveDialog(dialog, proposedPath);
  return ChosenPath(dialog);
}

}  // namespace mainform
