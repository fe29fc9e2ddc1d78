// One finger that is down, as the widget manager routes it. The manager owns the records; widgets
// read them during a call of the finger contract and may keep the finger id, never the record.
#pragma once

#include "Math/Vector2.h"

namespace Orvane {

class Widget;

struct FingerInfo {
  // 2 is not used.
  enum FingerState {
    FS_NEW = 0,    // down, not yet routed by an update
    FS_MOVED = 1,  // moved since the last update
    FS_HELD = 3,   // routed and not moved since
  };

  int state;
  Vector2 position;
  // Where the finger was at the end of the last update in which it had moved.
  Vector2 previousPosition;
  // Null while no widget holds the finger.
  Widget* owner;
};

}  // namespace Orvane
