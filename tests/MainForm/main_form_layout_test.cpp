// The window right after start-up: every control's kind, text, state, place, font and
// range, the tab order, the keyboard steps of the track bars and the anchors on resize.
#include <QAbstractButton>
#include <QGroupBox>
#include <QScrollBar>
#include <QtTest>

#include "form_harness.h"

using formtest::FormHarness;

namespace {

QWidget* Control(TfrmMain& form, const QString& name) {
  auto* widget = form.findChild<QWidget*>(name);
  if (!widget) qFatal("no control %s", qPrintable(name));
  return widget;
}

QString TextOf(QWidget* widget) {
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->title();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) return memo->toPlainText();
  if (auto* spin = qobject_cast<QSpinBox*>(widget)) return QString::number(spin->value());
  if (auto* slider = qobject_cast<QSlider*>(widget)) return QString::number(slider->value());
  return QString();
}

// Labels size themselves to their text: their anchored corner is what is designed.
bool SizesItself(QWidget* widget) { return qobject_cast<QLabel*>(widget) && widget->objectName() != "lblInfo"; }

struct Designed {
  const char* name;
  QRect rect;
  bool anchoredRight;
  bool anchoredBottom;
  bool stretchesRight;
  bool stretchesDown;
};

// Every control of the window with its designed rectangle and anchors.
const Designed kDesign[] = {
    {"lblInfo", {20, 10, 739, 16}, false, false, true, false},
    {"btnOpen", {20, 40, 85, 25}, false, false, false, false},
    {"btnSave", {162, 40, 85, 25}, false, false, false, false},
    {"btnPlayOrg", {460, 40, 140, 30}, false, false, false, false},
    {"btnPlayTVC", {605, 40, 155, 30}, false, false, false, false},
    {"Memo", {20, 70, 228, 279}, false, false, false, true},
    {"lblMinden", {20, 360, 90, 16}, false, true, false, false},
    {"speSkipBytes", {114, 358, 45, 26}, false, true, false, false},
    {"lblByte", {160, 360, 146, 16}, false, true, false, false},
    {"lblSkipByteHint", {310, 362, 320, 13}, false, true, false, false},
    {"rgpType", {256, 70, 190, 90}, false, false, false, false},
    {"rgpGraphMode", {256, 170, 190, 120}, false, false, false, false},
    {"lblOrgWaveInfo", {460, 75, 0, 0}, false, false, false, false},
    {"lblWaveInfo", {540, 75, 0, 0}, false, false, false, false},
    {"pbxWav", {460, 90, 300, 64}, false, false, true, false},
    {"lblTVCWavLabel", {460, 154, 0, 0}, false, false, false, false},
    {"lblTVCWavInfo", {500, 154, 0, 0}, false, false, false, false},
    {"lblTVCMeretLabel", {540, 154, 0, 0}, false, false, false, false},
    {"lblTVCMeret", {580, 154, 0, 0}, false, false, false, false},
    {"pbxTVCWav", {460, 170, 300, 64}, false, false, true, false},
    {"lblHangositas", {460, 240, 155, 16}, false, false, false, false},
    {"trbLoudness", {455, 262, 310, 30}, false, false, false, false},
    {"lblTVCFrekvencia", {460, 295, 105, 16}, false, false, false, false},
    {"trbTVCFrequency", {455, 312, 310, 30}, false, false, false, false},
    {"lbl2000Hz", {456, 343, 40, 13}, false, false, false, false},
    {"lbl4000Hz", {548, 343, 48, 13}, false, false, false, false},
    {"lbl8000Hz", {641, 343, 40, 13}, false, false, false, false},
    {"lbl12000Hz", {722, 343, 46, 13}, false, false, false, false},
    {"lblCopyright", {658, 370, 97, 13}, true, true, false, false},
};

