// The Qt side of the sound unit's GUI-thread calls: a refill thread's method runs in the
// GUI thread and the caller waits for it; a call from the GUI thread itself runs at once.
#include <QEventLoop>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <thread>

#include "MainForm/qt_synchronizer.h"

class QtSynchronizerTest : public QObject {
  Q_OBJECT
 private slots:
  void runsAnotherThreadsMethodInTheGuiThreadAndWaits();
  void runsAGuiThreadCallAtOnce();
};

void QtSynchronizerTest::runsAnotherThreadsMethodInTheGuiThreadAndWaits() {
  QObject context;
  mainform::TQtSynchronizer synchronizer(&context);
  QEventLoop loop;
  QThread* ranOn = nullptr;
  bool ranBeforeReturn = false;
  std::thread refill([&] {
    bool ran = false;
    synchronizer.Synchronize([&] {
      ranOn = QThread::currentThread();
      ran = true;
    });
    ranBeforeReturn = ran;  // Synchronize returned only after the method had run
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();  // the GUI thread serves the queued call here
  refill.join();
  QCOMPARE(ranOn, QThread::currentThread());
  QVERIFY(ranBeforeReturn);
}

void QtSynchronizerTest::runsAGuiThreadCallAtOnce() {
  QObject context;
  mainform::TQtSynchronizer synchronizer(&context);
  int calls = 0;
  synchronizer.Synchronize([&] { ++calls; });  // no event loop runs: a queued call would hang
  QCOMPARE(calls, 1);
}

QTEST_MAIN(QtSynchronizerTest)
#include "qt_synchronizer_test.moc"
