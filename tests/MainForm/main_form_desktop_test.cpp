// The window among the desktop's programs: a file handed over from outside (the
// command line, a drop) goes through the open flow as "Megnyitás" does, a folder is
// refused, Ctrl+O, Ctrl+S and Ctrl+Shift+S, the open dialog's remembered folder and
// filter, file names that are not UTF-8, and the sound output opened once the window is
// on the screen.
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QMimeData>
#include <QSettings>
#include <QtTest>

#include "conversion/conversion_error.h"
#include "conversion/sample_input.h"
#include "form_harness.h"

using formtest::FormHarness;
using formtest::ReadErrorFor;
using formtest::U;
using formtest::PathIn;
using formtest::WriteIn;
using testsupport::CanonicalWav;

namespace {

// A window with seams of the test's own making, on the virtual sound output.
std::unique_ptr<TfrmMain> WindowWith(TFormSeams seams) {
  dsound::InstallVirtualOutput(std::make_unique<dsound::VirtualOutput>());
  auto form = std::make_unique<TfrmMain>(std::move(seams));
  form->OpenSoundOutput();
  dsound::UninstallVirtualOutput();
  form->show();
  return form;
}

// What a file manager hands over when files are dragged: their URLs, and their paths as text.
std::unique_ptr<QMimeData> DragOf(const QList<QUrl>& urls) {
  auto data = std::make_unique<QMimeData>();
  data->setUrls(urls);
  QStringList text;
  for (const QUrl& url : urls) text.append(url.toString());
  data->setText(text.join(QLatin1Char('\n')));
  return data;
}

// Drags data over target and drops it there, as the window system delivers a drop.
// Returns whether the drop was taken.
bool Drop(QWidget* target, const QMimeData* data) {
  const QPointF at(target->width() / 2.0, target->height() / 2.0);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

// Everything the open flow leaves for the user to see.
QStringList StateOf(TfrmMain& form, const QStringList& messages) {
  QStringList state{form.FileName(), form.Memo->toPlainText(), form.lblWaveInfo->text(),
                    form.lblTVCMeret->text()};
  for (QWidget* control : {static_cast<QWidget*>(form.btnSave), static_cast<QWidget*>(form.btnPlayOrg),
                           static_cast<QWidget*>(form.btnPlayTVC), static_cast<QWidget*>(form.speSkipBytes),
                           static_cast<QWidget*>(form.trbLoudness)})
    state.append(control->isEnabled() ? "enabled" : "disabled");
  return state + messages;
}

}  // namespace

class MainFormDesktopTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { QSettings(QStringLiteral("Pelomir"), QStringLiteral("Pelomir")).clear(); }
  void opensAFileGivenFromOutsideAsTheButtonDoes_data();
  void opensAFileGivenFromOutsideAsTheButtonDoes();
  void opensTheFirstFileDroppedOnTheWindow_data();
  void opensTheFirstFileDroppedOnTheWindow();
  void takesNoDropWhileTheOpenFlowRuns_data();
  void takesNoDropWhileTheOpenFlowRuns();
  void opensAndSavesWithTheUsualKeys();
  void refusesAFolderInItsOwnWords_data();
  void refusesAFolderInItsOwnWords();
  void remembersTheFolderOfTheFileOpenedLast();
  void startsTheOpenDialogThereAndNamesItsFilter();
  void opensTheSoundOutputAfterTheFirstPaint();
  void opensAndSavesAFileWhoseNameIsNotUtf8_data();
  void opensAndSavesAFileWhoseNameIsNotUtf8();
};

void MainFormDesktopTest::opensAFileGivenFromOutsideAsTheButtonDoes_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("accepted");
  QTest::addColumn<QString>("message");  // "read error": the system's text for the missing file
  QTest::newRow("accepted") << "a.wav" << true << QString();
  QTest::newRow("refused: not 8-bit") << "wide.wav" << false
                                      << U("Ez nem 8 bites hangfájl. Csak 8 bites hangfájl tölthető be konvertálásra.");
  QTest::newRow("missing") << "missing.wav" << false << "read error";
}