// Where a control belongs for a client area grown by (dx, dy).
void CheckPlace(QWidget* widget, const Designed& d, int dx, int dy) {
  const QRect r = widget->geometry();
  if (SizesItself(widget)) {
    // A right-anchored label keeps its right edge; a bottom-anchored one moves its top
    // with the bottom edge, whatever height its font gives it.
    if (d.anchoredRight) QCOMPARE(r.x() + r.width(), d.rect.x() + d.rect.width() + dx);
    else QCOMPARE(r.x(), d.rect.x());
    QCOMPARE(r.y(), d.rect.y() + (d.anchoredBottom ? dy : 0));
    QCOMPARE(r.size(), widget->sizeHint());
    return;
  }
  QRect expected = d.rect;
  if (d.stretchesRight) expected.setWidth(d.rect.width() + dx);
  if (d.stretchesDown) expected.setHeight(d.rect.height() + dy);
  if (d.anchoredBottom) expected.moveTop(d.rect.y() + dy);
  if (d.anchoredRight) expected.moveLeft(d.rect.x() + dx);
  QCOMPARE(r, expected);
}

}  // namespace

class MainFormLayoutTest : public QObject {
  Q_OBJECT
 private slots:
  void opensWithItsCaptionAndDesignedClientArea();
  void startsWithTheDesignedTextsAndStates_data();
  void startsWithTheDesignedTextsAndStates();
  void placesEveryControlAsDesigned_data();
  void placesEveryControlAsDesigned();
  void usesTheDesignedFonts_data();
  void usesTheDesignedFonts();
  void setsTheDesignedRangesAndChoices();
  void tabsThroughTheControlsInTheDesignedOrder();
  void stepsTheTrackBarsByKeyboard_data();
  void stepsTheTrackBarsByKeyboard();
  void followsTheAnchorsOnResize_data();
  void followsTheAnchorsOnResize();
  void startsWithBothViewsWhite();
};

void MainFormLayoutTest::opensWithItsCaptionAndDesignedClientArea() {
  FormHarness harness;
  QCOMPARE(harness.Form().windowTitle(), QString::fromUtf8("Pelomir - wav fájl konverter v0.1.4 beta"));
  QCOMPARE(harness.Form().size(), QSize(774, 391));
  QCOMPARE(harness.Form().objectName(), QString("frmMain"));
}

void MainFormLayoutTest::startsWithTheDesignedTextsAndStates_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("enabled");
  const auto row = [](const char* name, const char* text, bool enabled) {
    QTest::newRow(name) << QString(name) << QString::fromUtf8(text) << enabled;
  };
  row("lblInfo",
      "8 bites wav fájl konvertálása 4 bites bináris adattá Pelomir hanghoz és TRSE Game Engine digi "
      "hangeffekthez",
      true);
  row("btnOpen", "Megnyitás", true);
  row("btnSave", "Mentés", false);
  row("btnPlayOrg", "Eredeti lejátszása", false);
  row("btnPlayTVC", "TVC hang lejátszása", false);
  row("Memo", "Info", true);
  row("lblMinden", "Csak minden", true);
  row("speSkipBytes", "1", false);
  row("lblByte", ". byte-ot konvertáljon", true);
  row("lblSkipByteHint", "(nagyobb érték: kisebb frekvencia, kisebb méret, rosszabb minőség)", true);
  row("rgpType", "Digi típus", true);
  row("rgpGraphMode", "Grafikus mód", true);
  row("lblOrgWaveInfo", "", true);
  row("lblWaveInfo", "", true);
  row("lblTVCWavLabel", "", true);
  row("lblTVCWavInfo", "", true);
  row("lblTVCMeretLabel", "", true);
  row("lblTVCMeret", "", true);
  row("lblHangositas", "Erősítés - a hang torzulhat!", true);
  row("trbLoudness", "0", false);
  row("lblTVCFrekvencia", "Frekvencia (TVC)", true);
  row("trbTVCFrequency", "0", false);
  row("lbl2000Hz", "2000 Hz", true);
  row("lbl4000Hz", "4000 Hz", true);
  row("lbl8000Hz", "8000 Hz", true);
  row("lbl12000Hz", "12000 Hz", true);
  row("lblCopyright", "Pelomir fejlesztői, 2026", false);
}

