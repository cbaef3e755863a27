// Google Benchmarks of the exact strip in the window, offscreen on a virtual output:
//  - the timeline of a 1-hour file, from the open to the overview delivered, with the
//    longest the event loop went without a pass while the overview was built;
//  - a selection change to the repainted views for an 8 s part of a minute-long file;
//  - --peak-rss=FORMAT instead opens the 1-hour file of that format, waits for its overview
//    and reports the process's peak resident size.
// The sound files are written once with libsndfile into --data-dir=DIR (by default a
// folder under the system's temporary folder) and kept there for later runs.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "MainForm/exact_sound.h"
#include "bench_window.h"
#include "first_paint.h"

namespace {

using Clock = std::chrono::steady_clock;
using windowbench::BenchWindow;

constexpr int kRateHz = 44100;

QString gDataDir;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

int FormatOf(std::string_view name) {
  if (name == "mp3") return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  if (name == "flac") return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
  return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
}

// Music-like stereo: a few tones under a slow swell, each minute a little different, and
// a trace of noise, so neither FLAC nor MP3 finds it trivial.
void FillFrames(std::vector<float>& frames, std::uint64_t firstFrame, std::mt19937& noise) {
  std::uniform_real_distribution<float> hiss(-0.01f, 0.01f);
  for (std::size_t i = 0; i < frames.size() / 2; ++i) {
    const double t = double(firstFrame + i) / kRateHz;
    const double swell = 0.3 + 0.25 * std::sin(2 * std::numbers::pi * t / 7.0);
    const double root = 110.0 * (1 + int(t / 60) % 5);
    const double left = std::sin(2 * std::numbers::pi * root * t) + 0.5 * std::sin(2 * std::numbers::pi * 1.5 * root * t);
    const double right = std::sin(2 * std::numbers::pi * 1.25 * root * t);
    frames[2 * i] = float(swell * 0.6 * left) + hiss(noise);
    frames[2 * i + 1] = float(swell * 0.6 * right) + hiss(noise);
  }
}

// The file of seconds in format ("wav", "flac", "mp3") in the data folder, written first if
// it is not there. Empty when it cannot be written.
QString SoundFile(std::string_view format, int seconds) {
  QDir().mkpath(gDataDir);
  const QString name = QStringLiteral("strip-%1s.%2").arg(seconds).arg(QString::fromLatin1(format.data(), format.size()));
  const QString path = QDir(gDataDir).filePath(name);
  if (QFile::exists(path)) return path;
  const QString partial = path + QStringLiteral(".part");
  SF_INFO info{};
  info.samplerate = kRateHz;
  info.channels = 2;
  info.format = FormatOf(format);
  SNDFILE* file = sf_open(QFile::encodeName(partial).constData(), SFM_WRITE, &info);
  if (!file) return {};
  std::mt19937 noise(1);
  std::vector<float> frames(2 * 65536);
  const std::uint64_t total = std::uint64_t(seconds) * kRateHz;
  bool written = true;
  for (std::uint64_t at = 0; at < total && written; at += frames.size() / 2) {
    frames.resize(2 * std::min<std::uint64_t>(65536, total - at));
    FillFrames(frames, at, noise);
    written = sf_writef_float(file, frames.data(), sf_count_t(frames.size() / 2)) == sf_count_t(frames.size() / 2);
  }
  sf_close(file);
  if (!written || !QFile::rename(partial, path)) {
    QFile::remove(partial);
    return {};
  }
  return path;
}

// Runs the event loop until the strip's overview arrives or limit passes; the longest
// time between two passes of the loop meanwhile, as a 1 ms timer sees it (a zero timer
// would spin the GUI thread and take a core from the overview's threads).
struct TOverviewWait {
  bool arrived = false;
  double longestStallSeconds = 0;
};
TOverviewWait AwaitOverview(TfrmMain& form, std::chrono::seconds limit) {
  TOverviewWait wait;
  QEventLoop loop;
  const auto done = QObject::connect(&form.stripPart->Loader(), &mainform::TOverviewLoader::Finished, &loop, [&] {
    wait.arrived = true;
    loop.quit();
  });
  QTimer pass;
  pass.setTimerType(Qt::PreciseTimer);
  pass.setInterval(1);
  Clock::time_point last = Clock::now();
  QObject::connect(&pass, &QTimer::timeout, [&] {
    const Clock::time_point now = Clock::now();
    wait.longestStallSeconds = std::max(wait.longestStallSeconds, std::chrono::duration<double>(now - last).count());
    last = now;
  });
  QTimer::singleShot(limit, &loop, &QEventLoop::quit);
  pass.start();
  loop.exec();
  // The pass that delivered the overview counts too.
  wait.longestStallSeconds = std::max(wait.longestStallSeconds, SecondsSince(last));
  QObject::disconnect(done);
  return wait;
}

bool ShowExactWindow(benchmark::State& state, BenchWindow& bench) {
  if (!windowbench::ShowAndAwaitFirstPaint(bench.Form())) {
    state.SkipWithError("the window was never painted");
    return false;
  }
  bench.Form().chkExact->setChecked(true);
  return true;
}

// The open of a 1-hour file and its timeline: the time until the overview is delivered
// (the open's own time included, and reported apart), and the longest stall of the event
// loop while the overview was built on its threads.
void BM_HourTimeline(benchmark::State& state, std::string_view format) {
  const QString path = SoundFile(format, 3600);
  if (path.isEmpty()) return state.SkipWithError("cannot write the sound file");
  BenchWindow bench;
  TfrmMain& form = bench.Form();
  if (!ShowExactWindow(state, bench)) return;
  double openSeconds = 0;
  double longestStall = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    bench.Open(path);
    openSeconds = SecondsSince(start);
    if (!form.FileAccepted()) return state.SkipWithError("the file was not accepted");
    const TOverviewWait wait = AwaitOverview(form, std::chrono::seconds(60));
    state.SetIterationTime(SecondsSince(start));
    if (!wait.arrived) return state.SkipWithError("the overview never arrived");
    longestStall = std::max(longestStall, wait.longestStallSeconds);
  }
  const exact::TSoundOverview& overview = form.stripPart->pbxTimeline->Overview();
  if (!overview.Complete) return state.SkipWithError("the overview is not complete");
  state.counters["openMs"] = openSeconds * 1000;
  state.counters["longestStallMs"] = longestStall * 1000;
  state.counters["seconds"] = overview.DurationSeconds();
  state.counters["buckets"] = double(overview.Buckets.size());
}

