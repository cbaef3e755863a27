// The bench window: TfrmMain with its seams filled in, and the WAV files it opens.
#include "bench_window.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QSettings>
#include <QTimer>
#include <cmath>
#include <numbers>

#include "dsound/virtual_output.h"

namespace windowbench {

namespace {

// Appends the low sizeInBytes bytes of value, lowest first, and drops the rest: 44100 (0xAC44) in
// 4 bytes gives 44 AC 00 00. The size is at most 4, as a longer shift would pass the width of
// value.
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int sizeInBytes) {
  for (int i = 0; i < sizeInBytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The canonical 44-byte header of a PCM file, then its data bytes.
std::vector<std::uint8_t> PcmWav(const std::vector<std::uint8_t>& data, std::uint16_t channels,
                                 std::uint32_t rateHz, std::uint16_t bits) {
  const auto dataBytes = static_cast<std::uint32_t>(data.size());
  // Bytes in one frame over all channels: 16-bit stereo gives 2 * 16 / 8 = 4, so 8000 Hz makes
  // 32000 bytes per second.
  const std::uint32_t blockAlign = channels * bits / 8u;
  std::vector<std::uint8_t> wav;
  wav.reserve(44 + data.size());
  const auto id = [&wav](const char* fourCc) {
    for (int i = 0; i < 4; ++i) wav.push_back(static_cast<std::uint8_t>(fourCc[i]));
  };
  id("RIFF");
  // The RIFF size leaves out its own id and size field: 8000 data bytes make a file of 8044 bytes
  // and the value 8036 here.
  PutLe(wav, 36 + dataBytes, 4);
  id("WAVE");
  id("fmt ");
  PutLe(wav, 16, 4);
  PutLe(wav, 1, 2);  // PCM
  PutLe(wav, channels, 2);
  PutLe(wav, rateHz, 4);
  PutLe(wav, rateHz * blockAlign, 4);  // bytes per second
  PutLe(wav, blockAlign, 2);
  PutLe(wav, bits, 2);
  id("data");
  PutLe(wav, dataBytes, 4);
  wav.insert(wav.end(), data.begin(), data.end());
  return wav;
}

// Loudness factor of frame i: 0.25 at the start, 1 halfway, and back to about 0.25 at the end.
double Swell(std::size_t i, std::size_t frameCount) {
  return 0.25 + 0.75 * std::sin(std::numbers::pi * double(i) / double(frameCount));
}

// Once the window's own dialog runs its event loop, it is given path and accepted, as a
// click on its open button would.
void AnswerTheDialogWith(const QString& path) {
  // The zero timer fires in the dialog's own event loop, so it must be set before the click that
  // opens the dialog. If another kind of window is modal by then, the cast gives null and nothing
  // is answered.
  QTimer::singleShot(0, [path] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      dialog->selectFile(path);
      // Called by name because QFileDialog's accept is protected.
      QMetaObject::invokeMethod(dialog, "accept");
    }
  });
}

}  // namespace

std::vector<std::uint8_t> SwellingTone(std::size_t frameCount, std::uint32_t rateHz, double toneHz) {
  std::vector<std::uint8_t> samples(frameCount);
  for (std::size_t i = 0; i < frameCount; ++i) {
    const double tone = std::sin(2.0 * std::numbers::pi * toneHz * double(i) / double(rateHz));
    // Unsigned 8-bit silence is 128. The swell never exceeds 1, so samples stay within 18 to 238
    // and the cast cannot wrap.
    samples[i] = static_cast<std::uint8_t>(std::lround(128.0 + 110.0 * Swell(i, frameCount) * tone));
  }
  return samples;
}

std::vector<std::int16_t> SwellingStereoTone16(std::size_t frameCount, std::uint32_t rateHz, double toneHz) {
  std::vector<std::int16_t> frames(2 * frameCount);
  for (std::size_t i = 0; i < frameCount; ++i) {
    const double t = double(i) / double(rateHz);
    // A peak of 28000 stays inside the 16-bit range.
    const double swell = 28000.0 * Swell(i, frameCount);
    frames[2 * i] = static_cast<std::int16_t>(std::lround(swell * std::sin(2.0 * std::numbers::pi * toneHz * t)));
    frames[2 * i + 1] =
        static_cast<std::int16_t>(std::lround(swell * std::sin(2.0 * std::numbers::pi * 1.5 * toneHz * t)));
  }
  return frames;
}

BenchWindow::BenchWindow(OpenDialog dialog) : dialog_(dialog) {
  // Static, so all bench windows of a run share one settings folder, which lasts until the program
  // ends. The paths are set before the form is made, because setPath does not affect QSettings
  // objects that already exist.
  static QTemporaryDir settingsDir;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
  dsound::InstallVirtualOutput(std::make_unique<dsound::VirtualOutput>());
  TFormSeams seams;
  // The seams capture this. form_ is the last member and so is destroyed first, while the path and
  // messages they use still exist.
  if (dialog == OpenDialog::Seam) seams.openDialog = [this] { return nextPath_; };
  seams.messageBox = [this](const QString& text) { messages_.append(text); };
  seams.choiceBox = [this](const QString& text, const QString&) {
    messages_.append(text);
    // Answering at once keeps a modal box from halting an unattended run.
    return false;
  };
  form_ = std::make_unique<TfrmMain>(std::move(seams));
  form_->OpenSoundOutput();
  dsound::UninstallVirtualOutput();  // the device took it
}

BenchWindow::~BenchWindow() = default;

QString BenchWindow::WriteWav(const QString& fileName, const std::vector<std::uint8_t>& samples,
                              std::uint32_t rateHz) const {
  return WriteFile(fileName, PcmWav(samples, 1, rateHz, 8));
}

QString BenchWindow::WriteStereoWav16(const QString& fileName, const std::vector<std::int16_t>& frames,
                                      std::uint32_t rateHz) const {
  std::vector<std::uint8_t> data;
  data.reserve(2 * frames.size());
  for (const std::int16_t f : frames) {
    // Low byte first, as WAV wants. The unsigned cast keeps the sign out of the shift: -2 is
    // 0xFFFE and gives FE FF.
    data.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(f) & 0xFF));
    data.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(f) >> 8));
  }
  return WriteFile(fileName, PcmWav(data, 2, rateHz, 16));
}

QString BenchWindow::WriteFile(const QString& fileName, const std::vector<std::uint8_t>& wav) const {
  // The folder and its files go when this BenchWindow does, so a returned path must not outlive
  // it.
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
  // Must come before the click, which does not return until the dialog has closed.
  if (dialog_ == OpenDialog::Real) AnswerTheDialogWith(path);
  form_->btnOpen->click();
}

}  // namespace windowbench
