/*
 * Slides a list of texts through a box one after another, starting over after the last. addText
 * measures a line, and the first one starts the run; update then moves mTextOffset and, when the
 * line has left the text area, advanceToNextString puts the next at its starting edge. mFrame
 * keeps the background, the padding, the text area and the finger state, so the finger handlers
 * only pass events on to it and update collects a tap through takeTap.
 */
#include "Graphics/GUI/Widget_MovingTextBox.h"

#include "Graphics/BitmapFont.h"
#include "Graphics/SpriteBatch.h"

namespace Orvane {

namespace {

const Color kWidgetMovingTextBoxDisabledTextColor(0, 0, 0, 96);

}  // namespace

Widget_MovingTextBox::Widget_MovingTextBox(int id, const Vector2& position, const Vector2& size)
    : Widget(id, WT_MOVING_TEXT_BOX, position, size, WO_PORTRAIT, 1),
      mTextOffset(0, 0),
      mCurrentText(-1),
      mTextColor(Color::Black),
      mTextScale(1),
      mDirection(D_LEFT),
      mSpeed(40) {}

Vector2 Widget_MovingTextBox::_measure(const std::string& text) const {
  // Without a font the size is zero; reloadFont measures the lines again.
  return mFont != nullptr ? mFont->measureString(text, mTextScale) : Vector2(0, 0);
}

void Widget_MovingTextBox::addText(const std::string& text) {
  mTexts.push_back(TextLineInfo{text, _measure(text)});
  // Later texts only queue up; restarting here would break off the line now on its way.
  if (mTexts.size() != 1) return;
  mCurrentText = 0;
  _setTextStartingPos();
}

void Widget_MovingTextBox::setBGTexture(SharedPtr<Texture> texture) {
  mFrame.mBGTexture = texture;
}

void Widget_MovingTextBox::setPadding(float left, float right, float top, float bottom) {
  mFrame.mPaddingLeft = left;
  mFrame.mPaddingRight = right;
  mFrame.mPaddingTop = top;
  mFrame.mPaddingBottom = bottom;
  _updateBorders();
}

void Widget_MovingTextBox::setTextScale(float scale) {
  mTextScale = scale;
  // Sizes are kept at the current scale, and both the starting offset and the exit test rely on
  // them.
  for (TextLineInfo& line : mTexts) line.size = _measure(line.text);
}

void Widget_MovingTextBox::setBaseSize(Vector2 size) {
  Widget::setBaseSize(size);
  _updateBorders();
}

void Widget_MovingTextBox::reloadFont() {
  Widget::reloadFont();
  for (TextLineInfo& line : mTexts) line.size = _measure(line.text);
}

void Widget_MovingTextBox::_updateBorders() {
  mFrame.updateBorders(*this);
}

void Widget_MovingTextBox::_setTextStartingPos() {
  // mCurrentText is -1 until the first text arrives, and indexing with it would go out of range.
  if (mCurrentText < 0) return;
  const Vector2 size = getSize();
  const Vector2 text = mTexts[mCurrentText].size;
  switch (mDirection) {
    case D_LEFT:
      // Half of both widths puts the text just outside the right edge: a box of 200 and a text of
      // 60 give 130, so the text spans 100 to 160 from the centre.
      mTextOffset = Vector2((size.x + text.x) / 2, -text.y / 2);
      break;
    case D_RIGHT:
      mTextOffset = Vector2(-(size.x + text.x) / 2, -text.y / 2);
      break;
    case D_UP:
      mTextOffset = Vector2(-text.x / 2, (size.y + text.y) / 2);
      break;
    case D_DOWN:
      mTextOffset = Vector2(-text.x / 2, -(size.y + text.y) / 2);
      break;
    default:
      break;
  }
}

void Widget_MovingTextBox::advanceToNextString() {
  if (mTexts.empty()) return;
  mCurrentText = mCurrentText + 1 < static_cast<int>(mTexts.size()) ? mCurrentText + 1 : 0;
  _setTextStartingPos();
}

bool Widget_MovingTextBox::_moveCurrent(float distance) {
  const Vector2 text = mTexts[mCurrentText].size;
  // Taken before mTextOffset changes, which is why each test below applies distance itself.
  const Vector2 at = getWorldPosition() + mTextOffset;
  const Rect& area = mFrame.mTextArea;
  switch (mDirection) {
    case D_LEFT:
      mTextOffset.x -= distance;
      // True once the trailing edge has crossed the area's left side: for a left side of 0 and a
      // text of 60, when the centre is below -30.
      return at.x - distance + text.x / 2 < area.upperLeft.x;
    case D_RIGHT:
      mTextOffset.x += distance;
      return at.x + distance - text.x / 2 > area.upperLeft.x + area.size.x;
    case D_UP:
      mTextOffset.y -= distance;
      return at.y - distance + text.y / 2 < area.upperLeft.y;
    case D_DOWN:
      mTextOffset.y += distance;
      return at.y + distance - text.y / 2 > area.upperLeft.y + area.size.y;
    default:
      return false;
  }
}

bool Widget_MovingTextBox::update(float elapsed, WidgetActionRet& ret) {
  if (mCurrentText >= 0 && _moveCurrent(elapsed * mSpeed)) advanceToNextString();
  return mFrame.takeTap(ret);
}

void Widget_MovingTextBox::draw(SpriteBatch* batch) {
  const float angle = _getAngle();
  const Vector2 centre = getWorldPosition() + mDrawOffset;
  // Runs before the checks for font and text so the background is drawn without them, and gives
  // the layer for the text.
  const int layer = mFrame.drawBackground(batch, *this, centre, angle);
  if (mFont == nullptr || mCurrentText < 0) return;
  // The clip moves with mDrawOffset just as the centre does, so both shift together.
  const Rect clip(mFrame.mTextArea.upperLeft + mDrawOffset, mFrame.mTextArea.size);
  batch->drawStringClipped(layer, mFont, mTexts[mCurrentText].text, centre + mTextOffset, clip, angle,
                           mTextScale, mEnabled ? mTextColor : kWidgetMovingTextBoxDisabledTextColor,
                           SpriteBatch::SJ_CENTER);
}

bool Widget_MovingTextBox::acceptNewFingerDown(int fingerId, FingerInfo* /*finger*/) {
  return mFrame.acceptDown(fingerId);
}

bool Widget_MovingTextBox::releaseFingerMoved(int fingerId, FingerInfo* /*finger*/) {
  return mFrame.releases(fingerId);
}

bool Widget_MovingTextBox::releaseFingerStayed(int fingerId, FingerInfo* /*finger*/) {
  return mFrame.releases(fingerId);
}

void Widget_MovingTextBox::releaseFingerUp(int fingerId, FingerInfo* /*finger*/) {
  mFrame.releaseUp(fingerId);
}

bool Widget_MovingTextBox::releaseFingerLeft(int fingerId, FingerInfo* /*finger*/) {
  return mFrame.releaseLeft(fingerId);
}

void Widget_MovingTextBox::notifyFingerLost(int fingerId, FingerInfo* /*finger*/) {
  mFrame.lost(fingerId);
}

void Widget_MovingTextBox::reset() {
  mFrame.reset();
}

}  // namespace Orvane
