// The exact mode's strip below the designed area: the timeline of the whole sound, the
// selected part ("Kezdet", "Hossz"), "Csend levágása" and "Max. méret", the progress of
// the timeline's background build, and "Szint" and "Kvantálás". It holds what the user
// chose; the window converts.
// GUI thread only.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QProgressBar>
#include <QSpinBox>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "MainForm/anchor_layout.h"
#include "MainForm/overview_loader.h"
#include "MainForm/timeline_view.h"
#include "exact/quantiser.h"
#include "exact/sound_part.h"

namespace mainform {

class TPartStrip : public QWidget {
  Q_OBJECT
 public:
  explicit TPartStrip(QWidget* parent = nullptr);

  // The controls, named as in the strip's table (also their objectName).
  TTimelineView* pbxTimeline = nullptr;
  QLabel* lblKezdet = nullptr;
  QDoubleSpinBox* speKezdet = nullptr;
  QLabel* lblHossz = nullptr;
  QDoubleSpinBox* speHossz = nullptr;
  QCheckBox* chkCsend = nullptr;
  QLabel* lblMaxMeret = nullptr;
  QSpinBox* speMaxMeret = nullptr;
  QProgressBar* prbOverview = nullptr;
  QLabel* lblSzint = nullptr;
  QComboBox* cmbSzint = nullptr;
  QLabel* lblKvantalas = nullptr;
  QComboBox* cmbKvantalas = nullptr;

  // A sound of durationSeconds is open: all of it selected, the part controls enabled,
  // and its overview built in the background from the next pass of the event loop on
  // (opener, rateHz, fileFrames: see exact::BuildOverview). No PartChanged.
  void OpenSound(double durationSeconds, exact::TMonoOpener opener, std::uint32_t rateHz,
                 std::uint64_t fileFrames);
  // No sound: the part controls disabled, the overview cancelled and cleared.
  void CloseSound();

  const TSelection& Selection() const { return selection_; }
  // The selection as a part of the file: to the sound's end when it reaches it, so all of
  // it selected is the whole sound.
  exact::TSoundPart Part() const;
  bool TrimSilence() const { return chkCsend->isChecked(); }
  std::uint32_t MaxBytes() const { return std::uint32_t(speMaxMeret->value()); }
  // Where the budget cut the latest conversion (seconds of the file); none: not cut.
  void ShowCut(std::optional<double> cutSeconds) { pbxTimeline->SetCut(cutSeconds); }
  const TOverviewLoader& Loader() const { return loader_; }
  // The whole file's largest |mono sample| once its overview is complete; none until then.
  std::optional<double> FilePeak() const { return filePeak_; }
  // "Szint" and "Kvantálás": settings, remembered between runs.
  exact::TLevelling Levelling() const { return exact::TLevelling(cmbSzint->currentIndex()); }
  exact::TQuantiserKind Quantiser() const { return exact::TQuantiserKind(cmbKvantalas->currentIndex()); }

 signals:
  // The user changed the selection, "Csend levágása" or "Max. méret".
  void PartChanged();
  // The user changed "Szint" or "Kvantálás".
  void ChoiceChanged();
  // The overview is complete: FilePeak() holds the whole file's peak.
  void FilePeakFound();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  template <typename W>
  W* MakeControl(const char* name);
  void Show(const TSelection& selection);  // spin boxes and timeline, without signals
  void Select(const TSelection& selection);  // Show, then PartChanged
  void OverviewFinished(const exact::TSoundOverview& overview);

  TAnchorLayout anchors_;
  TOverviewLoader loader_;
  TSelection selection_;
  double durationSeconds_ = 0;
  std::optional<double> filePeak_;
  int opens_ = 0;  // OpenSound and CloseSound calls: a pending build of an older one is dropped
};

}  // namespace mainform
