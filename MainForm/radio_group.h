// A captioned group of radio buttons in one column with an item index, the window's
// radio-group control. It only reports choices; what a choice means is the owner's.
#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>
#include <vector>

namespace mainform {

class TRadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

  // The index of the checked item, -1 when none is.
  int ItemIndex() const;
  void SetItemIndex(int index);
  QRadioButton* Item(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }
  int ItemCount() const { return static_cast<int>(buttons_.size()); }

 signals:
  // An item became the checked one, by the user or by SetItemIndex.
  void Click();

 private:
  QButtonGroup group_;
  std::vector<QRadioButton*> buttons_;
};

}  // namespace mainform
