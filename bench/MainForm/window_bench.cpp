// Google Benchmarks of the window on the offscreen platform: creation to first paint
// beside a bare window of the same controls, a gain change on the largest file, and in the
// exact mode a gain change on the longest output and an open up to the painted preview.
// --open=PATH (any number) adds the first paint of a window given that file in the exact mode.
// --rss-only[=bare] instead paints one window once and reports the peak resident size.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "MainForm/exact_sound.h"
#include "bare_window.h"
#include "conversion/rate_rules.h"
#include "bench_window.h"
#include "first_paint.h"

namespace {

using Clock = std::chrono::steady_clock;
using windowbench::BenchWindow;

constexpr std::size_t kLargestFileFrames = 262144;  // the most the window accepts
constexpr std::uint32_t kFileRateHz = 22050;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Lets deleted windows go and their leftover events run, outside any timed region.
void Settle() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// Times make() plus showing its window up to the end of the first paint pass.
template <typename Make, typename WindowOf>
void TimeFirstPaint(benchmark::State& state, Make make, WindowOf windowOf) {
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    auto owner = make();
    const bool painted = windowbench::ShowAndAwaitFirstPaint(windowOf(*owner));
    const double seconds = SecondsSince(start);
    if (!painted) {
      state.SkipWithError("the window was never painted");
      break;
    }
    state.SetIterationTime(seconds);
    owner.reset();
    Settle();
  }
}

// The timed loop of a gain change: one step of trbLoudness (its change handler converts)
// and a synchronous repaint of the lower view, on a window with a file open.
void TimeGainSteps(benchmark::State& state, BenchWindow& bench) {
  TfrmMain& form = bench.Form();
  windowbench::PaintCounter paints(*form.pbxTVCWav);
  int timedPaints = 0;
  int gainStep = 20;
  for (auto _ : state) {
    gainStep = gainStep == 20 ? 21 : 20;  // a new position each time, so the handler runs
    const int paintsBefore = paints.Count();
    const Clock::time_point start = Clock::now();
    form.trbLoudness->setValue(gainStep);
    form.pbxTVCWav->repaint();
    state.SetIterationTime(SecondsSince(start));
    timedPaints += paints.Count() - paintsBefore;
    Settle();  // the labels' own repaints, as the event loop would run them after the step
  }
  if (!bench.Messages().isEmpty()) return state.SkipWithError(bench.Messages().front().toStdString().c_str());
  state.counters["viewPaintsPerStep"] = benchmark::Counter(timedPaints, benchmark::Counter::kAvgIterations);
  state.counters["previewSamples"] = form.PreviewSize();
}

