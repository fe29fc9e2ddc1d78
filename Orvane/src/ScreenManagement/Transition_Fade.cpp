/*
 * Covers the view with a screen-sized quad whose colour fades in from clear, then fades out again
 * to show what lies behind it. setup fixes the quad and its two end colours, update turns the
 * stage and progress from _advance into the current quad and caption colours, and draw paints what
 * update left there.
 */
#include "ScreenManagement/Transition_Fade.h"

#include "Utilities/ScreenCoord.h"

namespace Orvane {

Transition_Fade::Transition_Fade() : mQuadAngle(0), mStartColor(0, 0, 0, 0) {}

void Transition_Fade::setup(float duration) {
  _resetTiming(duration);
  mQuadSize = ScreenCoord::sScreenSize;
  mQuadPosition = ScreenCoord::sScreenSize * 0.5f;
  mStartColor = Color(0, 0, 0, 0);
  mFullColor = Color(0, 0, 0, 255);
  mCurrentColor = mStartColor;
}

void Transition_Fade::setup(float duration, const PropertyList& list) {
  setup(duration);
  Transition::setup(duration, list);
  mStartColor = Color(0, 0, 0, 0);
  // Alpha is fixed at 255 whatever mColor holds, so the quad is fully opaque once the view is
  // covered.
  mFullColor = Color(mColor.r, mColor.g, mColor.b, 255);
  _readFlag(list, tk_fadeIn, mPlayIn);
  _readFlag(list, tk_fadeOut, mPlayOut);
}

unsigned int Transition_Fade::update(float elapsedSeconds) {
  float progress = 0;
  const Stage stage = _advance(elapsedSeconds, progress);
  switch (stage) {
    case STAGE_COVERING:
      mCurrentColor = _lerpColor(mStartColor, mFullColor, progress);
      mFontDrawColor = _lerpColor(mStartColor, mFontColor, progress);
      break;
    case STAGE_COVER_DONE:
    case STAGE_COVERED:
      mCurrentColor = mFullColor;
      mFontDrawColor = mFontColor;
      break;
    case STAGE_UNCOVERING:
      // The ends are swapped against the covering stage, so rising progress now takes the colour
      // away.
      mCurrentColor = _lerpColor(mFullColor, mStartColor, progress);
      mFontDrawColor = _lerpColor(mFontColor, mStartColor, progress);
      break;
    case STAGE_DONE:
      mCurrentColor = mStartColor;
      break;
  }
  return _phaseOf(stage);
}

void Transition_Fade::draw() {
  _startViewBatch(true);
  mSpriteBatch.drawQuadColored(mQuadPosition, mQuadAngle, mQuadSize, mCurrentColor);
  _drawFont();
  mSpriteBatch.flush();
}

}  // namespace Orvane
