// The Hungarian texts of the conversion core (see conversion_texts.h).
#include "conversion/conversion_texts.h"

#include "conversion/digi_converter.h"

namespace conversion::texts {

// The spaces belong to the pieces, so joining them needs no separators: 8000 bytes at 8000 Hz read
// "Mérete: 8000 byte; 8000 Hz/8 bit".
const char* const SizePrefix = "Mérete: ";
const char* const ByteSemicolon = " byte; ";
const char* const HzSlash = " Hz/";
const char* const Bit = " bit";
const char* const TooLargeSuffix = " - Túl nagy fájl!";
const char* const Not8BitSuffix = " - Nem 8 bites hangminta!";

const char* const TooLargeMessage = "Túl nagy fájl. Maximum 256 kbyte méretű fájl nyitható meg..";
const char* const Not8BitMessage =
    "Ez nem 8 bites hangfájl. Csak 8 bites hangfájl tölthető be konvertálásra.";

const char* const SavedPrefix = "Mentve: ";
// Shared by the save report and SizeLabelText, where a cut image reads "65535 byte (levágva)".
const char* const Byte = " byte";
const char* const TruncatedSuffix = " (levágva)";

const char* const WriteProtected = "A fájl írásvédett, ezért nem írható felül.";

// A macro, because only adjacent literals are joined at compile time; a const char* could not be.
#define PELOMIR_NOT_REGULAR "Ez nem közönséges fájl (hanem például cső vagy eszköz)"
const char* const NotRegularInput = PELOMIR_NOT_REGULAR ", ezért nem olvasható be.";
const char* const NotRegularOutput = PELOMIR_NOT_REGULAR ", ezért nem írható felül.";
#undef PELOMIR_NOT_REGULAR

const char* const NoSampleWarning = "Figyelem: a hang túl rövid, az eredményben nincs egyetlen hangminta sem.";

}  // namespace conversion::texts

namespace conversion {

// Declared in digi_layout.h, outside texts. That extern declaration must be visible here, or the
// const pointer would have internal linkage and other files could not link to it.
const char* const TruncationWarning =
    "Figyelem: a digi adat legfeljebb 65535 byte lehet, a hang vége lemaradt.";

}  // namespace conversion
