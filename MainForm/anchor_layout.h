// Keeps each control's distances to the client edges it is anchored to when the client
// area is resized. Not a QLayout: controls keep their designed pixel places otherwise.
#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

namespace mainform {

enum Anchor : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using Anchors = unsigned;

class TAnchorLayout {
 public:
  // designedClient: the client size the designed rectangles refer to.
  explicit TAnchorLayout(QSize designedClient) : designedClient_(designedClient) {}

  // Places widget at designedRect (for a self-sizing widget only its anchored corner
  // counts) and remembers its distances to the anchored edges.
  void Add(QWidget* widget, QRect designedRect, Anchors anchors, bool sizesItself = false);

  // Moves and stretches every control for a client area of clientSize. A control
  // anchored to both opposite edges stretches; to one far edge only, it moves.
  void Apply(QSize clientSize) const;

 private:
  struct Entry {
    QPointer<QWidget> widget;
    QRect designedRect;
    Anchors anchors;
    bool sizesItself;
  };
  void Place(const Entry& entry, QSize clientSize) const;

  QSize designedClient_;
  std::vector<Entry> entries_;
};

}  // namespace mainform
