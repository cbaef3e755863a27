#include "conversion/exclusive_file.h"

namespace conversion {

std::FILE* CreateExclusive(const std::filesystem::path& path) {
  return std::fopen(path.c_str(), "wbx");  // "x": O_CREAT | O_EXCL
}

}  // namespace conversion
