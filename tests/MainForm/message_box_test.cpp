// The window's message box as the user meets it: modal, one OK button, no icon, the
// caption "Pelomir", and the text exactly as given, markup-like characters included.
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "MainForm/message_box.h"

namespace {

// Carries what the timer callback reads from the open box out to the checks, which run once the
// blocking call has returned. The defaults for shown, modal, icon, format and wideEnough are the
// opposite of what is expected or at least differ from it, so a field that was never filled in
// fails its check.
struct Seen {
  bool shown = false;
  bool modal = false;
  QString title;
  QMessageBox::Icon icon = QMessageBox::Warning;
  QMessageBox::StandardButtons buttons;
  int buttonCount = 0;
  Qt::TextFormat format = Qt::RichText;
  QString text;
  bool wideEnough = false;  // room for the caption beside the window manager's buttons
};

// Measures against a minimum worked out from the box's own font, so no pixel count is fixed here
// and the check holds under another system font.
bool WideEnough(const QMessageBox* box) { return box->width() >= mainform::MessageBoxMinimumWidth(box->font()); }

}  // namespace

class MessageBoxTest : public QObject {
  Q_OBJECT
 private slots:
  void showsAModalPlainTextBoxWithOneOkButton_data();
  void showsAModalPlainTextBoxWithOneOkButton();
  void offersAChoiceBesideOkThatOnlyItsButtonTakes_data();
  void offersAChoiceBesideOkThatOnlyItsButtonTakes();
};

void MessageBoxTest::showsAModalPlainTextBoxWithOneOkButton_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("a verdict") << QString::fromUtf8("Túl nagy fájl. Maximum 256 kbyte méretű fájl nyitható meg..");
  // The file name contains a bold tag: if the box treated its text as rich text, the tags would
  // vanish on screen. The later check for the plain text format is what rules this out.
  QTest::newRow("an error naming a file that looks like markup")
      << QString::fromUtf8("Hiba a DirecSound Wave inicializáláskor. Cannot open file \"/tmp/<b>x</b>.wav\".");
  QTest::newRow("a short text, in a box still wide enough for its caption") << QString("Is a directory");
}

void MessageBoxTest::showsAModalPlainTextBoxWithOneOkButton() {
  QFETCH(QString, text);
  QWidget parent;
  parent.show();
  Seen seen;
  // The box runs its own event loop: look at it from there, then close it with OK.
  QTimer::singleShot(0, &parent, [&] {
    // The modal box is found through the application because the call that opens it returns no
    // handle. If something else is active, or nothing is, the callback leaves and seen.shown stays
    // false.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    seen.shown = true;
    seen.modal = box->isModal();
    seen.title = box->windowTitle();
    seen.icon = box->icon();
    seen.buttons = box->standardButtons();
    seen.buttonCount = int(box->buttons().size());
    seen.format = box->textFormat();
    seen.text = box->text();
    seen.wideEnough = WideEnough(box);
    // Comes last because the click ends the box's event loop and lets the call under test return.
    box->button(QMessageBox::Ok)->click();
  });
  // With parent as context, the timer dies with it at the end of the row, so it cannot close the
  // box of a later row.
  QTimer::singleShot(5000, &parent, [] {  // a box that never came up must not hang the test
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
  mainform::ShowMessageBox(&parent, text);

  // Checked first: without a box the other fields hold only their defaults, and their failures
  // would mislead.
  QVERIFY(seen.shown);
  QVERIFY(seen.modal);
  QCOMPARE(seen.title, QString("Pelomir"));
  QCOMPARE(seen.icon, QMessageBox::NoIcon);
  QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  // standardButtons() does not report buttons added with a custom text, so the total is compared
  // as well.
  QCOMPARE(seen.buttonCount, 1);
  QCOMPARE(seen.format, Qt::PlainText);
  QCOMPARE(seen.text, text);
  QVERIFY(seen.wideEnough);
}

void MessageBoxTest::offersAChoiceBesideOkThatOnlyItsButtonTakes_data() {
  QTest::addColumn<QString>("answer");
  // The value the call must return: true for the extra button alone, false for each way of
  // dismissing the box.
  QTest::addColumn<bool>("taken");
  QTest::newRow("the second button") << "choice" << true;
  QTest::newRow("OK") << "ok" << false;
  QTest::newRow("Enter, OK being the default") << "enter" << false;
  QTest::newRow("Escape") << "escape" << false;
}

void MessageBoxTest::offersAChoiceBesideOkThatOnlyItsButtonTakes() {
  QFETCH(QString, answer);
  QFETCH(bool, taken);
  const QString text = QString::fromUtf8("Ez nem 8 bites hangfájl. Csak 8 bites hangfájl tölthető be konvertálásra.");
  const QString choice = QString::fromUtf8("Megnyitás pontos átalakítással");
  QWidget parent;
  parent.show();
  Seen seen;
  QStringList buttonTexts;
  QTimer::singleShot(0, &parent, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    seen.shown = true;
    seen.title = box->windowTitle();
    seen.icon = box->icon();
    seen.format = box->textFormat();
    seen.text = box->text();
    seen.wideEnough = WideEnough(box);
    for (QAbstractButton* button : box->buttons()) buttonTexts.append(button->text());
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    // A failed check here leaves only the callback, not the test function, and does so before any
    // answer has been given to the box.
    QVERIFY(box->defaultButton() == ok);
    if (answer == "ok") {
      ok->click();
    } else if (answer == "enter") {
      // The key goes to the box and not to a button, so the row passes only if the box itself
      // passes Enter on to its default button.
      QTest::keyClick(box, Qt::Key_Return);
    } else if (answer == "escape") {
      QTest::keyClick(box, Qt::Key_Escape);
    } else {
      // The extra button has no standard identifier to ask for, so it is found by its text.
      for (QAbstractButton* button : box->buttons())
        if (button->text() == choice) button->click();
    }
  });
  QTimer::singleShot(5000, &parent, [] {
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
  // Blocks until one of the timers above ends the box, so both must be set before this line.
  QCOMPARE(mainform::ShowMessageBoxWithChoice(&parent, text, choice), taken);

  QVERIFY(seen.shown);
  QCOMPARE(seen.title, QString("Pelomir"));
  QCOMPARE(seen.icon, QMessageBox::NoIcon);
  QCOMPARE(seen.format, Qt::PlainText);
  QCOMPARE(seen.text, text);
  QVERIFY(seen.wideEnough);
  // Sorting makes the comparison independent of the order in which the box lists its buttons; "M"
  // sorts before "OK".
  buttonTexts.sort();
  QCOMPARE(buttonTexts, QStringList({choice, "OK"}));
}

QTEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"