void MainFormDesktopTest::opensAFileGivenFromOutsideAsTheButtonDoes() {
  QFETCH(QString, name);
  QFETCH(bool, accepted);
  QFETCH(QString, message);
  FormHarness byButton;
  FormHarness fromOutside;
  for (FormHarness* harness : {&byButton, &fromOutside}) {
    harness->Write("a.wav", CanonicalWav(formtest::Ramp(1000)));
    harness->Write("wide.wav", CanonicalWav(formtest::Ramp(1000), 1, 8000, 16));
  }
  const QString path = QDir(fromOutside.Dir()).filePath(name);

  byButton.Open(QDir(byButton.Dir()).filePath(name));
  fromOutside.Form().OpenFile(path);

  QCOMPARE(fromOutside.Form().FileAccepted(), accepted);
  QCOMPARE(fromOutside.Form().FileName(), name);
  QCOMPARE(fromOutside.messages, message.isEmpty() ? QStringList()
                                 : message == "read error" ? QStringList{ReadErrorFor(path)}
                                                           : QStringList{message});
  QCOMPARE(StateOf(fromOutside.Form(), fromOutside.messages), StateOf(byButton.Form(), byButton.messages));
  QVERIFY(!fromOutside.Form().OpenFlowRunning());
}

void MainFormDesktopTest::opensTheFirstFileDroppedOnTheWindow_data() {
  QTest::addColumn<QString>("target");  // the control the drop lands on
  QTest::addColumn<QStringList>("dropped");
  QTest::addColumn<QString>("opened");  // empty: the drop is not taken
  QTest::newRow("one file on the window") << "frmMain" << QStringList{"a.wav"} << "a.wav";
  QTest::newRow("several files: the first") << "frmMain" << QStringList{"b.wav", "a.wav"} << "b.wav";
  QTest::newRow("a web address before the file") << "frmMain" << QStringList{"https://example.org/x.wav", "a.wav"}
                                                  << "a.wav";
  QTest::newRow("only a web address: not taken") << "frmMain" << QStringList{"https://example.org/x.wav"}
                                                 << QString();
  QTest::newRow("on the memo, which takes drops of its own") << "Memo" << QStringList{"a.wav"} << "a.wav";
  QTest::newRow("on a waveform view") << "pbxWav" << QStringList{"b.wav"} << "b.wav";
}

void MainFormDesktopTest::opensTheFirstFileDroppedOnTheWindow() {
  QFETCH(QString, target);
  QFETCH(QStringList, dropped);
  QFETCH(QString, opened);
  FormHarness harness;
  TfrmMain& form = harness.Form();
  harness.Write("a.wav", CanonicalWav(formtest::Ramp(1000)));
  harness.Write("b.wav", CanonicalWav(formtest::Ramp(2000)));
  QList<QUrl> urls;
  for (const QString& name : dropped)
    urls.append(name.contains(':') ? QUrl(name) : QUrl::fromLocalFile(QDir(harness.Dir()).filePath(name)));
  const auto data = DragOf(urls);
  // Over the memo a drag lands on its viewport, which takes drops of text.
  QWidget* on = target == "frmMain" ? &form
                : target == "Memo"  ? form.Memo->viewport()
                                    : form.findChild<QWidget*>(target);
  QVERIFY(on);

  QCOMPARE(Drop(on, data.get()), !opened.isEmpty());
  QCOMPARE(form.FileName(), QString());  // opened once the drop has ended, not inside it
  QTRY_COMPARE(form.FileName(), opened);
  QVERIFY(form.FileAccepted() || opened.isEmpty());
  QVERIFY(harness.messages.isEmpty());
  QCOMPARE(form.Memo->toPlainText().contains("file:"), false);  // the memo took no text
}

