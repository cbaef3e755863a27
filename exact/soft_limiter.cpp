// The soft limiter (see soft_limiter.h).
#include "exact/soft_limiter.h"

#include <array>
#include <cmath>

namespace exact {
namespace {

// tanh on 0..TableReach in TableSteps pieces, joined linearly; beyond it tanh is 1 to 1e-5.
constexpr int TableSteps = 512;
constexpr double TableReach = 6.0;

const std::array<double, TableSteps + 2>& TanhTable() {
  static const auto table = [] {
    std::array<double, TableSteps + 2> t{};
    for (int i = 0; i <= TableSteps + 1; ++i) t[i] = std::tanh(TableReach * i / TableSteps);
    return t;
  }();
  return table;
}

}  // namespace

double TableTanh(double x) {
  if (x >= TableReach) return 1.0;
  const double at = x * (TableSteps / TableReach);
  const int i = static_cast<int>(at);
  const auto& t = TanhTable();
  return t[i] + (t[i + 1] - t[i]) * (at - i);
}

}  // namespace exact
