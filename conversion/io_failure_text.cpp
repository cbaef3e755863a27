// Failed reads and writes in Hungarian (see io_failure_text.h).
#include "conversion/io_failure_text.h"

#include <cerrno>

namespace conversion::texts {
namespace {

// The reasons a user meets with files and folders; the rest keep the system's words.
const char* HungarianReason(int errnoValue) {
  switch (errnoValue) {
    case ENOENT: return "nincs ilyen fájl vagy mappa";
    case EACCES:
    case EPERM: return "nincs hozzá jogosultság";
    case EISDIR: return "ez egy mappa, nem fájl";
    case ENOTDIR: return "az útvonal egyik tagja nem mappa";
    case ENOSPC: return "nincs elég hely a lemezen";
#ifdef EDQUOT  // Windows has no disk quota errno
    case EDQUOT: return "elfogyott a felhasználó lemezkvótája";
#endif
    case EROFS: return "a fájlrendszer csak olvasható";
    case EFBIG: return "a fájl túl nagy ehhez a fájlrendszerhez";
    case ENAMETOOLONG: return "túl hosszú a fájl neve vagy útvonala";
    case ELOOP: return "túl sok szimbolikus link követi egymást az útvonalban";
    case EIO: return "a lemez olvasása vagy írása hibára futott";
    case EMFILE:
    case ENFILE: return "túl sok fájl van egyszerre megnyitva";
    default: return nullptr;
  }
}

std::string FailureText(const char* lead, const IoError& error) {
  if (error.ErrnoValue() == 0) return error.what();
  std::string text = lead;
  if (const char* reason = HungarianReason(error.ErrnoValue())) {
    text += ": ";
    text += reason;
    text += ".";
  } else {
    text += ". A rendszer válasza: ";
    text += error.what();
  }
  return text;
}

}  // namespace

std::string ReadFailureText(const IoError& error) { return FailureText("A fájl nem olvasható be", error); }

std::string WriteFailureText(const IoError& error) { return FailureText("A fájl nem írható ki", error); }

}  // namespace conversion::texts
