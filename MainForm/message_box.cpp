// The modal message box of the window (see message_box.h).
#include "MainForm/message_box.h"

#include <QMessageBox>
#include <QPushButton>

#include "MainForm/main_form_texts.h"

namespace mainform {

void ShowMessageBox(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, Text(kApplicationTitle), text, QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

bool ShowMessageBoxWithChoice(QWidget* parent, const QString& text, const QString& choice) {
  QMessageBox box(QMessageBox::NoIcon, Text(kApplicationTitle), text, QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  QPushButton* chosen = box.addButton(choice, QMessageBox::AcceptRole);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
  return box.clickedButton() == chosen;
}

}  // namespace mainform
