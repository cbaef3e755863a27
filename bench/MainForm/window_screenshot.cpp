// Writes a PNG of the window with a sound opened, as the README shows it: an offscreen
// grab of the client area (no window frame), on a virtual sound output. With --strip, a
// PNG of the exact mode's strip instead: a 3-minute song with its chorus at 1:10 chosen.
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QSaveFile>
#include <QEventLoop>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "bench_window.h"
#include "first_paint.h"

namespace {

// Three minutes of a song at 22050 Hz: quiet verses, louder choruses at 0:30, 1:10 and
// 2:20, each bar a beat of a tone; stereo, a fifth apart.
std::vector<std::int16_t> Song(std::uint32_t rateHz) {
  const std::size_t frames = 180 * std::size_t(rateHz);
  std::vector<std::int16_t> out(2 * frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = double(i) / rateHz;
    const bool chorus = (t >= 30 && t < 40) || (t >= 70 && t < 80) || (t >= 140 && t < 155);
    const double beat = std::exp(-6.0 * std::fmod(t, 0.5));
    const double level = (chorus ? 0.75 : 0.3) * (0.35 + 0.65 * beat) * std::min(1.0, (180 - t) / 4);
    const double tone = 220.0 * (chorus ? 1.5 : 1.0);
    out[2 * i] = std::int16_t(32767 * level * std::sin(2 * std::numbers::pi * tone * t));
    out[2 * i + 1] = std::int16_t(32767 * level * std::sin(2 * std::numbers::pi * 1.5 * tone * t));
  }
  return out;
}

bool Save(const QPixmap& pixmap, const char* path) {
  // Written aside and renamed into place, so a failed write leaves no half a PNG.
  QSaveFile png(QString::fromLocal8Bit(path));
  if (png.open(QIODevice::WriteOnly) && pixmap.save(&png, "PNG") && png.commit()) return true;
  std::fprintf(stderr, "cannot write %s\n", path);
  return false;
}

int Strip(windowbench::BenchWindow& bench, const char* path) {
  TfrmMain& form = bench.Form();
  form.chkExact->setChecked(true);
  constexpr std::uint32_t rateHz = 22050;
  const QString song = bench.WriteStereoWav16(QStringLiteral("dal.wav"), Song(rateHz), rateHz);
  if (song.isEmpty()) {
    std::fprintf(stderr, "cannot write the WAV file\n");
    return 1;
  }
  bool overview = false;
  QEventLoop loop;
  QObject::connect(&form.stripPart->Loader(), &mainform::TOverviewLoader::Finished, &loop, [&] {
    overview = true;
    loop.quit();
  });
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  bench.Open(song);
  if (form.FileAccepted()) loop.exec();
  if (!form.FileAccepted() || !overview) {
    std::fprintf(stderr, "the file was not opened or its timeline never came\n");
    return 1;
  }
  form.trbTVCFrequency->setValue(2);  // 8000 Hz
  form.stripPart->speKezdet->setValue(70.0);
  form.stripPart->speHossz->setValue(4.0);
  form.stripPart->chkCsend->setChecked(true);
  form.stripPart->speMaxMeret->setValue(24000);  // the budget cuts the 4 s at 3 s
  QApplication::processEvents();
  return Save(form.stripPart->grab(), path) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  const bool strip = argc == 3 && std::strcmp(argv[1], "--strip") == 0;
  if (argc != 2 && !strip) {
    std::fprintf(stderr, "usage: window_screenshot [--strip] OUTPUT.png\n");
    return 2;
  }

  windowbench::BenchWindow bench;
  if (!windowbench::ShowAndAwaitFirstPaint(bench.Form())) {
    std::fprintf(stderr, "the window was never painted\n");
    return 1;
  }
  if (strip) return Strip(bench, argv[2]);

  constexpr std::uint32_t rateHz = 8000;
  // 3 s of a 404 Hz tone: the views read every 80th sample, which turns it into a slow,
  // readable wave of 12 periods across the box.
  const QString wav =
      bench.WriteWav(QStringLiteral("dallam.wav"), windowbench::SwellingTone(3 * rateHz, rateHz, 404.0), rateHz);
  if (wav.isEmpty()) {
    std::fprintf(stderr, "cannot write the WAV file\n");
    return 1;
  }
  bench.Open(wav);
  for (const QString& message : bench.Messages()) std::fprintf(stderr, "%s\n", qPrintable(message));
  if (!bench.Form().FileAccepted()) {
    std::fprintf(stderr, "the file was not accepted\n");
    return 1;
  }
  QApplication::processEvents();
  return Save(bench.Form().grab(), argv[1]) ? 0 : 1;
}
