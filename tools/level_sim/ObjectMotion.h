// With --events, what objects do that no report of theirs says: a fan or vacuum whose wind
// reaches water ("step=N fan NAME push water=K" when the first water enters its zone after none
// was there, "pull" for a vacuum that draws), and an object with a path that starts and stops
// moving, switched or dragged ("step=N object NAME moves", "step=N object NAME stops at=X,Y",
// the place in cells), the first particle a grate stops ("step=N grate NAME holds") and
// each start and stop of an object's geared motor ("step=N motor NAME runs", "halts"), a touch
// spout held open and let go ("step=N spout NAME pours", "closes") and each change of the fluid a
// converter hands its spout ("step=N converter NAME fluid=F", F a fluid type).
#pragma once

#include <vector>

#include "Math/Vector2.h"

namespace Zelvo {
class InteractiveObject;
class World;
}  // namespace Zelvo

namespace ZelvoTools {

class ObjectMotion {
public:
  void watch(Zelvo::World& world);
  void afterStep(Zelvo::World& world, long step);

private:
  struct Watched {
    Zelvo::InteractiveObject* object;
    Orvane::Vector2 last;
    bool moving;
    int water;
  };
  std::vector<Watched> mWinds;
  std::vector<Watched> mMovers;
  // For a grate, moving says it has held a particle already.
  std::vector<Watched> mGrates;
  // For an object with a gear, moving is its motor running.
  std::vector<Watched> mMotors;
  // For a touch spout, moving is its valve open; for a converter, water is its current fluid.
  std::vector<Watched> mTaps;
  std::vector<Watched> mConverters;
};

}  // namespace ZelvoTools
