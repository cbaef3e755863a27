// Soak benchmark of the window's open flow: one shown window on the offscreen platform and a
// virtual sound output opens the same small file again and again, each open followed by the
// event loop's paints, as in a long session. It reports how much the process grows per open
// after a warm-up: resident size, and the heap in use (glibc's count of allocated bytes,
// which pages kept after a free and fragmentation do not move), over each half of the run,
// so that growth which levels off shows.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>

#include "bench_window.h"
#include "first_paint.h"

namespace {

using windowbench::BenchWindow;
using windowbench::OpenDialog;

constexpr std::uint32_t kFileRateHz = 8000;
constexpr std::size_t kFileFrames = 8000;  // one second: a small file
constexpr int kFirstOpens = 10;             // the opens that fill the caches

// Resident bytes, from /proc/self/statm (its second field, in pages).
double ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t totalPages = 0;
  std::size_t residentPages = 0;
  statm >> totalPages >> residentPages;
  return double(residentPages) * double(sysconf(_SC_PAGESIZE));
}

struct Sample {
  double resident = 0;
  double heap = 0;  // bytes handed out by malloc and not yet freed, in every arena
};
Sample Measure() { return {ResidentBytes(), double(mallinfo2().uordblks)}; }

// One open as a user makes it: the open flow, then the event loop until nothing is left
// (the paints of the changed labels and views, deferred deletes).
void OpenAndSettle(BenchWindow& bench, const QString& path) {
  bench.Open(path);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

void SetGrowth(benchmark::State& state, const char* name, double bytes, double opens) {
  state.counters[name] = bytes / opens / 1024.0;
}

// Arguments: warm-up opens, measured opens, and the open dialog (0: the seam answers at
// once, 1: the window's own file dialog, answered as soon as it shows).
void BM_RepeatedOpenGrowth(benchmark::State& state) {
  const auto warmUpOpens = static_cast<int>(state.range(0));
  const auto opens = static_cast<int>(state.range(1));
  BenchWindow bench(state.range(2) != 0 ? OpenDialog::Real : OpenDialog::Seam);
  TfrmMain& form = bench.Form();
  const QString path = bench.WriteWav(QStringLiteral("rovid.wav"),
                                      windowbench::SwellingTone(kFileFrames, kFileRateHz, 440.0), kFileRateHz);
  if (path.isEmpty()) return state.SkipWithError("cannot write the WAV file");
  if (!windowbench::ShowAndAwaitFirstPaint(form)) return state.SkipWithError("the window was never painted");
  windowbench::PaintCounter paints(*form.pbxTVCWav);

  for (auto _ : state) {
    for (int i = 0; i < warmUpOpens; ++i) OpenAndSettle(bench, path);
    const int paintsBefore = paints.Count();
    const Sample start = Measure();
    Sample afterFirst;
    Sample half;
    for (int i = 0; i < opens; ++i) {
      if (i == kFirstOpens) afterFirst = Measure();
      if (i == opens / 2) half = Measure();
      OpenAndSettle(bench, path);
    }
    const Sample end = Measure();

    const double firstHalf = opens / 2;
    SetGrowth(state, "residentPerOpenKiB", end.resident - start.resident, opens);
    SetGrowth(state, "residentPerOpenKiB_1stHalf", half.resident - start.resident, firstHalf);
    SetGrowth(state, "residentPerOpenKiB_2ndHalf", end.resident - half.resident, opens - firstHalf);
    SetGrowth(state, "heapPerOpenKiB", end.heap - start.heap, opens);
    SetGrowth(state, "heapPerOpenKiB_1stHalf", half.heap - start.heap, firstHalf);
    SetGrowth(state, "heapPerOpenKiB_2ndHalf", end.heap - half.heap, opens - firstHalf);
    state.counters["residentFirst10OpensKiB"] = (afterFirst.resident - start.resident) / 1024.0;
    state.counters["residentAtEndMiB"] = end.resident / (1024.0 * 1024.0);
    state.counters["viewPaintsPerOpen"] = double(paints.Count() - paintsBefore) / opens;
  }
  if (!bench.Messages().isEmpty()) return state.SkipWithError(bench.Messages().front().toStdString().c_str());
  if (!form.FileAccepted()) return state.SkipWithError("the file was not accepted");
}
BENCHMARK(BM_RepeatedOpenGrowth)
    ->ArgNames({"warmUp", "opens", "realDialog"})
    ->Args({0, 400, 1})  // a session from its first open
    ->Args({100, 1000, 0})
    ->Args({100, 1000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Offscreen unless the caller asks for a real platform.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The window remembers the folder of each open: in a folder of this run, not the user's.
  const QTemporaryDir configHome;
  if (configHome.isValid()) setenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit().constData(), 1);

  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
