// The default error box of the handlers: an escaping error is shown with its own text,
// and nothing escapes the guard.
#include <QtTest>
#include <stdexcept>

#include "MainForm/error_guard.h"
#include "conversion/conversion_error.h"

class ErrorGuardTest : public QObject {
  Q_OBJECT
 private slots:
  void showsWhatEscapesAHandler_data();
  void showsWhatEscapesAHandler();
  void dropsAnErrorWhileShowingAnError();
};

void ErrorGuardTest::showsWhatEscapesAHandler_data() {
  QTest::addColumn<int>("thrown");
  QTest::addColumn<QStringList>("shown");
  QTest::newRow("nothing thrown, nothing shown") << 0 << QStringList{};
  QTest::newRow("a standard error shows its text") << 1 << QStringList{"Disk full"};
  QTest::newRow("an input/output error shows the system's text") << 2 << QStringList{"No space left on device"};
  QTest::newRow("anything else shows a general text") << 3 << QStringList{QString::fromUtf8("Ismeretlen hiba.")};
}

void ErrorGuardTest::showsWhatEscapesAHandler() {
  QFETCH(int, thrown);
  QFETCH(QStringList, shown);
  QStringList seen;
  mainform::RunGuarded([&](const QString& text) { seen.append(text); },
                       [thrown] {
                         if (thrown == 1) throw std::runtime_error("Disk full");
                         if (thrown == 2) throw conversion::IoError("No space left on device");
                         if (thrown == 3) throw 42;
                       });
  QCOMPARE(seen, shown);
}

void ErrorGuardTest::dropsAnErrorWhileShowingAnError() {
  QStringList attempted;
  // An exception leaving the guard would end this test as an unhandled exception.
  mainform::RunGuarded(
      [&](const QString& text) {
        attempted.append(text);
        throw std::runtime_error("no box");
      },
      [] { throw std::runtime_error("first"); });
  QCOMPARE(attempted, QStringList{"first"});
}

QTEST_MAIN(ErrorGuardTest)
#include "error_guard_test.moc"
