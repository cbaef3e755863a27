// The exact mode's timeline: the whole sound as the lowest and highest sample of each pixel
// column, a time axis in seconds below it, the selected part highlighted and the place
// where the byte budget cuts it marked. Drag selects, Shift+click moves the nearer edge,
// a double click selects all. It holds only the compact overview, never the sound.
#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "MainForm/timeline_selection.h"
#include "exact/sound_overview.h"

namespace mainform {

inline constexpr int kTimeAxisHeightPx = 14;

class TTimelineView : public QWidget {
  Q_OBJECT
 public:
  explicit TTimelineView(QWidget* parent = nullptr);

  // The sound's length the timeline spans (0: no sound; nothing to select).
  void SetDuration(double durationSeconds);
  double Duration() const { return durationSeconds_; }
  void SetOverview(exact::TSoundOverview overview);
  void ClearOverview();
  const exact::TSoundOverview& Overview() const { return overview_; }
  // Set by the strip; no signal.
  void SetSelection(const TSelection& selection);
  const TSelection& Selection() const { return selection_; }
  // Where the budget cut the converted part; none when it was not cut.
  void SetCut(std::optional<double> cutSeconds);
  std::optional<double> Cut() const { return cutSeconds_; }

 signals:
  // The mouse moved the selection; finished: the button is up (or a click or double click).
  void SelectionEdited(const mainform::TSelection& selection, bool finished);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  double SecondsAt(int x) const;
  void Edit(const TSelection& selection, bool finished);

  double durationSeconds_ = 0;
  exact::TSoundOverview overview_;
  std::vector<exact::TPeak> columns_;  // of overview_ at the width last painted
  int columnsWidth_ = -1;
  TSelection selection_;
  std::optional<double> cutSeconds_;
  std::optional<double> dragAnchor_;  // where the drag started
};

}  // namespace mainform
