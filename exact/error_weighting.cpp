// The error weighting filter (see error_weighting.h), made by the cepstral method: the log
// magnitude's cepstrum folded onto its causal half is the log spectrum of the minimum-phase
// filter with that magnitude.
#include "exact/error_weighting.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace exact {
namespace {

// Points of the frequency grid; far more than the taps kept, so the cepstrum barely aliases.
constexpr int GridPoints = 1024;
// The A-weighting's lowest power; its zero at 0 Hz has no logarithm.
constexpr double PowerFloor = 1e-12;

}  // namespace

double AWeightingGain(double frequencyHz) {
  const auto curve = [](double f) {
    const double f2 = f * f;
    return 12194.0 * 12194.0 * f2 * f2 /
           ((f2 + 20.6 * 20.6) * std::sqrt((f2 + 107.7 * 107.7) * (f2 + 737.9 * 737.9)) *
            (f2 + 12194.0 * 12194.0));
  };
  return curve(frequencyHz) / curve(1000.0);
}

std::vector<double> WeightingFilter(std::uint32_t rateHz, double flatShare, int taps) {
  const int n = GridPoints;
  std::vector<double> cosines(n);
  std::vector<double> sines(n);
  for (int i = 0; i < n; ++i) {
    cosines[i] = std::cos(2 * std::numbers::pi * i / n);
    sines[i] = std::sin(2 * std::numbers::pi * i / n);
  }
  // The log magnitude on the whole circle (even).
  std::vector<double> logMagnitude(n);
  for (int k = 0; k <= n / 2; ++k) {
    const double a = AWeightingGain(double(k) * rateHz / n);
    const double power = std::max(PowerFloor, flatShare + (1 - flatShare) * a * a);
    logMagnitude[k] = 0.5 * std::log(power);
    if (k > 0 && k < n / 2) logMagnitude[n - k] = logMagnitude[k];
  }
  // Its real cepstrum, folded: twice the causal half, nothing of the rest.
  std::vector<double> folded(n / 2 + 1);
  for (int q = 0; q <= n / 2; ++q) {
    double sum = 0;
    for (int k = 0; k < n; ++k) sum += logMagnitude[k] * cosines[(std::size_t(k) * q) % n];
    folded[q] = (q == 0 || q == n / 2 ? 1.0 : 2.0) * sum / n;
  }
  // The minimum-phase spectrum exp(DFT(folded)), then its first taps.
  std::vector<std::complex<double>> spectrum(n);
  for (int k = 0; k < n; ++k) {
    std::complex<double> sum = 0;
    for (int q = 0; q <= n / 2; ++q) {
      const std::size_t at = (std::size_t(k) * q) % n;
      sum += folded[q] * std::complex<double>(cosines[at], -sines[at]);
    }
    spectrum[k] = std::exp(sum);
  }
  std::vector<double> filter(std::size_t(std::clamp(taps, 1, n)));
  for (std::size_t t = 0; t < filter.size(); ++t) {
    double sum = 0;
    for (int k = 0; k < n; ++k) {
      const std::size_t at = (std::size_t(k) * t) % n;
      sum += spectrum[k].real() * cosines[at] - spectrum[k].imag() * sines[at];
    }
    filter[t] = sum / n;
  }
  return filter;
}

}  // namespace exact
