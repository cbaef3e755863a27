// The window's file dialogs as set up (Qt's own dialog, as on a desktop without a native
// one): the open dialog's filters and folder, the save dialog's proposal and overwrite
// question, and columns that show whole in both.
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QtTest>
#include <filesystem>

#include "MainForm/open_dialog.h"
#include "support/files.h"
#include "support/scratch_dir.h"

class OpenDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void opensInTheFolderWithTheFirstFilterChosen();
  void proposesTheNameAndAsksBeforeOverwriting();
  void showsEveryColumnWhole_data();
  void showsEveryColumnWhole();
};

namespace {

QString Folder(const testsupport::ScratchDir& dir) {
  return QFile::decodeName(QByteArray::fromStdString(dir.path().string()));
}

}  // namespace

void OpenDialogTest::opensInTheFolderWithTheFirstFilterChosen() {
  const testsupport::ScratchDir dir("open-dialog");
  const QStringList filters{"WAV hangfájlok (*.[wW][aA][vV])", "Minden fájl (*)"};
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  mainform::PrepareOpenDialog(dialog, Folder(dir), filters);
  QCOMPARE(dialog.nameFilters(), filters);
  QCOMPARE(dialog.selectedNameFilter(), QString::fromUtf8("WAV hangfájlok"));  // shown by name only
  QCOMPARE(QDir(dialog.directory()).canonicalPath(), QDir(Folder(dir)).canonicalPath());
  QCOMPARE(dialog.fileMode(), QFileDialog::ExistingFile);
  QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptOpen);
}

void OpenDialogTest::proposesTheNameAndAsksBeforeOverwriting() {
  const testsupport::ScratchDir dir("save-dialog");
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  mainform::PrepareSaveDialog(dialog, QDir(Folder(dir)).filePath("robbanas.bin"));
  QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
  QVERIFY(!dialog.testOption(QFileDialog::DontConfirmOverwrite));
  QCOMPARE(QDir(dialog.directory()).canonicalPath(), QDir(Folder(dir)).canonicalPath());
  QCOMPARE(dialog.selectedFiles().value(0), QDir(dialog.directory()).filePath("robbanas.bin"));
}

void OpenDialogTest::showsEveryColumnWhole_data() {
  QTest::addColumn<bool>("save");
  QTest::newRow("open dialog") << false;
  QTest::newRow("save dialog") << true;
}

void OpenDialogTest::showsEveryColumnWhole() {
  QFETCH(bool, save);
  // In Hungarian the sizes ("31,5 KiB") and dates are wider than the default columns.
  QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
  const testsupport::ScratchDir dir("dialog-columns");
  // A size in KiB with a decimal and a long name: what the default size cut.
  testsupport::WriteBytes(dir.path() / "egy nagyon hosszú nevű hangfájl a robbanáshoz.wav",
                          std::vector<std::uint8_t>(32300, 0x80));
  testsupport::WriteBytes(dir.path() / "a.txt", std::vector<std::uint8_t>(5, 'a'));
  testsupport::WriteBytes(dir.path() / "hosszu.bin", std::vector<std::uint8_t>(1234567, 0));
  std::filesystem::create_directory(dir.path() / "mappa");
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (save)
    mainform::PrepareSaveDialog(dialog, QDir(Folder(dir)).filePath("robbanas.bin"));
  else
    mainform::PrepareOpenDialog(dialog, Folder(dir), {"Minden fájl (*)"});
  dialog.setViewMode(QFileDialog::Detail);
  dialog.show();
  auto* view = dialog.findChild<QTreeView*>();
  QVERIFY(view);
  QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 4);
  const QModelIndex root = view->rootIndex();
  QHeaderView* header = view->header();
  QVERIFY(header->count() >= 4);
  // The size, type and date show whole; the name takes the rest of the view.
  for (int column = 1; column < header->count(); ++column) {
    int needed = header->sectionSizeHint(column);
    for (int row = 0; row < view->model()->rowCount(root); ++row)
      needed = std::max(needed, view->sizeHintForIndex(view->model()->index(row, column, root)).width());
    QTRY_VERIFY2(header->sectionSize(column) >= needed,
                 qPrintable(QStringLiteral("column %1: %2 < %3").arg(column).arg(header->sectionSize(column)).arg(needed)));
  }
  QTRY_COMPARE(header->length(), view->viewport()->width());
}

QTEST_MAIN(OpenDialogTest)
#include "open_dialog_test.moc"
