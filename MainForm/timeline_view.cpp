// The timeline (see timeline_view.h).
#include "MainForm/timeline_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "MainForm/main_form_texts.h"
#include "exact/exact_texts.h"

namespace mainform {
namespace {

// "12", "1,5", "0,25": a tick's time with no more decimals than it needs.
QString TickText(double seconds) {
  // Tries no decimals, then one, and takes the first that loses nothing: 1.5 fails at scale 1 but
  // gives 15 at scale 10. The tolerance is needed because ticks are products such as 3 * 0.1,
  // which is not exactly 0.3.
  for (int decimals = 0; decimals < 2; ++decimals) {
    const double scale = std::pow(10.0, decimals);
    if (std::fabs(std::round(seconds * scale) - seconds * scale) < 1e-6)
      return QString::fromStdString(exact::texts::DecimalText(seconds, decimals));
  }
  return QString::fromStdString(exact::texts::DecimalText(seconds, 2));
}

}  // namespace

TTimelineView::TTimelineView(QWidget* parent) : QWidget(parent) {
  // Qt does not clear the background of such a widget, so paintEvent must fill the whole rectangle
  // itself before any early return.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::IBeamCursor);
}

void TTimelineView::SetDuration(double durationSeconds) {
  durationSeconds_ = std::max(0.0, durationSeconds);
  // No width equals -1, so the next paint works the columns out again. The duration matters to
  // them because it sets how many frames they span.
  columnsWidth_ = -1;
  update();
}

void TTimelineView::SetOverview(exact::TSoundOverview overview) {
  overview_ = std::move(overview);
  columnsWidth_ = -1;
  update();
}

void TTimelineView::ClearOverview() { SetOverview({}); }

void TTimelineView::SetSelection(const TSelection& selection) {
  selection_ = selection;
  update();
}

void TTimelineView::SetCut(std::optional<double> cutSeconds) {
  cutSeconds_ = cutSeconds;
  update();
}

double TTimelineView::SecondsAt(int x) const { return SecondsAtColumn(x, width(), durationSeconds_); }

// The way out of every mouse handler that changes the selection. The new selection is stored
// before the signal, so a slot that reads Selection() already sees it, and a slot may call
// SetSelection without causing another signal.
void TTimelineView::Edit(const TSelection& selection, bool finished) {
  selection_ = selection;
  update();
  emit SelectionEdited(selection, finished);
}

void TTimelineView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || durationSeconds_ <= 0 || !isEnabled()) return;
  const double at = SecondsAt(int(event->position().x()));
  if (event->modifiers() & Qt::ShiftModifier) {
    // Complete at the press: no anchor is set here, so the release that follows does not edit
    // again.
    Edit(MovedNearerEdge(selection_, at, durationSeconds_), true);
    return;
  }
  // The press only remembers the time; the selection stays until the mouse moves or the button is
  // released.
  dragAnchor_ = at;
}

void TTimelineView::mouseMoveEvent(QMouseEvent* event) {
  if (!dragAnchor_) return;
  // Always measured from the anchor, so a drag can cross it: with the anchor at 5 s, the mouse at
  // 3 s selects 3 to 5.
  Edit(Between(*dragAnchor_, SecondsAt(int(event->position().x())), durationSeconds_), false);
}

void TTimelineView::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragAnchor_ || event->button() != Qt::LeftButton) return;
  const double anchor = *dragAnchor_;
  dragAnchor_.reset();
  const double at = SecondsAt(int(event->position().x()));
  // A click without a drag leaves the selection as it was.
  if (at == anchor && selection_.LengthSeconds > 0) return;
  // Also reached when a drag comes back to its anchor: the last move left a length of 0, and that
  // empty selection is reported as finished.
  Edit(Between(anchor, at, durationSeconds_), true);
}

void TTimelineView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || durationSeconds_ <= 0 || !isEnabled()) return;
  // Qt sends a release after the double click too; without an anchor that release does nothing and
  // the whole sound stays selected.
  dragAnchor_.reset();
  Edit(Whole(durationSeconds_), true);
}

