// The one decision of which kind of opened sound a file gets (see opened_sound.h).
#include "MainForm/opened_sound.h"

#include "MainForm/designed_sound.h"
#include "MainForm/exact_sound.h"

namespace mainform {

std::unique_ptr<TOpenedSound> OpenSound(const std::filesystem::path& path, bool exact, int digiType) {
  if (exact) return std::make_unique<TExactSound>(path, digiType);
  return std::make_unique<TDesignedSound>(path);
}

}  // namespace mainform
