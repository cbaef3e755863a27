// The window's settings between runs (see form_settings.h).
#include "MainForm/form_settings.h"

#include <QFileInfo>
#include <QSettings>
#include <cstddef>
#include <utility>

#include "exact/byte_budget.h"

namespace mainform {
namespace {

// Reads and writes the window's choices, each under its own key, through a QSettings object made
// anew in each function, so no state is held here between calls. Each reader supplies its own
// fallback for a missing value. Choices from an enumeration go through a table of words shared by
// the reading and the writing side, while the byte limit is checked against its range when read.
// Changing a key makes values stored under the old one unreachable.
constexpr const char* kSettingsName = "Pelomir";  // organisation and application alike
constexpr const char* kLastOpenFolderKey = "openDialog/lastFolder";
constexpr const char* kLastSaveAsFolderKey = "saveAsDialog/lastFolder";
constexpr const char* kExactConversionKey = "window/exactConversion";
constexpr const char* kTrimSilenceKey = "window/trimSilence";
constexpr const char* kMaxBytesKey = "window/maxBytes";
constexpr const char* kLevellingKey = "window/levelling";
constexpr const char* kQuantiserKey = "window/quantiser";

// A remembered choice by its words, so a reordering of the choices keeps what was chosen.
template <typename E, std::size_t N>
E ChoiceChosen(const char* key, const std::pair<const char*, E> (&words)[N]) {
  const QSettings settings(QString::fromLatin1(kSettingsName), QString::fromLatin1(kSettingsName));
  const QString word = settings.value(QString::fromLatin1(key)).toString();
  // The words are compared exactly, case included. With "loud" stored, "peak" fails, "loud"
  // matches and Loud is returned.
  for (const auto& [known, value] : words)
    if (word == QLatin1String(known)) return value;
  // A missing or unknown word ends here, which makes the first row of a table its default.
  return words[0].second;
}

// The inverse of ChoiceChosen, over the same table. A value without a row writes nothing, so the
// word stored before stays in force.
template <typename E, std::size_t N>
void RememberChoice(const char* key, const std::pair<const char*, E> (&words)[N], E chosen) {
  QSettings settings(QString::fromLatin1(kSettingsName), QString::fromLatin1(kSettingsName));
  for (const auto& [word, value] : words)
    if (value == chosen) settings.setValue(QString::fromLatin1(key), QString::fromLatin1(word));
}

// Rows after the first may change places freely, but the first is the fallback. A renamed word no
// longer matches settings saved under the old one, which then read as Peak.
const std::pair<const char*, exact::TLevelling> kLevellingWords[] = {
    {"peak", exact::TLevelling::Peak}, {"loud", exact::TLevelling::Loud}, {"off", exact::TLevelling::Off}};
// Round comes first as the fallback here; a new quantiser needs a row, or choosing it would not be
// remembered.
const std::pair<const char*, exact::TQuantiserKind> kQuantiserWords[] = {
    {"round", exact::TQuantiserKind::Round}, {"weighted", exact::TQuantiserKind::Weighted}};


}  // namespace

QString LastOpenFolder() {
  const QSettings settings(QString::fromLatin1(kSettingsName), QString::fromLatin1(kSettingsName));
  return settings.value(QString::fromLatin1(kLastOpenFolderKey)).toString();
}

void RememberOpenedFile(const QString& path) {
  QSettings settings(QString::fromLatin1(kSettingsName), QString::fromLatin1(kSettingsName));
  // Only the folder is stored, made absolute so that it doesn't depend on a later run's working
  // directory: "/a/b.wav" is kept as "/a".
  settings.setValue(QString::fromLatin1(kLastOpenFolderKey), QFileInfo(path).absolutePath());
}

QString LastSaveAsFolder() {
  const QSettings settings(QString::fromLatin1(kSettingsName), QString::fromLatin1(kSettingsName));
  return settings.value(QString::fromLatin1(kLastSaveAsFolderKey)).toString();
}

void RememberSaveAsFolder(const QString& folder) {
  QSettings settings(QString::fromLatin1(kSettingsName), QString::fromLatin1(kSettingsName));
  // Stored as given: the caller passes a folder here, not a file path as for RememberOpenedFile.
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
  // Both bounds are allowed values. A missing or non-numeric entry clears isNumber, and anything
  // outside the range gives the largest budget, not the nearest bound.
  if (!isNumber || bytes < exact::MinBudgetBytes || bytes > exact::MaxBudgetBytes) return exact::MaxBudgetBytes;
  return bytes;
}

void RememberMaxBytes(std::uint32_t bytes) {
  QSettings settings(QString::fromLatin1(kSettingsName), QString::fromLatin1(kSettingsName));
  // Written without a range check, since MaxBytesChosen applies one on every read.
  settings.setValue(QString::fromLatin1(kMaxBytesKey), bytes);
}

exact::TLevelling LevellingChosen() { return ChoiceChosen(kLevellingKey, kLevellingWords); }
void RememberLevelling(exact::TLevelling level) { RememberChoice(kLevellingKey, kLevellingWords, level); }
exact::TQuantiserKind QuantiserChosen() { return ChoiceChosen(kQuantiserKey, kQuantiserWords); }
void RememberQuantiser(exact::TQuantiserKind quantiser) { RememberChoice(kQuantiserKey, kQuantiserWords, quantiser); }

}  // namespace mainform
