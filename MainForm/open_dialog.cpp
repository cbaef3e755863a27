// The open dialog of the window (see open_dialog.h).
#include "MainForm/open_dialog.h"

#include <QFileDialog>

#include "MainForm/main_form_texts.h"

namespace mainform {

QString RunOpenDialog(QWidget* parent, const QString& startFolder) {
  QFileDialog dialog(parent, QString(), startFolder, Text(kOpenFilter));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // The filter's patterns spell out every case for GTK; the user sees only its name.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().constFirst();
}

}  // namespace mainform
