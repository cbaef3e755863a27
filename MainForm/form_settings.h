// What the window keeps between runs, in the QSettings of organisation and application
// "Pelomir" (on Linux ~/.config/Pelomir/Pelomir.conf). Values only; no widgets here.
#pragma once

#include <QString>
#include <cstdint>

#include "exact/quantiser.h"

namespace mainform {

// The folder of the file opened last, in this run or an earlier one; empty when none.
QString LastOpenFolder();

// Keeps the folder of path, a file that was just opened.
void RememberOpenedFile(const QString& path);

// The folder "Mentés másként..." saved in last, in this run or an earlier one; empty
// when it never did. Its own, apart from the open dialog's.
QString LastSaveAsFolder();
void RememberSaveAsFolder(const QString& folder);

// Whether "Pontos átalakítás" was checked when it last changed; false when it never did.
bool ExactConversionChosen();
void RememberExactConversion(bool checked);

// The exact strip's settings: "Csend levágása" (false when never set) and "Max. méret"
// (the largest budget when never set or out of range).
bool TrimSilenceChosen();
void RememberTrimSilence(bool checked);
std::uint32_t MaxBytesChosen();
void RememberMaxBytes(std::uint32_t bytes);
// "Szint" and "Kvantálás" (peak levelling and rounding when never set or unknown).
exact::TLevelling LevellingChosen();
void RememberLevelling(exact::TLevelling level);
exact::TQuantiserKind QuantiserChosen();
void RememberQuantiser(exact::TQuantiserKind quantiser);

}  // namespace mainform
