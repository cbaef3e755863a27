// The reference count of this layer's objects, as COM counts: the object is made with one
// reference and deletes itself when Release() drops the last. Any thread may call either.
#pragma once

#include <atomic>

#include "dsound/dsound.h"

namespace dsound {

template <class Interface>
class RefCounted : public Interface {
 public:
  ULONG AddRef() final { return ++refCount_; }
  ULONG Release() final {
    const ULONG left = --refCount_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  RefCounted() = default;
  ~RefCounted() override = default;

 private:
  std::atomic<ULONG> refCount_{1};
};

}  // namespace dsound
