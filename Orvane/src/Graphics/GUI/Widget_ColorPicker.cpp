/*
 * Shows a grid of colour swatches and reports the index of the one picked. _setupColorSwatches
 * turns the grid counts into a swatch size and a colour table, which touch handling and drawing
 * use only while _hasSwatches holds. Touches set mChanged and mFire, and the next update reports
 * and clears both: mFire marks a final choice, made at each selection or, with mFireOnUp, when the
 * finger lifts.
 */
#include "Graphics/GUI/Widget_ColorPicker.h"

#include <cmath>

#include "Graphics/QuadHelper.h"
#include "Graphics/SpriteBatch.h"
#include "Utilities/Logger.h"
#include "WidgetParts.h"

namespace Orvane {

using WidgetParts::rotated;
using WidgetParts::uvRectOf;

namespace {

const float kRadiansToDegrees = 57.295776f;
const Color kBackground(0, 0, 0, 153);
const float kFrame = 4;

float orientationRadians(WidgetOrientation orientation) {
  switch (orientation) {
    case WO_LANDSCAPE_UP:
      return 1.5707963f;
    case WO_PORTRAIT_DOWN:
      return 3.1415927f;
    case WO_LANDSCAPE_DOWN:
      return 4.712389f;
    default:
      return 0;
  }
}

// A fraction of count - 1 steps; a single step sits in the middle instead of dividing 0 by 0.
float fractionOf(int index, int count, float single) {
  return count > 1 ? static_cast<float>(index) / (count - 1) : single;
}

}  // namespace

Widget_ColorPicker::Widget_ColorPicker(int id, Vector2 position, Vector2 size)
    : Widget(id, WT_COLOR_PICKER, position, size, WO_PORTRAIT, 1),
      mRows(0),
      mColumns(0),
      mEdgePadding(0),
      mEdgeAmount(0),
      mSwatchSize(0, 0),
      mChanged(false),
      mSelectedColumn(0),
      mSelectedRow(0),
      mFireOnUp(false),
      mFire(false) {}

void Widget_ColorPicker::setBGTexture(SharedPtr<Texture> texture) {
  WidgetParts::setTexture(mBGTexture, mBGRect, texture);
}

void Widget_ColorPicker::setSwatchTexture(SharedPtr<Texture> texture) {
  WidgetParts::setTexture(mSwatchTexture, mSwatchRect, texture);
}

void Widget_ColorPicker::setSwatchHilightTexture(SharedPtr<Texture> texture) {
  WidgetParts::setTexture(mHilightTexture, mHilightRect, texture);
}

// Counts changed after _setupColorSwatches ran can disagree with the table's size, and then the
// grid is neither touched nor drawn. Both counts are bounded before they are multiplied.
bool Widget_ColorPicker::_hasSwatches() const {
  return mRows >= 1 && mColumns >= 1 && mRows <= MAX_SWATCH_COUNT && mColumns <= MAX_SWATCH_COUNT &&
         mSwatchColors.size() == static_cast<size_t>(mRows * mColumns);
}

// Hue runs across the columns, and the last column is grey, from white in row 0 to black in the
// last row. Down the rows d goes from -1 to 1: the first half gives up saturation, the second half
// brightness. With mEdgeAmount 0.8 and 5 rows, row 1 has d = -0.5 and saturation 0.6, and row 4
// has d = 1 and value 0.2.
Color Widget_ColorPicker::_swatchColor(int column, int row) const {
  // One column is all greys; one row shows the pure hues.
  const float hue = fractionOf(column, mColumns, 0) * 360;
  const float t = fractionOf(row, mRows, 0.5f);
  const float d = 2 * t - 1;
  const float e = mEdgeAmount * d;
  if (column == mColumns - 1) return Color::fromHSV(hue, 0, 1 - t);
  if (d > 0) return Color::fromHSV(hue, 1, 1 - e);
  return Color::fromHSV(hue, 1 + e, 1);
}

void Widget_ColorPicker::_setupColorSwatches() {
  const Vector2 size = getSize();
  const float inset = 2.0f * mEdgePadding;
  // A count of 0 makes this infinite or NaN, so mSwatchSize is used only after _hasSwatches has
  // passed.
  mSwatchSize = Vector2((size.x - inset) / mColumns, (size.y - inset) / mRows);
  if (mRows > MAX_SWATCH_COUNT || mColumns > MAX_SWATCH_COUNT) {
    Logger::printf("Orvane", Logger::ERROR,
                   "Widget_ColorPicker %s: %d x %d swatches refused, at most %d a side\n", getName(),
                   mColumns, mRows, MAX_SWATCH_COUNT);
    mSwatchColors.clear();
    return;
  }
  if (mRows < 1 || mColumns < 1) {
    mSwatchColors.clear();
    return;
  }
  mSwatchColors.resize(mRows * mColumns);
  // A selection the new grid no longer has would index past the table.
  if (mSelectedColumn >= mColumns || mSelectedRow >= mRows) {
    mSelectedColumn = 0;
    mSelectedRow = 0;
  }
  for (int column = 0; column < mColumns; ++column)
    for (int row = 0; row < mRows; ++row) mSwatchColors[row * mColumns + column] = _swatchColor(column, row);
}

void Widget_ColorPicker::_updateFinger(FingerInfo* finger) {
  if (!_hasSwatches() || !(mSwatchSize.x > 0) || !(mSwatchSize.y > 0)) return;
  // Turning by the opposite angle brings the finger into the widget's own unrotated frame, where
  // the grid is axis-aligned.
  const Vector2 v = rotated(finger->position - getWorldPosition(), -orientationRadians(mOrientation));
  const float padding = static_cast<float>(mEdgePadding);
  const Vector2 cell = (v - (getSize() * -0.5f + Vector2(padding, padding))) / mSwatchSize;
  // Compared before the conversion, which is undefined for values out of int range.
  if (!(cell.x > -1 && cell.x < mColumns) || !(cell.y > -1 && cell.y < mRows)) return;
  // The conversion cuts toward zero, so -0.5 still lands in column 0 and a touch just before the
  // grid picks its first swatch. A widget 100 wide with padding 10 and 4 columns has swatches 20
  // wide, and x = 25 gives 3.25, so column 3.
  mSelectedColumn = static_cast<int>(cell.x);
  mSelectedRow = static_cast<int>(cell.y);
  mChanged = true;
  if (!mFireOnUp) mFire = true;
}

bool Widget_ColorPicker::update(float /*elapsed*/, WidgetActionRet& ret) {
  if (!mChanged && !mFire) return false;
  // With mFireOnUp set, a moving finger reports its changes with flag false, and the lift reports
  // once with it true.
  ret.flag = mFire;
  ret.int1 = _selectedIndex();
  mChanged = false;
  mFire = false;
  return true;
}

bool Widget_ColorPicker::acceptNewFingerDown(int /*fingerId*/, FingerInfo* finger) {
  _updateFinger(finger);
  // Accepted even when no swatch was hit, so the finger can slide onto one.
  return true;
}

bool Widget_ColorPicker::acceptNewFingerEntered(int /*fingerId*/, FingerInfo* /*finger*/) {
  return false;
}

bool Widget_ColorPicker::releaseFingerMoved(int /*fingerId*/, FingerInfo* finger) {
  _updateFinger(finger);
  return false;
}

bool Widget_ColorPicker::releaseFingerStayed(int /*fingerId*/, FingerInfo* /*finger*/) {
  return false;
}

void Widget_ColorPicker::releaseFingerUp(int /*fingerId*/, FingerInfo* /*finger*/) {
  if (mFireOnUp) mFire = true;
}

bool Widget_ColorPicker::releaseFingerLeft(int /*fingerId*/, FingerInfo* /*finger*/) {
  return true;
}

void Widget_ColorPicker::notifyFingerLost(int /*fingerId*/, FingerInfo* /*finger*/) {}

Vector2 Widget_ColorPicker::_swatchCentre(int column, int row, float angle) const {
  const float padding = static_cast<float>(mEdgePadding);
  // Inverse of the mapping in _updateFinger: for a width of 100, padding 10 and 4 columns, column
  // 0 is centred at -50 + 10 + 10 = -30 and column 3 at 30.
  const Vector2 first = getSize() * -0.5f + Vector2(padding, padding) + mSwatchSize / 2;
  const Vector2 local = first + Vector2(column * mSwatchSize.x, row * mSwatchSize.y);
  return getWorldPosition() + mDrawOffset + rotated(local, angle);
}

void Widget_ColorPicker::_drawPart(SpriteBatch* batch, const SharedPtr<Texture>& texture, const Rect& uv,
                                   const Vector2& centre, float angle, const Vector2& size,
                                   const Color& color) const {
  if (texture) {
    batch->drawQuad(getLayer(), texture, centre, angle, size, uv, color, VCBM_MODULATE);
  } else {
    // QuadHelper takes degrees, while the batch is given the angle unconverted.
    QuadHelper::drawQuadColored(centre, angle * kRadiansToDegrees, size, color);
  }
}

void Widget_ColorPicker::draw(SpriteBatch* batch) {
  const float angle = _getAngle();
  _drawPart(batch, mBGTexture, mBGRect, getWorldPosition() + mDrawOffset, angle, getSize(),
            mBGTexture ? Color::White : kBackground);
  if (!_hasSwatches()) return;
  for (int row = 0; row < mRows; ++row)
    for (int column = 0; column < mColumns; ++column)
      _drawPart(batch, mSwatchTexture, mSwatchRect, _swatchCentre(column, row, angle), angle, mSwatchSize,
                mSwatchColors[row * mColumns + column]);
  const Vector2 selected = _swatchCentre(mSelectedColumn, mSelectedRow, angle);
  const Color& color = mSwatchColors[_selectedIndex()];
  if (mHilightTexture) {
    batch->drawQuad(getLayer(), mHilightTexture, selected, angle, mSwatchSize, mHilightRect, color,
                    VCBM_MODULATE);
    return;
  }
  // The white quad comes first; being 4 larger overall, it shows 2 on each side around the swatch
  // drawn over it.
  QuadHelper::drawQuadColored(selected, angle * kRadiansToDegrees, mSwatchSize + Vector2(kFrame, kFrame),
                              Color::White);
  QuadHelper::drawQuadColored(selected, angle * kRadiansToDegrees, mSwatchSize, color);
}

}  // namespace Orvane
