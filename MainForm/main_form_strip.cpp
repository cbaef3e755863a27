// The exact strip in the window: below the designed area while chkExact is ticked, the
// window taller by its height. The designed area keeps its size and its anchors, measured
// from its own bottom, not the strip's.
#include "MainForm/main_form.h"
#include "MainForm/strip_design.h"

void TfrmMain::CreateStrip() {
  stripPart = new mainform::TPartStrip(this);
  stripPart->setVisible(false);
  setTabOrder(chkExact, stripPart->speKezdet);
  connect(stripPart, &mainform::TPartStrip::PartChanged, this,
          [this] { RunHandler([this] { PartChange(); }); });
}

void TfrmMain::ShowStripForMode() {
  const bool shown = chkExact->isChecked();
  if (!stripPart->isHidden() == shown) return;
  stripPart->setVisible(shown);
  const int stripHeight = mainform::StripDesignedSize().height();
  resize(width(), height() + (shown ? stripHeight : -stripHeight));
}

void TfrmMain::LayOutClient(QSize clientSize) {
  const int stripHeight = stripPart->isHidden() ? 0 : mainform::StripDesignedSize().height();
  const QSize designedArea(clientSize.width(), std::max(0, clientSize.height() - stripHeight));
  FAnchors.Apply(designedArea);
  stripPart->setGeometry(0, designedArea.height(), clientSize.width(), stripHeight);
}

void TfrmMain::PartChange() { Convert(false); }
