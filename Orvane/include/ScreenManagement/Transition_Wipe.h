// Transition id 0: an opaque black view-sized quad slides in from one side, covers the view and
// slides out, easing in and out.
#pragma once

#include "ScreenManagement/Transition.h"

namespace Orvane {

class Transition_Wipe : public Transition {
public:
  // Directions of "wipeDirection", "wipeDirectionIn" and "wipeDirectionOut".
  enum Direction { WD_LEFT = 0, WD_RIGHT = 1, WD_UP = 2, WD_DOWN = 3 };

  Transition_Wipe();
  using Transition::setup;
  void setup(float duration) override;
  void setup(float duration, const PropertyList& list) override;
  unsigned int update(float elapsedSeconds) override;
  void draw() override;

  Vector2 mStartPosition;
  Vector2 mMiddlePosition;
  Vector2 mEndPosition;
  Vector2 mCurrentPosition;
  float mQuadAngle;
  Vector2 mQuadSize;
  Color mQuadColor;
};

}  // namespace Orvane
