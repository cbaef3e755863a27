// The open dialog of the window (see open_dialog.h).
#include "MainForm/open_dialog.h"

#include <QFileDialog>

namespace mainform {

QString RunOpenDialog(QWidget* parent, const QString& startFolder, const QStringList& nameFilters) {
  QFileDialog dialog(parent, QString(), startFolder);
  dialog.setNameFilters(nameFilters);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // The filters' patterns spell out every case for GTK; the user sees only their names.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().constFirst();
}

}  // namespace mainform
