// Ownership of one reference to an object of this layer: the owner's end calls Release().
// Move-only; a second owner of the same object takes its own reference with AddRef.
#pragma once

#include <memory>

namespace dsound {

struct ComReleaser {
  template <class T>
  void operator()(T* object) const {
    object->Release();
  }
};

// Adopts a reference the caller already holds (as an out-parameter hands it over).
template <class T>
using ComPtr = std::unique_ptr<T, ComReleaser>;

}  // namespace dsound
