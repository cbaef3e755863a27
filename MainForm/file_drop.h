// Opening a file dropped on a window: the first local file of the drop is handed on,
// after the drop has ended, so the dragging program is never kept waiting by what the
// opening shows. It knows nothing of what opening means.
#pragma once

#include <QMimeData>
#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>

namespace mainform {

class TFileDrop : public QObject {
 public:
  // Watches window and those of its controls that take drops themselves (a text box
  // would take the file's name as text). canOpen says whether a file may be opened now;
  // open is called later, from the event loop, with the dropped file's path. Owned by
  // window.
  TFileDrop(QWidget* window, std::function<bool()> canOpen, std::function<void(const QString&)> open);

  // The first local file a drop carries; empty when it carries none.
  static QString FirstLocalFile(const QMimeData* data);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<bool()> canOpen_;
  std::function<void(const QString&)> open_;
};

}  // namespace mainform
