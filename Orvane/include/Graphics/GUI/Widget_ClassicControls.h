// An invisible two-finger pad. Every frame it is visible it reports on which side of its centre the
// first finger is (float1: 1 or -1 along the orientation's axis, 0 without a finger) and how much
// the distance between two fingers changed since the last frame (float2).
//
// The finger records belong to the manager; the pad keeps them only while it holds the fingers.
#pragma once

#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/GUI/Widget.h"
#include "Math/Vector2.h"

namespace Orvane {

class Widget_ClassicControls : public Widget {
public:
  Widget_ClassicControls(int id, Vector2 position, Vector2 size);

  void reset() override;
  bool update(float elapsed, WidgetActionRet& ret) override;

  // A third finger is refused.
  bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
  bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
  bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
  bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
  void releaseFingerUp(int fingerId, FingerInfo* finger) override;
  bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
  void notifyFingerLost(int fingerId, FingerInfo* finger) override;

  FingerInfo* mFinger1;
  // Never set while mFinger1 is empty.
  FingerInfo* mFinger2;

private:
  bool _take(FingerInfo* finger);
  void _drop(FingerInfo* finger);
};

}  // namespace Orvane
