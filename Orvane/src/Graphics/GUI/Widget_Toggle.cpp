/*
 * Flips between on and off at the moment of a press and draws the matching texture with two
 * captions. The press changes mOn and sets mChanged, which the next update turns into one report
 * of the new state. No finger is held, so moving or resting one changes nothing.
 */
#include "Graphics/GUI/Widget_Toggle.h"

#include "Graphics/BitmapFont.h"
#include "Graphics/SpriteBatch.h"

namespace Orvane {

namespace {

const float kCaptionGap = 16;

Rect widgetToggleTextureUVRect(const Texture& texture) {
  return Rect(texture.mMinUV, texture.mMaxUV - texture.mMinUV);
}

}  // namespace

Widget_Toggle::Widget_Toggle(int id, Vector2 position, Vector2 size)
    : Widget(id, WT_TOGGLE, position, size, WO_PORTRAIT, 1),
      mTextScale(1),
      mTextColor(Color::Black),
      mAlign(TA_RIGHT),
      mOn(false),
      mChanged(false) {}

void Widget_Toggle::setTextureOn(SharedPtr<Texture> texture) {
  mTextureOn = texture;
  // A null texture leaves the old rectangle in place, which does no harm because draw tests the
  // textures before using it.
  if (mTextureOn) mOnUVRect = widgetToggleTextureUVRect(*mTextureOn);
}

void Widget_Toggle::setTextureOff(SharedPtr<Texture> texture) {
  mTextureOff = texture;
  if (mTextureOff) mOffUVRect = widgetToggleTextureUVRect(*mTextureOff);
}

bool Widget_Toggle::update(float /*elapsed*/, WidgetActionRet& ret) {
  if (!mChanged) return false;
  // Presses between two updates merge into one report: off, on and off again is reported as a
  // change whose flag is false.
  mChanged = false;
  ret.flag = mOn;
  return true;
}

bool Widget_Toggle::acceptNewFingerDown(int /*fingerId*/, FingerInfo* /*finger*/) {
  if (!mEnabled) return false;
  mOn = !mOn;
  mChanged = true;
  return true;
}

bool Widget_Toggle::acceptNewFingerEntered(int /*fingerId*/, FingerInfo* /*finger*/) {
  // Only a press flips the switch. A finger that slides onto it is turned down.
  return false;
}

bool Widget_Toggle::releaseFingerMoved(int /*fingerId*/, FingerInfo* /*finger*/) {
  return false;
}

bool Widget_Toggle::releaseFingerStayed(int /*fingerId*/, FingerInfo* /*finger*/) {
  return false;
}

void Widget_Toggle::draw(SpriteBatch* batch) {
  const int layer = getLayer();
  const float angle = _getAngle();
  // Both textures are needed, so with only one set neither state is drawn.
  if (mTextureOn && mTextureOff) {
    batch->drawQuad(layer, mOn ? mTextureOn : mTextureOff, getWorldPosition() + mDrawOffset, angle, getSize(),
                    mOn ? mOnUVRect : mOffUVRect, Color::White, VCBM_MODULATE);
  }
  if (mFont != nullptr) _drawCaptions(batch, layer, angle);
}

void Widget_Toggle::_drawCaptions(SpriteBatch* batch, int layer, float angle) {
  // Measured at scale 1 and then scaled, to match the mTextScale that drawString is given below.
  const Vector2 onSize = mFont->measureString(mTextOn, 1) * mTextScale;
  const Vector2 offSize = mFont->measureString(mTextOff, 1) * mTextScale;
  const Vector2 size = getSize();
  const Vector2 centre = getWorldPosition();
  Vector2 onAt;
  Vector2 offAt;
  if (mAlign == TA_RIGHT) {
    onAt = centre + Vector2(0.51f * size.x, -0.5f * size.y);
    // The off caption's own height is taken off to fit it inside the lower edge: on a widget 60
    // high with text 20 high it goes at 30 - 20 = 10 from the centre.
    offAt = centre + Vector2(0.51f * size.x, 0.5f * size.y - offSize.y);
  } else if (mAlign == TA_LEFT_RIGHT) {
    onAt = centre + Vector2(0.5f * size.x + kCaptionGap, 0.5f * onSize.y);
    // Strings are drawn left-justified, so the caption's width is taken off too: widget 100 and
    // text 30 wide give -50 - 30 - 16 = -96, and the text ends 16 short of the widget.
    offAt = centre + Vector2(-0.5f * size.x - offSize.x - kCaptionGap, 0.5f * offSize.y);
  } else {
    // Any other alignment draws no captions.
    return;
  }
  batch->drawString(layer, mFont, mTextOn, onAt, angle, mTextScale, mTextColor, SpriteBatch::SJ_LEFT);
  batch->drawString(layer, mFont, mTextOff, offAt, angle, mTextScale, mTextColor, SpriteBatch::SJ_LEFT);
}

}  // namespace Orvane
