// The window's settings between runs (see form_settings.h).
#include "MainForm/form_settings.h"

#include <QFileInfo>
#include <QSettings>

#include "exact/byte_budget.h"

namespace mainform {
namespace {

constexpr const char* kSettingsName = "Pelomir";  // organisation and application alike
constexpr const char* kLastOpenFolderKey = "openDialog/lastFolder";
constexpr const char* kLastSaveAsFolderKey = "saveAsDialog/lastFolder";
constexpr const char* kExactConversionKey = "window/exactConversion";
constexpr const char* kTrimSilenceKey = "window/trimSilence";
constexpr const char* kMaxBytesKey = "window/maxBytes";


}  // namespace

QString LastOpenFolder() {
  const QSettings settings(QString::fromLatin1(kSettingsName), QString::fromLatin1(kSettingsName));
  return settings.value(QString::fromLatin1(kLastOpenFolderKey)).toString();
}

void RememberOpenedFile(const QString& path) {
  QSettings settings(QString::fromLatin1(kSettingsName), QString::fromLatin1(kSettingsName));
  settings.setValue(QString::fromLatin1(kLastOpenFolderKey), QFileInfo(path).absolutePath());
}

QString LastSaveAsFolder() {
  const QSettings settings(QString::fromLatin1(kSettingsName), QString::fromLatin1(kSettingsName));
  return settings.value(QString::fromLatin1(kLastSaveAsFolderKey)).toString();
}

void RememberSaveAsFolder(const QString& folder) {
  QSettings settings(QString::fromLatin1(kSettingsName), QString::fromLatin1(kSettingsName));
  settings.setValue(QString::fromLatin1(kLastSaveAsFolderKey), folder);
}

bool ExactConversionChosen() {
  const QSettings settings(QString::fromLatin1(kSettingsName), QString::fromLatin1(kSettingsName));
  return settings.value(QString::fromLatin1(kExactConversionKey), false).toBool();
}

void RememberExactConversion(bool checked) {
  QSettings settings(QString::fromLatin1(kSettingsName), QString::fromLatin1(kSettingsName));
  settings.setValue(QString::fromLatin1(kExactConversionKey), checked);
}

bool TrimSilenceChosen() {
  const QSettings settings(QString::fromLatin1(kSettingsName), QString::fromLatin1(kSettingsName));
  return settings.value(QString::fromLatin1(kTrimSilenceKey), false).toBool();
}

void RememberTrimSilence(bool checked) {
  QSettings settings(QString::fromLatin1(kSettingsName), QString::fromLatin1(kSettingsName));
  settings.setValue(QString::fromLatin1(kTrimSilenceKey), checked);
}

std::uint32_t MaxBytesChosen() {
  const QSettings settings(QString::fromLatin1(kSettingsName), QString::fromLatin1(kSettingsName));
  bool isNumber = false;
  const uint bytes = settings.value(QString::fromLatin1(kMaxBytesKey)).toUInt(&isNumber);
  if (!isNumber || bytes < exact::MinBudgetBytes || bytes > exact::MaxBudgetBytes) return exact::MaxBudgetBytes;
  return bytes;
}

void RememberMaxBytes(std::uint32_t bytes) {
  QSettings settings(QString::fromLatin1(kSettingsName), QString::fromLatin1(kSettingsName));
  settings.setValue(QString::fromLatin1(kMaxBytesKey), bytes);
}

}  // namespace mainform
