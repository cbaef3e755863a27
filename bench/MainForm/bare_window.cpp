// The bare reference windows: the designed control table with stock Qt widgets.
#include "bare_window.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "MainForm/main_form_texts.h"

namespace windowbench {

namespace {

using mainform::Text;

enum class Kind { Label, WrappedLabel, Button, Memo, Spin, Group, Box, Slider, ShortSlider };

struct Child {
  Kind kind;
  QRect rect;
  const char* text;
  std::initializer_list<const char*> items;  // a group's radio buttons
  int pointSize = 0;                         // 0: the window's font
  bool bold = false;
};

const Child kChildren[] = {
    {Kind::WrappedLabel, {20, 10, 739, 16}, mainform::kInfo, {}, 10},
    {Kind::Button, {20, 40, 85, 25}, mainform::kOpen, {}, 10, true},
    {Kind::Button, {162, 40, 85, 25}, mainform::kSave, {}, 10, true},
    {Kind::Button, {460, 40, 140, 30}, mainform::kPlayOrg, {}, 10, true},
    {Kind::Button, {605, 40, 155, 30}, mainform::kPlayTvc, {}, 10, true},
    {Kind::Memo, {20, 70, 228, 279}, mainform::kMemoStart, {}, 10},
    {Kind::Label, {20, 360, 90, 16}, mainform::kEveryOther, {}, 10, true},
    {Kind::Spin, {114, 358, 45, 26}, "", {}, 10},
    {Kind::Label, {160, 360, 146, 16}, mainform::kByteToConvert, {}, 10, true},
    {Kind::Label, {310, 362, 320, 13}, mainform::kSkipByteHint, {}},
    {Kind::Group, {256, 70, 190, 90}, mainform::kDigiType, {mainform::kDigiType0, mainform::kDigiType1}, 10},
    {Kind::Group, {256, 170, 190, 120}, mainform::kGraphMode,
     {mainform::kGraphMode0, mainform::kGraphMode1, mainform::kGraphMode2},
     10},
    {Kind::Label, {460, 75, 0, 0}, "", {}, 10},
    {Kind::Label, {540, 75, 0, 0}, "", {}, 10, true},
    {Kind::Box, {460, 90, 300, 64}, "", {}},
    {Kind::Label, {460, 154, 0, 0}, "", {}, 10},
    {Kind::Label, {500, 154, 0, 0}, "", {}, 10, true},
    {Kind::Label, {540, 154, 0, 0}, "", {}, 10},
    {Kind::Label, {580, 154, 0, 0}, "", {}, 10, true},
    {Kind::Box, {460, 170, 300, 64}, "", {}},
    {Kind::Label, {460, 240, 155, 16}, mainform::kLoudness, {}, 10},
    {Kind::Slider, {455, 262, 310, 30}, "", {}},
    {Kind::Label, {460, 295, 105, 16}, mainform::kTvcFrequency, {}, 10},
    {Kind::ShortSlider, {455, 312, 310, 30}, "", {}},
    {Kind::Label, {456, 343, 40, 13}, mainform::kRate2000, {}},
    {Kind::Label, {548, 343, 48, 13}, mainform::kRate4000, {}, 8, true},
    {Kind::Label, {641, 343, 40, 13}, mainform::kRate8000, {}},
    {Kind::Label, {722, 343, 46, 13}, mainform::kRate12000, {}},
    {Kind::Label, {658, 370, 97, 13}, mainform::kCopyright, {}},
};

QFont SansFont(int pointSize, bool bold) {
  QFont font(QStringLiteral("Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(pointSize);
  font.setBold(bold);
  return font;
}

QWidget* MakePlainChild(const Child& c, QWidget* parent) {
  switch (c.kind) {
    case Kind::Label:
    case Kind::WrappedLabel:
      return new QLabel(Text(c.text), parent);
    case Kind::Button:
      return new QPushButton(Text(c.text), parent);
    case Kind::Memo:
      return new QPlainTextEdit(Text(c.text), parent);
    case Kind::Spin:
      return new QSpinBox(parent);
    case Kind::Group: {
      auto* group = new QGroupBox(Text(c.text), parent);
      auto* column = new QVBoxLayout(group);
      for (const char* item : c.items) column->addWidget(new QRadioButton(Text(item), group));
      return group;
    }
    case Kind::Box:
      return new QWidget(parent);
    case Kind::Slider:
    case Kind::ShortSlider: {
      auto* slider = new QSlider(Qt::Horizontal, parent);
      slider->setTickPosition(QSlider::TicksBelow);
      return slider;
    }
  }
  return nullptr;
}

// What the design asks of Qt itself: fonts, the memo's fixed scroll bar, the wrapping
// info label, labels sized to their text, a tick per track-bar position.
void Dress(QWidget* child, const Child& c) {
  if (c.pointSize > 0) child->setFont(SansFont(c.pointSize, c.bold));
  if (auto* memo = qobject_cast<QPlainTextEdit*>(child)) {
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  } else if (auto* label = qobject_cast<QLabel*>(child)) {
    label->setWordWrap(c.kind == Kind::WrappedLabel);
  } else if (auto* slider = qobject_cast<QSlider*>(child)) {
    slider->setRange(0, c.kind == Kind::ShortSlider ? 3 : 40);
    slider->setTickInterval(1);
  }
}

}  // namespace

std::unique_ptr<QWidget> MakeBareWindow(BareDress dress) {
  const bool designed = dress == BareDress::AsDesigned;
  auto window = std::make_unique<QWidget>();
  if (designed) window->setFont(SansFont(8, false));
  window->resize(774, 391);
  for (const Child& c : kChildren) {
    QWidget* child = MakePlainChild(c, window.get());
    if (designed) Dress(child, c);
    const bool sizesItself = designed && c.kind == Kind::Label;
    if (sizesItself) child->adjustSize();
    if (sizesItself || c.rect.isEmpty())
      child->move(c.rect.topLeft());
    else
      child->setGeometry(c.rect);
  }
  return window;
}

int BareWindowChildCount() { return static_cast<int>(std::size(kChildren)); }

}  // namespace windowbench
