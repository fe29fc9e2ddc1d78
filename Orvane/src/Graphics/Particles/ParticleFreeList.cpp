/*
 * Hands out slot indices: returned ones first, latest first, then untouched ones in ascending
 * order, with -1 when none remain.
 */
#include "Graphics/Particles/ParticleFreeList.h"

#include "Utilities/Assert.h"

namespace Orvane {

ParticleFreeList::ParticleFreeList() : mSize(0), mFresh(0), mHead(-1) {}

void ParticleFreeList::reset(unsigned n) {
  // The links stay uninitialised, as pushFront writes an entry before it is followed.
  mNext.reset(n > 0 ? new int[n] : nullptr);
  mSize = int(n);
  mFresh = 0;
  mHead = -1;
}

int ParticleFreeList::front() const {
  if (mHead >= 0) return mHead;
  return mFresh < mSize ? mFresh : -1;
}

int ParticleFreeList::popFront() {
  const int index = mHead;
  if (index >= 0) {
    mHead = mNext[index];
    return index;
  }
  return mFresh < mSize ? mFresh++ : -1;
}

void ParticleFreeList::pushFront(int index) {
  ORVANE_ASSERT(index >= 0 && index < mSize, "free-list index in range");
  mNext[index] = mHead;
  mHead = index;
}

std::vector<int> ParticleFreeList::toVector() const {
  std::vector<int> out;
  // The size limit ends the walk even if a doubly returned index made the list circular.
  for (int i = mHead; i >= 0 && out.size() <= size_t(mSize); i = mNext[i]) out.push_back(i);
  for (int i = mFresh; i < mSize; ++i) out.push_back(i);
  return out;
}

}  // namespace Orvane
