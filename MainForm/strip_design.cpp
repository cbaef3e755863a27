// The exact strip's control table. A control is one row here and one line in
// TPartStrip's constructor; a second row of controls goes below the first (y 110), and
// the strip grows to hold it.
#include "MainForm/strip_design.h"

#include <QtGlobal>
#include <algorithm>

#include "MainForm/main_form_texts.h"
#include "exact/byte_budget.h"

namespace mainform {
namespace {

using K = TControlKind;
constexpr Anchors kLeftTop = akLeft | akTop;

// Tab order numbers continue the designed table's (which ends at 9).
const TControlDesign kStrip[] = {
  // name            kind                left, top, width, height  anchors                  pt  bold   text
  {"pbxTimeline",  K::PaintBox,        {20, 4, 739, 70},     akLeft | akTop | akRight, 0,  false, "",
   {.accessibleName = kTimelineName}},
  {"lblKezdet",    K::Label,           {20, 84, 50, 16},     kLeftTop,                 10, false, kPartStart},
  {"speKezdet",    K::DecimalSpinEdit, {70, 80, 95, 26},     kLeftTop,                 10, false, "",
   {.enabled = false, .tabOrder = 11, .accessibleName = kPartStart}},
  {"lblHossz",     K::Label,           {180, 84, 45, 16},    kLeftTop,                 10, false, kPartLength},
  {"speHossz",     K::DecimalSpinEdit, {225, 80, 95, 26},    kLeftTop,                 10, false, "",
   {.enabled = false, .tabOrder = 12, .accessibleName = kPartLength}},
  {"chkCsend",     K::CheckBox,        {340, 82, 140, 20},   kLeftTop,                 10, false, kTrimSilence,
   {.tabOrder = 13, .accessibleName = kTrimSilence}},
  {"lblMaxMeret",  K::Label,           {490, 84, 75, 16},    kLeftTop,                 10, false, kMaxSize},
  {"speMaxMeret",  K::SpinEdit,        {568, 80, 110, 26},   kLeftTop,                 10, false, "",
   {.tabOrder = 14, .minimum = int(exact::MinBudgetBytes), .maximum = int(exact::MaxBudgetBytes),
    .value = int(exact::MaxBudgetBytes), .accessibleName = kMaxSize}},
  {"prbOverview",  K::ProgressBar,     {690, 84, 69, 16},    akTop | akRight,          0,  false, "",
   {.accessibleName = kOverviewProgressName}},
  // How the sound fills the levels and is quantised (the items in the order of
  // exact::TLevelling and exact::TQuantiserKind).
  {"lblSzint",     K::Label,           {20, 114, 45, 16},    kLeftTop,                 10, false, kLevelling},
  {"cmbSzint",     K::ComboBox,        {70, 110, 95, 26},    kLeftTop,                 10, false, "",
   {.tabOrder = 15, .items = {kLevelPeak, kLevelLoud, kLevelOff}, .accessibleName = kLevelling}},
  {"lblKvantalas", K::Label,           {180, 114, 70, 16},   kLeftTop,                 10, false, kQuantiser},
  {"cmbKvantalas", K::ComboBox,        {255, 110, 110, 26},  kLeftTop,                 10, false, "",
   {.tabOrder = 16, .items = {kQuantiserRound, kQuantiserWeighted}, .accessibleName = kQuantiser}},
};

}  // namespace

std::span<const TControlDesign> StripControls() { return kStrip; }

const TControlDesign& StripControl(std::string_view name) {
  for (const TControlDesign& design : kStrip)
    if (name == design.name) return design;
  qFatal("no strip control %.*s", int(name.size()), name.data());
}

QSize StripDesignedSize() {
  int bottom = 0;
  for (const TControlDesign& design : kStrip) bottom = std::max(bottom, design.rect.y() + design.rect.height());
  return {kDesignedClient.width(), bottom + 6};
}

}  // namespace mainform
