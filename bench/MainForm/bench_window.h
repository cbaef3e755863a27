// TfrmMain for the bench and the screenshot tool: on a virtual sound output (no device),
// its open dialog answering with a path we choose, its messages kept instead of shown.
// The dialog is the seam's, or the window's own file dialog, answered at once. Its settings
// live in a private folder, so a run never changes the user's.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>
#include <vector>

#include "MainForm/MainForm.h"

namespace windowbench {

// A mono 8-bit sound of frameCount samples: a tone of toneHz whose loudness swells and
// fades over the sound, so both waveform views show a trace worth looking at.
std::vector<std::uint8_t> SwellingTone(std::size_t frameCount, std::uint32_t rateHz, double toneHz);

// The same swelling tone as 16-bit stereo frames (left, right interleaved), the right
// channel a fifth above the left.
std::vector<std::int16_t> SwellingStereoTone16(std::size_t frameCount, std::uint32_t rateHz, double toneHz);

enum class OpenDialog { Seam, Real };

class BenchWindow {
 public:
  explicit BenchWindow(OpenDialog dialog = OpenDialog::Seam);
  ~BenchWindow();

  TfrmMain& Form() { return *form_; }
  const QStringList& Messages() const { return messages_; }

  // Writes samples as a mono 8-bit WAV named fileName in a private temporary folder.
  // Empty when the file could not be written.
  QString WriteWav(const QString& fileName, const std::vector<std::uint8_t>& samples,
                   std::uint32_t rateHz) const;
  // The same for interleaved 16-bit stereo frames.
  QString WriteStereoWav16(const QString& fileName, const std::vector<std::int16_t>& frames,
                           std::uint32_t rateHz) const;
  // Chooses path in the open dialog and runs the open flow.
  void Open(const QString& path);

 private:
  QString WriteFile(const QString& fileName, const std::vector<std::uint8_t>& bytes) const;

  OpenDialog dialog_;
  mutable std::unique_ptr<QTemporaryDir> dir_;  // made by the first WriteWav, not by the window
  QString nextPath_;
  QStringList messages_;
  std::unique_ptr<TfrmMain> form_;
};

}  // namespace windowbench
