// A horizontal drag control over a row of stops: the player drags sideways and, on release, the view
// settles on a stop chosen from the drag's direction. Its offset moves a camera's x, a set of groups
// and a set of labels; the label of the current stop gets the selected background. Reports nothing.
//
// Stops, groups, labels and the camera are the caller's and must outlive the widget; the label
// textures are shared.
#pragma once

#include <vector>

#include "Containers/SharedPtr.h"
#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Vector2.h"

namespace Orvane {

class Camera;
class Node;
class Widget_Group;
class Widget_Label;

class Widget_ScrollableCamera : public Widget {
public:
  enum State { S_IDLE = 0, S_DRAGGING = 1, S_SETTLING = 2 };

  Widget_ScrollableCamera(int id, Vector2 position, Vector2 size);

  // Only the stop's local x is read; stops go left to right, so one not right of the last is refused.
  bool addStop(Node* stop);
  // The base x is the group's or label's local x now.
  void addGroup(Widget_Group* group);
  void addLabel(Widget_Label* label);
  // Null: no camera.
  void setCamera(Camera* camera);
  void setLabelTextures(SharedPtr<Texture> normal, SharedPtr<Texture> selected);

  // Draws the labels; the widget itself draws nothing.
  void draw(SpriteBatch* batch) override;
  bool update(float elapsed, WidgetActionRet& ret) override;

  // Without stops every finger is ignored.
  bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
  bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
  bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
  bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
  void releaseFingerUp(int fingerId, FingerInfo* finger) override;
  bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
  void notifyFingerLost(int fingerId, FingerInfo* finger) override;

  // first: a new drag starts, with no movement yet.
  void _updateFinger(bool first);
  // The labels' backgrounds for the current index.
  void _updateSlider();
  float _stopX(int stop) const;
  // From the offset, in stops.
  float _fractionalIndex() const;

  FingerInfo* mFinger;
  int mFingerId;
  int mIndex;
  float mFractionalIndex;
  int mTarget;
  int mState;
  int mStopCount;
  // Pixels; the view is on stop i when the offset is minus its x.
  float mOffset;
  float mLastDelta;
  // Pixels per second.
  float mVelocity;
  float mFriction;
  std::vector<Node*> mStops;
  std::vector<Widget_Group*> mGroups;
  std::vector<Widget_Label*> mLabels;
  std::vector<int> mLabelBaseX;
  std::vector<int> mGroupBaseX;
  Camera* mCamera;
  SharedPtr<Texture> mLabelTexture;
  SharedPtr<Texture> mSelectedLabelTexture;

private:
  // On a release: the stop the drag's direction points to.
  void _release();
  void _settle(float elapsed);
  // A touch-down this widget never held ends when that finger is gone or held elsewhere.
  bool _unheldFingerGone() const;
  void _moveFollowers();
};

}  // namespace Orvane
