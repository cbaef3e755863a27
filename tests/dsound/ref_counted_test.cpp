// The layer's reference count and the owner of one reference: when an object goes, and
// what a moved-from owner holds.
#include <gtest/gtest.h>

#include <utility>

#include "dsound/com_ptr.h"
#include "dsound/ref_counted.h"

namespace {

using dsound::ComPtr;
using dsound::OutPtr;
using dsound::RefCounted;
using dsound::ULONG;

// The protected destructor keeps a caller from deleting through this interface, so Release is the
// only way to let an object go.
class ICounted {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  virtual ~ICounted() = default;
};

// The private destructor keeps a Counted off the stack and out of reach of a plain delete. The
// flag is held by reference and written in the destructor, so it must outlive the object.
class Counted final : public RefCounted<ICounted> {
 public:
  explicit Counted(bool& gone) : gone_(gone) {}

 private:
  ~Counted() override { gone_ = true; }
  bool& gone_;
};

TEST(RefCounted, DeletesItselfAtTheLastRelease) {
  bool gone = false;
  ICounted* object = new Counted(gone);
  // A new object already counts its creator's reference, so the first AddRef answers 2 and two
  // releases are needed to reach 0.
  EXPECT_EQ(object->AddRef(), 2u);
  EXPECT_EQ(object->Release(), 1u);
  EXPECT_FALSE(gone);
  EXPECT_EQ(object->Release(), 0u);
  EXPECT_TRUE(gone);
}

TEST(ComPtr, ReleasesItsReferenceWhenItGoes) {
  bool gone = false;
  { ComPtr<ICounted> owner(new Counted(gone)); }
  EXPECT_TRUE(gone);
}

TEST(ComPtr, MovedFromOwnerIsEmptyAndReleasesNothing) {
  bool gone = false;
  ComPtr<ICounted> first(new Counted(gone));
  ComPtr<ICounted> second = std::move(first);
  EXPECT_EQ(first, nullptr);
  first.reset();
  EXPECT_FALSE(gone);
  second.reset();
  EXPECT_TRUE(gone);
}

TEST(ComPtr, KeepsTheObjectWhileAnotherReferenceIsHeld) {
  bool gone = false;
  ComPtr<ICounted> owner(new Counted(gone));
  ICounted* shared = owner.get();
  shared->AddRef();
  owner.reset();
  EXPECT_FALSE(gone);
  // owner has given back its own reference, which leaves the count at 1 until this call.
  EXPECT_EQ(shared->Release(), 0u);
  EXPECT_TRUE(gone);
}

// Stands for a creating call: hands over a reference through its out-parameter.
void Make(bool& gone, ICounted** made) { *made = new Counted(gone); }

TEST(ComPtr, OutPtrReleasesWhatWasHeldAndAdoptsWhatTheCallStores) {
  bool firstGone = false;
  bool secondGone = false;
  ComPtr<ICounted> owner(new Counted(firstGone));
  // Nothing here releases the first object by hand, so firstGone can be set only through OutPtr.
  Make(secondGone, OutPtr(owner));
  EXPECT_TRUE(firstGone);
  ASSERT_NE(owner, nullptr);
  owner.reset();
  EXPECT_TRUE(secondGone);
}

}  // namespace
