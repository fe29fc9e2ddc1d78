/*
 * Moves a screen-sized quad from outside the view to its middle and then out again, so that it
 * hides the view in between. setup chooses the three points in relative units and converts them
 * through toView, update eases the quad from one to the next by the stage that _advance reports,
 * and draw paints it there.
 */
#include "ScreenManagement/Transition_Wipe.h"

#include <cmath>

#include "Utilities/ScreenCoord.h"

namespace Orvane {

namespace {

const double kTransitionWipePi = 3.14159265358979323846;

Vector2 toView(const Vector2& relative) {
  return ScreenCoord::toScreen(ScreenCoord(relative, Vector2(0, 0)));
}

// Ease in and out over progress 0..1.
float eased(float progress) {
  // Half a cosine wave, slow at both ends: 0.25 gives about 0.15, 0.5 gives 0.5 and 1 gives 1.
  return float(0.5 - 0.5 * std::cos(kTransitionWipePi * progress));
}

// Relative positions, indexed by direction: where a quad moving that way enters and leaves.
const Vector2 kEntries[4] = {Vector2(1.5f, 0.5f), Vector2(-0.5f, 0.5f), Vector2(0.5f, 1.5f),
                             Vector2(0.5f, -0.5f)};
// Each exit equals the entry of the opposite direction: index 0 enters at x 1.5 and leaves at x
// -0.5.
const Vector2 kExits[4] = {Vector2(-0.5f, 0.5f), Vector2(1.5f, 0.5f), Vector2(0.5f, -0.5f),
                           Vector2(0.5f, 1.5f)};

// Sets position from the table entry of a key's direction; unknown directions leave it.
void readDirection(const PropertyList& list, const char* key, const Vector2* table, Vector2& position) {
  const Property* value = list.getValueForKey(key);
  if (value == nullptr) return;
  // The number comes from the list and may be any int, so it is checked before it indexes the
  // table.
  const int direction = value->asInt();
  if (direction >= Transition_Wipe::WD_LEFT && direction <= Transition_Wipe::WD_DOWN)
    position = toView(table[direction]);
}

}  // namespace

Transition_Wipe::Transition_Wipe() : mQuadAngle(0) {}

void Transition_Wipe::setup(float duration) {
  _resetTiming(duration);
  mQuadSize = ScreenCoord::sScreenSize;
  mQuadColor = Color(0, 0, 0, 255);
  mStartPosition = toView(Vector2(0.5f, 1.5f));
  mMiddlePosition = toView(Vector2(0.5f, 0.5f));
  mEndPosition = toView(Vector2(0.5f, -1.5f));
  mCurrentPosition = mStartPosition;
}

void Transition_Wipe::setup(float duration, const PropertyList& list) {
  setup(duration);
  Transition::setup(duration, list);
  // The order matters: the general key sets both points, then the in and out keys each replace one
  // of them. With only the out key added, the start still follows the general direction.
  readDirection(list, tk_wipeDirection, kEntries, mStartPosition);
  readDirection(list, tk_wipeDirection, kExits, mEndPosition);
  readDirection(list, tk_wipeDirectionIn, kEntries, mStartPosition);
  readDirection(list, tk_wipeDirectionOut, kExits, mEndPosition);
  // The plain setup placed the quad before the list was read, so it has to move to the new start.
  mCurrentPosition = mStartPosition;
  _readFlag(list, tk_wipeIn, mPlayIn);
  _readFlag(list, tk_wipeOut, mPlayOut);
}

unsigned int Transition_Wipe::update(float elapsedSeconds) {
  float progress = 0;
  const Stage stage = _advance(elapsedSeconds, progress);
  switch (stage) {
    case STAGE_COVERING:
      mCurrentPosition = mStartPosition + (mMiddlePosition - mStartPosition) * eased(progress);
      break;
    case STAGE_COVER_DONE:
    case STAGE_COVERED:
      mCurrentPosition = mMiddlePosition;
      break;
    case STAGE_UNCOVERING:
      mCurrentPosition = mMiddlePosition + (mEndPosition - mMiddlePosition) * eased(progress);
      break;
    case STAGE_DONE:
      mCurrentPosition = mEndPosition;
      break;
  }
  return _phaseOf(stage);
}

void Transition_Wipe::draw() {
  _startViewBatch(false);
  mSpriteBatch.drawQuadColored(mCurrentPosition, mQuadAngle, mQuadSize, mQuadColor);
  _drawFont();
  mSpriteBatch.flush();
}

}  // namespace Orvane