void BM_TfrmMainCreationToFirstPaint(benchmark::State& state) {
  TimeFirstPaint(
      state, [] { return std::make_unique<BenchWindow>(); },
      [](BenchWindow& bench) -> QWidget& { return bench.Form(); });
}
BENCHMARK(BM_TfrmMainCreationToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same controls as stock widgets: argument 0 plain, 1 dressed as designed.
void BM_BareWindowCreationToFirstPaint(benchmark::State& state) {
  const auto dress = static_cast<windowbench::BareDress>(state.range(0));
  TimeFirstPaint(
      state, [dress] { return windowbench::MakeBareWindow(dress); },
      [](QWidget& window) -> QWidget& { return window; });
  state.counters["children"] = windowbench::BareWindowChildCount();
}
BENCHMARK(BM_BareWindowCreationToFirstPaint)
    ->ArgName("asDesigned")
    ->Arg(int(windowbench::BareDress::Plain))
    ->Arg(int(windowbench::BareDress::AsDesigned))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A gain change on the largest file the designed path takes (its change handler converts
// the whole file); the argument is the digi type chosen in rgpType.
void BM_GainChangeWithLowerViewRepaint(benchmark::State& state) {
  BenchWindow bench;
  TfrmMain& form = bench.Form();
  const QString path =
      bench.WriteWav(QStringLiteral("hangos.wav"),
                     windowbench::SwellingTone(kLargestFileFrames, kFileRateHz, 440.0), kFileRateHz);
  if (path.isEmpty()) return state.SkipWithError("cannot write the WAV file");
  if (!windowbench::ShowAndAwaitFirstPaint(form)) return state.SkipWithError("the window was never painted");
  bench.Open(path);
  if (!bench.Messages().isEmpty()) return state.SkipWithError(bench.Messages().front().toStdString().c_str());
  if (!form.FileAccepted()) return state.SkipWithError("the file was not accepted");
  form.rgpType->SetItemIndex(static_cast<int>(state.range(0)));
  Settle();
  TimeGainSteps(state, bench);
}
BENCHMARK(BM_GainChangeWithLowerViewRepaint)
    ->ArgName("digiType")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Writes seconds of a 44.1 kHz 16-bit stereo tone as fileName, shows the window and checks
// "Pontos átalakítás". The file's path, or empty after SkipWithError.
QString ShowExactWindowWithStereoFile(benchmark::State& state, BenchWindow& bench, const QString& fileName,
                                      int seconds) {
  constexpr std::uint32_t rateHz = 44100;
  const QString path = bench.WriteStereoWav16(
      fileName, windowbench::SwellingStereoTone16(std::size_t(seconds) * rateHz, rateHz, 440.0), rateHz);
  if (path.isEmpty()) {
    state.SkipWithError("cannot write the WAV file");
    return {};
  }
  if (!windowbench::ShowAndAwaitFirstPaint(bench.Form())) {
    state.SkipWithError("the window was never painted");
    return {};
  }
  bench.Form().chkExact->setChecked(true);
  return path;
}

// The same in the exact mode, on a file long enough to fill the longest output at 12000 Hz:
// a step quantises the cached resampled sound again. The arguments are the digi type and the
// strip's "Szint" and "Kvantálás" items; with "súlyozott" a step rounds, and the search
// follows once the controls rest (not timed here: it is what the step leaves for later).
void BM_ExactGainChangeWithLowerViewRepaint(benchmark::State& state) {
  BenchWindow bench;
  TfrmMain& form = bench.Form();
  const QString path = ShowExactWindowWithStereoFile(state, bench, QStringLiteral("hosszu.wav"), 15);
  if (path.isEmpty()) return;
  bench.Open(path);
  if (!bench.Messages().isEmpty()) return state.SkipWithError(bench.Messages().front().toStdString().c_str());
  if (!form.FileAccepted()) return state.SkipWithError("the file was not accepted");
  form.rgpType->SetItemIndex(static_cast<int>(state.range(0)));
  form.stripPart->cmbSzint->setCurrentIndex(static_cast<int>(state.range(1)));
  form.stripPart->cmbKvantalas->setCurrentIndex(static_cast<int>(state.range(2)));
  form.trbTVCFrequency->setValue(conversion::MaxRateStep);
  Settle();
  const auto* sound = dynamic_cast<const mainform::TExactSound*>(form.OpenedSound());
  if (!sound) return state.SkipWithError("the file was not opened in the exact mode");
  const int resamples = sound->Pipeline().StageRuns().resamples;
  TimeGainSteps(state, bench);
  if (sound->Pipeline().StageRuns().resamples != resamples) return state.SkipWithError("a gain step resampled");
  state.counters["digiBytes"] = form.DigiSize();
}
BENCHMARK(BM_ExactGainChangeWithLowerViewRepaint)
    ->ArgNames({"digiType", "level", "quantiser"})
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({0, 1, 0})
    ->Args({0, 1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The exact mode's open of a 10 s 44.1 kHz stereo 16-bit file, from the click on
// "Megnyitás" (the dialog answering at once) to the end of the lower view's first paint
// of the new preview.
void BM_ExactOpenToPaintedPreview(benchmark::State& state) {
  BenchWindow bench;
  TfrmMain& form = bench.Form();
  const QString path = ShowExactWindowWithStereoFile(state, bench, QStringLiteral("dal.wav"), 10);
  if (path.isEmpty()) return;
  windowbench::PaintCounter paints(*form.pbxTVCWav);
  for (auto _ : state) {
    const int paintsBefore = paints.Count();
    const Clock::time_point start = Clock::now();
    bench.Open(path);
    const auto deadline = start + std::chrono::seconds(5);
    while (paints.Count() == paintsBefore && Clock::now() < deadline)
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    state.SetIterationTime(SecondsSince(start));
    if (paints.Count() == paintsBefore) return state.SkipWithError("the preview was never painted");
    if (!form.FileAccepted()) return state.SkipWithError("the file was not accepted");
    Settle();
  }
  state.counters["previewSamples"] = form.PreviewSize();
}
BENCHMARK(BM_ExactOpenToPaintedPreview)->UseManualTime()->Unit(benchmark::kMillisecond);

// A sound file given with --open=PATH in the exact mode, from the window's creation to the
// end of its first paint, beside BM_TfrmMainCreationToFirstPaint. Argument 0: handed over
// as the command line hands it (the window opens it after that paint); 1: opened before
// the window is shown, so the paint waits for the whole open.
void BM_ExactFileCreationToFirstPaint(benchmark::State& state, const QString& path) {
  const bool openFirst = state.range(0) == 1;
  TimeFirstPaint(
      state,
      [&] {
        auto bench = std::make_unique<BenchWindow>();
        bench->Form().chkExact->setChecked(true);
        if (openFirst)
          bench->Open(path);
        else
          bench->Form().OpenFileOnceShown(QFile::encodeName(path).toStdString());
        return bench;
      },
      [](BenchWindow& bench) -> QWidget& { return bench.Form(); });
  // Untimed: the handed-over open runs after the paint.
  BenchWindow check;
  check.Form().chkExact->setChecked(true);
  check.Open(path);
  if (!check.Form().FileAccepted()) state.SkipWithError("the file was not accepted");
}

// A fresh process paints one window once; nothing is loaded. ru_maxrss is in KiB here.
int ReportPeakResidentSize(bool bare) {
  const Clock::time_point start = Clock::now();
  std::unique_ptr<BenchWindow> bench;
  std::unique_ptr<QWidget> bareWindow;
  QWidget* window = nullptr;
  if (bare) {
    bareWindow = windowbench::MakeBareWindow(windowbench::BareDress::Plain);
    window = bareWindow.get();
  } else {
    bench = std::make_unique<BenchWindow>();
    window = &bench->Form();
  }
  if (!windowbench::ShowAndAwaitFirstPaint(*window)) {
    std::fprintf(stderr, "the window was never painted\n");
    return 1;
  }
  const double firstPaintMs = SecondsSince(start) * 1000.0;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%s: first paint after %.1f ms, peak resident size %.1f MiB\n",
              bare ? "bare window" : "TfrmMain", firstPaintMs, double(usage.ru_maxrss) / 1024.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Offscreen unless the caller asks for a real platform.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);

  int rssMode = 0;  // 0: benchmarks, 1: the window, 2: the bare window
  std::vector<char*> args;
  std::vector<QString> openedFiles;
  constexpr std::string_view kOpen = "--open=";
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--rss-only")
      rssMode = 1;
    else if (arg == "--rss-only=bare")
      rssMode = 2;
    else if (arg.starts_with(kOpen))
      openedFiles.push_back(QString::fromLocal8Bit(arg.substr(kOpen.size())));
    else
      args.push_back(argv[i]);
  }
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);

  QApplication application(count, args.data());
  if (rssMode != 0) return ReportPeakResidentSize(rssMode == 2);

  for (const QString& path : openedFiles) {
    const std::string name = "BM_ExactFileCreationToFirstPaint/" + QFileInfo(path).fileName().toStdString();
    benchmark::RegisterBenchmark(name.c_str(), BM_ExactFileCreationToFirstPaint, path)
        ->ArgName("openedFirst")
        ->Arg(0)
        ->Arg(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