void MainFormLayoutTest::startsWithTheDesignedTextsAndStates() {
  QFETCH(QString, name);
  QFETCH(QString, text);
  QFETCH(bool, enabled);
  FormHarness harness;
  QWidget* control = Control(harness.Form(), name);
  QCOMPARE(TextOf(control), text);
  QCOMPARE(control->isEnabled(), enabled);
  QVERIFY(!control->isHidden());
}

void MainFormLayoutTest::placesEveryControlAsDesigned_data() {
  QTest::addColumn<int>("index");
  for (int i = 0; i < int(std::size(kDesign)); ++i) QTest::newRow(kDesign[i].name) << i;
}

void MainFormLayoutTest::placesEveryControlAsDesigned() {
  QFETCH(int, index);
  FormHarness harness;
  CheckPlace(Control(harness.Form(), kDesign[index].name), kDesign[index], 0, 0);
}

void MainFormLayoutTest::usesTheDesignedFonts_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("pointSize");
  QTest::addColumn<bool>("bold");
  const auto row = [](const char* name, int pointSize, bool bold) {
    QTest::newRow(name) << QString(name) << pointSize << bold;
  };
  row("frmMain", 8, false);
  row("lblInfo", 10, false);
  for (const char* name : {"btnOpen", "btnSave", "btnPlayOrg", "btnPlayTVC", "lblMinden", "lblByte",
                           "lblWaveInfo", "lblTVCWavInfo", "lblTVCMeret"})
    row(name, 10, true);
  for (const char* name : {"Memo", "speSkipBytes", "rgpType", "rgpGraphMode", "lblOrgWaveInfo", "lblTVCWavLabel",
                           "lblTVCMeretLabel", "lblHangositas", "lblTVCFrekvencia"})
    row(name, 10, false);
  for (const char* name : {"lblSkipByteHint", "pbxWav", "pbxTVCWav", "trbLoudness", "trbTVCFrequency",
                           "lbl2000Hz", "lbl8000Hz", "lbl12000Hz", "lblCopyright"})
    row(name, 8, false);
  row("lbl4000Hz", 8, true);
}

void MainFormLayoutTest::usesTheDesignedFonts() {
  QFETCH(QString, name);
  QFETCH(int, pointSize);
  QFETCH(bool, bold);
  FormHarness harness;
  QWidget* control = name == "frmMain" ? &harness.Form() : Control(harness.Form(), name);
  QCOMPARE(control->font().pointSize(), pointSize);
  QCOMPARE(control->font().bold(), bold);
  QCOMPARE(control->font().styleHint(), QFont::SansSerif);
}

