// The exact strip (see part_strip.h).
#include "MainForm/part_strip.h"

#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>
#include <type_traits>

#include "MainForm/form_settings.h"
#include "MainForm/main_form_texts.h"
#include "MainForm/strip_design.h"

namespace mainform {

// Builds the strip's controls from the design table and keeps one selection in step across the two
// spin boxes and the timeline. Edits from any of these become a TSelection and pass through
// Select, which shows it and emits PartChanged; Show alone updates the controls silently.
// OpenSound and CloseSound reset the state and drop a pending overview build. The finished
// overview returns through OverviewFinished, which can correct the duration and supplies the
// file's peak. Show and Part read durationSeconds_, so it has to be set before either is called.
template <typename W>
W* TPartStrip::MakeControl(const char* name) {
  // The name must have a row in the strip's table: StripControl ends the program through qFatal
  // for an unknown one.
  const TControlDesign& design = StripControl(name);
  W* control = nullptr;
  // Labels and check boxes take their text in the constructor; spin boxes, combo boxes and the
  // progress bar have no such constructor, so the choice is made at compile time.
  if constexpr (std::is_constructible_v<W, QString, QWidget*>)
    control = new W(Text(design.text), this);
  else
    control = new W(this);
  DressAsDesigned(control, design);
  anchors_.Add(control, design.rect, design.anchors, design.kind == TControlKind::Label);
  return control;
}

TPartStrip::TPartStrip(QWidget* parent) : QWidget(parent), anchors_(StripDesignedSize()) {
  setObjectName(QStringLiteral("stripPart"));
  resize(StripDesignedSize());
  pbxTimeline = MakeControl<TTimelineView>("pbxTimeline");
  lblKezdet = MakeControl<QLabel>("lblKezdet");
  speKezdet = MakeControl<QDoubleSpinBox>("speKezdet");
  lblHossz = MakeControl<QLabel>("lblHossz");
  speHossz = MakeControl<QDoubleSpinBox>("speHossz");
  chkCsend = MakeControl<QCheckBox>("chkCsend");
  lblMaxMeret = MakeControl<QLabel>("lblMaxMeret");
  speMaxMeret = MakeControl<QSpinBox>("speMaxMeret");
  prbOverview = MakeControl<QProgressBar>("prbOverview");
  lblSzint = MakeControl<QLabel>("lblSzint");
  cmbSzint = MakeControl<QComboBox>("cmbSzint");
  lblKvantalas = MakeControl<QLabel>("lblKvantalas");
  cmbKvantalas = MakeControl<QComboBox>("cmbKvantalas");

  for (QDoubleSpinBox* spin : {speKezdet, speHossz}) {
    spin->setDecimals(2);
    spin->setSingleStep(kSelectionStepSeconds);
    spin->setSuffix(Text(kSecondsSuffix));
    // With no sound open there is no time to choose; Show widens the range once a duration is
    // known.
    spin->setRange(0, 0);
    spin->setKeyboardTracking(false);  // a typed time counts when it is complete
  }
  speMaxMeret->setSuffix(Text(kBytesSuffix));
  speMaxMeret->setKeyboardTracking(false);
  lblSzint->setBuddy(cmbSzint);
  lblKvantalas->setBuddy(cmbKvantalas);
  lblKezdet->setBuddy(speKezdet);
  lblHossz->setBuddy(speHossz);
  lblMaxMeret->setBuddy(speMaxMeret);
  pbxTimeline->setEnabled(false);
  prbOverview->setRange(0, 1000);
  prbOverview->setTextVisible(false);
  prbOverview->hide();
  setTabOrder(speKezdet, speHossz);
  setTabOrder(speHossz, chkCsend);
  setTabOrder(chkCsend, speMaxMeret);
  setTabOrder(speMaxMeret, cmbSzint);
  setTabOrder(cmbSzint, cmbKvantalas);

  // The settings of earlier runs.
  chkCsend->setChecked(TrimSilenceChosen());
  // The remembered values are set before the connections below exist, so restoring them neither
  // stores them again nor emits PartChanged or ChoiceChanged.
  speMaxMeret->setValue(int(MaxBytesChosen()));
  cmbSzint->setCurrentIndex(int(LevellingChosen()));
  cmbKvantalas->setCurrentIndex(int(QuantiserChosen()));

  connect(pbxTimeline, &TTimelineView::SelectionEdited, this,
          [this](const TSelection& selection, bool finished) {
            // An unfinished edit only moves the displayed values; PartChanged waits for the
            // finished one.
            if (finished) {
              Select(selection);
            } else {
              Show(selection);
            }
          });
  connect(speKezdet, &QDoubleSpinBox::valueChanged, this,
          [this](double start) { Select(WithStart(selection_, start, durationSeconds_)); });
  connect(speHossz, &QDoubleSpinBox::valueChanged, this,
          [this](double length) { Select(WithLength(selection_, length, durationSeconds_)); });
  connect(chkCsend, &QCheckBox::toggled, this, [this](bool checked) {
    RememberTrimSilence(checked);
    emit PartChanged();
  });
  connect(speMaxMeret, &QSpinBox::valueChanged, this, [this](int bytes) {
    RememberMaxBytes(std::uint32_t(bytes));
    emit PartChanged();
  });
  connect(cmbSzint, &QComboBox::currentIndexChanged, this, [this] {
    RememberLevelling(Levelling());
    emit ChoiceChanged();
  });
  connect(cmbKvantalas, &QComboBox::currentIndexChanged, this, [this] {
    RememberQuantiser(Quantiser());
    emit ChoiceChanged();
  });
  connect(&loader_, &TOverviewLoader::Progress, prbOverview, &QProgressBar::setValue);
  connect(&loader_, &TOverviewLoader::Finished, this, &TPartStrip::OverviewFinished);
}

// The controls have no Qt layout: anchors_ places them anew from the rectangles and anchors
// MakeControl registered.
void TPartStrip::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  anchors_.Apply(event->size());
}

