// The timeline's arithmetic, apart from any widget: seconds and pixel columns, the
// selection a drag, a Shift+click or a spin box makes, and the time axis's ticks. Times
// are kept to 0.01 s, the spin boxes' step, so every way of selecting agrees.
#pragma once

#include <vector>

namespace mainform {

inline constexpr double kSelectionStepSeconds = 0.01;

struct TSelection {
  double StartSeconds = 0;
  double LengthSeconds = 0;

  double EndSeconds() const { return StartSeconds + LengthSeconds; }
  bool operator==(const TSelection&) const = default;
};

// seconds rounded to the selection step.
double OnStep(double seconds);

// The time under pixel column x of a timeline widthPx wide showing durationSeconds, on the
// step and within 0..durationSeconds.
double SecondsAtColumn(int x, int widthPx, double durationSeconds);
// The column where seconds falls.
int ColumnOfSeconds(double seconds, int widthPx, double durationSeconds);

// The selection between two times, in either order, kept within the sound.
TSelection Between(double aSeconds, double bSeconds, double durationSeconds);
// The selection with the edge nearer clickSeconds moved there.
TSelection MovedNearerEdge(const TSelection& selection, double clickSeconds, double durationSeconds);
// "Kezdet" changed: the start moves, the length stays, shortened at the sound's end.
TSelection WithStart(const TSelection& selection, double startSeconds, double durationSeconds);
// "Hossz" changed: the end moves, up to the sound's end.
TSelection WithLength(const TSelection& selection, double lengthSeconds, double durationSeconds);
TSelection Whole(double durationSeconds);

// Tick times of a time axis widthPx wide: a round step (1, 2, 5 x 10^n s, or whole minutes)
// leaving at least minGapPx between ticks, from 0 up to durationSeconds.
std::vector<double> AxisTicks(double durationSeconds, int widthPx, int minGapPx);

}  // namespace mainform
