// Transition id 3: the screens are captured into a texture of the transition's own, and that
// picture slides out of the view while a mask (a texture or a coloured rectangle) slides in behind
// it; at the cover the new screens are captured and slide in after the mask, which leaves on the
// far side. The transition owns its framebuffer and capture texture.
#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/Textures/Texture.h"
#include "ScreenManagement/Transition.h"

namespace Orvane {

class Transition_Slide : public Transition {
public:
  Transition_Slide();
  ~Transition_Slide() override;
  using Transition::setup;
  void setup(float duration) override;
  void setup(float duration, const PropertyList& list) override;
  unsigned int update(float elapsedSeconds) override;
  void draw() override;

  void _setupRenderTextureBuffer();
  void _goIntro();
  void _goOutro();
  void _renderGameScreenToTexture();

  unsigned mFramebuffer;
  unsigned mCaptureTexture;
  int mCaptureSize[2];  // pixels
  Vector2 mCaptureUV;   // the captured share of the power-of-two texture
  int mDirection;
  bool mCapturing;
  Vector2 mPictureStart;
  Vector2 mPictureEnd;
  Vector2 mMaskStart;
  Vector2 mMaskEnd;
  Vector2 mMaskSize;
  Color mMaskColor;
  SharedPtr<Texture> mMaskTexture;
  int mStage;  // 0 covering, 1 covered reported, 2 uncovering

private:
  void _resetMask();
  // The signed offset from the view centre to just outside the view, along the direction's axis;
  // false for a direction that has no axis.
  bool _slideOffset(Vector2& offset) const;
  // The caption colour faded in by p, or out by p: each channel's change truncated.
  Color _captionFaded(float p, bool out) const;
  // Orthographic view points, y down, whole points.
  static void _loadViewProjection();
};

}  // namespace Orvane
