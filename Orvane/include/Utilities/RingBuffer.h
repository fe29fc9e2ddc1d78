// A fixed number of the most recent values: each push overwrites the oldest once the buffer is full.
#pragma once

#include <vector>

#include "Utilities/Assert.h"

namespace Orvane {

template <typename T>
class RingBuffer {
public:
  explicit RingBuffer(int capacity) { setCapacity(capacity); }

  // The first push writes slot 1: head names the slot written last.
  void push(const T& value) {
    if (mCapacity <= 0) return;
    mHead = mHead + 1 >= mCapacity ? 0 : mHead + 1;
    mItems[mHead] = value;
    if (mCount < mCapacity) ++mCount;
  }

  // Drops every value.
  void setCapacity(int capacity) {
    mCapacity = capacity > 0 ? capacity : 0;
    mItems.assign(static_cast<size_t>(mCapacity), T());
    mHead = 0;
    mCount = 0;
  }

  // age 0 is the newest value, count - 1 the oldest kept.
  const T& get(int age) const {
    ORVANE_ASSERT(age >= 0 && age < mCount, "age >= 0 && age < mCount");
    int index = (mHead - age) % mCapacity;
    if (index < 0) index += mCapacity;
    return mItems[static_cast<size_t>(index)];
  }

  int getCapacity() const { return mCapacity; }
  int getCount() const { return mCount; }
  int getHead() const { return mHead; }

private:
  std::vector<T> mItems;
  int mCapacity;
  int mHead;
  int mCount;
};

}  // namespace Orvane
