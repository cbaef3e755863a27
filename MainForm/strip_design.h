// The exact strip's control table: the controls below the designed area that choose the
// part of the sound converted, in the form of the designed table (control_design.h), at
// 96 dpi on the strip's own area, which spans the window's width. No behaviour.
#pragma once

#include <span>
#include <string_view>

#include "MainForm/control_design.h"

namespace mainform {

// Every strip control, in order of creation.
std::span<const TControlDesign> StripControls();
const TControlDesign& StripControl(std::string_view name);
// The strip's designed area: the window's designed width, and as high as its rows need.
QSize StripDesignedSize();

}  // namespace mainform
