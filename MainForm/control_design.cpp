// The designed control table and the dressing of a control by its row.
#include "MainForm/control_design.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QtGlobal>
#include <iterator>

#include "MainForm/design_font.h"
#include "MainForm/main_form_texts.h"
#include "conversion/rate_rules.h"

namespace mainform {
namespace {

using K = TControlKind;
// Pins a control to its designed place: with only near edges anchored, its left and top stay the
// same at every client size.
constexpr Anchors kLeftTop = akLeft | akTop;
// Holds the gap to the bottom edge, so the control moves down as the window grows: speSkipBytes
// ends at 358 + 26 = 384, 7 above the designed 391, and a client 491 high puts its top at 491 - 7
// - 26 = 458.
constexpr Anchors kLeftBottom = akLeft | akBottom;

// Row order matters beyond creation: chkExact shares tab number 5 with rgpGraphMode and follows it
// in the Tab chain only because its row comes later. A 0 x 0 rectangle gives a self-sizing label
// just its top left corner. Anchoring to opposite edges stretches: lblInfo ends at 759, 15 short
// of 774, so a client 874 wide makes it 874 - 20 - 15 = 839 wide.
const TControlDesign kControls[] = {
  // name                kind             left, top, width, height  anchors                  pt  bold   text
  {"lblInfo",          K::WrappedLabel, {20, 10, 739, 16},    akLeft | akTop | akRight, 10, false, kInfo},
  {"btnOpen",          K::Button,       {20, 40, 85, 25},     kLeftTop,                 10, true,  kOpen,
   {.tabOrder = 0}},
  {"btnSave",          K::Button,       {162, 40, 85, 25},    kLeftTop,                 10, true,  kSave,
   {.enabled = false, .tabOrder = 1}},
  {"btnPlayOrg",       K::Button,       {460, 40, 140, 30},   kLeftTop,                 10, true,  kPlayOrg,
   {.enabled = false, .tabOrder = 6}},
  {"btnPlayTVC",       K::Button,       {605, 40, 155, 30},   kLeftTop,                 10, true,  kPlayTvc,
   {.enabled = false, .tabOrder = 7}},
  {"Memo",             K::Memo,         {20, 70, 228, 279},   akLeft | akTop | akBottom, 10, false, kMemoStart,
   {.tabOrder = 2, .accessibleName = kMemoName}},
  {"lblMinden",        K::Label,        {20, 360, 90, 16},    kLeftBottom,              10, true,  kEveryOther},
  {"speSkipBytes",     K::SpinEdit,     {114, 358, 45, 26},   kLeftBottom,              10, false, "",
   {.enabled = false, .tabOrder = 3,
    .minimum = conversion::MinSkipFactor, .maximum = conversion::MaxSkipFactor, .value = 1,
    .accessibleName = kSkipFactorName}},
  {"lblByte",          K::Label,        {160, 360, 146, 16},  kLeftBottom,              10, true,  kByteToConvert},
  {"lblSkipByteHint",  K::Label,        {310, 362, 320, 13},  kLeftBottom,              0,  false, kSkipByteHint},
  {"rgpType",          K::RadioGroup,   {256, 70, 190, 90},   kLeftTop,                 10, false, kDigiType,
   {.tabOrder = 4, .value = 1, .items = {kDigiType0, kDigiType1}}},
  {"rgpGraphMode",     K::RadioGroup,   {256, 170, 190, 120}, kLeftTop,                 10, false, kGraphMode,
   {.tabOrder = 5, .value = 2, .items = {kGraphMode0, kGraphMode1, kGraphMode2}}},
  {"lblOrgWaveInfo",   K::Label,        {460, 75, 0, 0},      kLeftTop,                 10, false, ""},
  {"lblWaveInfo",      K::Label,        {540, 75, 0, 0},      kLeftTop,                 10, true,  ""},
  {"pbxWav",           K::PaintBox,     {460, 90, 300, 64},   akLeft | akTop | akRight, 0,  false, "",
   {.accessibleName = kOriginalViewName}},
  {"lblTVCWavLabel",   K::Label,        {460, 154, 0, 0},     kLeftTop,                 10, false, ""},
  {"lblTVCWavInfo",    K::Label,        {500, 154, 0, 0},     kLeftTop,                 10, true,  ""},
  {"lblTVCMeretLabel", K::Label,        {540, 154, 0, 0},     kLeftTop,                 10, false, ""},
  {"lblTVCMeret",      K::Label,        {580, 154, 0, 0},     kLeftTop,                 10, true,  ""},
  {"pbxTVCWav",        K::PaintBox,     {460, 170, 300, 64},  akLeft | akTop | akRight, 0,  false, "",
   {.accessibleName = kTvcViewName}},
  {"lblHangositas",    K::Label,        {460, 240, 155, 16},  kLeftTop,                 10, false, kLoudness},
  {"lblHangositasErtek", K::Label,      {705, 240, 55, 16},   kLeftTop,                 10, true,  ""},
  {"trbLoudness",      K::TrackBar,     {455, 262, 310, 30},  kLeftTop,                 0,  false, "",
   {.enabled = false, .tabOrder = 9,
    .minimum = conversion::MinGainStep, .maximum = conversion::MaxGainStep, .arrowStep = 1,
    .accessibleName = kLoudness}},
  {"lblTVCFrekvencia", K::Label,        {460, 295, 105, 16},  kLeftTop,                 10, false, kTvcFrequency},
  {"trbTVCFrequency",  K::TrackBar,     {455, 312, 310, 30},  kLeftTop,                 0,  false, "",
   {.enabled = false, .tabOrder = 8,
    .minimum = conversion::MinRateStep, .maximum = conversion::MaxRateStep, .arrowStep = 2,
    .accessibleName = kTvcFrequency}},
  {"lbl2000Hz",        K::Label,        {456, 343, 40, 13},   kLeftTop,                 0,  false, kRate2000},
  {"lbl4000Hz",        K::Label,        {548, 343, 48, 13},   kLeftTop,                 8,  true,  kRate4000},
  {"lbl8000Hz",        K::Label,        {641, 343, 40, 13},   kLeftTop,                 0,  false, kRate8000},
  {"lbl12000Hz",       K::Label,        {722, 343, 46, 13},   kLeftTop,                 0,  false, kRate12000},
  {"lblCopyright",     K::Label,        {658, 370, 97, 13},   akRight | akBottom,       0,  false, kCopyright,
   {.enabled = false}},
  {"chkExact",         K::CheckBox,     {256, 300, 190, 20},  kLeftTop,                 10, false, kExact,
   {.tabOrder = 5, .toolTip = kExactHint}},  // below "Grafikus mód", in its column
};

}  // namespace

// The span views the static table itself, so nothing is copied and callers may keep references to
// rows.
std::span<const TControlDesign> DesignedControls() { return kControls; }

// Scans from the top and compares text, not pointers, with case significant. The reference is to
// the table's own row and stays valid.
const TControlDesign& DesignedControl(std::string_view name) {
  for (const TControlDesign& design : kControls)
    if (name == design.name) return design;
  // A string_view need not end in a null character, so its length is passed along. qFatal does not
  // return, which is why no return statement follows.
  qFatal("no designed control %.*s", int(name.size()), name.data());
}

// Chooses the branch by the widget's actual Qt class, so a button or check box gets only the steps
// shared by all controls. Call it once per control, since a second call would append a combo box's
// items again. Handlers connected beforehand can run during it, because setting ranges and values
// emits change signals.
void DressAsDesigned(QWidget* control, const TControlDesign& design) {
  control->setObjectName(QString::fromLatin1(design.name));
  // With size 0 no font is set, so the control goes on inheriting its parent's.
  if (design.pointSize > 0) control->setFont(DesignFont(design.pointSize, design.bold));
  if (auto* label = qobject_cast<QLabel*>(control)) {
    if (design.kind == TControlKind::WrappedLabel) {
      label->setWordWrap(true);
      // QLabel centres text vertically by default; top alignment keeps the first line in place
      // when the text wraps to more lines.
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
    // The range comes before the value because setValue limits to the range in force, which is 0
    // to 99 on a new spin box.
    spin->setRange(design.settings.minimum, design.settings.maximum);
    spin->setValue(design.settings.value);
  } else if (auto* slider = qobject_cast<QSlider*>(control)) {
    slider->setOrientation(Qt::Horizontal);
    slider->setRange(design.settings.minimum, design.settings.maximum);
    // The track bar rows name no value, so 0 is requested and the range just set moves it to the
    // nearest end if 0 lies outside.
    slider->setValue(design.settings.value);
    slider->setSingleStep(design.settings.arrowStep);
    slider->setPageStep(2);
    slider->setTickPosition(QSlider::TicksBelow);
    // Left at 0, the interval would be chosen by Qt from the single and page steps; 1 marks every
    // position even where an arrow key moves by 2.
    slider->setTickInterval(1);
  } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
    for (const char* item : design.settings.items) combo->addItem(Text(item));
    // The items must already be in, as an index without an item selects nothing.
    combo->setCurrentIndex(design.settings.value);
  } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
    // The radio buttons must exist as direct children before this call, since none are made here;
    // they are counted in child order, so value 2 checks the third button.
    const QList<QRadioButton*> items = group->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    const int index = design.settings.value;
    // An index out of range, or a group still without buttons, leaves nothing checked.
    if (index >= 0 && index < items.size()) items[index]->setChecked(true);
  }
  if (design.settings.toolTip) control->setToolTip(Text(design.settings.toolTip));
  if (design.settings.accessibleName) control->setAccessibleName(Text(design.settings.accessibleName));
  control->setEnabled(design.settings.enabled);
  // Comes after the font, which decides the size. Anchoring then works from this current width: if
  // lblCopyright came out 105 wide instead of 97, its left would be 774 - 19 - 105 = 650 and its
  // right edge would stay at 755. A wrapped label is left out and keeps its designed size.
  if (design.kind == TControlKind::Label) control->adjustSize();
}

}  // namespace mainform
