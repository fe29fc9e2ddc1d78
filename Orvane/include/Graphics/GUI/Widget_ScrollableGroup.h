// A drag-scrolled viewport onto one group larger than the widget's own rectangle. The group follows a
// dragging finger on the axes of the direction mask, stretches at half speed up to 200 pixels past
// its limits, coasts with a friction per update after release and settles back inside by halves.
// It never takes a finger on touch-down, so taps reach the group's members; a member's moving
// finger is handed over to it. It draws nothing and reports no events.
//
// The group and the held finger are not owned; the group is moved through its own position setter.
#pragma once

#include "Graphics/GUI/Widget.h"
#include "Math/Vector2.h"

namespace Orvane {

class Widget_Group;

class Widget_ScrollableGroup : public Widget {
public:
  Widget_ScrollableGroup(int id, Vector2 position, Vector2 size);
  // Forgets the group without touching it.
  ~Widget_ScrollableGroup() override;

  // Limits are taken from both sizes now and not recomputed later; the offset stays.
  void setGroup(Widget_Group* group);
  // Components 0 or 1; from the next finger step or snap on.
  void setDirectionMask(Vector2 mask);
  // Brings the member to the origin as far as the limits allow. Logs and changes nothing without a
  // group or when no member has the id.
  void snapTo(int id);
  // -1 shows the group's top (left) end, 0 its centre, +1 its bottom (right) end; logs and changes
  // nothing without a group.
  void snapTo(Vector2 relative);
  // Clamped, unmasked offsets; false with no group or no such member.
  bool _widgetPositionToOffset(int id, Vector2& offset) const;
  bool _relativePositionToOffset(const Vector2& relative, Vector2& offset) const;

  void draw(SpriteBatch* batch) override;
  // Always false.
  bool update(float elapsed, WidgetActionRet& ret) override;

  bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
  bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
  bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
  bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
  void releaseFingerUp(int fingerId, FingerInfo* finger) override;
  bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
  void notifyFingerLost(int fingerId, FingerInfo* finger) override;

  // Null when none.
  FingerInfo* mHeldFinger;
  // The finger last seen going down or held; -1 when none.
  int mFingerId;
  Widget_Group* mGroup;
  Vector2 mGroupSize;
  Vector2 mUpperLimit;
  Vector2 mLowerLimit;
  // Pixels; the group stands at mOrigin + mOffset.
  Vector2 mOffset;
  // The masked finger movement of the latest finger step.
  Vector2 mLastDelta;
  Vector2 mOrigin;
  // Pixels per second.
  Vector2 mVelocity;
  // Per update, not per second.
  float mFriction;
  Vector2 mDirectionMask;
  // How far a drag may pull past a limit, in pixels.
  int mOvershootAllowance;

private:
  void _updateFinger(bool first);
  float _dragAxis(float offset, float delta, float lower, float upper) const;
  Vector2 _clampToLimits(const Vector2& offset) const;
  void _forgetFinger();
};

}  // namespace Orvane
