// The window right after start-up: every control's kind, text, state, place, font and
// range, the tab order, the accessible names, the keyboard steps of the track bars, the
// anchors on resize and the least size.
#include <QAbstractButton>
#include <QAccessible>
#include <QGroupBox>
#include <QScrollBar>
#include <QSettings>
#include <QtTest>

#include "MainForm/strip_design.h"
#include "form_harness.h"

using formtest::FormHarness;

namespace {

// Searches all descendants of the form by object name. A missing name ends the whole test program
// through qFatal, so callers use the result without a null check.
QWidget* Control(TfrmMain& form, const QString& name) {
  auto* widget = form.findChild<QWidget*>(name);
  if (!widget) qFatal("no control %s", qPrintable(name));
  return widget;
}

// Gives the start state of a control as one string, so that a single text column serves all kinds.
// Spin boxes and sliders yield their value in decimal, which is why the table holds "1" for
// speSkipBytes and "0" for the track bars. A widget of none of these kinds yields an empty string,
// the text the table has for the two pbx views.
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

// The design's control table, as the design writes it: place and size, the client edges
// a control keeps its distance to, font ("—" in the design is the window's 8 pt), text and
// whether the control is enabled at start.
struct Designed {
  // The object name, by which Control finds the widget; it also names the data row, so one control
  // can be run alone.
  const char* name;
  // Measured in a client area of 774 x 391. For labels that size themselves the size matters only
  // when the right edge is the anchored one; rows with 0, 0 just give a corner.
  QRect rect;
  // Edge names in any order; AnchoredTo looks for each as a substring.
  const char* anchors;
  int pointSize;
  bool bold;
  // UTF-8, and compared with what TextOf returns, so for a spin box or slider it is the number.
  const char* text;
  bool enabled;
};

// The data functions and the resize loops run over the whole array, so a row added here is checked
// for text, state, place, font and anchoring without further code.
const Designed kDesign[] = {
    // name               left, top, width, height  anchors               pt  bold   text, enabled
    {"lblInfo",          {20, 10, 739, 16},    "left, top, right",  10, false,
     "8 bites wav fájl konvertálása 4 bites bináris adattá Pelomir hanghoz és TRSE Game Engine digi "
     "hangeffekthez", true},
    {"btnOpen",          {20, 40, 85, 25},     "left, top",         10, true,  "Megnyitás", true},
    {"btnSave",          {162, 40, 85, 25},    "left, top",         10, true,  "Mentés", false},
    {"btnPlayOrg",       {460, 40, 140, 30},   "left, top",         10, true,  "Eredeti lejátszása", false},
    {"btnPlayTVC",       {605, 40, 155, 30},   "left, top",         10, true,  "TVC hang lejátszása", false},
    {"Memo",             {20, 70, 228, 279},   "left, top, bottom", 10, false, "Info", true},
    {"lblMinden",        {20, 360, 90, 16},    "left, bottom",      10, true,  "Csak minden", true},
    {"speSkipBytes",     {114, 358, 45, 26},   "left, bottom",      10, false, "1", false},
    {"lblByte",          {160, 360, 146, 16},  "left, bottom",      10, true,  ". byte-ot konvertáljon", true},
    {"lblSkipByteHint",  {310, 362, 320, 13},  "left, bottom",      8,  false,
     "(nagyobb érték: kisebb frekvencia, kisebb méret, rosszabb minőség)", true},
    {"rgpType",          {256, 70, 190, 90},   "left, top",         10, false, "Digi típus", true},
    {"rgpGraphMode",     {256, 170, 190, 120}, "left, top",         10, false, "Grafikus mód", true},
    {"lblOrgWaveInfo",   {460, 75, 0, 0},      "left, top",         10, false, "", true},
    {"lblWaveInfo",      {540, 75, 0, 0},      "left, top",         10, true,  "", true},
    {"pbxWav",           {460, 90, 300, 64},   "left, top, right",  8,  false, "", true},
    {"lblTVCWavLabel",   {460, 154, 0, 0},     "left, top",         10, false, "", true},
    {"lblTVCWavInfo",    {500, 154, 0, 0},     "left, top",         10, true,  "", true},
    {"lblTVCMeretLabel", {540, 154, 0, 0},     "left, top",         10, false, "", true},
    {"lblTVCMeret",      {580, 154, 0, 0},     "left, top",         10, true,  "", true},
    {"pbxTVCWav",        {460, 170, 300, 64},  "left, top, right",  8,  false, "", true},
    {"lblHangositas",    {460, 240, 155, 16},  "left, top",         10, false, "Erősítés - a hang torzulhat!", true},
    {"trbLoudness",      {455, 262, 310, 30},  "left, top",         8,  false, "0", false},
    {"lblTVCFrekvencia", {460, 295, 105, 16},  "left, top",         10, false, "Frekvencia (TVC)", true},
    {"trbTVCFrequency",  {455, 312, 310, 30},  "left, top",         8,  false, "0", false},
    {"lbl2000Hz",        {456, 343, 40, 13},   "left, top",         8,  false, "2000 Hz", true},
    {"lbl4000Hz",        {548, 343, 48, 13},   "left, top",         8,  true,  "4000 Hz", true},
    {"lbl8000Hz",        {641, 343, 40, 13},   "left, top",         8,  false, "8000 Hz", true},
    {"lbl12000Hz",       {722, 343, 46, 13},   "left, top",         8,  false, "12000 Hz", true},
    {"lblCopyright",     {658, 370, 97, 13},   "right, bottom",     8,  false, "© 2026 Pelomir", false},
    {"chkExact",         {256, 300, 190, 20},  "left, top",         10, false, "Pontos átalakítás", true},
};

// A substring search is enough because none of the four edge words occurs inside another.
bool AnchoredTo(const Designed& d, const char* edge) { return QString::fromLatin1(d.anchors).contains(edge); }

// Where a control belongs for a client area grown by (dx, dy): anchored to both edges of
// an axis it stretches, to the far edge only it moves.
void CheckPlace(QWidget* widget, const Designed& d, int dx, int dy) {
  // Each axis is in one of three states: both edges anchored stretches, the far edge alone moves,
  // the near edge alone stays put. A failed QCOMPARE below leaves only this function, not the test
  // that called it, so a caller that must stop has to ask QTest::currentTestFailed().
  const bool stretchesRight = AnchoredTo(d, "left") && AnchoredTo(d, "right");
  const bool stretchesDown = AnchoredTo(d, "top") && AnchoredTo(d, "bottom");
  const bool movesRight = AnchoredTo(d, "right") && !stretchesRight;
  const bool movesDown = AnchoredTo(d, "bottom") && !stretchesDown;
  const QRect r = widget->geometry();
  // The size of such a label depends on the fonts of the machine, so only the anchored corner is
  // compared with the table. For lblCopyright the right edge is 658 + 97 = 755, and 955 once the
  // form is 200 wider, whatever width the text takes. The sum x + width is used because
  // QRect::right() is one less.
  if (SizesItself(widget)) {
    // A right-anchored label keeps its right edge; a bottom-anchored one moves its top
    // with the bottom edge, whatever height its font gives it.
    if (movesRight) QCOMPARE(r.x() + r.width(), d.rect.x() + d.rect.width() + dx);
    else QCOMPARE(r.x(), d.rect.x());
    // The top follows the bottom edge of the form: lblMinden goes from 360 to 510 when the form is
    // 150 taller.
    QCOMPARE(r.y(), d.rect.y() + (movesDown ? dy : 0));
    QCOMPARE(r.size(), widget->sizeHint());
    return;
  }
  // Other controls must match exactly. With dx = 126 and dy = 109, pbxWav widens from 300 to 426,
  // Memo grows from 279 to 388 high, and speSkipBytes keeps its size while its top goes from 358
  // to 467.
  QRect expected = d.rect;
  if (stretchesRight) expected.setWidth(d.rect.width() + dx);
  if (stretchesDown) expected.setHeight(d.rect.height() + dy);
  // moveTop and moveLeft shift the rectangle and keep its size; setTop or setLeft would hold the
  // opposite edge and change the size instead.
  if (movesDown) expected.moveTop(d.rect.y() + dy);
  if (movesRight) expected.moveLeft(d.rect.x() + dx);
  QCOMPARE(r, expected);
}

}  // namespace

