// The window's designed control table: every control's kind, name, place, anchors,
// font, text, initial state, range, tab order and accessible name, at 96 dpi on the designed client
// area. The window's layout and the bench's bare reference window are both built from
// it; it holds no behaviour.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <initializer_list>
#include <span>
#include <string_view>

#include "MainForm/anchor_layout.h"

class QWidget;

namespace mainform {

inline constexpr QSize kDesignedClient(774, 391);
inline constexpr QPoint kDesignedPlace(283, 174);
inline constexpr int kWindowPointSize = 8;  // the window's font, regular

enum class TControlKind {
  Label,         // sizes itself to its text
  WrappedLabel,  // fixed size, word wrap on
  Button,        // also the designed bitmap buttons, which have no picture
  Memo,          // read-only, vertical scroll bar only
  SpinEdit,
  RadioGroup,    // one column of items
  TrackBar,      // horizontal, one tick per position below the track
  PaintBox,
  CheckBox,
  DecimalSpinEdit,  // a spin edit of hundredths (seconds)
  ProgressBar,
  ComboBox,      // a drop-down list of settings.items, settings.value chosen
};

// What a row says besides place, font and text; most controls keep the defaults.
struct TControlSettings {
  bool enabled = true;
  // The place in the Tab chain; -1: not reached by Tab. Rows of one number follow each
  // other in table order, so a control the design does not number shares the number of
  // the designed control it follows on the screen.
  int tabOrder = -1;
  int minimum = 0;       // spin edit and track bar: the range of values
  int maximum = 0;
  int value = 0;         // spin edit value, track-bar position, radio group or combo box item index
  int arrowStep = 1;     // track bar: positions per arrow key
  std::initializer_list<const char*> items = {};  // radio group and combo box items (UTF-8)
  const char* toolTip = nullptr;                  // UTF-8; none when null
  // What a screen reader calls a control that shows no text of its own (UTF-8): its
  // label's text, or a short name. None when null.
  const char* accessibleName = nullptr;
};

struct TControlDesign {
  const char* name;      // the control's name, also its objectName
  TControlKind kind;
  QRect rect;            // a label that sizes itself keeps only its anchored corner of it
  Anchors anchors;
  int pointSize;         // 0: the window's font
  bool bold;
  const char* text;      // caption, title or the memo's one line (UTF-8); may be empty
  TControlSettings settings = {};
};

// Every control, in the designed order (which is also the order of creation).
std::span<const TControlDesign> DesignedControls();
// The control called name; a name not in the table is a programming error (qFatal).
const TControlDesign& DesignedControl(std::string_view name);

// Gives a control already made with its text everything else the table says of it
// except its place: name, font, state, range, wrapping, scroll bars, ticks. A label
// that sizes itself is sized to its text last.
void DressAsDesigned(QWidget* control, const TControlDesign& design);

}  // namespace mainform
