#include "Graphics/Particles/ParticleFreeList.h"

#include "Utilities/Assert.h"

namespace Orvane {

ParticleFreeList::ParticleFreeList() : mHead(-1) {}

void ParticleFreeList::reset(unsigned n) {
  mNext.resize(n);
  for (unsigned i = 0; i < n; ++i) mNext[i] = i + 1 < n ? int(i + 1) : -1;
  mHead = n > 0 ? 0 : -1;
}

int ParticleFreeList::popFront() {
  const int index = mHead;
  if (index >= 0) mHead = mNext[index];
  return index;
}

void ParticleFreeList::pushFront(int index) {
  ORVANE_ASSERT(index >= 0 && index < int(mNext.size()), "free-list index in range");
  mNext[index] = mHead;
  mHead = index;
}

std::vector<int> ParticleFreeList::toVector() const {
  std::vector<int> out;
  for (int i = mHead; i >= 0 && out.size() <= mNext.size(); i = mNext[i]) out.push_back(i);
  return out;
}

}  // namespace Orvane