void MainFormDesktopTest::takesNoDropWhileTheOpenFlowRuns_data() {
  QTest::addColumn<bool>("inTheDialog");
  QTest::newRow("the open dialog is up") << true;
  QTest::newRow("the flow's message box is up") << false;
}

void MainFormDesktopTest::takesNoDropWhileTheOpenFlowRuns() {
  QFETCH(bool, inTheDialog);
  const testsupport::ScratchDir dir("desktop");
  const QString accepted = WriteIn(dir, "a.wav", CanonicalWav(formtest::Ramp(1000)));
  const QString refused = WriteIn(dir, "wide.wav", CanonicalWav(formtest::Ramp(1000), 1, 8000, 16));
  const auto data = DragOf({QUrl::fromLocalFile(accepted)});
  TfrmMain* window = nullptr;
  QList<bool> takenDuringFlow;
  const auto dropNow = [&] {
    takenDuringFlow.append(window->OpenFlowRunning());
    takenDuringFlow.append(Drop(window, data.get()));
  };
  TFormSeams seams;
  seams.openDialog = [&] {
    if (inTheDialog) dropNow();
    return refused;  // so the flow shows a message
  };
  seams.messageBox = [&](const QString&) {
    if (!inTheDialog) dropNow();
  };
  seams.choiceBox = [&](const QString&, const QString&) {
    if (!inTheDialog) dropNow();
    return false;
  };
  const auto form = WindowWith(std::move(seams));
  window = form.get();

  form->btnOpen->click();
  QCOMPARE(takenDuringFlow, (QList<bool>{true, false}));
  QVERIFY(!form->OpenFlowRunning());
  QTest::qWait(20);  // nothing was queued either
  QCOMPARE(form->FileName(), QString("wide.wav"));
  QVERIFY(!form->FileAccepted());
}

void MainFormDesktopTest::opensAndSavesWithTheUsualKeys() {
  const testsupport::ScratchDir dir("desktop");
  const QString wav = WriteIn(dir, "a.wav", CanonicalWav(formtest::Ramp(1000)));
  int dialogs = 0;
  QStringList messages;
  TFormSeams seams;
  seams.openDialog = [&] {
    ++dialogs;
    return wav;
  };
  seams.messageBox = [&messages](const QString& text) { messages.append(text); };
  QStringList proposals;
  seams.saveDialog = [&proposals](const QString& proposed) {
    proposals.append(proposed);
    return QString();
  };
  const auto form = WindowWith(std::move(seams));
  form->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form.get()));
  const QString bin = PathIn(dir, "a.bin");
  const auto memo = [&form] { return form->Memo->toPlainText().split(QLatin1Char('\n')); };

  QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);  // "Mentés" is disabled: nothing
  QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);  // nor "Mentés másként..."
  QVERIFY(!QFile::exists(bin));
  QVERIFY(proposals.isEmpty());
  QCOMPARE(memo(), QStringList{"Info"});

  QTest::keyClick(form->Memo, Qt::Key_O, Qt::ControlModifier);  // from the control with the focus
  QCOMPARE(dialogs, 1);
  QVERIFY(form->FileAccepted());
  QCOMPARE(memo(), (QStringList{U("Beolvasva: a.wav"), U("Mérete: 1000 byte; 8000 Hz/8 bit")}));

  QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
  QVERIFY(QFile::exists(bin));
  QCOMPARE(memo().mid(2),
           (QStringList{U("Mentve: a.bin"), U("Mérete: 1000 byte"),
                        U("Beállítások: 8000 Hz, 4 bit / byte + Graph. mode, Graphics 16, erősítés x1,0, minden 1. byte")}));
  QTest::keyClick(form->Memo, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(proposals, QStringList{bin});
  // The same action is the context menu of "Mentés".
  QCOMPARE(form->btnSave->contextMenuPolicy(), Qt::ActionsContextMenu);
  QCOMPARE(form->btnSave->actions(), QList<QAction*>{form->actSaveAs});
  QCOMPARE(form->actSaveAs->text(), U("Mentés másként..."));
  QVERIFY(messages.isEmpty());
}

