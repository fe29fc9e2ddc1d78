// A handle dragged along a straight track (left to right when portrait). Its value runs from the
// minimum to the maximum in whole steps; every finger step, also of a resting finger, is reported
// by the next update in float1. Step marks and a line through them are drawn once a step texture is
// given. A slider linked to a scrollable set drags the set's pages and is moved by them.
//
// Textures are shared; the linked set and the held finger are not owned.
#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Vector2.h"

namespace Orvane {

class Widget_ScrollableSet;

class Widget_Slider : public Widget {
public:
  // Beyond this many step intervals the marks would only smear into the line.
  static const int kMaxDrawnStepMarks = 1000;

  Widget_Slider(int id, Vector2 position, Vector2 size);

  // The handle's centre travels over the widget's width less the handle's.
  void setHandleSize(Vector2 size);
  void setStepSize(Vector2 size);
  // Snapped towards zero to a whole number of steps.
  float getValue() const;
  // No clamping and no event; for the linked set.
  void setValue(float value);
  void linkScrollSet(Widget_ScrollableSet* set);
  // The set and the screens leave the slider alone while the player drags it.
  bool isHoldingFinger() const { return mHeldFinger != nullptr; }
  // Moves the handle under the held finger.
  void _setValue();
  // The handle's place along the travel for the stepped value, 0..1.
  float _steppedFraction() const;

  void draw(SpriteBatch* batch) override;
  void reset() override;
  bool update(float elapsed, WidgetActionRet& ret) override;

  bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
  // A finger that starts elsewhere never reaches the slider.
  bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
  bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
  bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
  void releaseFingerUp(int fingerId, FingerInfo* finger) override;
  // The drag goes on outside the rectangle.
  bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
  void notifyFingerLost(int fingerId, FingerInfo* finger) override;

  FingerInfo* mHeldFinger;
  SharedPtr<Texture> mBGTexture;
  SharedPtr<Texture> mHandleTexture;
  SharedPtr<Texture> mStepTexture;
  SharedPtr<Texture> mLineTexture;
  Vector2 mHandleSize;
  float mTravelLength;
  Vector2 mStepSize;
  // Finger minus handle centre when taken; (0, 0) when the touch was off the handle.
  Vector2 mGrabOffset;
  float mMinimum;
  float mMaximum;
  float mStep;
  // Along the travel, 0 at the start, 1 at the end.
  float mFraction;
  // Largest change of the fraction in one finger step.
  float mMaxChange;
  bool mChanged;
  // Radians added to the handle's rotation.
  float mHandleAngle;
  bool mDrawSteps;
  // Intervals between the marks.
  int mStepMarkCount;
  Widget_ScrollableSet* mLinkedSet;

private:
  void _holdFinger(FingerInfo* finger);
  void _drawSteps(SpriteBatch* batch, const Vector2& centre, const Vector2& along, float angle,
                  const Color& tint) const;
};

}  // namespace Orvane
