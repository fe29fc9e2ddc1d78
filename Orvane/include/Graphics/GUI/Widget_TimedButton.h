// A button with a countdown. A press starts or stops it; while it runs, every update reports the time
// left (float1), its share of the full time (float2) and whether it still runs (int1), with flag true
// only in the update after a press. When the time is up the button turns inactive and refuses
// fingers. The ring of time left and the elapsed sector are drawn at once, outside the batch, so the
// batch is flushed and restarted in between. The fade does not apply.
//
// Both textures are shared.
#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"

namespace Orvane {

class Widget_TimedButton : public Widget {
public:
  Widget_TimedButton(int id, Vector2 position, Vector2 size);

  // Each takes the texture's UV rectangle when the texture is valid.
  void setActiveTexture(SharedPtr<Texture> texture);
  void setInactiveTexture(SharedPtr<Texture> texture);

  // Sets mActive only, leaving the base flag alone; false also stops the countdown, silently.
  void setEnabled(bool enabled) override;
  void reset() override;
  bool update(float elapsed, WidgetActionRet& ret) override;
  void draw(SpriteBatch* batch) override;
  bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;

  // Time left over the full time; 0 while the full time is not positive.
  float _timeFraction() const;

  SharedPtr<Texture> mActiveTexture;
  SharedPtr<Texture> mInactiveTexture;
  Rect mActiveUVRect;
  Rect mInactiveUVRect;
  // Whether the button can be pressed.
  bool mActive;
  bool mRunning;
  // Seconds.
  float mTimeLeft;
  float mMaxTime;
  Color mElapsedColor;
  Color mRingColor;
  // 0..15, one step per reporting update; the first three steps flash.
  int mBlinkCounter;
  // A press waits for update.
  bool mPressed;

private:
  void _drawSectors(const Vector2& centre, float angleDegrees, float width) const;
};

}  // namespace Orvane
