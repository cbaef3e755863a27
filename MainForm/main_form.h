// TfrmMain, the one window: its controls, its state fields and its handlers. The
// conversion itself lives in conversion/, the sound in GE_Wave/; here they only meet.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GE_Wave/GE_Wave.h"
#include "MainForm/anchor_layout.h"
#include "MainForm/error_guard.h"
#include "MainForm/message_box.h"
#include "MainForm/opened_sound.h"
#include "MainForm/part_strip.h"
#include "MainForm/radio_group.h"
#include "MainForm/waveform_view.h"
#include "conversion/digi_layout.h"

// What the window asks the user through, replaceable by tests.
struct TFormSeams {
  // Shows the open dialog; the chosen existing file's full path, or empty for cancel.
  // Empty function: a QFileDialog with OpenDialogFilters() in OpenDialogFolder().
  std::function<QString()> openDialog;
  // Shows a modal message (one OK button, no icon, caption "Pelomir").
  // Empty function: a QMessageBox over the window.
  mainform::MessageBoxFn messageBox;
  // Shows that message with a second button; true when it was pressed.
  // Empty function: a QMessageBox over the window.
  mainform::ChoiceBoxFn choiceBox;
  // Shows the save dialog of "Mentés másként..." proposing proposedPath (a folder and a
  // name); the chosen path, or empty for cancel. Empty function: RunSaveDialog.
  std::function<QString(const QString& proposedPath)> saveDialog;
};

