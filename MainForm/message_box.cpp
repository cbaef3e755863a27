// The modal message box of the window (see message_box.h).
#include "MainForm/message_box.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#include "MainForm/main_form_texts.h"

namespace mainform {
namespace {

// A box as narrow as a short text ("Is a directory") leaves the window manager no room
// for the caption beside its buttons, and it shows "..." instead.
constexpr int kMinimumWidthInCharacters = 40;

void PrepareBox(QMessageBox& box) {
  box.setTextFormat(Qt::PlainText);
  // QMessageBox sizes itself to its contents, so the width is held by a spacer in its grid.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(MessageBoxMinimumWidth(box.font()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

int MessageBoxMinimumWidth(const QFont& font) {
  return QFontMetrics(font).averageCharWidth() * kMinimumWidthInCharacters;
}

void ShowMessageBox(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, Text(kApplicationTitle), text, QMessageBox::Ok, parent);
  PrepareBox(box);
  box.exec();
}

bool ShowMessageBoxWithChoice(QWidget* parent, const QString& text, const QString& choice) {
  QMessageBox box(QMessageBox::NoIcon, Text(kApplicationTitle), text, QMessageBox::Ok, parent);
  QPushButton* chosen = box.addButton(choice, QMessageBox::AcceptRole);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  PrepareBox(box);
  box.exec();
  return box.clickedButton() == chosen;
}

}  // namespace mainform