void MainFormDesktopTest::refusesAFolderInItsOwnWords_data() {
  QTest::addColumn<bool>("exact");
  QTest::addColumn<bool>("dropped");
  QTest::newRow("designed, given") << false << false;
  QTest::newRow("designed, dropped") << false << true;
  QTest::newRow("exact, given") << true << false;
  QTest::newRow("exact, dropped") << true << true;
}

// The system's word for a folder is English ("Is a directory"); the window's is the exact
// mode's refusal of an unreadable file, in either mode, and nothing stays open.
void MainFormDesktopTest::refusesAFolderInItsOwnWords() {
  QFETCH(bool, exact);
  QFETCH(bool, dropped);
  FormHarness harness;
  TfrmMain& form = harness.Form();
  form.chkExact->setChecked(exact);
  const QString folder = QDir(harness.Dir()).filePath("hangok");
  QVERIFY(QDir().mkdir(folder));
  harness.Open(harness.Write("a.wav", CanonicalWav(formtest::Ramp(1000))));
  QVERIFY(form.FileAccepted() && harness.messages.isEmpty());
  QString given = folder;
  if (dropped) {
    given += "/";  // as file managers name a folder
    const auto data = DragOf({QUrl::fromLocalFile(given)});
    QVERIFY(Drop(&form, data.get()));
    QTRY_VERIFY(!harness.messages.isEmpty());
  } else {
    form.OpenFile(folder);
  }
  QCOMPARE(harness.messages,
           QStringList{U("Nem sikerült megnyitni a fájlt: ") + given + U("\nA fájl nem olvasható be: ez egy mappa, nem fájl.")});
  QVERIFY(!form.FileAccepted());
  QVERIFY(!form.OpenedSound());
  QVERIFY(!form.btnSave->isEnabled());
  QVERIFY(!form.btnPlayOrg->isEnabled());
}

