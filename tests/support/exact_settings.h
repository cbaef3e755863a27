// Exact settings for test tables: the defaults with what a row changes set by name, so a
// row reads as what it asks for (GCC 12 warns of members left out of a brace list).
#pragma once

#include "exact/quantiser.h"

namespace testsupport {

template <class Change>
exact::TExactSettings SettingsWith(Change change) {
  exact::TExactSettings settings;
  change(settings);
  return settings;
}

}  // namespace testsupport
