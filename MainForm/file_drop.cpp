// The dropped-file handling of the window (see file_drop.h).
#include "MainForm/file_drop.h"

#include <QDropEvent>
#include <QTimer>
#include <QUrl>

namespace mainform {

TFileDrop::TFileDrop(QWidget* window, std::function<bool()> canOpen, std::function<void(const QString&)> open)
    : QObject(window), canOpen_(std::move(canOpen)), open_(std::move(open)) {
  window->setAcceptDrops(true);
  window->installEventFilter(this);
  for (QWidget* child : window->findChildren<QWidget*>())
    if (child->acceptDrops()) child->installEventFilter(this);
}

QString TFileDrop::FirstLocalFile(const QMimeData* data) {
  if (!data) return QString();
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) return url.toLocalFile();
  return QString();
}

bool TFileDrop::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
    return QObject::eventFilter(watched, event);
  auto* drop = static_cast<QDropEvent*>(event);  // the base of the drag enter and move events
  const QString path = FirstLocalFile(drop->mimeData());
  if (path.isEmpty()) return false;  // not a file: the control may take it as usual
  if (!canOpen_()) {
    drop->ignore();
    return true;
  }
  drop->acceptProposedAction();
  if (type == QEvent::Drop) QTimer::singleShot(0, this, [this, path] { open_(path); });
  return true;
}

}  // namespace mainform