void MainFormDesktopTest::remembersTheFolderOfTheFileOpenedLast() {
  FormHarness first;
  const testsupport::ScratchDir other("desktop");
  QCOMPARE(first.Form().OpenDialogFolder(), QString());  // nothing kept yet
  first.Open(first.Write("a.wav", CanonicalWav(formtest::Ramp(1000))));
  QCOMPARE(first.Form().OpenDialogFolder(), first.Dir());

  // A refused file was still opened; a missing one was not.
  first.Open(first.Write("wide.wav", CanonicalWav(formtest::Ramp(1000), 1, 8000, 16)));
  first.Form().OpenFile(PathIn(other, "missing.wav"));
  QCOMPARE(first.Form().OpenDialogFolder(), first.Dir());

  // Kept on disk for the next run, under the organisation and application "Pelomir".
  QSettings settings(QStringLiteral("Pelomir"), QStringLiteral("Pelomir"));
  settings.sync();
  QVERIFY(settings.fileName().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
  QVERIFY(QFile::exists(settings.fileName()));
  FormHarness next;
  QCOMPARE(next.Form().OpenDialogFolder(), first.Dir());
}

void MainFormDesktopTest::startsTheOpenDialogThereAndNamesItsFilter() {
  FormHarness earlier;
  earlier.Open(earlier.Write("a.wav", CanonicalWav(formtest::Ramp(1000))));
  const QString wav = earlier.Write("b.WAV", CanonicalWav(formtest::Ramp(1000)));

  QStringList seen;
  TFormSeams seams;  // the real open dialog
  seams.messageBox = [&seen](const QString& text) { seen.append(text); };
  const auto form = WindowWith(std::move(seams));
  QTimer::singleShot(0, form.get(), [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    seen.append(dialog->directory().absolutePath());
    auto* filter = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    seen.append(filter ? filter->currentText() : QStringLiteral("no filter box"));
    seen.append(dialog->fileMode() == QFileDialog::ExistingFile ? "existing file" : "other mode");
    dialog->selectFile(wav);
    QMetaObject::invokeMethod(dialog, "accept");
  });
  form->btnOpen->click();
  QCOMPARE(seen, (QStringList{earlier.Dir(), U("WAV hangfájlok"), "existing file"}));
  QCOMPARE(form->FileName(), QString("b.WAV"));
  QVERIFY(form->FileAccepted());
}

void MainFormDesktopTest::opensTheSoundOutputAfterTheFirstPaint() {
  const testsupport::ScratchDir dir("desktop");
  const QString wav = WriteIn(dir, "a.wav", CanonicalWav(formtest::Ramp(1000)));
  const auto uninstall = qScopeGuard([] { dsound::UninstallVirtualOutput(); });
  {
    // An open before the first paint opens the output itself.
    dsound::InstallVirtualOutput(std::make_unique<dsound::VirtualOutput>());
    TfrmMain form;
    QVERIFY(!form.Sound());
    form.OpenFile(wav);
    QVERIFY(form.Sound() && form.Sound()->FReady);
    QVERIFY(form.FileAccepted() && form.OrgWave());
  }
  dsound::InstallVirtualOutput(std::make_unique<dsound::VirtualOutput>());
  TfrmMain form;
  form.OpenFileOnceShown(QFile::encodeName(wav).toStdString());
  QVERIFY(!form.Sound());  // nothing searched for an output, nothing opened yet
  QCOMPARE(form.FileName(), QString());
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QTRY_VERIFY(form.FileAccepted());
  QVERIFY(form.Sound() && form.Sound()->FReady);  // the virtual output installed above
  QCOMPARE(form.FileName(), QString("a.wav"));
  QVERIFY(form.OrgWave());
}

void MainFormDesktopTest::opensAndSavesAFileWhoseNameIsNotUtf8_data() {
  QTest::addColumn<QString>("way");
  QTest::newRow("its bytes, as the command line gives them") << "bytes";
  // Qt's own dialog does not list such a name; the desktop's dialogs and drops give
  // Qt's text of it, with U+FFFD for the byte.
  QTest::newRow("Qt's text of it, as the desktop's dialog gives it") << "text";
}

void MainFormDesktopTest::opensAndSavesAFileWhoseNameIsNotUtf8() {
  QFETCH(QString, way);
  const testsupport::ScratchDir dir("desktop");
  const std::filesystem::path wav = dir.path() / "hangminta_\xe9.wav";  // Latin-2, not UTF-8
  testsupport::WriteBytes(wav, CanonicalWav(formtest::Ramp(1000)));
  WriteIn(dir, "hangminta_\xc3\xa9.wav", CanonicalWav(formtest::Ramp(10)));  // its UTF-8 twin, a decoy
  const QString text = QFile::decodeName(QByteArray::fromStdString(wav.string()));
  QVERIFY(text.contains(QChar::ReplacementCharacter));

  QStringList messages;
  TFormSeams seams;
  if (way == "text") seams.openDialog = [&text] { return text; };
  seams.messageBox = [&messages](const QString& message) { messages.append(message); };
  const auto form = WindowWith(std::move(seams));
  if (way == "bytes")
    form->OpenFile(wav);
  else
    form->btnOpen->click();
  QCOMPARE(messages, QStringList());
  QVERIFY(form->FileAccepted());
  QCOMPARE(form->Samples(), formtest::Ramp(1000));
  QCOMPARE(form->FileName(), QFile::decodeName("hangminta_\xe9.wav"));

  form->chkExact->click();  // opened again from the bytes it was opened by
  QVERIFY(form->FileAccepted());
  form->chkExact->click();
  form->btnSave->click();
  QCOMPARE(messages, QStringList());
  QVERIFY(std::filesystem::exists(dir.path() / "hangminta_\xe9.bin"));
}

QTEST_MAIN(MainFormDesktopTest)
#include "main_form_desktop_test.moc"
