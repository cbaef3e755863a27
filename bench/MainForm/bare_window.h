// The references for the window's first paint: a QWidget with children of the same kinds,
// count, places and texts as TfrmMain, and none of its behaviour (no sound device, no
// anchors, no handlers, stock widgets for the paint boxes).
#pragma once

#include <QWidget>
#include <memory>

namespace windowbench {

enum class BareDress {
  Plain,       // stock widgets as Qt makes them
  AsDesigned,  // with the design's fonts, scroll bar, wrapping, text-sized labels and ticks
};

std::unique_ptr<QWidget> MakeBareWindow(BareDress dress);

// How many direct children MakeBareWindow gives (the form's control count).
int BareWindowChildCount();

}  // namespace windowbench
