// An invisible widget that keeps every finger that lands on it, however it moves, and reports each
// frame how many it holds and how many it has lost; the screen reads the tables directly. A finger
// that leaves the rectangle, is lifted or is taken elsewhere is lost the same way, and stays in the
// lost list (with its last position) until the screen has handled it.
//
// The finger records belong to the manager and are valid only while the finger is caught.
#pragma once

#include <list>
#include <map>

#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/GUI/Widget.h"
#include "Math/Vector2.h"

namespace Orvane {

class Widget_FingerCatcher : public Widget {
public:
  struct CaughtFingerInfo {
    // 0 in the update it was caught, then +1 for every update that kept it.
    int age;
    // Not owned.
    FingerInfo* finger;
  };

  Widget_FingerCatcher(int id, Vector2 position, Vector2 size);

  // (0, 0) for a finger never seen.
  Vector2 getLostFingerPosition(int id) const;
  // Where a finger's path began when the catcher took it: where it was put down (a finger that
  // moved before the manager routed it has already left that point), or, for one that entered,
  // where it last stood. (0, 0) for a finger never seen.
  Vector2 getFingerStartPosition(int id) const;
  // Also forgets the finger's last position, unless it has been caught again meanwhile.
  void lostFingerHandled(int id);

  // Drops the caught fingers only: lost fingers are still to be reported.
  void reset() override;
  // int1 = fingers held, int2 = fingers lost and not yet handled; reports every frame.
  bool update(float elapsed, WidgetActionRet& ret) override;

  bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
  bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
  bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
  bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
  void releaseFingerUp(int fingerId, FingerInfo* finger) override;
  bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
  void notifyFingerLost(int fingerId, FingerInfo* finger) override;

  std::map<int, CaughtFingerInfo> mCaughtFingers;
  std::map<int, Vector2> mLastPositions;
  std::map<int, Vector2> mStartPositions;
  // In the order they were lost.
  std::list<int> mLostFingers;
  // Accept fingers that move onto the catcher from elsewhere.
  bool mCatchEntered;

private:
  bool _catchFinger(int fingerId, FingerInfo* finger);
  bool _keepFinger(int fingerId, FingerInfo* finger);
  bool _releaseFinger(int fingerId, FingerInfo* finger);
};

}  // namespace Orvane
