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

// An out-parameter that fills a ComPtr, as C++23's std::out_ptr does: the owner lets go
// of what it held, and adopts what the call stored once the full expression has ended.
//   HRESULT hr = device->CreateSoundBuffer(&desc, OutPtr(buffer), nullptr);
template <class T>
class ComOutParam {
 public:
  explicit ComOutParam(ComPtr<T>& owner) : owner_(owner) { owner_.reset(); }
  ~ComOutParam() { owner_.reset(stored_); }
  ComOutParam(const ComOutParam&) = delete;
  ComOutParam& operator=(const ComOutParam&) = delete;

  operator T**() { return &stored_; }

 private:
  ComPtr<T>& owner_;
  T* stored_ = nullptr;
};

template <class T>
ComOutParam<T> OutPtr(ComPtr<T>& owner) {
  return ComOutParam<T>(owner);
}

}  // namespace dsound