void TPartStrip::Show(const TSelection& selection) {
  selection_ = selection;
  // Without the blockers, setting a spin box here would run its valueChanged handler, which calls
  // Select and so comes back into Show.
  const QSignalBlocker blockStart(speKezdet);
  const QSignalBlocker blockLength(speHossz);
  // Each range is set before its value, because setValue clamps to the current range. The length
  // may only fill what follows the start: if OnStep gives 10 and the start is 4, the limit is 6.
  speKezdet->setRange(0, OnStep(durationSeconds_));
  speKezdet->setValue(selection.StartSeconds);
  speHossz->setRange(0, std::max(0.0, OnStep(durationSeconds_) - selection.StartSeconds));
  speHossz->setValue(selection.LengthSeconds);
  pbxTimeline->SetSelection(selection);
}

void TPartStrip::Select(const TSelection& selection) {
  Show(selection);
  emit PartChanged();
}

void TPartStrip::OpenSound(double durationSeconds, exact::TMonoOpener opener, std::uint32_t rateHz,
                           std::uint64_t fileFrames) {
  durationSeconds_ = durationSeconds;
  filePeak_.reset();
  pbxTimeline->ClearOverview();
  pbxTimeline->SetCut(std::nullopt);
  pbxTimeline->SetDuration(durationSeconds);
  Show(Whole(durationSeconds));
  for (QWidget* control : {static_cast<QWidget*>(pbxTimeline), static_cast<QWidget*>(speKezdet),
                           static_cast<QWidget*>(speHossz)})
    control->setEnabled(true);
  prbOverview->setValue(0);
  prbOverview->show();
  // The build starts once the open that called this has run to its end (its first
  // conversion included) and the window has painted, so its threads delay neither.
  loader_.Cancel();
  // Each open or close raises opens_, so a queued start runs only if it is still the latest. Two
  // opens in a row queue numbers 1 and 2; when the first fires, opens_ is 2 and it does nothing.
  const int generation = ++opens_;
  QTimer::singleShot(0, this, [this, generation, opener = std::move(opener), rateHz, fileFrames]() mutable {
    if (generation == opens_) loader_.Start(std::move(opener), rateHz, fileFrames);
  });
}

void TPartStrip::CloseSound() {
  ++opens_;  // a build not started yet never starts
  loader_.Cancel();
  prbOverview->hide();
  durationSeconds_ = 0;
  filePeak_.reset();
  pbxTimeline->ClearOverview();
  pbxTimeline->SetCut(std::nullopt);
  pbxTimeline->SetDuration(0);
  Show({});
  for (QWidget* control : {static_cast<QWidget*>(pbxTimeline), static_cast<QWidget*>(speKezdet),
                           static_cast<QWidget*>(speHossz)})
    control->setEnabled(false);
}

void TPartStrip::OverviewFinished(const exact::TSoundOverview& overview) {
  prbOverview->hide();
  // An estimated length (MP3) gives way to what really decodes.
  if (overview.DecodedFrames > 0 && std::fabs(overview.DurationSeconds() - durationSeconds_) >= kSelectionStepSeconds / 2) {
    // Must be compared before durationSeconds_ changes: a fully selected sound stays fully
    // selected at its corrected length, while a partial selection is refitted by WithStart.
    const bool whole = selection_ == Whole(durationSeconds_);
    durationSeconds_ = overview.DurationSeconds();
    pbxTimeline->SetDuration(durationSeconds_);
    const TSelection kept = whole ? Whole(durationSeconds_) : WithStart(selection_, selection_.StartSeconds, durationSeconds_);
    if (kept != selection_) {
      Select(kept);
    } else {
      // Even an unchanged selection is shown again, since the spin box ranges depend on the new
      // duration.
      Show(kept);
    }
  }
  pbxTimeline->SetOverview(overview);
  // An incomplete overview is still drawn, but its peak could miss louder frames, so filePeak_
  // stays empty.
  if (!overview.Complete) return;
  // The largest distance from zero on either side: a bucket from -0.8 to 0.5 gives 0.8.
  double peak = 0;
  for (const exact::TPeak& bucket : overview.Buckets)
    peak = std::max({peak, -double(bucket.Low), double(bucket.High)});
  // Stored before the signal, so that a directly connected slot already reads it through
  // FilePeak().
  filePeak_ = peak;
  emit FilePeakFound();
}

// The end is left out when the selection reaches the last step. If Whole gives 10.00 for a sound
// of 10.004 seconds, a fixed end of 10.00 would lose the last 0.004.
exact::TSoundPart TPartStrip::Part() const {
  const TSelection whole = Whole(durationSeconds_);
  exact::TSoundPart part{selection_.StartSeconds, selection_.EndSeconds()};
  // A selection up to the sound's end (on the step) takes the sound to its very end; an
  // empty one stays empty.
  if (selection_.LengthSeconds > 0 && OnStep(selection_.EndSeconds()) >= whole.LengthSeconds)
    part.EndSeconds.reset();
  return part;
}

}  // namespace mainform
