// Windows: a file name is UTF-16 text, which QString holds exactly, so a path goes over as
// it is; the 8-bit encodings (QFile::encodeName, path(std::string)) would be the ANSI code
// page, which cannot spell every name.
#include "MainForm/native_path.h"

namespace mainform {

std::filesystem::path NativePathOf(const QString& path) { return std::filesystem::path(path.toStdWString()); }

QString DisplayPathOf(const std::filesystem::path& nativePath) {
  return QString::fromStdWString(nativePath.wstring());
}

}  // namespace mainform
