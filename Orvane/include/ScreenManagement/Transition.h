// A short full-screen effect that covers the view, lets the screen stack change while it is
// covered, and uncovers it again. The screen stack creates transitions through the
// TransitionLoader, drives them once a frame and deletes them when they report TP_Done.
#pragma once

#include "Utilities/PropertyList.h"

namespace Orvane {

class Transition {
public:
  // What update() reports; TP_Covered lasts exactly one frame.
  enum Phase : unsigned int { TP_Covering = 1, TP_Covered = 2, TP_Uncovering = 3, TP_Done = 4 };

  virtual ~Transition();
  virtual void setup(float /*duration*/) {}
  virtual void setup(float duration, const PropertyList& list);
  virtual unsigned int update(float /*elapsedSeconds*/) { return TP_Done; }
  virtual void draw() {}
};

}  // namespace Orvane