class TfrmMain : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmMain(TFormSeams seams = {}, QWidget* parent = nullptr);
  ~TfrmMain() override;

  // The controls, named as designed (also their objectName).
  QLabel* lblInfo = nullptr;
  QPushButton* btnOpen = nullptr;
  QPushButton* btnSave = nullptr;
  QPushButton* btnPlayOrg = nullptr;
  QPushButton* btnPlayTVC = nullptr;
  QPlainTextEdit* Memo = nullptr;
  QLabel* lblMinden = nullptr;
  QSpinBox* speSkipBytes = nullptr;
  QLabel* lblByte = nullptr;
  QLabel* lblSkipByteHint = nullptr;
  mainform::TRadioGroup* rgpType = nullptr;
  mainform::TRadioGroup* rgpGraphMode = nullptr;
  QLabel* lblOrgWaveInfo = nullptr;
  QLabel* lblWaveInfo = nullptr;
  mainform::TWaveformView* pbxWav = nullptr;
  QLabel* lblTVCWavLabel = nullptr;
  QLabel* lblTVCWavInfo = nullptr;
  QLabel* lblTVCMeretLabel = nullptr;
  QLabel* lblTVCMeret = nullptr;
  mainform::TWaveformView* pbxTVCWav = nullptr;
  QLabel* lblHangositas = nullptr;
  QLabel* lblHangositasErtek = nullptr;  // the gain of trbLoudness ("x1,5"), in the exact mode
  QSlider* trbLoudness = nullptr;
  QLabel* lblTVCFrekvencia = nullptr;
  QSlider* trbTVCFrequency = nullptr;
  QLabel* lbl2000Hz = nullptr;
  QLabel* lbl4000Hz = nullptr;
  QLabel* lbl8000Hz = nullptr;
  QLabel* lbl12000Hz = nullptr;
  QLabel* lblCopyright = nullptr;
  QCheckBox* chkExact = nullptr;  // "Pontos átalakítás": the exact conversion of any sound file
  // The exact mode's strip below the designed area: the part converted, trim and budget.
  mainform::TPartStrip* stripPart = nullptr;
  // "Mentés másként...": Ctrl+Shift+S, and the context menu of "Mentés".
  QAction* actSaveAs = nullptr;

  // Read-only views of the state, for tests and the bench.
  // The upper view's samples of the opened sound (a WAV file's own); empty when none is open.
  const std::vector<std::uint8_t>& Samples() const;
  std::uint32_t SampleSize() const { return static_cast<std::uint32_t>(Samples().size()); }
  const QString& FileName() const { return FFileName; }
  const std::vector<std::uint8_t>& DigiData() const { return FDigiImage.FDigiData; }
  const std::vector<std::uint8_t>& PreviewData() const { return FDigiImage.FPreviewData; }
  std::uint16_t DigiSize() const { return FDigiImage.FDigiSize; }
  std::uint32_t PreviewSize() const { return FDigiImage.FPreviewSize; }
  const TGEDirectSound* Sound() const { return FSound.get(); }
  TGEWave* OrgWave() const { return FOrgWave.get(); }
  TGEWave* TvcWave() const { return FTvcWave.get(); }
  bool FileAccepted() const { return FFileAccepted; }
  // The sound the last open flow opened; null before the first and after a refused one.
  const mainform::TOpenedSound* OpenedSound() const { return FOpened.get(); }

  // The handlers, each run inside the default error box.
  void btnOpenClick();
  void btnSaveClick();
  // "Mentés másként...": the conversion saved where the save dialog says; nothing while
  // "Mentés" is disabled.
  void actSaveAsClick();
  // Stops whatever plays, the original and the preview alike (Escape).
  void StopPlaying();
  void btnPlayOrgClick();
  void btnPlayTVCClick();
  void rgpTypeClick();
  void rgpGraphModeClick();
  void trbLoudnessChange();
  void trbTVCFrequencyChange();
  void chkExactClick();  // on every change of chkExact
  // One conversion from the controls' current values (preview, or the ".bin" image).
  void Convert(bool ForSave);
  // The preview after a control changed: at once, quick; when the sound rounded instead of
  // its chosen quantiser, the chosen one follows once the controls rest for kRefineDelayMs.
  void FollowChange();
  static constexpr int kRefineDelayMs = 150;
  // Whether a quick preview waits for the chosen quantiser's (for tests).
  bool RefinePending() const { return FRefine.isActive(); }

  // The desktop's ways in (main_form_desktop.cpp). OpenFile runs the open flow for
  // path, as "Megnyitás" does for the file chosen in its dialog, inside the default
  // error box; while an open flow runs (the dialog included) it does nothing. A path in
  // the file system's own bytes (a name given on the command line) is taken as it is.
  void OpenFile(const QString& path);
  void OpenFile(const std::filesystem::path& nativePath);
  // Runs OpenFile once the window has painted for the first time (at once if it has).
  void OpenFileOnceShown(const std::filesystem::path& nativePath);
  // Opens the sound output the window plays through, unless it is open. Searching for an
  // output can take a while, so the window does it after its first paint, or when an
  // action needs the output before that.
  void OpenSoundOutput();
  bool OpenFlowRunning() const { return FOpenFlowRunning; }
  // The folder the open dialog starts in: that of the file opened last, in any run.
  QString OpenDialogFolder() const;
  // The open dialog's filters: the designed wav filter, then the other sound files and all
  // files; checked, chkExact puts "Hangfájlok" first.
  QStringList OpenDialogFilters() const;
  // Where the save dialog of "Mentés másként..." starts: the folder it saved in last (in
  // any run) if it still exists, else the opened file's; and the ".bin" name of the
  // opened file. Empty when no file is open.
  QString SaveAsProposal() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;  // notes the first paint

 private:
  // main_form_layout.cpp: the controls from the designed table, and the tab order.
  template <typename W>
  W* MakeControl(const char* name);
  void CreateControls();
  void SetTabOrder();
  void ConnectHandlers();
  void FormCreate();
  void AddDesktopBindings();  // main_form_desktop.cpp: the shortcuts and the file drop
  // main_form_strip.cpp: the exact strip, shown while chkExact is ticked.
  void CreateStrip();
  void ShowStripForMode();
  void LayOutClient(QSize clientSize);  // the designed area, and the strip below it
  void ShowTimelineOfOpenedSound();     // the strip takes the sound just opened, if it has a timeline
  void PartChange();                    // the strip's part, trim or budget changed
  void AppendReportLines();   // the latest conversion's report lines, at the memo's end
  void ReplaceReportLines();  // ... in place of the report the memo ends with
  // The least client size: the designed one, below which controls overlap and the right
  // column is cut off, and the strip's height while it shows.
  void UpdateMinimumSize();

  // The open flow's pieces (main_form_actions.cpp).
  void OpenPath(const std::filesystem::path& nativePath);  // everything after the dialog
  void RunWaveBlock();
  void AcceptFormat();
  void FinishAccepted();
  void SetSliderInFlow(QSlider* slider, int position);
  std::uint32_t OpenedFileRateHz() const;
  void LeaveAcceptedState();  // disables what an accepted file enabled and releases its waves
  void DropOpenedSound(const QString& refusal);
  void ShowViews();
  void ShowConvertedSound();
  mainform::TConversionSettings SettingsFor(bool ForSave) const;
  // Converts for saving and writes target, then the memo's save report naming it as
  // reportName; a failed write is shown in the error box and changes nothing.
  // Returns whether it was written.
  bool SaveTo(const std::filesystem::path& target, const std::string& reportName);
  void ConvertWith(const mainform::TConversionSettings& settings);
  void FollowPreviewPlayable();  // the preview button follows each conversion
  void RefinePreview();  // FRefine's end: the preview with the chosen quantiser
  // The strip's "Szint" or "Kvantálás" changed, or its overview found the file's peak.
  void ChoiceChange();

  // Runs a handler: guarded at the top, or collecting its error for the open flow when
  // the flow itself set it off by moving a track bar.
  void RunHandler(const std::function<void()>& work);
  void ShowMessage(const QString& text) const;
  void AppendMemo(const QString& line);
  void ShowSpeedLine(const mainform::TConversionSettings& settings);
  void RemoveMemoLine(const QString& line);  // the last line that reads line, if any

  TFormSeams FSeams;
  mainform::TAnchorLayout FAnchors;
  int FFlowDepth = 0;                  // > 0 while the open flow moves a track bar
  bool FOpenFlowRunning = false;       // from the open dialog to the end of the flow
  bool FReopenExact = false;           // the refusal box's way on was taken: open again, exact
  std::exception_ptr FFlowError;       // an error of a handler the flow set off
  bool FPainted = false;               // the window has had its first paint
  std::optional<std::filesystem::path> FOpenOnceShown;  // a file waiting for the first paint

  // The opened file: its sound, its name (no folder) and its path (for the ".bin" beside it).
  std::unique_ptr<mainform::TOpenedSound> FOpened;
  QString FFileName;
  std::filesystem::path FFilePath;

  // The latest conversion: FDigiData, FPreviewData, FDigiSize and whether it was cut, and
  // the lines its sound reports with it.
  conversion::TDigiImage FDigiImage;
  std::vector<std::string> FReportLines;
  std::vector<std::string> FMemoReport;  // the report lines the memo showed last
  QString FSpeedLine;                  // the memo's speed warning; empty when none stands there
  QTimer FRefine;  // single shot: the chosen quantiser's preview after a quick one

  std::unique_ptr<TGEDirectSound> FSound;
  std::unique_ptr<TGEWave> FOrgWave;
  std::unique_ptr<TGEWave> FTvcWave;
  bool FFileAccepted = false;          // the last open's wave block ran to its end
};
