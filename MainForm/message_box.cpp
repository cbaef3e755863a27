// The modal message box of the window (see message_box.h).
#include "MainForm/message_box.h"

#include <QMessageBox>

#include "MainForm/main_form_texts.h"

namespace mainform {

void ShowMessageBox(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, Text(kApplicationTitle), text, QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace mainform
