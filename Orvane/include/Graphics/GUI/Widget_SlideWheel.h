// A wheel or strip dragged along the widget's downward axis. While held it reports its position
// (float1, pixels along the axis) and speed (float2) every frame; released, it coasts with damping
// and reports nothing. Drawn as one flat quad or as a drum of 16 slices whose heights follow a sine,
// so the texture seems to roll over a cylinder.
//
// The texture is shared; the finger record is the manager's and kept only while held.
#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Vector2.h"

namespace Orvane {

class Widget_SlideWheel : public Widget {
public:
  static const int WARP_SLICES = 16;

  Widget_SlideWheel(int id, Vector2 position, Vector2 size);

  // Pixels.
  void setPadding(float left, float right, float top, float bottom);

  void reset() override;
  bool update(float elapsed, WidgetActionRet& ret) override;
  // Nothing without a texture.
  void draw(SpriteBatch* batch) override;

  bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
  bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
  bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
  bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
  void releaseFingerUp(int fingerId, FingerInfo* finger) override;
  bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
  void notifyFingerLost(int fingerId, FingerInfo* finger) override;

  // The held finger's movement along the axis since its last step.
  void _slideStep();

  // Not used in drawing.
  Color mColor;
  SharedPtr<Texture> mTexture;
  bool mWarpUV;
  float mSpeed;
  float mDamping;
  float mPosition;
  float mLastDelta;
  float mUVPerPixel;
  Vector2 mUVScale;
  // (left + right, top + bottom).
  Vector2 mPaddingTotal;
  // ((left - right) / 2, (top - bottom) / 2).
  Vector2 mPaddingOffset;
  FingerInfo* mFinger;

private:
  void _drawFlat(SpriteBatch* batch, float angle);
  void _drawWarped(SpriteBatch* batch, float angle);
};

}  // namespace Orvane
