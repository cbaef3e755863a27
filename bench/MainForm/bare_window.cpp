// The bare reference windows: the designed control table with stock Qt widgets.
#include "bare_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "MainForm/control_design.h"
#include "MainForm/design_font.h"
#include "MainForm/main_form_texts.h"

namespace windowbench {

namespace {

using mainform::TControlDesign;
using mainform::TControlKind;
using mainform::Text;

// Makes the stock widget for one table row, owned by parent. Each kind in the table needs a case
// here, because MakeBareWindow uses the result straight away.
QWidget* MakePlainChild(const TControlDesign& c, QWidget* parent) {
  switch (c.kind) {
    case TControlKind::Label:
    case TControlKind::WrappedLabel:
      return new QLabel(Text(c.text), parent);
    case TControlKind::Button:
      return new QPushButton(Text(c.text), parent);
    case TControlKind::CheckBox:
      return new QCheckBox(Text(c.text), parent);
    case TControlKind::Memo:
      return new QPlainTextEdit(Text(c.text), parent);
    case TControlKind::SpinEdit:
      return new QSpinBox(parent);
    case TControlKind::DecimalSpinEdit:
      return new QDoubleSpinBox(parent);
    case TControlKind::ProgressBar:
      return new QProgressBar(parent);
    case TControlKind::ComboBox:
      return new QComboBox(parent);
    case TControlKind::RadioGroup: {
      auto* group = new QGroupBox(Text(c.text), parent);
      auto* column = new QVBoxLayout(group);
      // The buttons belong to the group, not to the window, so a radio group still counts as one
      // direct child.
      for (const char* item : c.settings.items) column->addWidget(new QRadioButton(Text(item), group));
      return group;
    }
    case TControlKind::PaintBox:
      return new QWidget(parent);
    case TControlKind::TrackBar: {
      auto* slider = new QSlider(Qt::Horizontal, parent);
      slider->setTickPosition(QSlider::TicksBelow);
      return slider;
    }
  }
  return nullptr;
}

}  // namespace

// Returns the window still hidden, so the caller can time its first show. Both dresses get the
// same size and the same children in table order.
std::unique_ptr<QWidget> MakeBareWindow(BareDress dress) {
  const bool designed = dress == BareDress::AsDesigned;
  auto window = std::make_unique<QWidget>();
  // Children with no font of their own inherit this one.
  if (designed) window->setFont(mainform::DesignFont(mainform::kWindowPointSize, false));
  window->resize(mainform::kDesignedClient);
  for (const TControlDesign& c : mainform::DesignedControls()) {
    QWidget* child = MakePlainChild(c, window.get());
    if (designed) mainform::DressAsDesigned(child, c);
    // These children get only a position and keep their own size. A designed label is as large as
    // its text, and an empty rect, say 0 wide, would leave nothing to see. A WrappedLabel still
    // takes its whole rect, since wrapping needs a width.
    if ((designed && c.kind == TControlKind::Label) || c.rect.isEmpty())
      child->move(c.rect.topLeft());
    else
      child->setGeometry(c.rect);
  }
  return window;
}

// MakeBareWindow makes one direct child per table row, so the table's size gives the count without
// building a window.
int BareWindowChildCount() { return static_cast<int>(mainform::DesignedControls().size()); }

}  // namespace windowbench
