/*
 * Draws text, shrunk to fit and aligned inside a box, over an optional tiled background. Text is
 * measured at scale 1; _setTextScale then fits it into the box less its padding, and
 * _setTextTopLeft works out the offset that draw subtracts from the centre. Both read mTextSize
 * and the paddings, so these must be current first, and the scale must be settled before the
 * placing. Separately, mUVRect decides which part of the background texture is shown, and tiles,
 * offset and animation all act on it.
 */
#include "Graphics/GUI/Widget_Label.h"

#include <algorithm>

#include "Graphics/BitmapFont.h"
#include "Graphics/SpriteBatch.h"

namespace Orvane {

namespace {

const char* const kDefaultFont = "normal";
const Color kDisabledTextColor(0, 0, 0, 96);

Rect textureUVRect(const Texture& texture) {
  return Rect(texture.mMinUV, texture.mMaxUV - texture.mMinUV);
}

// The scale that fits length into room; a room of nothing or less gives 0, never a mirrored text.
float fittingScale(float room, float length) {
  // Callers ask only when length exceeds room, so length is above zero wherever the division
  // happens.
  return room > 0 ? room / length : 0;
}

SpriteBatch::Justification justificationFor(Widget_Label::HAlign align) {
  if (align == Widget_Label::HA_LEFT) return SpriteBatch::SJ_LEFT;
  if (align == Widget_Label::HA_RIGHT) return SpriteBatch::SJ_RIGHT;
  return SpriteBatch::SJ_CENTER;
}

}  // namespace

Widget_Label::Widget_Label(int id, const Vector2& position, const Vector2& size)
    : Widget_Label(id, position, size, SharedPtr<Texture>()) {}

Widget_Label::Widget_Label(int id, const Vector2& position, const Vector2& size,
                           SharedPtr<Texture> background)
    : Widget_Label(id, position, size, background, std::string(), kDefaultFont, 0, 0, 0, 0, VA_CENTRE,
                   HA_CENTRE) {}

Widget_Label::Widget_Label(int id, const Vector2& position, const Vector2& size,
                           SharedPtr<Texture> background, const std::string& text,
                           const std::string& fontName, float padding, VAlign vAlign, HAlign hAlign)
    : Widget_Label(id, position, size, background, text, fontName, padding, padding, padding, padding, vAlign,
                   hAlign) {}

// Right comes before left in this parameter list, while _setPaddingFractions and setPadding take
// left first; the call in the body puts them in that order.
Widget_Label::Widget_Label(int id, const Vector2& position, const Vector2& size,
                           SharedPtr<Texture> background, const std::string& text,
                           const std::string& fontName, float paddingRight, float paddingLeft,
                           float paddingTop, float paddingBottom, VAlign vAlign, HAlign hAlign)
    : Widget(id, WT_LABEL, position, size, WO_PORTRAIT, 1),
      mTextTopLeft(0, 0),
      mTextSize(0, 0),
      mBGTexture(background),
      mTiles(1, 1),
      mTileAnimation(0, 0),
      mBGColor(Color::White),
      mTextColor(Color::Black),
      mPaddingLeft(0),
      mPaddingRight(0),
      mPaddingTop(0),
      mPaddingBottom(0),
      mBaseTextScale(1),
      mTextScale(1),
      mVAlign(vAlign),
      mHAlign(hAlign) {
  if (mBGTexture) mUVRect = textureUVRect(*mBGTexture);
  // Order matters: setText fits and places the text using the paddings and the font.
  _setPaddingFractions(paddingLeft, paddingRight, paddingTop, paddingBottom);
  setFont(fontName);
  // Kept even while the font is not registered, so that reloadFont can show it later.
  setText(text);
}

void Widget_Label::setText(const std::string& text) {
  mText = text;
  if (mFont == nullptr || mText.empty()) return;
  mTextSize = mFont->measureString(mText, 1);
  // _setTextScale leaves the scale alone when the text fits, so a scale shrunk for an earlier,
  // longer text has to be put back first.
  mTextScale = mBaseTextScale;
  _setTextScale();
  _setTextTopLeft();
}

void Widget_Label::setBGTexture(SharedPtr<Texture> texture) {
  mBGTexture = texture;
  if (mBGTexture) mUVRect = textureUVRect(*mBGTexture);
  _applyTile();
}

void Widget_Label::setTile(const Vector2& tiles) {
  mTiles = tiles;
  _applyTile();
}

void Widget_Label::setTile(const Vector2& tiles, float aspect) {
  // tiles.y is replaced: in a 200 by 100 label, tiles.x 4 with aspect 1 gives 4 * 1 * 100 / 200 =
  // 2 rows.
  const Vector2 size = getSize();
  // A label of no width has no shape to keep: the tiles stay as given.
  mTiles = size.x != 0 ? Vector2(tiles.x, tiles.x * aspect * size.y / size.x) : tiles;
  _applyTile();
}

void Widget_Label::setTileOffset(const Vector2& offset) {
  mUVRect.upperLeft = offset;
}

void Widget_Label::setTileAnimation(const Vector2& perUpdate) {
  mTileAnimation = perUpdate;
}

void Widget_Label::setPadding(float left, float right, float top, float bottom) {
  _setPaddingFractions(left, right, top, bottom);
  _setTextScale();
  _setTextTopLeft();
}

void Widget_Label::setTextEdgePaddingPercentSize(float fraction) {
  _setPaddingFractions(fraction, fraction, fraction, fraction);
}

void Widget_Label::_setPaddingFractions(float left, float right, float top, float bottom) {
  const Vector2 size = getSize();
  mPaddingLeft = left * size.x;
  mPaddingRight = right * size.x;
  mPaddingTop = top * size.y;
  mPaddingBottom = bottom * size.y;
}

void Widget_Label::setBaseSize(Vector2 size) {
  Widget::setBaseSize(size);
  _setTextScale();
  _setTextTopLeft();
}

void Widget_Label::reloadFont() {
  Widget::reloadFont();
  if (mFont != nullptr) _measureAndPlace();
}

void Widget_Label::_measureAndPlace() {
  mTextSize = mFont->measureString(mText, 1);
  _setTextScale();
  _setTextTopLeft();
}

bool Widget_Label::update(float /*elapsed*/, WidgetActionRet& /*ret*/) {
  if (mTileAnimation != Vector2(0, 0)) mUVRect.upperLeft += mTileAnimation;
  return false;
}

void Widget_Label::_applyTile() {
  if (!mBGTexture) return;
  // Starting from the texture's own rect keeps tile counts from multiplying over repeated calls.
  // It also drops an offset set by setTileOffset or built up by the animation.
  const Rect own = textureUVRect(*mBGTexture);
  mUVRect = Rect(own.upperLeft, own.size * mTiles);
}

void Widget_Label::_setTextScale() {
  const Vector2 size = getSize();
  const float width = size.x - (mPaddingLeft + mPaddingRight);
  const float height = size.y - (mPaddingTop + mPaddingBottom);
  // For text of 200 by 40 in a room of 100 by 10, the width asks for 0.5 and the height for 0.25,
  // and the smaller wins.
  if (mTextSize.x > width) mTextScale = fittingScale(width, mTextSize.x);
  if (mTextSize.y > height) mTextScale = std::min(mTextScale, fittingScale(height, mTextSize.y));
}

void Widget_Label::_setTextTopLeft() {
  const Vector2 size = getSize();
  const float height = mTextSize.y * mTextScale;
  switch (mVAlign) {
    case VA_TOP:
      mTextTopLeft = Vector2(0, size.y / 2 - mPaddingTop);
      break;
    case VA_CENTRE:
      mTextTopLeft = Vector2(0, height / 2);
      break;
    case VA_BOTTOM:
      // draw subtracts this, so a negative y lies below the centre: height 20, padding 10 and a
      // box of 100 give -20, which puts the text from 20 to 40 below the centre, 10 short of the
      // edge.
      mTextTopLeft = Vector2(0, height + mPaddingBottom - size.y / 2);
      break;
  }
  if (mHAlign == HA_LEFT) {
    mTextTopLeft.x += size.x / 2 - mPaddingLeft;
  } else if (mHAlign == HA_RIGHT) {
    mTextTopLeft.x -= size.x / 2 - mPaddingRight;
  } else {
    // Unequal paddings move the middle: 20 left and 0 right shift the text 10 to the right.
    mTextTopLeft.x -= (mPaddingLeft - mPaddingRight) / 2;
  }
}

void Widget_Label::draw(SpriteBatch* batch) {
  int layer = getLayer();
  const float angle = _getAngle();
  const Vector2 centre = getWorldPosition() + mDrawOffset;
  if (mBGTexture) {
    batch->drawQuad(layer, mBGTexture, centre, angle, getSize(), mUVRect, _fadedColor(mBGColor),
                    VCBM_MODULATE);
    ++layer;
  } else if (mBGColor != Color::White) {
    // With no texture, white stands for no background, so a box is drawn only for another colour,
    // and the text then goes one layer up.
    batch->drawQuadColored(layer, centre, angle, getSize(), _fadedColor(mBGColor));
    ++layer;
  }
  if (mFont == nullptr || mText.empty()) return;
  const Color color = _fadedColor(mEnabled ? mTextColor : kDisabledTextColor);
  const Vector2 scale = getLocalScale();
  batch->drawString(layer, mFont, mText, centre - mTextTopLeft, angle,
                    mTextScale * std::min(scale.x, scale.y), color, justificationFor(mHAlign));
}

}  // namespace Orvane
