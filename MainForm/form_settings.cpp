// The window's settings between runs (see form_settings.h).
#include "MainForm/form_settings.h"

#include <QFileInfo>
#include <QSettings>

namespace mainform {
namespace {

constexpr const char* kSettingsName = "Pelomir";  // organisation and application alike
constexpr const char* kLastOpenFolderKey = "openDialog/lastFolder";
constexpr const char* kExactConversionKey = "window/exactConversion";


}  // namespace

QString LastOpenFolder() {
  const QSettings settings(QString::fromLatin1(kSettingsName), QString::fromLatin1(kSettingsName));
  return settings.value(QString::fromLatin1(kLastOpenFolderKey)).toString();
}

void RememberOpenedFile(const QString& path) {
  QSettings settings(QString::fromLatin1(kSettingsName), QString::fromLatin1(kSettingsName));
  settings.setValue(QString::fromLatin1(kLastOpenFolderKey), QFileInfo(path).absolutePath());
}

bool ExactConversionChosen() {
  const QSettings settings(QString::fromLatin1(kSettingsName), QString::fromLatin1(kSettingsName));
  return settings.value(QString::fromLatin1(kExactConversionKey), false).toBool();
}

void RememberExactConversion(bool checked) {
  QSettings settings(QString::fromLatin1(kSettingsName), QString::fromLatin1(kSettingsName));
  settings.setValue(QString::fromLatin1(kExactConversionKey), checked);
}

}  // namespace mainform
