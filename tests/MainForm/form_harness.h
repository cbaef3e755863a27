// Test harness of the window: a TfrmMain on a virtual sound output (or none), its open
// and save dialogs answering with a queued path, its message boxes recorded, WAV fixtures
// on disk.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

#include "MainForm/MainForm.h"
#include "conversion/conversion_error.h"
#include "conversion/sample_input.h"
#include "dsound/virtual_output.h"
#include "support/files.h"
#include "support/scratch_dir.h"
#include "support/wav_builder.h"

namespace formtest {

// A text of the window, written in the test as UTF-8.
inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The system's text the sample input raises for path, or "" when the file reads.
inline QString ReadErrorFor(const QString& path) {
  try {
    conversion::ReadSamples(QFile::encodeName(path).toStdString());
  } catch (const conversion::IoError& e) {
    return QString::fromUtf8(e.what());
  }
  return QString();
}

// name inside dir, spelled as the window sees paths.
inline QString PathIn(const testsupport::ScratchDir& dir, const QString& name) {
  return QDir(QFile::decodeName(QByteArray::fromStdString(dir.path().string()))).filePath(name);
}

// Writes a fixture into dir and returns its path.
inline QString WriteIn(const testsupport::ScratchDir& dir, const QString& name,
                       const testsupport::Bytes& bytes) {
  const QString path = PathIn(dir, name);
  testsupport::WriteBytes(QFile::encodeName(path).toStdString(), bytes);
  return path;
}

enum class Output { Virtual, None };

class FormHarness {
 public:
  explicit FormHarness(Output output = Output::Virtual) {
    auto virtualOutput = std::make_unique<dsound::VirtualOutput>(output == Output::None);
    output_ = virtualOutput.get();
    dsound::InstallVirtualOutput(std::move(virtualOutput));
    TFormSeams seams;
    seams.openDialog = [this] { return nextPath_; };
    seams.messageBox = [this](const QString& text) { messages.append(text); };
    seams.saveDialog = [this](const QString& proposedPath) {
      proposals.append(proposedPath);
      return nextSavePath;
    };
    seams.choiceBox = [this](const QString& text, const QString& choice) {
      messages.append(text);
      choices.append(choice);
      return takeChoice;
    };
    form_ = std::make_unique<TfrmMain>(std::move(seams));
    form_->OpenSoundOutput();
    dsound::UninstallVirtualOutput();  // the device took it, or never asked for it
    form_->show();  // resize events reach a shown window only
  }

  TfrmMain& Form() { return *form_; }
  // Owned by the window's sound device; valid while the harness lives.
  dsound::VirtualOutput& Sound() { return *output_; }
  QString Dir() const { return QFile::decodeName(QByteArray::fromStdString(dir_.path().string())); }
  QString Write(const QString& name, const testsupport::Bytes& bytes) const { return WriteIn(dir_, name, bytes); }

  // Chooses path in the open dialog (empty: cancel) and runs the open flow.
  void Open(const QString& path) {
    nextPath_ = path;
    form_->btnOpen->click();
  }

  QStringList MemoLines() const { return form_->Memo->toPlainText().split(QLatin1Char('\n')); }

  QStringList messages;
  QStringList choices;      // the second button of each box that had one, in order
  bool takeChoice = false;  // what such a box answers: true presses the second button
  QStringList proposals;    // what each save dialog proposed, in order
  QString nextSavePath;     // what the save dialog answers (empty: cancel)

 private:
  testsupport::ScratchDir dir_{"form"};
  QString nextPath_;
  dsound::VirtualOutput* output_ = nullptr;
  std::unique_ptr<TfrmMain> form_;
};

// A mono 8-bit file of sampleCount bytes following a pattern that is not flat.
inline testsupport::Bytes Ramp(std::size_t sampleCount) {
  testsupport::Bytes data(sampleCount);
  for (std::size_t i = 0; i < sampleCount; ++i) data[i] = static_cast<std::uint8_t>((i * 7 + 20) % 256);
  return data;
}

// True when the widget shows anything but white.
inline bool DrawsSomething(QWidget* widget) {
  const QImage image = widget->grab().toImage();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) != QColor(Qt::white)) return true;
  return false;
}

}  // namespace formtest