void MainFormLayoutTest::setsTheDesignedRangesAndChoices() {
  FormHarness harness;
  TfrmMain& form = harness.Form();
  QCOMPARE(form.speSkipBytes->minimum(), 1);
  QCOMPARE(form.speSkipBytes->maximum(), 11);
  QCOMPARE(form.trbLoudness->minimum(), 0);
  QCOMPARE(form.trbLoudness->maximum(), 40);
  QCOMPARE(form.trbLoudness->singleStep(), 1);
  QCOMPARE(form.trbTVCFrequency->minimum(), 0);
  QCOMPARE(form.trbTVCFrequency->maximum(), 3);
  QCOMPARE(form.trbTVCFrequency->singleStep(), 2);
  for (QSlider* slider : {form.trbLoudness, form.trbTVCFrequency}) {
    QCOMPARE(slider->orientation(), Qt::Horizontal);
    QCOMPARE(slider->tickPosition(), QSlider::TicksBelow);
    QCOMPARE(slider->tickInterval(), 1);
  }
  QCOMPARE(form.rgpType->ItemCount(), 2);
  QCOMPARE(form.rgpType->Item(0)->text(), QString("2x4 bit / byte"));
  QCOMPARE(form.rgpType->Item(1)->text(), QString("4 bit / byte + Graph. mode"));
  QCOMPARE(form.rgpType->ItemIndex(), 1);
  QCOMPARE(form.rgpGraphMode->ItemCount(), 3);
  QCOMPARE(form.rgpGraphMode->Item(0)->text(), QString("Graphics 2"));
  QCOMPARE(form.rgpGraphMode->Item(1)->text(), QString("Graphics 4"));
  QCOMPARE(form.rgpGraphMode->Item(2)->text(), QString("Graphics 16"));
  QCOMPARE(form.rgpGraphMode->ItemIndex(), 2);
  QVERIFY(form.Memo->isReadOnly());
  QCOMPARE(form.Memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  QCOMPARE(form.Memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  QCOMPARE(form.Memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  QVERIFY(form.lblInfo->wordWrap());
}

void MainFormLayoutTest::tabsThroughTheControlsInTheDesignedOrder() {
  FormHarness harness;
  TfrmMain& form = harness.Form();
  QStringList order;
  QWidget* w = form.btnOpen;
  do {
    // Tab skips widgets that pass their focus on; a part of a control (a spin box's line
    // edit, a group's radio button) stands for the control.
    if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w != &form && w->window() == &form) {
      QWidget* control = w;
      while (control->parentWidget() != &form) control = control->parentWidget();
      if (order.isEmpty() || order.last() != control->objectName()) order.append(control->objectName());
    }
    w = w->nextInFocusChain();
  } while (w != form.btnOpen);
  QCOMPARE(order, QStringList({"btnOpen", "btnSave", "Memo", "speSkipBytes", "rgpType", "rgpGraphMode", "btnPlayOrg",
                               "btnPlayTVC", "trbTVCFrequency", "trbLoudness"}));
}

void MainFormLayoutTest::stepsTheTrackBarsByKeyboard_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("key");
  QTest::addColumn<QList<int>>("positions");
  QTest::newRow("rate up 0, 2, 3") << "trbTVCFrequency" << 0 << int(Qt::Key_Right) << QList<int>{2, 3, 3};
  QTest::newRow("rate down 3, 1, 0") << "trbTVCFrequency" << 3 << int(Qt::Key_Left) << QList<int>{1, 0, 0};
  QTest::newRow("gain up by one") << "trbLoudness" << 0 << int(Qt::Key_Right) << QList<int>{1, 2, 3};
  QTest::newRow("gain down by one") << "trbLoudness" << 40 << int(Qt::Key_Left) << QList<int>{39, 38, 37};
}

void MainFormLayoutTest::stepsTheTrackBarsByKeyboard() {
  QFETCH(QString, name);
  QFETCH(int, start);
  QFETCH(int, key);
  QFETCH(QList<int>, positions);
  FormHarness harness;
  auto* slider = qobject_cast<QSlider*>(Control(harness.Form(), name));
  slider->setEnabled(true);
  slider->setValue(start);
  QList<int> seen;
  for (int i = 0; i < positions.size(); ++i) {
    QTest::keyClick(slider, Qt::Key(key));
    seen.append(slider->value());
  }
  QCOMPARE(seen, positions);
}

void MainFormLayoutTest::followsTheAnchorsOnResize_data() {
  QTest::addColumn<int>("dx");
  QTest::addColumn<int>("dy");
  QTest::newRow("wider") << 200 << 0;
  QTest::newRow("taller") << 0 << 150;
  QTest::newRow("wider and taller") << 126 << 109;
  QTest::newRow("narrower and shorter") << -40 << -30;
}

void MainFormLayoutTest::followsTheAnchorsOnResize() {
  QFETCH(int, dx);
  QFETCH(int, dy);
  FormHarness harness;
  harness.Form().resize(774 + dx, 391 + dy);
  for (const Designed& d : kDesign) {
    QWidget* control = Control(harness.Form(), d.name);
    CheckPlace(control, d, dx, dy);
    if (QTest::currentTestFailed()) {
      qWarning("control %s", d.name);
      return;
    }
  }
}

void MainFormLayoutTest::startsWithBothViewsWhite() {
  FormHarness harness;
  QVERIFY(!formtest::DrawsSomething(harness.Form().pbxWav));
  QVERIFY(!formtest::DrawsSomething(harness.Form().pbxTVCWav));
  QVERIFY(!harness.Form().rgpGraphMode->isHidden());
}

QTEST_MAIN(MainFormLayoutTest)
#include "main_form_layout_test.moc"
