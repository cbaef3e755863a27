// The exact strip in the window: below the designed area while chkExact is ticked, the
// window and its least size taller by its height. The designed area keeps its size and its
// anchors, measured from its own bottom, not the strip's. The strip holds the part, trim
// and budget chosen; every change converts at once, as the gain does.
#include <QCloseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "MainForm/main_form.h"
#include "MainForm/strip_design.h"

void TfrmMain::CreateStrip() {
  stripPart = new mainform::TPartStrip(this);
  stripPart->setVisible(false);
  setTabOrder(trbLoudness, stripPart->speKezdet);  // after the designed chain: the strip is below it
  connect(stripPart, &mainform::TPartStrip::PartChanged, this,
          [this] { RunHandler([this] { PartChange(); }); });
  connect(stripPart, &mainform::TPartStrip::ChoiceChanged, this,
          [this] { RunHandler([this] { ChoiceChange(); }); });
  // The quality line's peak becomes the whole file's.
  connect(stripPart, &mainform::TPartStrip::FilePeakFound, this,
          [this] { RunHandler([this] { ChoiceChange(); }); });
}

void TfrmMain::ShowStripForMode() {
  const bool shown = chkExact->isChecked();
  lblHangositasErtek->setVisible(shown);
  if (!stripPart->isHidden() == shown) return;
  stripPart->setVisible(shown);
  const int stripHeight = mainform::StripDesignedSize().height();
  // Taken first: a raised least size grows the window by itself.
  const int newHeight = height() + (shown ? stripHeight : -stripHeight);
  UpdateMinimumSize();
  resize(width(), newHeight);
}

void TfrmMain::UpdateMinimumSize() {
  const bool stripShown = stripPart && !stripPart->isHidden();
  setMinimumSize(mainform::kDesignedClient + QSize(0, stripShown ? mainform::StripDesignedSize().height() : 0));
}

void TfrmMain::LayOutClient(QSize clientSize) {
  const int stripHeight = stripPart->isHidden() ? 0 : mainform::StripDesignedSize().height();
  const QSize designedArea(clientSize.width(), std::max(0, clientSize.height() - stripHeight));
  FAnchors.Apply(designedArea);
  stripPart->setGeometry(0, designedArea.height(), clientSize.width(), stripHeight);
}

// The selection belongs to the file: a new one starts with all of it selected. Trim and
// budget are settings and stay.
void TfrmMain::ShowTimelineOfOpenedSound() {
  const std::optional<mainform::TTimelineSource> timeline = FOpened->Timeline();
  if (!timeline) {
    stripPart->CloseSound();
    return;
  }
  stripPart->OpenSound(timeline->DurationSeconds, timeline->Open, timeline->RateHz, timeline->FileFrames);
}

void TfrmMain::PartChange() {
  if (FFileAccepted) FollowChange();
}

void TfrmMain::AppendReportLines() {
  for (const std::string& line : FReportLines) AppendMemo(QString::fromStdString(line));
  FMemoReport = FReportLines;
}

// The memo's last lines, when they are the report it showed last, give way to the new one.
void TfrmMain::ReplaceReportLines() {
  const std::vector<std::string>& shown = FMemoReport;
  if (shown == FReportLines) return;
  QTextDocument* document = Memo->document();
  const int first = document->blockCount() - int(shown.size());
  bool last = !shown.empty() && first >= 0;
  for (int i = 0; last && i < int(shown.size()); ++i)
    last = document->findBlockByNumber(first + i).text() == QString::fromStdString(shown[std::size_t(i)]);
  if (last) {
    QTextCursor cursor(document->findBlockByNumber(first));
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    if (first > 0) cursor.deletePreviousChar();  // the line break before them
  }
  AppendReportLines();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  stripPart->CloseSound();  // the overview's threads stop with the window
  QWidget::closeEvent(event);
}