// Each test builds its own FormHarness, so no test sees a window that another has changed. A slot
// ending in _data supplies the rows for the slot of the same name without the ending.
class MainFormLayoutTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls this before each test function and each data row, hence before the FormHarness
  // of that row builds its form.
  void init() { QSettings(QStringLiteral("Pelomir"), QStringLiteral("Pelomir")).clear(); }  // the exact box unticked
  void opensWithItsCaptionAndDesignedClientArea();
  void startsWithTheDesignedTextsAndStates_data();
  void startsWithTheDesignedTextsAndStates();
  void placesEveryControlAsDesigned_data();
  void placesEveryControlAsDesigned();
  void usesTheDesignedFonts_data();
  void usesTheDesignedFonts();
  void setsTheDesignedRangesAndChoices();
  void tabsThroughTheControlsInTheDesignedOrder();
  void namesTheControlsWithoutTextForScreenReaders();
  void stepsTheTrackBarsByKeyboard_data();
  void stepsTheTrackBarsByKeyboard();
  void followsTheAnchorsOnResize_data();
  void followsTheAnchorsOnResize();
  void keepsTheDesignedSizeAsItsLeast();
  void startsWithBothViewsWhite();
  void noControlRunsIntoAnotherAtTheDesignedSize();
};

// The version in the expected caption is the macro's string literal, joined at compile time, so a
// new version number needs no change here. size() leaves out the window frame, so it is the client
// area.
void MainFormLayoutTest::opensWithItsCaptionAndDesignedClientArea() {
  FormHarness harness;
  QCOMPARE(harness.Form().windowTitle(),
           QString::fromUtf8("Pelomir - wav fájl konverter v" PELOMIR_VERSION " beta"));
  QCOMPARE(harness.Form().size(), QSize(774, 391));
  QCOMPARE(harness.Form().objectName(), QString("frmMain"));
}

