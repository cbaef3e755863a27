// The window's controls as designed at 96 dpi on a 774 x 391 client area: kinds,
// places, anchors, fonts, texts, ranges, initial states and the tab order. No behaviour.
#include <QFont>

#include "MainForm/design_font.h"

#include "MainForm/main_form.h"
#include "MainForm/main_form_texts.h"

using mainform::akBottom;
using mainform::akLeft;
using mainform::akRight;
using mainform::akTop;
using mainform::Text;

namespace {

QFont SansFont(int pointSize, bool bold) { return mainform::DesignFont(pointSize, bold); }

template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace

void TfrmMain::CreateControls() {
  const auto place = [this](QWidget* w, QRect rect, mainform::Anchors anchors) {
    FAnchors.Add(w, rect, anchors);
  };
  // Labels size themselves to their text and keep the corner they are anchored to.
  const auto label = [this](const char* name, const char* text, QPoint at, QSize designed,
                            mainform::Anchors anchors, int pointSize, bool bold) {
    auto* l = Named(new QLabel(Text(text), this), name);
    if (pointSize > 0) l->setFont(SansFont(pointSize, bold));
    l->adjustSize();
    FAnchors.Add(l, QRect(at, designed), anchors, /*sizesItself=*/true);
    return l;
  };
  const auto button = [this, &place](const char* name, const char* text, QRect rect) {
    auto* b = Named(new QPushButton(Text(text), this), name);
    b->setFont(SansFont(10, true));
    place(b, rect, akLeft | akTop);
    return b;
  };
  const auto trackBar = [this, &place](const char* name, int maximum, int arrowStep, QRect rect) {
    auto* t = Named(new QSlider(Qt::Horizontal, this), name);
    t->setRange(0, maximum);
    t->setValue(0);
    t->setSingleStep(arrowStep);
    t->setPageStep(2);
    t->setTickPosition(QSlider::TicksBelow);
    t->setTickInterval(1);
    t->setEnabled(false);
    place(t, rect, akLeft | akTop);
    return t;
  };

  lblInfo = Named(new QLabel(Text(mainform::kInfo), this), "lblInfo");
  lblInfo->setFont(SansFont(10, false));
  lblInfo->setWordWrap(true);
  lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  place(lblInfo, QRect(20, 10, 739, 16), akLeft | akTop | akRight);

  btnOpen = button("btnOpen", mainform::kOpen, QRect(20, 40, 85, 25));
  btnSave = button("btnSave", mainform::kSave, QRect(162, 40, 85, 25));
  btnSave->setEnabled(false);
  btnPlayOrg = button("btnPlayOrg", mainform::kPlayOrg, QRect(460, 40, 140, 30));
  btnPlayOrg->setEnabled(false);
  btnPlayTVC = button("btnPlayTVC", mainform::kPlayTvc, QRect(605, 40, 155, 30));
  btnPlayTVC->setEnabled(false);

  Memo = Named(new QPlainTextEdit(this), "Memo");
  Memo->setFont(SansFont(10, false));
  Memo->setPlainText(Text(mainform::kMemoStart));
  Memo->setReadOnly(true);
  Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo->setTabChangesFocus(true);
  Memo->setFocusPolicy(Qt::StrongFocus);
  place(Memo, QRect(20, 70, 228, 279), akLeft | akTop | akBottom);

  lblMinden = label("lblMinden", mainform::kEveryOther, {20, 360}, {90, 16}, akLeft | akBottom, 10, true);

  speSkipBytes = Named(new QSpinBox(this), "speSkipBytes");
  speSkipBytes->setFont(SansFont(10, false));
  speSkipBytes->setRange(1, 11);
  speSkipBytes->setValue(1);
  speSkipBytes->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);  // leaving it clamps
  speSkipBytes->setEnabled(false);
  place(speSkipBytes, QRect(114, 358, 45, 26), akLeft | akBottom);

  lblByte = label("lblByte", mainform::kByteToConvert, {160, 360}, {146, 16}, akLeft | akBottom, 10, true);
  lblSkipByteHint =
      label("lblSkipByteHint", mainform::kSkipByteHint, {310, 362}, {320, 13}, akLeft | akBottom, 0, false);

