// The Hungarian texts of the conversion core, in one place, so that the window and the
// command line say exactly the same. UTF-8. No formatting logic lives here.
#pragma once

namespace conversion::texts {

// Pieces of the information line: "Mérete: <bytes> byte; <rate> Hz/<bits> bit[suffix]".
extern const char* const SizePrefix;       // "Mérete: "
extern const char* const ByteSemicolon;    // " byte; "
extern const char* const HzSlash;          // " Hz/"
extern const char* const Bit;              // " bit"
extern const char* const TooLargeSuffix;   // " - Túl nagy fájl!"
extern const char* const Not8BitSuffix;    // " - Nem 8 bites hangminta!"

// The message boxes of a refused file.
extern const char* const TooLargeMessage;
extern const char* const Not8BitMessage;

// The save report and the size label.
extern const char* const SavedPrefix;      // "Mentve: "
extern const char* const Byte;             // " byte"
extern const char* const TruncatedSuffix;  // " (levágva)"
// A result that holds no sample: too little sound for one level.
extern const char* const NoSampleWarning;

// Why an existing output is not replaced: its owner write bit is cleared. Worded like
// the system's texts it stands beside (capital first letter, no full stop).
extern const char* const WriteProtected;

// A FIFO, device or socket met where a regular file was expected: as an input (a full
// sentence) and as an existing output, worded like WriteProtected.
extern const char* const NotRegularInput;
extern const char* const NotRegularOutput;

}  // namespace conversion::texts
