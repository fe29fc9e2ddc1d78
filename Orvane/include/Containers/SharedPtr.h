// A reference-counted owning handle. The count lives in its own small allocation, shared by all handles of
// one object; it is a plain integer because everything that shares objects runs on the main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Utilities/Assert.h"

namespace Orvane {

template <typename T>
class SharedPtr {
public:
  SharedPtr() : mResource(nullptr), mCount(nullptr) {}
  SharedPtr(std::nullptr_t) : mResource(nullptr), mCount(nullptr) {}

  // Takes ownership of resource.
  explicit SharedPtr(T* resource) : mResource(resource), mCount(resource ? new int32_t(1) : nullptr) {}

  SharedPtr(const SharedPtr& other) : mResource(other.mResource), mCount(other.mCount) { retain(); }

  ~SharedPtr() { release(); }

  SharedPtr& operator=(const SharedPtr& other) {
    // Compared by object, so assigning a handle of the same object (itself included) never drops the
    // count to zero on the way.
    if (mResource == other.mResource) return *this;
    // Taken before the release: other may live inside the object that release destroys.
    T* resource = other.mResource;
    int32_t* count = other.mCount;
    if (resource) ++*count;
    release();
    mResource = resource;
    mCount = count;
    return *this;
  }

  T* operator->() const {
    ORVANE_ASSERT(mResource != 0, "mResource != 0");
    return mResource;
  }

  T& operator*() const {
    ORVANE_ASSERT(mResource != 0, "mResource != 0");
    return *mResource;
  }

  T* get() const { return mResource; }
  bool isNull() const { return mResource == nullptr; }
  explicit operator bool() const { return mResource != nullptr; }

  // Number of live handles of the object; 0 for a null handle.
  int32_t useCount() const { return mResource ? *mCount : 0; }

  bool operator==(const SharedPtr& other) const { return mResource == other.mResource; }
  bool operator!=(const SharedPtr& other) const { return mResource != other.mResource; }

  // Public because callers test it before dereferencing; never assign it directly.
  T* mResource;

private:
  template <typename U, typename V>
  friend SharedPtr<U> static_pointer_cast(const SharedPtr<V>& source);

  SharedPtr(T* resource, int32_t* count) : mResource(resource), mCount(count) { retain(); }

  void retain() {
    if (mResource) ++*mCount;
  }

  // GCC (12, -O2), inlining the releases of two handles that share a count, warns that the second
  // reads the count the first may have freed. That path cannot run: while the second handle lives the
  // count stays above zero, which GCC cannot see through the shared integer. A false alarm, off here.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
  void release() {
    if (!mResource) return;
    if (--*mCount == 0) {
      delete mResource;
      delete mCount;
    }
    mResource = nullptr;
    mCount = nullptr;
  }
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif

  int32_t* mCount;
};

// A handle of type U sharing the count of source; the pointer is converted without a check.
template <typename U, typename V>
SharedPtr<U> static_pointer_cast(const SharedPtr<V>& source) {
  return SharedPtr<U>(static_cast<U*>(source.mResource), source.mCount);
}

}  // namespace Orvane
