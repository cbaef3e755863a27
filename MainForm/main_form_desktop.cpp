// TfrmMain's ties to the desktop around it: a file handed over from outside (the
// command line, a drop), the usual keys for open, save, save as and stop, the remembered
// folder.
#include <QKeySequence>
#include <QScopedValueRollback>
#include <QShortcut>

#include "MainForm/file_drop.h"
#include "MainForm/form_settings.h"
#include "MainForm/native_path.h"
#include "MainForm/main_form.h"
#include "MainForm/main_form_texts.h"

void TfrmMain::AddDesktopBindings() {
  // The keys click the buttons, so a disabled "Mentés" ignores Ctrl+S as it ignores a click.
  connect(new QShortcut(QKeySequence::Open, this), &QShortcut::activated, btnOpen, &QPushButton::click);
  connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, btnSave, &QPushButton::click);
  // Ctrl+Shift+S whatever the desktop's own binding for "save as"; the action is also the
  // context menu of "Mentés", so it can be found without knowing the key.
  actSaveAs = new QAction(mainform::Text(mainform::kSaveAs), this);
  actSaveAs->setObjectName(QStringLiteral("actSaveAs"));
  actSaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  addAction(actSaveAs);
  btnSave->addAction(actSaveAs);
  btnSave->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(actSaveAs, &QAction::triggered, this, [this] { RunHandler([this] { actSaveAsClick(); }); });
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
          [this] { RunHandler([this] { StopPlaying(); }); });
  new mainform::TFileDrop(
      this, [this] { return !FOpenFlowRunning; }, [this](const QString& path) { OpenFile(path); });
}

void TfrmMain::OpenFile(const QString& path) { OpenFile(mainform::NativePathOf(path)); }

void TfrmMain::OpenFile(const std::filesystem::path& nativePath) {
  if (FOpenFlowRunning) return;
  RunHandler([this, &nativePath] {
    const QScopedValueRollback<bool> running(FOpenFlowRunning, true);
    OpenPath(nativePath);
  });
}

void TfrmMain::OpenFileOnceShown(const std::filesystem::path& nativePath) {
  if (FPainted)
    OpenFile(nativePath);
  else
    FOpenOnceShown = nativePath;
}

QString TfrmMain::OpenDialogFolder() const { return mainform::LastOpenFolder(); }

QStringList TfrmMain::OpenDialogFilters() const {
  using mainform::Text;
  // Unticked, the designed filter comes first, and the other sound files are still
  // there (the refusal box then offers the exact mode).
  if (chkExact->isChecked())
    return {Text(mainform::kSoundFilesFilter), Text(mainform::kOpenFilter), Text(mainform::kAllFilesFilter)};
  return {Text(mainform::kOpenFilter), Text(mainform::kSoundFilesExactFilter), Text(mainform::kAllFilesFilter)};
}
