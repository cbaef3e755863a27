// The program's application object: named "Pelomir" with the program's version, the
// window keeps its own caption, and Qt's dialogs and buttons speak Hungarian.
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "app/application_setup.h"

class ApplicationSetupTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { pelomir_app::SetUpApplication(*qApp); }
  void qtsDialogsSpeakHungarian();
  void namesTheApplicationWithoutTouchingTheCaption();
};

void ApplicationSetupTest::qtsDialogsSpeakHungarian() {
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);  // the widgets whose texts Qt translates
  QCOMPARE(dialog.labelText(QFileDialog::LookIn), QString::fromUtf8("Keresés itt:"));
  QCOMPARE(dialog.labelText(QFileDialog::Accept), QString::fromUtf8("&Megnyitás"));
  QCOMPARE(dialog.labelText(QFileDialog::FileType), QString::fromUtf8("Fájlok típusa:"));
  QMessageBox box(QMessageBox::NoIcon, QString(), QString(), QMessageBox::Ok | QMessageBox::Cancel);
  QCOMPARE(box.button(QMessageBox::Cancel)->text(), QString::fromUtf8("Mégse"));
}

void ApplicationSetupTest::namesTheApplicationWithoutTouchingTheCaption() {
  QCOMPARE(QCoreApplication::applicationName(), QString("Pelomir"));
  QCOMPARE(QCoreApplication::applicationVersion(), QString(PELOMIR_VERSION));
  // A display name of its own would be appended to the caption by the window systems
  // ("<caption> — Pelomir"). Without one the display name follows the plain name.
  QCoreApplication::setApplicationName(QStringLiteral("probe"));
  QCOMPARE(QGuiApplication::applicationDisplayName(), QString("probe"));
}

QTEST_MAIN(ApplicationSetupTest)
#include "application_setup_test.moc"
