// Transition id 1: a view-sized quad fades from transparent to the transition's colour (made
// opaque) and back; the caption fades with it.
#pragma once

#include "ScreenManagement/Transition.h"

namespace Orvane {

class Transition_Fade : public Transition {
public:
  Transition_Fade();
  using Transition::setup;
  void setup(float duration) override;
  void setup(float duration, const PropertyList& list) override;
  unsigned int update(float elapsedSeconds) override;
  void draw() override;

  Vector2 mQuadSize;
  Vector2 mQuadPosition;
  float mQuadAngle;
  Color mCurrentColor;
  Color mStartColor;
  Color mFullColor;
};

}  // namespace Orvane
