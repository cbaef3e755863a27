// The window's Hungarian texts. Spellings are the program's own, odd ones included.
#include "MainForm/main_form_texts.h"

#ifndef PELOMIR_VERSION
#error "PELOMIR_VERSION must be defined by the build"
#endif

namespace mainform {

// Holds the wording as constant pointers to UTF-8 literals, which Text() turns into QString where
// they are used. Many are fragments that other code joins with numbers or names and no spacing of
// its own, so leading and trailing spaces, full stops and percent signs belong to the sentence.
// The header must stay included: its extern declarations give these const pointers external
// linkage, without which other files could not link to them.
const char* const kApplicationTitle = "Pelomir";
// PELOMIR_VERSION has to be a string literal, as it is joined to its neighbours at compile time; a
// bare number would not compile.
const char* const kCaption = "Pelomir - wav fájl konverter v" PELOMIR_VERSION " beta";
const char* const kInfo =
    "8 bites wav fájl konvertálása 4 bites bináris adattá Pelomir hanghoz és TRSE Game Engine "
    "digi hangeffekthez";
const char* const kCopyright = "© 2026 Pelomir";
const char* const kMemoStart = "Info";
const char* const kOpen = "Megnyitás";
const char* const kSave = "Mentés";
const char* const kPlayOrg = "Eredeti lejátszása";
const char* const kPlayTvc = "TVC hang lejátszása";
// This and the next text stand around the skip factor and read as one sentence: with 2 it is "Csak
// minden 2. byte-ot konvertáljon". The full stop that opens the next text marks the ordinal.
const char* const kEveryOther = "Csak minden";
const char* const kByteToConvert = ". byte-ot konvertáljon";
const char* const kSkipByteHint = "(nagyobb érték: kisebb frekvencia, kisebb méret, rosszabb minőség)";
const char* const kDigiType = "Digi típus";
// SavedSettingsLine writes these two names into the memo as well, so a new wording here changes
// the saved settings line too.
const char* const kDigiType0 = "2x4 bit / byte";
const char* const kDigiType1 = "4 bit / byte + Graph. mode";
const char* const kGraphMode = "Grafikus mód";
// SavedSettingsLine picks among these three by the GraphMode number, so their order must match
// modes 0, 1 and 2.
const char* const kGraphMode0 = "Graphics 2";
const char* const kGraphMode1 = "Graphics 4";
const char* const kGraphMode2 = "Graphics 16";
const char* const kLoudness = "Erősítés - a hang torzulhat!";
const char* const kTvcFrequency = "Frekvencia (TVC)";
const char* const kRate2000 = "2000 Hz";
const char* const kRate4000 = "4000 Hz";
const char* const kRate8000 = "8000 Hz";
const char* const kRate12000 = "12000 Hz";

const char* const kLoaded = "Beolvasva: ";
const char* const kOrgWaveLabel = "Eredeti wav:";
// A rate of 11025 with 8 bits reads "11025 Hz / 8 bit".
const char* const kHzSeparator = " Hz / ";
const char* const kBitSuffix = " bit";
const char* const kHzSuffix = " Hz";
const char* const kTvcLabel = "TVC: ";
const char* const kTvcFormat = "4 bit";
const char* const kSizeLabel = "Méret:";
const char* const kWaveInitError = "Hiba a DirecSound Wave inicializáláskor. ";
const char* const kNoSoundOutput = "Nincs elérhető hangkimenet: a lejátszás nem lehetséges.";
const char* const kUnknownError = "Ismeretlen hiba.";
const char* const kSaveFailed = "Nem sikerült menteni a fájlt: ";
const char* const kOpenFailed = "Nem sikerült megnyitni a fájlt: ";
const char* const kSaveAs = "Mentés másként...";
const char* const kMemoName = "Információk";
// Says the sentence around the spin box in one piece, with "n." where the number stands.
const char* const kSkipFactorName = "Csak minden n. byte-ot konvertáljon";
const char* const kOriginalViewName = "Az eredeti hang hullámképe";
const char* const kTvcViewName = "A TVC hang hullámképe";

// OffSpeedLine joins these pieces. With factor 2 the line opens "Figyelem: minden 2. byte ",
// followed by the effective rate.
const char* const kOffSpeedEvery = "Figyelem: minden ";
const char* const kOffSpeedByteGives = ". byte ";
const char* const kOffSpeedNot = " Hz-et ad, nem ";
const char* const kOffSpeedSoTheTvc = " Hz-et, így a TVC ";
// Starts with the percent sign because the number comes directly before it. The number carries no
// sign, so this text and the next one tell the direction. Both quote the label in kExact and have
// to change with it.
const char* const kOffSpeedFaster = "%-kal gyorsabban játssza le. Pontos hangmagasság és hossz: „Pontos átalakítás”";
const char* const kOffSpeedSlower = "%-kal lassabban játssza le. Pontos hangmagasság és hossz: „Pontos átalakítás”";
const char* const kSavedSettings = "Beállítások: ";
const char* const kWordSeparator = ", ";
const char* const kSavedGain = "erősítés x";
// With the next text around a factor of 3 this gives "minden 3. byte".
const char* const kEveryNth = "minden ";
const char* const kEveryNthByte = ". byte";
const char* const kExactWords = "pontos átalakítás";
// An item of the strip's choice follows, as in "szint: csúcs"; the item texts must therefore also
// read well inside a line.
const char* const kSavedLevel = "szint: ";
const char* const kSavedQuantiser = "kvantálás: ";
const char* const kSavedPart = "rész ";
const char* const kSavedPartTo = "-";
const char* const kSavedTrim = "csend levágása";
// A budget of 8192 gives "legfeljebb 8192 byte", the end coming from kBytesSuffix.
const char* const kSavedMaxBytes = "legfeljebb ";

// GTK's native dialog matches patterns case-sensitively, so the case is spelled out;
// the dialog shows the name only.
#define PELOMIR_SOUND_FILE_PATTERNS                                                              \
  "(*.[wW][aA][vV] *.[aA][iI][fF][fF] *.[aA][iI][fF] *.[fF][lL][aA][cC] *.[oO][gG][gG] *.[oO][gG][aA] " \
  "*.[oO][pP][uU][sS] *.[mM][pP]3)"
const char* const kOpenFilter = "WAV hangfájlok (*.[wW][aA][vV])";
// The macro brings its own parentheses, from which Qt's file dialog takes the patterns. Sharing it
// keeps this filter and the next one on the same set of files.
const char* const kSoundFilesFilter = "Hangfájlok " PELOMIR_SOUND_FILE_PATTERNS;
const char* const kSoundFilesExactFilter = "Hangfájlok (pontos átalakítás) " PELOMIR_SOUND_FILE_PATTERNS;
// A lone star also matches names without an extension.
const char* const kAllFilesFilter = "Minden fájl (*)";
#undef PELOMIR_SOUND_FILE_PATTERNS
const char* const kExact = "Pontos átalakítás";
const char* const kExactHint =
    "Bármilyen hangfájl (16, 24, 32 bit, lebegőpontos, FLAC, Ogg, MP3), szűrt átmintavételezés "
    "pontosan a TVC frekvenciájára";
const char* const kOpenExactChoice = "Megnyitás pontos átalakítással";
const char* const kPartStart = "Kezdet";
const char* const kPartLength = "Hossz";
const char* const kTrimSilence = "Csend levágása";
const char* const kMaxSize = "Max. méret";
const char* const kTimelineName = "A teljes hang idővonala";
const char* const kOverviewProgressName = "Az idővonal beolvasása";
// The space is part of the suffix, since a spin box puts its suffix straight after the number.
const char* const kSecondsSuffix = " s";
const char* const kBytesSuffix = " byte";
const char* const kLevelling = "Szint";
const char* const kLevelPeak = "csúcs";
const char* const kLevelLoud = "hangos";
const char* const kLevelOff = "ki";
const char* const kQuantiser = "Kvantálás";
const char* const kQuantiserRound = "kerekítés";
const char* const kQuantiserWeighted = "súlyozott";

const char* const kProgramName = "pelomir";
// Quotes the button's label, so it has to follow a change of kOpen.
const char* const kCommandLineAbout =
    "8 bites wav fájl konvertálása 4 bites digi hangadattá a TVC számára. A megadott fájlt az "
    "ablak ugyanúgy nyitja meg, mintha a „Megnyitás” gombbal választották volna ki.";
const char* const kFileArgument = "fájl";
const char* const kFileArgumentHelp = "a megnyitandó wav fájl (ha több is van, az első)";
const char* const kHelpOptionHelp = "Megjeleníti ezt a súgót.";
const char* const kVersionOptionHelp = "Megjeleníti a program verziószámát.";
// Quotes the check box's label, so it has to follow a change of kExact.
const char* const kExactOptionHelp =
    "A fájlt pontos átalakítással nyitja meg (bármilyen hangfájl), és bejelöli a „Pontos átalakítás” "
    "mezőt.";
// Begins in lower case because it continues a line that starts "pelomir: ".
const char* const kNoDisplay =
    "nem érhető el grafikus megjelenítő (X11 vagy Wayland), így az ablak nem nyitható meg";

}  // namespace mainform
