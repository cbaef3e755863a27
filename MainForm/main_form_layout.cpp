// The window's controls, made from the designed control table (control_design.h) and
// bound to TfrmMain's fields, then the designed tab order. No behaviour.
#include <QPlainTextEdit>
#include <QStringList>
#include <algorithm>
#include <type_traits>

#include "MainForm/control_design.h"
#include "MainForm/form_settings.h"
#include "MainForm/main_form.h"
#include "MainForm/main_form_texts.h"

using mainform::Text;
using mainform::TControlDesign;

namespace {

// Builds each control from its row in the design table. MakeControl looks the row up by name,
// NewControl picks the constructor that fits the widget class, the row is then applied to the
// widget, and its rectangle and anchors are registered with FAnchors for later layout. SetTabOrder
// goes back to the same table and finds the widgets by name, so CreateControls has to run before
// it.
QStringList ItemsOf(const TControlDesign& design) {
  QStringList items;
  for (const char* item : design.settings.items) items.append(Text(item));
  return items;
}

// A control of the window's own class W for a row: made with the row's text, if W has one.
template <typename W>
W* NewControl(const TControlDesign& design, QWidget* parent) {
  // The choice is made at compile time because a branch for another class would not compile for W.
  // A slider is told its direction here, since QSlider with only a parent would be vertical.
  // Classes that take no text, such as QSpinBox, fall through to the last branch.
  if constexpr (std::is_same_v<W, mainform::TRadioGroup>)
    return new W(Text(design.text), ItemsOf(design), parent);
  else if constexpr (std::is_same_v<W, QSlider>)
    return new W(Qt::Horizontal, parent);
  else if constexpr (std::is_constructible_v<W, QString, QWidget*>)
    return new W(Text(design.text), parent);
  else
    return new W(parent);
}

}  // namespace

template <typename W>
W* TfrmMain::MakeControl(const char* name) {
  const TControlDesign& design = mainform::DesignedControl(name);
  // Being a child of the window means Qt deletes the control with it, and SetTabOrder searches
  // direct children only.
  W* control = NewControl<W>(design, this);
  mainform::DressAsDesigned(control, design);
  FAnchors.Add(control, design.rect, design.anchors, design.kind == mainform::TControlKind::Label);
  return control;
}

void TfrmMain::CreateControls() {
  lblInfo = MakeControl<QLabel>("lblInfo");
  btnOpen = MakeControl<QPushButton>("btnOpen");
  btnSave = MakeControl<QPushButton>("btnSave");
  btnPlayOrg = MakeControl<QPushButton>("btnPlayOrg");
  btnPlayTVC = MakeControl<QPushButton>("btnPlayTVC");
  Memo = MakeControl<QPlainTextEdit>("Memo");
  // Otherwise the editor would keep Tab for itself and the keyboard could not move on from the
  // memo.
  Memo->setTabChangesFocus(true);
  Memo->setFocusPolicy(Qt::StrongFocus);
  lblMinden = MakeControl<QLabel>("lblMinden");
  speSkipBytes = MakeControl<QSpinBox>("speSkipBytes");
  // The default mode would bring back the previous valid value instead of the nearest bound.
  speSkipBytes->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);  // leaving it clamps
  lblByte = MakeControl<QLabel>("lblByte");
  lblSkipByteHint = MakeControl<QLabel>("lblSkipByteHint");
  rgpType = MakeControl<mainform::TRadioGroup>("rgpType");
  rgpGraphMode = MakeControl<mainform::TRadioGroup>("rgpGraphMode");
  // Items get names derived from their group: a group named rgpType gives rgpTypeItem0,
  // rgpTypeItem1 and so on.
  for (mainform::TRadioGroup* group : {rgpType, rgpGraphMode})
    for (int i = 0; i < group->ItemCount(); ++i)
      group->Item(i)->setObjectName(group->objectName() + QStringLiteral("Item") + QString::number(i));
  lblOrgWaveInfo = MakeControl<QLabel>("lblOrgWaveInfo");
  lblWaveInfo = MakeControl<QLabel>("lblWaveInfo");
  pbxWav = MakeControl<mainform::TWaveformView>("pbxWav");
  lblTVCWavLabel = MakeControl<QLabel>("lblTVCWavLabel");
  lblTVCWavInfo = MakeControl<QLabel>("lblTVCWavInfo");
  lblTVCMeretLabel = MakeControl<QLabel>("lblTVCMeretLabel");
  lblTVCMeret = MakeControl<QLabel>("lblTVCMeret");
  pbxTVCWav = MakeControl<mainform::TWaveformView>("pbxTVCWav");
  lblHangositas = MakeControl<QLabel>("lblHangositas");
  lblHangositasErtek = MakeControl<QLabel>("lblHangositasErtek");
  trbLoudness = MakeControl<QSlider>("trbLoudness");
  lblTVCFrekvencia = MakeControl<QLabel>("lblTVCFrekvencia");
  trbTVCFrequency = MakeControl<QSlider>("trbTVCFrequency");
  lbl2000Hz = MakeControl<QLabel>("lbl2000Hz");
  lbl4000Hz = MakeControl<QLabel>("lbl4000Hz");
  lbl8000Hz = MakeControl<QLabel>("lbl8000Hz");
  lbl12000Hz = MakeControl<QLabel>("lbl12000Hz");
  lblCopyright = MakeControl<QLabel>("lblCopyright");
  chkExact = MakeControl<QCheckBox>("chkExact");
  chkExact->setChecked(mainform::ExactConversionChosen());
}

// The table's tab order; Tab walks a radio group through its items.
void TfrmMain::SetTabOrder() {
  std::vector<const TControlDesign*> reached;
  // A negative tabOrder keeps a control out of the chain.
  for (const TControlDesign& design : mainform::DesignedControls())
    if (design.settings.tabOrder >= 0) reached.push_back(&design);
  // Stable, so rows with equal tabOrder keep their order in the table.
  std::ranges::stable_sort(reached, {}, [](const TControlDesign* d) { return d->settings.tabOrder; });
  std::vector<QWidget*> chain;
  for (const TControlDesign* design : reached) {
    auto* control = findChild<QWidget*>(QString::fromLatin1(design->name), Qt::FindDirectChildrenOnly);
    // A group adds its items in place of itself: a button, a group of two and a slider make a
    // chain of four.
    if (auto* group = qobject_cast<mainform::TRadioGroup*>(control))
      for (int i = 0; i < group->ItemCount(); ++i) chain.push_back(group->Item(i));
    else
      chain.push_back(control);
  }
  // Links neighbours from front to back, as Qt needs for a chain; fewer than two entries link
  // nothing.
  for (std::size_t i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
}
