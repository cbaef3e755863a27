// The one decision of which kind of opened sound a file gets (see opened_sound.h).
#include "MainForm/opened_sound.h"

#include <cerrno>
#include <system_error>

#include "MainForm/designed_sound.h"
#include "MainForm/exact_sound.h"
#include "conversion/conversion_error.h"
#include "conversion/io_failure_text.h"

namespace mainform {

std::unique_ptr<TOpenedSound> OpenSound(const std::filesystem::path& path, bool exact, int digiType) {
  // The designed read would pass on the system's English ("Is a directory"): a folder is
  // refused by either kind as the exact one refuses an unreadable file, in Hungarian.
  std::error_code error;
  if (std::filesystem::is_directory(path, error))
    throw TSoundRefused(
        conversion::texts::ReadFailureText(conversion::IoError(std::generic_category().message(EISDIR), EISDIR)));
  if (exact) return std::make_unique<TExactSound>(path, digiType);
  return std::make_unique<TDesignedSound>(path);
}

}  // namespace mainform
