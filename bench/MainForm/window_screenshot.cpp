// Writes a PNG of the window with a sound opened, as the README shows it: an offscreen
// grab of the client area (no window frame), on a virtual sound output.
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QSaveFile>
#include <cstdio>
#include <cstdlib>

#include "bench_window.h"
#include "first_paint.h"

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: window_screenshot OUTPUT.png\n");
    return 2;
  }

  windowbench::BenchWindow bench;
  constexpr std::uint32_t rateHz = 8000;
  // 3 s of a 404 Hz tone: the views read every 80th sample, which turns it into a slow,
  // readable wave of 12 periods across the box.
  const QString wav =
      bench.WriteWav(QStringLiteral("dallam.wav"), windowbench::SwellingTone(3 * rateHz, rateHz, 404.0), rateHz);
  if (wav.isEmpty()) {
    std::fprintf(stderr, "cannot write the WAV file\n");
    return 1;
  }
  if (!windowbench::ShowAndAwaitFirstPaint(bench.Form())) {
    std::fprintf(stderr, "the window was never painted\n");
    return 1;
  }
  bench.Open(wav);
  for (const QString& message : bench.Messages()) std::fprintf(stderr, "%s\n", qPrintable(message));
  if (!bench.Form().FileAccepted()) {
    std::fprintf(stderr, "the file was not accepted\n");
    return 1;
  }
  QApplication::processEvents();
  // Written aside and renamed into place, so a failed write leaves no half a PNG.
  QSaveFile png(QString::fromLocal8Bit(argv[1]));
  if (!png.open(QIODevice::WriteOnly) || !bench.Form().grab().save(&png, "PNG") || !png.commit()) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
