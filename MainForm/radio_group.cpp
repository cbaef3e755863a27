// The radio group: an exclusive QButtonGroup of QRadioButtons under a QGroupBox caption.
#include "MainForm/radio_group.h"

#include <QVBoxLayout>

namespace mainform {

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(6, 2, 2, 2);  // narrow: the designed boxes are tight for their texts
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    group_.addButton(button, i);
    column->addWidget(button);
    buttons_.push_back(button);
  }
  group_.setExclusive(true);
  connect(&group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (checked) emit Click();
  });
}

int TRadioGroup::ItemIndex() const { return group_.checkedId(); }

void TRadioGroup::SetItemIndex(int index) {
  if (index >= 0 && index < ItemCount()) buttons_[static_cast<std::size_t>(index)]->setChecked(true);
}

}  // namespace mainform
