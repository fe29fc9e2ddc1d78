// The free slots of a particle pool as a singly linked list of indices threaded through one array,
// so that taking and returning a slot never allocates. Fresh slots come out in ascending order; a
// returned slot goes to the front and is the next one taken.
#pragma once

#include <memory>
#include <vector>

namespace Orvane {

class ParticleFreeList {
public:
  ParticleFreeList();

  // Lists 0..n-1 in ascending order. Allocates, so it belongs to set-up only.
  void reset(unsigned n);
  bool empty() const { return mHead < 0 && mFresh >= mSize; }
  // The index the next take returns; -1 when empty.
  int front() const;
  // Removes and returns the front index; -1 when empty.
  int popFront();
  // index must be one the list handed out and has not had back.
  void pushFront(int index);
  // Walks the list; for tests and diagnostics, not for hot paths.
  std::vector<int> toVector() const;

private:
  // The list is the returned slots, last returned first, then the fresh ones from mFresh up: only
  // a returned slot needs a link, so the links are written as slots come back, never at reset.
  std::unique_ptr<int[]> mNext;
  int mSize;
  int mFresh;
  int mHead;
};

}  // namespace Orvane