// A change of "Kezdet" on an 8 s part of a minute-long file, to the end of the repaint of
// both views: the part read from the file again, shaped, resampled, quantised and drawn.
// The start moves between 10 s and 30 s, so every step reads afresh. The argument is the
// TVC rate step (1: 4000 Hz, the file's own start; 2: 8000 Hz, the most levels 8 s fill).
void BM_SelectionChangeToRepaintedPreview(benchmark::State& state, std::string_view format) {
  const QString path = SoundFile(format, 60);
  if (path.isEmpty()) return state.SkipWithError("cannot write the sound file");
  BenchWindow bench;
  TfrmMain& form = bench.Form();
  if (!ShowExactWindow(state, bench)) return;
  bench.Open(path);
  if (!form.FileAccepted()) return state.SkipWithError("the file was not accepted");
  AwaitOverview(form, std::chrono::seconds(60));
  form.trbTVCFrequency->setValue(int(state.range(0)));
  mainform::TPartStrip& strip = *form.stripPart;
  strip.speKezdet->setValue(10.0);
  strip.speHossz->setValue(8.0);
  windowbench::PaintCounter paints(*form.pbxTVCWav);
  int timedPaints = 0;
  double start = 10.0;
  for (auto _ : state) {
    start = start == 10.0 ? 30.0 : 10.0;
    const int paintsBefore = paints.Count();
    const Clock::time_point begin = Clock::now();
    strip.speKezdet->setValue(start);
    form.pbxTVCWav->repaint();
    form.pbxWav->repaint();
    state.SetIterationTime(SecondsSince(begin));
    timedPaints += paints.Count() - paintsBefore;
    QCoreApplication::processEvents();
  }
  if (!bench.Messages().isEmpty()) return state.SkipWithError(bench.Messages().front().toStdString().c_str());
  if (strip.Selection().LengthSeconds != 8.0) return state.SkipWithError("the part is not 8 s long");
  state.counters["viewPaintsPerStep"] = benchmark::Counter(timedPaints, benchmark::Counter::kAvgIterations);
  state.counters["previewSamples"] = form.PreviewSize();
}

// Opens the 1-hour file of format, waits for its overview, and prints the peak resident
// size (ru_maxrss is in KiB here).
int ReportPeakResidentSize(std::string_view format) {
  const QString path = SoundFile(format, 3600);
  if (path.isEmpty()) {
    std::fprintf(stderr, "cannot write the sound file\n");
    return 1;
  }
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  BenchWindow bench;
  TfrmMain& form = bench.Form();
  if (!windowbench::ShowAndAwaitFirstPaint(form)) return 1;
  form.chkExact->setChecked(true);
  bench.Open(path);
  const TOverviewWait wait = AwaitOverview(form, std::chrono::seconds(60));
  if (!form.FileAccepted() || !wait.arrived) {
    std::fprintf(stderr, "the file was not opened or its overview never arrived\n");
    return 1;
  }
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  std::printf("%s, 1 hour: peak resident size %.1f MiB (%.1f MiB before the window)\n",
              std::string(format).c_str(), double(after.ru_maxrss) / 1024.0, double(before.ru_maxrss) / 1024.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Offscreen unless the caller asks for a real platform.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::string peakFormat;
  std::vector<char*> args;
  constexpr std::string_view kPeak = "--peak-rss=";
  constexpr std::string_view kData = "--data-dir=";
  gDataDir = QDir(QDir::tempPath()).filePath(QStringLiteral("pelomir-strip-bench"));
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with(kPeak))
      peakFormat = arg.substr(kPeak.size());
    else if (arg.starts_with(kData))
      gDataDir = QString::fromLocal8Bit(arg.substr(kData.size()));
    else
      args.push_back(argv[i]);
  }
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  QApplication application(count, args.data());
  if (!peakFormat.empty()) return ReportPeakResidentSize(peakFormat);

  for (const char* format : {"mp3", "flac"})
    benchmark::RegisterBenchmark((std::string("BM_HourTimeline/") + format).c_str(), BM_HourTimeline, format)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  for (const char* format : {"wav", "flac", "mp3"})
    benchmark::RegisterBenchmark((std::string("BM_SelectionChangeToRepaintedPreview/") + format).c_str(),
                                 BM_SelectionChangeToRepaintedPreview, format)
        ->ArgName("rateStep")
        ->Arg(1)
        ->Arg(2)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
