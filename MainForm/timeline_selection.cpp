// The timeline's arithmetic (see timeline_selection.h).
#include "MainForm/timeline_selection.h"

#include <algorithm>
#include <cmath>

namespace mainform {
namespace {

// Maps pixel columns to seconds and back, and builds the selections that clicks, drags and typed
// values make. No function keeps state: each works from its arguments, so the caller must pass the
// same duration throughout. Times meant for a selection pass through Within, which rounds them to
// the step and limits them to the sound, and lengths are then worked out from those stepped times.
double Within(double seconds, double durationSeconds) {
  return std::clamp(OnStep(seconds), 0.0, std::max(0.0, OnStep(durationSeconds)));
}

}  // namespace

double OnStep(double seconds) {
  return std::round(seconds / kSelectionStepSeconds) * kSelectionStepSeconds;
}

double SecondsAtColumn(int x, int widthPx, double durationSeconds) {
  // A widget that has no width yet gives time 0 instead of a division by zero.
  if (widthPx <= 0) return 0;
  return Within(double(x) * durationSeconds / double(widthPx), durationSeconds);
}

int ColumnOfSeconds(double seconds, int widthPx, double durationSeconds) {
  if (durationSeconds <= 0) return 0;
  // The result is not limited to the widget: seconds equal to durationSeconds gives widthPx, one
  // past the last column, so code that draws there must step back by one.
  return int(std::lround(seconds * double(widthPx) / durationSeconds));
}

TSelection Between(double aSeconds, double bSeconds, double durationSeconds) {
  const double a = Within(aSeconds, durationSeconds);
  const double b = Within(bSeconds, durationSeconds);
  // The difference of two stepped doubles can be off the step by a rounding error, and
  // TSelection's == compares exactly, so the length is rounded again.
  return {std::min(a, b), OnStep(std::fabs(b - a))};
}

TSelection MovedNearerEdge(const TSelection& selection, double clickSeconds, double durationSeconds) {
  const double click = Within(clickSeconds, durationSeconds);
  // The comparison is strict, so a tie moves the end: with 2 to 6 s selected, a click at 3 gives 3
  // to 6, and a click at 4 gives 2 to 4.
  const bool startIsNearer =
      std::fabs(click - selection.StartSeconds) < std::fabs(click - selection.EndSeconds());
  return startIsNearer ? Between(click, selection.EndSeconds(), durationSeconds)
                       : Between(selection.StartSeconds, click, durationSeconds);
}

TSelection WithStart(const TSelection& selection, double startSeconds, double durationSeconds) {
  const double start = Within(startSeconds, durationSeconds);
  // In a 10 s sound, a start of 8 s cuts a length of 5 s to 2 s. The start never exceeds the
  // stepped duration, which keeps the clamp's bounds in order for a duration that is not negative.
  return {start, OnStep(std::clamp(selection.LengthSeconds, 0.0, OnStep(durationSeconds) - start))};
}

TSelection WithLength(const TSelection& selection, double lengthSeconds, double durationSeconds) {
  const double start = Within(selection.StartSeconds, durationSeconds);
  return {start, OnStep(std::clamp(lengthSeconds, 0.0, OnStep(durationSeconds) - start))};
}

TSelection Whole(double durationSeconds) { return {0, Within(durationSeconds, durationSeconds)}; }

std::vector<double> AxisTicks(double durationSeconds, int widthPx, int minGapPx) {
  std::vector<double> ticks;
  if (durationSeconds <= 0 || widthPx <= 0) return ticks;
  // The seconds that minGapPx covers: 60 s over 600 px with a gap of 50 px gives 5 s, so the step
  // is 5.
  const double leastStep = durationSeconds * double(std::max(minGapPx, 1)) / double(widthPx);
  double step = 0;
  // Round steps below a minute; whole minutes (1, 2, 5, 10, 15, 30, 60...) above it.
  for (const double candidate : {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 15.0, 30.0, 60.0,
                                 120.0, 300.0, 600.0, 900.0, 1800.0, 3600.0}) {
    if (candidate >= leastStep) {
      step = candidate;
      break;
    }
  }
  // Past the table the step is a whole number of hours: a least step of 4000 s gives 7200 s.
  if (step == 0) step = 3600.0 * std::ceil(leastStep / 3600.0);
  // Each tick is multiplied out, so errors do not add up, and the small tolerance keeps a last
  // tick that lands a hair above the duration.
  for (int i = 0; double(i) * step <= durationSeconds + 1e-9; ++i) ticks.push_back(double(i) * step);
  return ticks;
}

}  // namespace mainform