// A row carries only the index into kDesign; the test looks up the rest.
void MainFormLayoutTest::startsWithTheDesignedTextsAndStates_data() {
  QTest::addColumn<int>("index");
  for (int i = 0; i < int(std::size(kDesign)); ++i) QTest::newRow(kDesign[i].name) << i;
}

void MainFormLayoutTest::startsWithTheDesignedTextsAndStates() {
  QFETCH(int, index);
  const Designed& d = kDesign[index];
  FormHarness harness;
  QWidget* control = Control(harness.Form(), d.name);
  QCOMPARE(TextOf(control), QString::fromUtf8(d.text));
  // isEnabled() is also false when a parent is disabled, so this checks the state the user meets.
  QCOMPARE(control->isEnabled(), d.enabled);
  // isHidden() asks whether the control itself was hidden; unlike isVisible() it does not depend
  // on the form being on screen.
  QVERIFY(!control->isHidden());
}

void MainFormLayoutTest::placesEveryControlAsDesigned_data() {
  QTest::addColumn<int>("index");
  for (int i = 0; i < int(std::size(kDesign)); ++i) QTest::newRow(kDesign[i].name) << i;
}

// With no growth the stretching and moving terms drop out, so the table's own rectangle is
// expected, or the anchored corner and the size hint for a label that sizes itself.
void MainFormLayoutTest::placesEveryControlAsDesigned() {
  QFETCH(int, index);
  FormHarness harness;
  CheckPlace(Control(harness.Form(), kDesign[index].name), kDesign[index], 0, 0);
}

void MainFormLayoutTest::usesTheDesignedFonts_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("pointSize");
  QTest::addColumn<bool>("bold");
  // The form has no row in kDesign, so it is added by hand.
  QTest::newRow("frmMain") << QString("frmMain") << 8 << false;
  for (const Designed& d : kDesign) QTest::newRow(d.name) << QString(d.name) << d.pointSize << d.bold;
}