  rgpType = Named(new mainform::TRadioGroup(Text(mainform::kDigiType),
                                            {Text(mainform::kDigiType0), Text(mainform::kDigiType1)}, this),
                  "rgpType");
  rgpType->setFont(SansFont(10, false));
  rgpType->SetItemIndex(1);
  place(rgpType, QRect(256, 70, 190, 90), akLeft | akTop);

  rgpGraphMode = Named(new mainform::TRadioGroup(Text(mainform::kGraphMode),
                                                 {Text(mainform::kGraphMode0), Text(mainform::kGraphMode1),
                                                  Text(mainform::kGraphMode2)},
                                                 this),
                       "rgpGraphMode");
  rgpGraphMode->setFont(SansFont(10, false));
  rgpGraphMode->SetItemIndex(2);
  place(rgpGraphMode, QRect(256, 170, 190, 120), akLeft | akTop);
  for (mainform::TRadioGroup* group : {rgpType, rgpGraphMode})
    for (int i = 0; i < group->ItemCount(); ++i)
      group->Item(i)->setObjectName(group->objectName() + QStringLiteral("Item") + QString::number(i));

  lblOrgWaveInfo = label("lblOrgWaveInfo", "", {460, 75}, {0, 0}, akLeft | akTop, 10, false);
  lblWaveInfo = label("lblWaveInfo", "", {540, 75}, {0, 0}, akLeft | akTop, 10, true);

  pbxWav = Named(new mainform::TWaveformView(this), "pbxWav");
  place(pbxWav, QRect(460, 90, 300, 64), akLeft | akTop | akRight);

  lblTVCWavLabel = label("lblTVCWavLabel", "", {460, 154}, {0, 0}, akLeft | akTop, 10, false);
  lblTVCWavInfo = label("lblTVCWavInfo", "", {500, 154}, {0, 0}, akLeft | akTop, 10, true);
  lblTVCMeretLabel = label("lblTVCMeretLabel", "", {540, 154}, {0, 0}, akLeft | akTop, 10, false);
  lblTVCMeret = label("lblTVCMeret", "", {580, 154}, {0, 0}, akLeft | akTop, 10, true);

  pbxTVCWav = Named(new mainform::TWaveformView(this), "pbxTVCWav");
  place(pbxTVCWav, QRect(460, 170, 300, 64), akLeft | akTop | akRight);

  lblHangositas = label("lblHangositas", mainform::kLoudness, {460, 240}, {155, 16}, akLeft | akTop, 10, false);
  trbLoudness = trackBar("trbLoudness", 40, 1, QRect(455, 262, 310, 30));
  lblTVCFrekvencia =
      label("lblTVCFrekvencia", mainform::kTvcFrequency, {460, 295}, {105, 16}, akLeft | akTop, 10, false);
  trbTVCFrequency = trackBar("trbTVCFrequency", 3, 2, QRect(455, 312, 310, 30));
  lbl2000Hz = label("lbl2000Hz", mainform::kRate2000, {456, 343}, {40, 13}, akLeft | akTop, 0, false);
  lbl4000Hz = label("lbl4000Hz", mainform::kRate4000, {548, 343}, {48, 13}, akLeft | akTop, 8, true);
  lbl8000Hz = label("lbl8000Hz", mainform::kRate8000, {641, 343}, {40, 13}, akLeft | akTop, 0, false);
  lbl12000Hz = label("lbl12000Hz", mainform::kRate12000, {722, 343}, {46, 13}, akLeft | akTop, 0, false);

  lblCopyright = label("lblCopyright", mainform::kCopyright, {658, 370}, {97, 13}, akRight | akBottom, 0, false);
  lblCopyright->setEnabled(false);
}

void TfrmMain::SetTabOrder() {
  std::vector<QWidget*> chain = {btnOpen, btnSave, Memo, speSkipBytes};
  for (mainform::TRadioGroup* group : {rgpType, rgpGraphMode})
    for (int i = 0; i < group->ItemCount(); ++i) chain.push_back(group->Item(i));
  for (QWidget* w : {static_cast<QWidget*>(btnPlayOrg), static_cast<QWidget*>(btnPlayTVC),
                     static_cast<QWidget*>(trbTVCFrequency), static_cast<QWidget*>(trbLoudness)})
    chain.push_back(w);
  for (std::size_t i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
}
