/*
 * Draws a background with a fill whose width follows a value from 0 to 1. updateValue clamps the
 * value, works out how far to shift the fill so that it grows from the left, and raises mChanged;
 * update then reports the value once and lowers the flag. draw combines the value with mFillScale,
 * the share of the bar left after padding, and takes the matching part of the fill texture from
 * _fillUVRect.
 */
#include "Graphics/GUI/Widget_ProgressBar.h"

#include "Graphics/SpriteBatch.h"

namespace Orvane {

namespace {

Rect widgetProgressBarTextureUVRect(const Texture& texture) {
  return Rect(texture.mMinUV, texture.mMaxUV - texture.mMinUV);
}

// 1 - padding x (size / given size) on one axis; a bar of no size on that axis has nothing to scale by.
float paddedShare(float padding, float size, float given) {
  // A bar given as 200 wide but drawn 400 wide with padding 0.1 gets 1 - 0.1 * 2 = 0.8.
  return given != 0 ? 1 - padding * (size / given) : 1 - padding;
}

}  // namespace

Widget_ProgressBar::Widget_ProgressBar(int id, Vector2 position, Vector2 size)
    : Widget(id, WT_PROGRESS_BAR, position, size, WO_PORTRAIT, 1),
      mPaddingOffset(0, 0),
      mValueOffset(0, 0),
      mFillScale(0, 0),
      mValue(0),
      mRepeatStep(0.1f),
      mFillMode(FM_CUT),
      mChanged(false),
      mColor(Color::White) {}

Widget_ProgressBar::Widget_ProgressBar(int id, Vector2 position, Vector2 size, SharedPtr<Texture> background,
                                       SharedPtr<Texture> fill, float padding, FillMode fillMode)
    : Widget_ProgressBar(id, position, size) {
  setBGTexture(background);
  setFillTexture(fill);
  mFillMode = fillMode;
  const Vector2 drawn = getSize();
  mFillScale = Vector2(paddedShare(padding, drawn.x, size.x), paddedShare(padding, drawn.y, size.y));
}

void Widget_ProgressBar::setBGTexture(SharedPtr<Texture> texture) {
  mBGTexture = texture;
  if (mBGTexture) mBGUVRect = widgetProgressBarTextureUVRect(*mBGTexture);
}

void Widget_ProgressBar::setFillTexture(SharedPtr<Texture> texture) {
  mFillTexture = texture;
  if (mFillTexture) mFillUVRect = widgetProgressBarTextureUVRect(*mFillTexture);
}

void Widget_ProgressBar::setPadding(float left, float right, float top, float bottom) {
  const Vector2 size = getSize();
  mFillScale = Vector2(1 - left - right, 1 - top - bottom);
  mPaddingOffset = Vector2((left - right) * size.x, (top - bottom) * size.y);
}

void Widget_ProgressBar::updateValue(float value) {
  // Written as a negation so that NaN ends up as 0 along with zero and negative values.
  if (!(value > 0)) {
    mValue = 0;
  } else {
    mValue = value < 1 ? value : 1;
  }
  const float fillWidth = getSize().x * mFillScale.x;
  // The fill is placed by its centre, so it moves left by half of the missing width: 100 wide at
  // 0.25 gives -37.5, which spans -50 to -25.
  mValueOffset.x = (fillWidth * mValue - fillWidth) / 2;
  mChanged = true;
}

bool Widget_ProgressBar::update(float /*elapsed*/, WidgetActionRet& ret) {
  if (!mChanged) return false;
  mChanged = false;
  ret.float1 = mValue;
  return true;
}

Rect Widget_ProgressBar::_fillUVRect() const {
  Rect uv = mFillUVRect;
  if (mFillMode == FM_REPEAT) {
    // Step 0.1 at value 0.5 spans five widths of the texture rect, so the pattern keeps its size
    // while the fill grows.
    uv.size.x *= mValue / mRepeatStep;
  } else if (mFillMode != FM_STRETCH) {
    // The fill shows the same share of the texture as of the bar, so the picture is uncovered bit
    // by bit, while FM_STRETCH squeezes all of it into the fill.
    uv.size.x *= mValue;
  }
  return uv;
}

void Widget_ProgressBar::draw(SpriteBatch* batch) {
  const int layer = getLayer();
  const float angle = _getAngle();
  const Vector2 size = getSize();
  if (mBGTexture)
    batch->drawQuad(layer, mBGTexture, getWorldPosition() + mDrawOffset, angle, size, mBGUVRect, mColor,
                    VCBM_MODULATE);
  if (!mFillTexture) return;
  const Vector2 fillSize(size.x * mValue * mFillScale.x, size.y * mFillScale.y);
  batch->drawQuad(layer + 1, mFillTexture, getWorldPosition() + mValueOffset + mPaddingOffset, angle,
                  fillSize, _fillUVRect(), mColor, VCBM_MODULATE);
}

}  // namespace Orvane