void MainFormLayoutTest::usesTheDesignedFonts() {
  QFETCH(QString, name);
  QFETCH(int, pointSize);
  QFETCH(bool, bold);
  FormHarness harness;
  // findChild looks only below the form and would never return the form itself, so its name is
  // handled apart.
  QWidget* control = name == "frmMain" ? &harness.Form() : Control(harness.Form(), name);
  // font() is the font in effect, including what is inherited from the form, so a control passes
  // whether it sets its font or takes it over. pointSize() would be -1 for a font given in pixels.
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
  // A step of 2 on a range of 0 to 3 means a key press from 0 lands on 2 and the next is held at
  // 3; stepsTheTrackBarsByKeyboard checks this.
  QCOMPARE(form.trbTVCFrequency->singleStep(), 2);
  for (QSlider* slider : {form.trbLoudness, form.trbTVCFrequency}) {
    QCOMPARE(slider->orientation(), Qt::Horizontal);
    QCOMPARE(slider->tickPosition(), QSlider::TicksBelow);
    QCOMPARE(slider->tickInterval(), 1);
  }
  QCOMPARE(form.rgpType->ItemCount(), 2);
  QCOMPARE(form.rgpType->Item(0)->text(), QString("2x4 bit / byte"));
  QCOMPARE(form.rgpType->Item(1)->text(), QString("4 bit / byte + Graph. mode"));
  // Indexes start at 0, so the second type is chosen at start, and below the third graphics mode.
  QCOMPARE(form.rgpType->ItemIndex(), 1);
  QCOMPARE(form.rgpGraphMode->ItemCount(), 3);
  QCOMPARE(form.rgpGraphMode->Item(0)->text(), QString("Graphics 2"));
  QCOMPARE(form.rgpGraphMode->Item(1)->text(), QString("Graphics 4"));
  QCOMPARE(form.rgpGraphMode->Item(2)->text(), QString("Graphics 16"));
  QCOMPARE(form.rgpGraphMode->ItemIndex(), 2);
  QVERIFY(form.Memo->isReadOnly());
  // Lines wrap at the width of the memo, so there is nothing to scroll sideways and only the
  // vertical bar is shown.
  QCOMPARE(form.Memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  QCOMPARE(form.Memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  QCOMPARE(form.Memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  QVERIFY(form.lblInfo->wordWrap());
  QCOMPARE(form.chkExact->toolTip(),
           QString::fromUtf8("Bármilyen hangfájl (16, 24, 32 bit, lebegőpontos, FLAC, Ogg, MP3), szűrt "
                             "átmintavételezés pontosan a TVC frekvenciájára"));
}

void MainFormLayoutTest::tabsThroughTheControlsInTheDesignedOrder() {
  FormHarness harness;
  TfrmMain& form = harness.Form();
  // Follows the focus chain once round, starting and ending at btnOpen; the chain is a ring, so
  // the loop ends. Whether a control is enabled is not asked, so btnSave and the track bars are
  // listed though they start disabled.
  const auto tabOrder = [&form] {
    QStringList order;
    QWidget* w = form.btnOpen;
    do {
      // Tab skips widgets that pass their focus on and hidden ones (the exact strip); a part
      // of a control (a spin box's line edit, a group's radio button) stands for the control.
      if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w != &form && w->window() == &form &&
          w->isVisibleTo(&form)) {
        // Climbs to the widget standing directly in the form or in the exact strip. Stopping at
        // stripPart too makes the strip's controls appear under their own names rather than as one
        // entry.
        QWidget* control = w;
        while (control->parentWidget() != &form && control->parentWidget() != form.stripPart)
          control = control->parentWidget();
        // Neighbours with the same name merge, so the radio buttons of rgpType give one entry. A
        // group whose parts were split by another control would appear twice and fail the
        // comparison.
        if (order.isEmpty() || order.last() != control->objectName()) order.append(control->objectName());
      }
      w = w->nextInFocusChain();
    } while (w != form.btnOpen);
    return order;
  };
  // The designed order, and "Pontos átalakítás" where it stands: below "Grafikus mód".
  const QStringList designed{"btnOpen", "btnSave", "Memo", "speSkipBytes", "rgpType", "rgpGraphMode", "chkExact",
                             "btnPlayOrg", "btnPlayTVC", "trbTVCFrequency", "trbLoudness"};
  QCOMPARE(tabOrder(), designed);
  form.chkExact->setChecked(true);  // the strip below comes last
  // The first eleven must keep their order when the strip appears; its six controls are appended
  // after trbLoudness.
  QCOMPARE(tabOrder(),
           designed + QStringList({"speKezdet", "speHossz", "chkCsend", "speMaxMeret", "cmbSzint", "cmbKvantalas"}));
}

// These controls show no caption of their own, so a screen reader depends on the accessible name.
// That of speSkipBytes joins the two labels around it, with "n." in place of the number.
void MainFormLayoutTest::namesTheControlsWithoutTextForScreenReaders() {
  FormHarness harness;
  const QList<QPair<QString, const char*>> names{
      {"trbLoudness", "Erősítés - a hang torzulhat!"},
      {"trbTVCFrequency", "Frekvencia (TVC)"},
      {"speSkipBytes", "Csak minden n. byte-ot konvertáljon"},
      {"Memo", "Információk"},
      {"pbxWav", "Az eredeti hang hullámképe"},
      {"pbxTVCWav", "A TVC hang hullámképe"},
  };
  for (const auto& [name, expected] : names) {
    // Qt owns the returned interface, so it is not deleted here.
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(Control(harness.Form(), name));
    QVERIFY(reader);
    QCOMPARE(reader->text(QAccessible::Name), QString::fromUtf8(expected));
  }
}

// Each row presses one key three times and lists the value after each press. The rate rows run
// into the end of the range: 0 + 2 = 2, then 4 is held at 3, then it stays at 3; downwards 3 - 2 =
// 1, then -1 is held at 0.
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
  // The track bars start disabled, and a disabled widget ignores key presses, so without this the
  // value would stay at the start.
  slider->setEnabled(true);
  slider->setValue(start);
  QList<int> seen;
  for (int i = 0; i < positions.size(); ++i) {
    QTest::keyClick(slider, Qt::Key(key));
    seen.append(slider->value());
  }
  QCOMPARE(seen, positions);
}

// The first two rows grow one axis each, so a control that reacts to the wrong axis shows up; the
// third grows both, to 900 x 500.
void MainFormLayoutTest::followsTheAnchorsOnResize_data() {
  QTest::addColumn<int>("dx");
  QTest::addColumn<int>("dy");
  QTest::newRow("wider") << 200 << 0;
  QTest::newRow("taller") << 0 << 150;
  QTest::newRow("wider and taller") << 126 << 109;
}

void MainFormLayoutTest::followsTheAnchorsOnResize() {
  QFETCH(int, dx);
  QFETCH(int, dy);
  FormHarness harness;
  harness.Form().resize(774 + dx, 391 + dy);
  for (const Designed& d : kDesign) {
    QWidget* control = Control(harness.Form(), d.name);
    CheckPlace(control, d, dx, dy);
    // One data row covers the whole table, and a failed comparison returns only from CheckPlace.
    // The check stops the loop at the first misplaced control and names it, which the comparison
    // itself does not.
    if (QTest::currentTestFailed()) {
      qWarning("control %s", d.name);
      return;
    }
  }
}

// Smaller, controls ran into each other and the right column was cut off.
void MainFormLayoutTest::keepsTheDesignedSizeAsItsLeast() {
  // resize() holds a request within the minimum size, so asking for 600 x 300 must leave the form
  // at its least size, with each control in its designed place.
  FormHarness harness;
  TfrmMain& form = harness.Form();
  QCOMPARE(form.minimumSize(), QSize(774, 391));
  form.resize(600, 300);
  QCOMPARE(form.size(), QSize(774, 391));
  for (const Designed& d : kDesign) CheckPlace(Control(form, d.name), d, 0, 0);

  // With the exact strip below, the least size has its height too.
  const int stripHeight = mainform::StripDesignedSize().height();
  form.chkExact->setChecked(true);
  QCOMPARE(form.size(), QSize(774, 391 + stripHeight));
  QCOMPARE(form.minimumSize(), QSize(774, 391 + stripHeight));
  form.resize(600, 300);
  QCOMPARE(form.size(), QSize(774, 391 + stripHeight));
  // Unticking must lower the minimum as well as the size; if the minimum stayed, the form could
  // not return to 391.
  form.chkExact->setChecked(false);
  QCOMPARE(form.size(), QSize(774, 391));
  QCOMPARE(form.minimumSize(), QSize(774, 391));
}

// The harness has opened no file yet, so neither view may have anything drawn in it.
void MainFormLayoutTest::startsWithBothViewsWhite() {
  FormHarness harness;
  QVERIFY(!formtest::DrawsSomething(harness.Form().pbxWav));
  QVERIFY(!formtest::DrawsSomething(harness.Form().pbxTVCWav));
  QVERIFY(!harness.Form().rgpGraphMode->isHidden());
}

void MainFormLayoutTest::noControlRunsIntoAnotherAtTheDesignedSize() {
  FormHarness harness;
  TfrmMain& form = harness.Form();
  // An accepted file fills the labels that start empty, with their longest usual texts.
  harness.Open(harness.Write("a.wav", testsupport::CanonicalWav(formtest::Ramp(30000), 1, 44100)));
  // Without an accepted file the labels would stay empty and the search for overlaps would prove
  // little.
  QVERIFY(form.FileAccepted());
  QCOMPARE(form.size(), QSize(774, 391));
  QStringList clashes;
  // Direct children only: they share one coordinate system, and parts inside a control would
  // overlap their parent by nature.
  const QList<QWidget*> controls = form.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  for (qsizetype i = 0; i < controls.size(); ++i)
    for (qsizetype j = i + 1; j < controls.size(); ++j) {
      QWidget* a = controls[i];
      QWidget* b = controls[j];
      // The exact strip is hidden while chkExact is unticked, so it takes no part.
      if (a->isHidden() || b->isHidden()) continue;
      // Touching is not a clash: pbxWav covers rows 90 to 153 and lblTVCWavLabel starts at 154, so
      // they share no pixel.
      if (a->geometry().intersects(b->geometry()))
        clashes.append(a->objectName() + QStringLiteral(" / ") + b->objectName());
    }
  // Clashes are gathered first, so one run goes through all pairs before it fails.
  QCOMPARE(clashes, QStringList());
}

// Supplies main() with the application object that widgets need. The class with Q_OBJECT is
// defined in this .cpp, so its moc output is included after it.
QTEST_MAIN(MainFormLayoutTest)
#include "main_form_layout_test.moc"
