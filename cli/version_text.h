// What pelomir-convert --version prints: its own version, then the versions of libsndfile
// and libsoxr really loaded, since the exact path's results depend on them.
#pragma once

#include <string>

namespace cli {

// "pelomir-convert <version>\nlibsndfile-<version>\nlibsoxr-<version>"; a library that cannot
// be loaded gives the exact path's sentence for it on its line instead.
std::string VersionText();

}  // namespace cli
