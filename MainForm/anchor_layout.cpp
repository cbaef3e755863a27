// Anchoring: the distance to every anchored edge stays as designed.
#include "MainForm/anchor_layout.h"

#include <algorithm>

namespace mainform {

namespace {

struct Span {
  int start;
  int length;
};

// One axis. farGap is the designed distance to the far (right/bottom) edge.
// A label that sizes itself to its text: a right-anchored one keeps its right edge (its
// text may be wider than designed); a bottom-anchored one keeps its top at the designed
// distance from the bottom edge, like its neighbours on that line, whatever its font's height.
Span PlaceOnAxis(bool nearAnchored, bool farAnchored, int designedStart, int designedLength,
                 int currentLength, int farGap, int clientLength, bool sizesItself,
                 bool selfSizedKeepsFarEdge) {
  if (sizesItself) {
    if (!farAnchored || nearAnchored) return {designedStart, currentLength};
    if (selfSizedKeepsFarEdge) return {clientLength - farGap - currentLength, currentLength};
    return {clientLength - farGap - designedLength, currentLength};
  }
  if (nearAnchored && farAnchored)
    return {designedStart, std::max(0, clientLength - designedStart - farGap)};
  if (farAnchored) return {clientLength - farGap - designedLength, designedLength};
  return {designedStart, designedLength};
}

}  // namespace

void TAnchorLayout::Add(QWidget* widget, QRect designedRect, Anchors anchors, bool sizesItself) {
  entries_.push_back({widget, designedRect, anchors, sizesItself});
  Place(entries_.back(), widget->parentWidget() ? widget->parentWidget()->size() : designedClient_);
}

void TAnchorLayout::Apply(QSize clientSize) const {
  for (const Entry& e : entries_) Place(e, clientSize);
}

void TAnchorLayout::Place(const Entry& e, QSize clientSize) const {
  if (!e.widget) return;
  const QRect& d = e.designedRect;
  const int rightGap = designedClient_.width() - (d.x() + d.width());
  const int bottomGap = designedClient_.height() - (d.y() + d.height());
  const Span h = PlaceOnAxis(e.anchors & akLeft, e.anchors & akRight, d.x(), d.width(),
                             e.widget->width(), rightGap, clientSize.width(), e.sizesItself, true);
  const Span v = PlaceOnAxis(e.anchors & akTop, e.anchors & akBottom, d.y(), d.height(),
                             e.widget->height(), bottomGap, clientSize.height(), e.sizesItself, false);
  e.widget->setGeometry(h.start, v.start, h.length, v.length);
}

}  // namespace mainform
