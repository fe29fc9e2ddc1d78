// A round knob turned by a finger circling its centre. While held it reports its accumulated turn
// (float1, degrees) and speed (float2, degrees per second) every frame; released, it spins on with
// damping and reports nothing. A disc in the held colour is drawn over it while a finger holds it.
//
// The texture is shared; the finger record is the manager's and kept only while held.
#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"

namespace Orvane {

class Widget_Spinner : public Widget {
public:
  Widget_Spinner(int id, Vector2 position, Vector2 size);

  void setTexture(SharedPtr<Texture> texture);

  void reset() override;
  bool update(float elapsed, WidgetActionRet& ret) override;
  void draw(SpriteBatch* batch) override;

  // Only inside the circle inscribed in the rectangle, and one finger at a time.
  bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
  bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
  bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
  bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
  void releaseFingerUp(int fingerId, FingerInfo* finger) override;
  bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
  void notifyFingerLost(int fingerId, FingerInfo* finger) override;

  // The turn of the held finger's last step, at most 90 degrees; clockwise on screen is positive.
  void _turnStep();

  Color mHeldColor;
  SharedPtr<Texture> mTexture;
  Rect mUVRect;
  // Degrees per second.
  float mSpeed;
  // Speed factor per update while free.
  float mDamping;
  // Degrees.
  float mAngle;
  float mLastDelta;
  FingerInfo* mFinger;

private:
  bool _hold(FingerInfo* finger);
};

}  // namespace Orvane
