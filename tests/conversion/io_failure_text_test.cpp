/*
 * Checks the Hungarian sentences shown for a failed read or write. Both functions get the same
 * IoError and are compared side by side, since they differ in their opening words but share the
 * reason.
 */
#include "conversion/io_failure_text.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "conversion/conversion_texts.h"

using conversion::IoError;

TEST(IoFailureText, SaysInHungarianWhatWentWrong) {
  struct Row {
    const char* name;
    IoError error;
    const char* read;
    const char* write;
  };
  // The error number selects the reason. ETXTBSY has no wording of its own, so the system's text
  // is appended. An IoError built without a number already carries a finished sentence, which both
  // functions pass on unchanged, even the one for reading.
  const Row rows[] = {
      {"a folder", IoError("Is a directory", EISDIR), "A fájl nem olvasható be: ez egy mappa, nem fájl.",
       "A fájl nem írható ki: ez egy mappa, nem fájl."},
      {"no right", IoError("Permission denied", EACCES), "A fájl nem olvasható be: nincs hozzá jogosultság.",
       "A fájl nem írható ki: nincs hozzá jogosultság."},
      {"missing", IoError("No such file or directory", ENOENT),
       "A fájl nem olvasható be: nincs ilyen fájl vagy mappa.", "A fájl nem írható ki: nincs ilyen fájl vagy mappa."},
      {"a full disk", IoError("No space left on device", ENOSPC),
       "A fájl nem olvasható be: nincs elég hely a lemezen.", "A fájl nem írható ki: nincs elég hely a lemezen."},
      {"a reason without a wording", IoError("Text file busy", ETXTBSY),
       "A fájl nem olvasható be. A rendszer válasza: Text file busy",
       "A fájl nem írható ki. A rendszer válasza: Text file busy"},
      {"the core's own text", IoError(conversion::texts::WriteProtected),
       "A fájl írásvédett, ezért nem írható felül.", "A fájl írásvédett, ezért nem írható felül."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(conversion::texts::ReadFailureText(row.error), row.read);
    EXPECT_EQ(conversion::texts::WriteFailureText(row.error), row.write);
  }
}
