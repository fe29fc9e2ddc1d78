// Transition id 2: a grid of blocks in the transition's colour fills the view in random order and
// empties it again.
#pragma once

#include <vector>

#include "ScreenManagement/Transition.h"

namespace Orvane {

class Transition_Block : public Transition {
public:
  Transition_Block();
  using Transition::setup;
  void setup(float duration) override;
  void setup(float duration, const PropertyList& list) override;
  unsigned int update(float elapsedSeconds) override;
  void draw() override;

  Vector2 mBlockSize;
  int mColumns;
  int mRows;
  int mBlockCount;
  int mShownCount;
  std::vector<bool> mBlocks;  // true: drawn
  float mQuadAngle;

private:
  void _setGrid(int columns, int rows);
  // Sets (or clears) count blocks that are not yet so, picked at random.
  void _flipRandomBlocks(int count, bool set);
  // Moves the shown count up to target, flipping the difference.
  void _showUpTo(int target, bool set);
};

}  // namespace Orvane
