// An invisible widget that turns up to two fingers into gestures for the screen: down, drag, tap,
// release and, while two fingers are held, the change of their distance. A gesture is reported once,
// in the update after it happened, with its code in int1 and the first finger's id in int2.
//
// The finger records belong to the manager; the canvas keeps them only while it holds the fingers.
#pragma once

#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/GUI/Widget.h"
#include "Math/Vector2.h"

namespace Orvane {

class Widget_Canvas : public Widget {
public:
  enum Gesture {
    G_NONE = 0,
    G_DOWN = 1,
    G_DRAG = 2,
    G_TAP = 3,
    G_RELEASE = 4,
    G_DISTANCE = 5,  // never pending: reported whenever two fingers are held
  };

  Widget_Canvas(int id, Vector2 position, Vector2 size);

  void reset() override;
  // Also counts the press time of a finger that was put down.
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
  // Seconds since the last finger went down; -1 after a finger entered, which never times out.
  float mPressTime;
  Vector2 mGesturePoint;
  int mFinger1Id;
  int mFinger2Id;
  int mGesture;
  bool mAcceptEntered;
  // A release after at least this press time, or at least this far from the down point, is no tap.
  float mTapDuration;
  float mTapDistance;

private:
  bool _takeSlot(int fingerId, FingerInfo* finger);
  void _keepFinger(FingerInfo* finger);
  bool _releaseFinger(FingerInfo* finger);
  void _secondFingerMovesUp();
  void _reportPending(WidgetActionRet& ret);
};

}  // namespace Orvane
