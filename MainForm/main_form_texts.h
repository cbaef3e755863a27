// The window's Hungarian texts, in one place. UTF-8; turn them into QString with Text().
// The texts of the conversion core (information line, verdicts, save report) live there.
#pragma once

#include <QString>

namespace mainform {

extern const char* const kApplicationTitle;  // message box captions, application name
extern const char* const kCaption;           // the window's caption
extern const char* const kInfo;              // lblInfo
extern const char* const kCopyright;         // lblCopyright
extern const char* const kMemoStart;         // the memo's one line at start
extern const char* const kOpen;
extern const char* const kSave;
extern const char* const kPlayOrg;
extern const char* const kPlayTvc;
extern const char* const kEveryOther;        // lblMinden
extern const char* const kByteToConvert;     // lblByte
extern const char* const kSkipByteHint;
extern const char* const kDigiType;
extern const char* const kDigiType0;
extern const char* const kDigiType1;
extern const char* const kGraphMode;
extern const char* const kGraphMode0;
extern const char* const kGraphMode1;
extern const char* const kGraphMode2;
extern const char* const kLoudness;
extern const char* const kTvcFrequency;
extern const char* const kRate2000;
extern const char* const kRate4000;
extern const char* const kRate8000;
extern const char* const kRate12000;

extern const char* const kLoaded;            // "Beolvasva: " + file name
extern const char* const kOrgWaveLabel;      // lblOrgWaveInfo
extern const char* const kHzSeparator;       // rate + this + bits + kBitSuffix
extern const char* const kBitSuffix;
extern const char* const kHzSuffix;          // rate + this, for a format without a sample width
extern const char* const kTvcLabel;          // lblTVCWavLabel
extern const char* const kTvcFormat;         // lblTVCWavInfo
extern const char* const kSizeLabel;         // lblTVCMeretLabel
extern const char* const kWaveInitError;     // prefix of an error in the wave block
extern const char* const kNoSoundOutput;     // memo line when no sound output exists
extern const char* const kUnknownError;      // text of an error that carries none
extern const char* const kSaveFailed;        // + the .bin's path, a line break, the reason
extern const char* const kOpenFailed;        // + the sound's path, a line break, the refusal
extern const char* const kSaveAs;            // the action that saves under a chosen name
// Accessible names of controls without a text of their own.
extern const char* const kMemoName;
extern const char* const kSkipFactorName;
extern const char* const kOriginalViewName;  // pbxWav
extern const char* const kTvcViewName;       // pbxTVCWav

// The speed warning: kOffSpeedEvery + factor + kOffSpeedByteGives + effective rate +
// kOffSpeedNot + TVC rate + kOffSpeedSoTheTvc + percent + kOffSpeedFaster or kOffSpeedSlower.
extern const char* const kOffSpeedEvery;
extern const char* const kOffSpeedByteGives;
extern const char* const kOffSpeedNot;
extern const char* const kOffSpeedSoTheTvc;
extern const char* const kOffSpeedFaster;
extern const char* const kOffSpeedSlower;
// The save's settings line: kSavedSettings + rate + kHzSuffix, then its words, each after
// kWordSeparator: the digi type, the graphics mode, kSavedGain + the gain factor, the
// sound's words (kEveryNth + factor + kEveryNthByte; kExactWords, then the exact strip's
// choices: kSavedPart + start + kSavedPartTo + end + kSecondsSuffix, kSavedTrim when silence
// is trimmed, kSavedMaxBytes + bytes + kBytesSuffix below the largest budget, then
// kSavedLevel and kSavedQuantiser with the items chosen).
extern const char* const kSavedSettings;
extern const char* const kWordSeparator;
extern const char* const kSavedGain;
extern const char* const kEveryNth;
extern const char* const kEveryNthByte;
extern const char* const kExactWords;
extern const char* const kSavedLevel;      // "szint: ", before the "Szint" item chosen
extern const char* const kSavedQuantiser;  // "kvantálás: "
extern const char* const kSavedPart;
extern const char* const kSavedPartTo;
extern const char* const kSavedTrim;
extern const char* const kSavedMaxBytes;

extern const char* const kOpenFilter;        // the open dialog's designed filter
extern const char* const kSoundFilesFilter;  // its first filter when chkExact is checked
extern const char* const kSoundFilesExactFilter;  // the same files, offered after the designed one
extern const char* const kAllFilesFilter;    // the last filter in both modes
extern const char* const kExact;             // chkExact
extern const char* const kExactHint;         // chkExact's tool tip
extern const char* const kOpenExactChoice;   // the refusal box's second button
// The exact mode's strip below the designed area: the part of the sound converted.
extern const char* const kPartStart;         // "Kezdet", the selection's start
extern const char* const kPartLength;        // "Hossz"
extern const char* const kTrimSilence;       // "Csend levágása"
extern const char* const kMaxSize;           // "Max. méret", the byte budget
extern const char* const kTimelineName;      // the timeline's accessible name
extern const char* const kOverviewProgressName;  // its progress bar's
extern const char* const kSecondsSuffix;     // after a time in a spin box and on the time axis
extern const char* const kBytesSuffix;       // after a byte count in a spin box
extern const char* const kLevelling;         // "Szint": how the sound fills the levels
extern const char* const kLevelPeak;         // "csúcs"
extern const char* const kLevelLoud;         // "hangos"
extern const char* const kLevelOff;          // "ki"
extern const char* const kQuantiser;         // "Kvantálás"
extern const char* const kQuantiserRound;    // "kerekítés"
extern const char* const kQuantiserWeighted; // "súlyozott"

// The window program's command line and start-up.
extern const char* const kProgramName;       // as typed in a shell; prefixes its messages
extern const char* const kCommandLineAbout;  // the help's description
extern const char* const kFileArgument;      // the file argument's name in the usage
extern const char* const kFileArgumentHelp;
extern const char* const kHelpOptionHelp;
extern const char* const kVersionOptionHelp;
extern const char* const kExactOptionHelp;
extern const char* const kNoDisplay;         // after kProgramName + ": ", the whole line

inline QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace mainform
