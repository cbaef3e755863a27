// The program's application object: named "Pelomir", and the window keeps its own caption.
#include <QtTest>

#include "app/application_setup.h"

class ApplicationSetupTest : public QObject {
  Q_OBJECT
 private slots:
  void namesTheApplicationWithoutTouchingTheCaption();
};

void ApplicationSetupTest::namesTheApplicationWithoutTouchingTheCaption() {
  pelomir_app::SetUpApplication(*qApp);
  QCOMPARE(QCoreApplication::applicationName(), QString("Pelomir"));
  // A display name of its own would be appended to the caption by the window systems
  // ("<caption> — Pelomir"). Without one the display name follows the plain name.
  QCoreApplication::setApplicationName(QStringLiteral("probe"));
  QCOMPARE(QGuiApplication::applicationDisplayName(), QString("probe"));
}

QTEST_MAIN(ApplicationSetupTest)
#include "application_setup_test.moc"
