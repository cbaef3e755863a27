// TfrmMain: construction, FormCreate, the wiring of events to guarded handlers, and the
// real open dialog and message box behind the seams.
#include "MainForm/main_form.h"

#include <QResizeEvent>
#include <QTimer>

#include "MainForm/control_design.h"
#include "MainForm/design_font.h"
#include "MainForm/main_form_texts.h"
#include "MainForm/message_box.h"
#include "MainForm/open_dialog.h"

using mainform::Text;

// Builds the window in a fixed order, then lets events drive it. Empty seams get the real dialogs
// first; controls are created before they are ordered, wired and finally reset by FormCreate. The
// sound output waits for the first paint, and a file handed over earlier is opened right after it.
// Signals wired in ConnectHandlers pass through RunHandler, which either shows an error or leaves
// it to a running open flow.
TfrmMain::TfrmMain(TFormSeams seams, QWidget* parent)
    : QWidget(parent), FSeams(std::move(seams)), FAnchors(mainform::kDesignedClient) {
  if (!FSeams.openDialog)
    FSeams.openDialog = [this] {
      return mainform::RunOpenDialog(this, OpenDialogFolder(), OpenDialogFilters());
    };
  if (!FSeams.messageBox)
    FSeams.messageBox = [this](const QString& text) { mainform::ShowMessageBox(this, text); };
  if (!FSeams.saveDialog)
    FSeams.saveDialog = [this](const QString& proposedPath) { return mainform::RunSaveDialog(this, proposedPath); };
  if (!FSeams.choiceBox)
    FSeams.choiceBox = [this](const QString& text, const QString& choice) {
      return mainform::ShowMessageBoxWithChoice(this, text, choice);
    };

  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(Text(mainform::kCaption));
  setFont(mainform::DesignFont(mainform::kWindowPointSize, false));
  // The window is still hidden, so Qt holds back the resize event until it is shown; LayOutClient
  // isn't reached from here before the controls exist.
  resize(mainform::kDesignedClient);
  move(mainform::kDesignedPlace);
  UpdateMinimumSize();

  CreateControls();
  SetTabOrder();
  CreateStrip();
  ShowStripForMode();
  ConnectHandlers();
  AddDesktopBindings();
  FormCreate();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::FormCreate() {
  FOpened.reset();
  FDigiImage = {};
  FOrgWave.reset();
  FTvcWave.reset();
  for (QLabel* l : {lblOrgWaveInfo, lblWaveInfo, lblTVCWavLabel, lblTVCWavInfo, lblTVCMeretLabel, lblTVCMeret}) {
    l->clear();
    l->adjustSize();
  }
}


void TfrmMain::OpenSoundOutput() {
  // A later call keeps the existing device, so waves made from it aren't left without it.
  if (FSound) return;
  // The device wants the native window; winId() creates it when it does not exist yet.
  FSound = std::make_unique<TGEDirectSound>(reinterpret_cast<dsound::HWND>(winId()), true);
}

bool TfrmMain::event(QEvent* event) {
  // FPainted is set before the timer is queued, so further paints don't schedule the work again.
  if (event->type() == QEvent::Paint && !FPainted) {
    FPainted = true;
    // After this paint pass has reached the screen: the output, then a file handed over.
    QTimer::singleShot(0, this, [this] {
      OpenSoundOutput();
      // The path is taken out before OpenFile runs, so it can't be opened a second time from here.
      if (FOpenOnceShown) OpenFile(*std::exchange(FOpenOnceShown, std::nullopt));
    });
  }
  return QWidget::event(event);
}

void TfrmMain::ConnectHandlers() {
  // Wraps a member handler in a slot without parameters; Qt drops the signal's arguments, so
  // handlers read the controls' state instead.
  const auto on = [this](void (TfrmMain::*handler)()) {
    return [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); };
  };
  connect(btnOpen, &QPushButton::clicked, this, on(&TfrmMain::btnOpenClick));
  connect(btnSave, &QPushButton::clicked, this, on(&TfrmMain::btnSaveClick));
  connect(btnPlayOrg, &QPushButton::clicked, this, on(&TfrmMain::btnPlayOrgClick));
  connect(btnPlayTVC, &QPushButton::clicked, this, on(&TfrmMain::btnPlayTVCClick));
  connect(rgpType, &mainform::TRadioGroup::Click, this, on(&TfrmMain::rgpTypeClick));
  connect(rgpGraphMode, &mainform::TRadioGroup::Click, this, on(&TfrmMain::rgpGraphModeClick));
  // Fires once per start, and starting it again while it runs begins the delay anew.
  FRefine.setSingleShot(true);
  FRefine.setInterval(kRefineDelayMs);
  connect(&FRefine, &QTimer::timeout, this, on(&TfrmMain::RefinePreview));
  connect(trbLoudness, &QSlider::valueChanged, this, on(&TfrmMain::trbLoudnessChange));
  connect(trbTVCFrequency, &QSlider::valueChanged, this, on(&TfrmMain::trbTVCFrequencyChange));
  connect(chkExact, &QCheckBox::toggled, this, on(&TfrmMain::chkExactClick));
}

void TfrmMain::RunHandler(const std::function<void()>& work) {
  if (FFlowDepth > 0) {
    // Set off by the open flow: the flow's own error handling decides.
    try {
      work();
    } catch (...) {
      // The first error is kept and later ones are dropped, as they may only follow from it.
      if (!FFlowError) FFlowError = std::current_exception();
    }
    return;
  }
  mainform::RunGuarded([this](const QString& text) { ShowMessage(text); }, work);
}

void TfrmMain::ShowMessage(const QString& text) const { FSeams.messageBox(text); }

void TfrmMain::AppendMemo(const QString& line) { Memo->appendPlainText(line); }

void TfrmMain::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOutClient(event->size());
}
