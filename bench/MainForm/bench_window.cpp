// The bench window: TfrmMain with its seams filled in, and the WAV files it opens.
#include "bench_window.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTimer>
#include <cmath>
#include <numbers>

#include "dsound/virtual_output.h"

namespace windowbench {

namespace {

void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int sizeInBytes) {
  for (int i = 0; i < sizeInBytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The canonical 44-byte header of a mono 8-bit PCM file, then the samples.
std::vector<std::uint8_t> MonoWav8(const std::vector<std::uint8_t>& samples, std::uint32_t rateHz) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size());
  std::vector<std::uint8_t> wav;
  wav.reserve(44 + samples.size());
  const auto id = [&wav](const char* fourCc) { wav.insert(wav.end(), fourCc, fourCc + 4); };
  id("RIFF");
  PutLe(wav, 36 + dataBytes, 4);
  id("WAVE");
  id("fmt ");
  PutLe(wav, 16, 4);
  PutLe(wav, 1, 2);  // PCM
  PutLe(wav, 1, 2);  // channels
  PutLe(wav, rateHz, 4);
  PutLe(wav, rateHz, 4);  // bytes per second
  PutLe(wav, 1, 2);  // block align
  PutLe(wav, 8, 2);  // bits per sample
  id("data");
  PutLe(wav, dataBytes, 4);
  wav.insert(wav.end(), samples.begin(), samples.end());
  return wav;
}

// Once the window's own dialog runs its event loop, it is given path and accepted, as a
// click on its open button would.
void AnswerTheDialogWith(const QString& path) {
  QTimer::singleShot(0, [path] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      dialog->selectFile(path);
      QMetaObject::invokeMethod(dialog, "accept");
    }
  });
}

}  // namespace

std::vector<std::uint8_t> SwellingTone(std::size_t frameCount, std::uint32_t rateHz, double toneHz) {
  std::vector<std::uint8_t> samples(frameCount);
  for (std::size_t i = 0; i < frameCount; ++i) {
    const double along = double(i) / double(frameCount);
    const double swell = 0.25 + 0.75 * std::sin(std::numbers::pi * along);
    const double tone = std::sin(2.0 * std::numbers::pi * toneHz * double(i) / double(rateHz));
    samples[i] = static_cast<std::uint8_t>(std::lround(128.0 + 110.0 * swell * tone));
  }
  return samples;
}

BenchWindow::BenchWindow(OpenDialog dialog) : dialog_(dialog) {
  dsound::InstallVirtualOutput(std::make_unique<dsound::VirtualOutput>());
  TFormSeams seams;
  if (dialog == OpenDialog::Seam) seams.openDialog = [this] { return nextPath_; };
  seams.messageBox = [this](const QString& text) { messages_.append(text); };
  form_ = std::make_unique<TfrmMain>(std::move(seams));
  dsound::UninstallVirtualOutput();  // the device took it
}

BenchWindow::~BenchWindow() = default;

QString BenchWindow::WriteWav(const QString& fileName, const std::vector<std::uint8_t>& samples,
                              std::uint32_t rateHz) const {
  const std::vector<std::uint8_t> wav = MonoWav8(samples, rateHz);
  if (!dir_) dir_ = std::make_unique<QTemporaryDir>();
  if (!dir_->isValid()) return {};
  const QString path = dir_->filePath(fileName);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  const auto sizeInBytes = static_cast<qint64>(wav.size());
  if (file.write(reinterpret_cast<const char*>(wav.data()), sizeInBytes) != sizeInBytes) return {};
  return path;
}

void BenchWindow::Open(const QString& path) {
  nextPath_ = path;
  if (dialog_ == OpenDialog::Real) AnswerTheDialogWith(path);
  form_->btnOpen->click();
}

}  // namespace windowbench
