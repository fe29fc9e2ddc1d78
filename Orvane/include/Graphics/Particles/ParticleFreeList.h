// The free slots of a particle pool as a singly linked list of indices threaded through one array,
// so that taking and returning a slot never allocates. Fresh slots come out in ascending order; a
// returned slot goes to the front and is the next one taken.
#pragma once

#include <vector>

namespace Orvane {

class ParticleFreeList {
public:
  ParticleFreeList();

  // Lists 0..n-1 in ascending order. Allocates, so it belongs to set-up only.
  void reset(unsigned n);
  bool empty() const { return mHead < 0; }
  // The index the next take returns; -1 when empty.
  int front() const { return mHead; }
  // Removes and returns the front index; -1 when empty.
  int popFront();
  // index must be one the list handed out and has not had back.
  void pushFront(int index);
  // Walks the list; for tests and diagnostics, not for hot paths.
  std::vector<int> toVector() const;

private:
  std::vector<int> mNext;
  int mHead;
};

}  // namespace Orvane