void TTimelineView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int waveHeight = std::max(1, height() - kTimeAxisHeightPx);
  painter.fillRect(rect(), palette().window());
  painter.fillRect(0, 0, width(), waveHeight, Qt::white);
  painter.setPen(Qt::gray);
  painter.drawRect(0, 0, width() - 1, waveHeight - 1);
  if (durationSeconds_ <= 0) return;

  const auto x = [&](double seconds) { return ColumnOfSeconds(seconds, width(), durationSeconds_); };
  const int selectionLeft = x(selection_.StartSeconds);
  // At least one column wide, so an empty selection still shows as a line.
  const int selectionRight = std::max(selectionLeft + 1, x(selection_.EndSeconds()));

  // The columns depend on the width, the duration and the overview alone, so repaints during a
  // drag reuse them.
  if (columnsWidth_ != width()) {
    // Counted from the timeline's duration, so that the wave uses the same time scale as the axis
    // and the selection: 2.5 s at 44100 Hz is 110250 frames.
    const std::uint64_t shownFrames = std::uint64_t(std::llround(durationSeconds_ * overview_.RateHz));
    columns_ = exact::OverviewColumns(overview_, width(), shownFrames);
    columnsWidth_ = width();
  }
  const int middle = waveHeight / 2;
  const double halfHeight = (waveHeight - 2) / 2.0;
  painter.setPen(Qt::black);
  painter.drawLine(0, middle, width() - 1, middle);
  painter.setPen(QColor(0, 0, 200));
  for (int c = 0; c < int(columns_.size()); ++c) {
    // Rows grow downwards, hence the subtraction. With waveHeight 64 the middle is 32 and
    // halfHeight 31, so a sample of 1.0 lands on row 1 and -1.0 on row 63; the clamp holds louder
    // values there.
    const int top = middle - int(std::lround(std::clamp(columns_[c].High, -1.0f, 1.0f) * halfHeight));
    const int bottom = middle - int(std::lround(std::clamp(columns_[c].Low, -1.0f, 1.0f) * halfHeight));
    // A column whose two ends share a row draws nothing, which leaves the black middle line
    // visible in silence.
    if (top != bottom) painter.drawLine(c, top, c, bottom);
  }

  // The selection over the wave, which shows through it; its edges drawn.
  const QColor selected = isEnabled() ? QColor(255, 170, 0) : QColor(160, 160, 160);
  painter.fillRect(selectionLeft, 0, selectionRight - selectionLeft, waveHeight,
                   QColor(selected.red(), selected.green(), selected.blue(), 90));
  painter.setPen(selected);
  painter.drawLine(selectionLeft, 0, selectionLeft, waveHeight - 1);
  painter.drawLine(selectionRight - 1, 0, selectionRight - 1, waveHeight - 1);

  if (cutSeconds_) {
    // What the budget leaves out of the selection is greyed; the cut itself is a red line.
    const int cut = x(*cutSeconds_);
    // A cut at or after the selection's end greys nothing; only its line is drawn.
    if (cut < selectionRight) painter.fillRect(cut, 0, selectionRight - cut, waveHeight, QColor(128, 128, 128, 90));
    painter.setPen(QPen(Qt::red, 2));
    painter.drawLine(cut, 0, cut, waveHeight - 1);
  }

  painter.setPen(palette().windowText().color());
  const QFontMetrics metrics(font());
  // The least gap is the width of a long sample label, so neighbouring labels of up to that width
  // do not overlap.
  const std::vector<double> ticks = AxisTicks(durationSeconds_, width(), metrics.horizontalAdvance(QStringLiteral("0000,00 s")));
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    // A tick exactly at the duration falls on column width(), just outside the widget, and is
    // pulled back onto the last column.
    const int tickX = std::min(x(ticks[i]), width() - 1);
    painter.drawLine(tickX, waveHeight, tickX, waveHeight + 3);
    QString label = TickText(ticks[i]);
    if (i == 0) label += Text(kSecondsSuffix);
    const int labelWidth = metrics.horizontalAdvance(label);
    // Centred under its tick, but pushed inwards at both ends. The inner max keeps the clamp's
    // bounds in order when the label is wider than the widget.
    const int labelX = std::clamp(tickX - labelWidth / 2, 0, std::max(0, width() - labelWidth));
    painter.drawText(labelX, height() - 2, label);
  }
}

}  // namespace mainform
