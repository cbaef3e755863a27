// Paths between Qt's text and the file system's bytes (see native_path.h).
#include "MainForm/native_path.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <system_error>

namespace mainform {

std::filesystem::path NativePathOf(const QString& path) {
  const std::filesystem::path encoded(QFile::encodeName(path).toStdString());
  // symlink_status sets the error for a missing entry too; only "not found" is looked into.
  std::error_code error;
  if (std::filesystem::symlink_status(encoded, error).type() != std::filesystem::file_type::not_found ||
      !path.contains(QChar::ReplacementCharacter))
    return encoded;
  error.clear();
  const QFileInfo info(path);
  const QString name = info.fileName();
  const std::filesystem::path folder(QFile::encodeName(info.path()).toStdString());
  std::filesystem::path found;
  std::filesystem::directory_iterator entries(folder, error);
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    const std::string entryName = entries->path().filename().string();
    if (QFile::decodeName(QByteArray::fromStdString(entryName)) != name) continue;
    if (!found.empty()) return encoded;  // two names read alike: which one is unknown
    found = entries->path();
  }
  return found.empty() ? encoded : found;
}

QString DisplayPathOf(const std::filesystem::path& nativePath) {
  return QFile::decodeName(QByteArray::fromStdString(nativePath.string()));
}

}  // namespace mainform
