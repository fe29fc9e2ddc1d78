/*
 * Shows a grid of icons that scrolls under one finger and reports the value of a tapped icon.
 * Finger events change mFinger, mPressedIcon and mOffset; update then turns the last step into a
 * velocity, lets the list coast once the finger is gone, and hands out a pending tap. mOffset
 * rests near 0 at the top of the list and falls to mLowestOffset, which is zero or negative, at
 * the bottom. setIconListSizes must run before icons are drawn, because the grid maths divides by
 * mIconsPerRow, which starts at 0.
 */
#include "Graphics/GUI/Widget_IconList.h"

#include <cmath>

#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/TextureManager.h"
#include "Utilities/Logger.h"
#include "WidgetParts.h"

namespace Orvane {

using WidgetParts::rotated;
using WidgetParts::uvRectOf;

namespace {

const Color kBox(0, 0, 0, 153);
const float kTrackWidth = 12;
const float kScrollBarRoom = 14;
const float kThumbInset = 6;
const float kFarCells = 1e6f;

}  // namespace

Widget_IconList::Widget_IconList(int id, Vector2 position, Vector2 size)
    : Widget(id, WT_ICON_LIST, position, size, WO_PORTRAIT, 1),
      mIconsPerRow(0),
      mEdgePadding(0),
      mIconPadding(0),
      mIconSize(0, 0),
      mVelocity(0),
      mFriction(0.9f),
      mOffset(0),
      mLastDelta(0),
      mLowestOffset(0),
      mPressedIcon(-1),
      mSelectedIcon(-1),
      mTapped(false),
      mFinger(nullptr) {}

void Widget_IconList::setIconListSizes(Vector2 iconSize, int iconsPerRow, int height, int edgePadding,
                                       int iconPadding) {
  if (iconsPerRow < 1) {
    Logger::printf("Orvane", Logger::ERROR, "Widget_IconList %s: %d icons per row taken as 1\n", getName(),
                   iconsPerRow);
    iconsPerRow = 1;
  }
  mIconSize = iconSize;
  mIconsPerRow = iconsPerRow;
  mEdgePadding = edgePadding;
  mIconPadding = iconPadding;
  // Icon padding lies between icons only: 3 icons of 50 with edge 10 and padding 5 need 20 + 150 +
  // 10 = 180.
  const float width =
      2.0f * edgePadding + iconsPerRow * iconSize.x + static_cast<float>(iconPadding) * (iconsPerRow - 1);
  setBaseSize(Vector2(width, static_cast<float>(height)));
  _updateLowestOffset();
}

void Widget_IconList::setBGTexture(SharedPtr<Texture> texture) {
  WidgetParts::setTexture(mBGTexture, mBGRect, texture);
}

void Widget_IconList::setScrollBarTexture(SharedPtr<Texture> texture) {
  WidgetParts::setTexture(mScrollBarTexture, mScrollBarRect, texture);
}

void Widget_IconList::setIconHilightTexture(SharedPtr<Texture> texture) {
  WidgetParts::setTexture(mHilightTexture, mHilightRect, texture);
}

bool Widget_IconList::addIcon(SharedPtr<Texture> texture, int value) {
  if (!texture) {
    Logger::printf("Orvane", Logger::ERROR, "Widget_IconList %s: icon %d has no texture; not added\n",
                   getName(), value);
    return false;
  }
  mIcons.push_back(Icon{texture, std::string(), value});
  _updateLowestOffset();
  return true;
}

bool Widget_IconList::addIcon(const std::string& textureName, int value) {
  if (textureName.empty()) {
    Logger::printf("Orvane", Logger::ERROR, "Widget_IconList %s: icon %d has no texture name; not added\n",
                   getName(), value);
    return false;
  }
  mIcons.push_back(Icon{SharedPtr<Texture>(), textureName, value});
  _updateLowestOffset();
  return true;
}

float Widget_IconList::_contentHeight() const {
  if (mIconsPerRow < 1) return 0;
  // Adding 0.999 before the cut rounds a part row up: 7 icons at 3 per row give 3.33 and so 3
  // rows, while 6 give 2.999 and so 2.
  const int rows = static_cast<int>(static_cast<float>(mIcons.size()) / mIconsPerRow + 0.999f);
  return rows * (mIconSize.y + mIconPadding);
}

float Widget_IconList::_viewHeight() const {
  return getSize().y - 2.0f * mEdgePadding;
}

void Widget_IconList::_updateLowestOffset() {
  const float content = _contentHeight();
  const float view = _viewHeight();
  // Content of 300 in a view of 200 gives -100; content that fits gives 0, so there is nothing to
  // scroll.
  mLowestOffset = content > view ? view - content : 0;
}

int Widget_IconList::_iconFromPos(Vector2 p) const {
  const Vector2 pitch =
      mIconSize + Vector2(static_cast<float>(mIconPadding), static_cast<float>(mIconPadding));
  if (!(pitch.x > 0) || !(pitch.y > 0)) return -1;
  const Vector2 size = getSize();
  const Vector2 corner(-size.x / 2 + mEdgePadding, -size.y / 2 + mEdgePadding + mOffset);
  const Vector2 cell = (p - corner) / pitch;
  // Far outside the grid is no icon either way; the bound keeps the conversion defined.
  if (!(std::fabs(cell.x) < kFarCells && std::fabs(cell.y) < kFarCells)) return -1;
  // With icons of 50, padding 10 and 3 per row, a point 130 right of and 70 below the corner is in
  // cell (2.17, 1.17), so the index is 1 * 3 + 2 = 5. The gap after an icon counts as part of it.
  const long index = static_cast<long>(cell.y) * mIconsPerRow + static_cast<long>(cell.x);
  return index >= 0 && index < static_cast<long>(mIcons.size()) ? static_cast<int>(index) : -1;
}

float Widget_IconList::_orientationAngle() const {
  switch (mOrientation) {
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

Vector2 Widget_IconList::_toWidgetFrame(const Vector2& screen) const {
  return rotated(screen - getWorldPosition(), -_orientationAngle());
}

void Widget_IconList::_fingerStep() {
  // This is the list's own vertical axis turned to the screen, so the dot product keeps only the
  // part of the finger's move that runs along the list.
  const Vector2 direction = rotated(Vector2(0, 1), _orientationAngle());
  mLastDelta = direction.dot(mFinger->position - mFinger->previousPosition);
  const float candidate = mOffset + mLastDelta;
  // Pulling further past an end moves the list at half speed: from 0, a step of 10 gives 5. A step
  // back towards the range counts in full.
  if ((candidate > 0 && mLastDelta > 0) || (candidate < mLowestOffset && mLastDelta < 0)) {
    mOffset += mLastDelta * 0.5f;
  } else {
    mOffset = candidate;
  }
}

void Widget_IconList::reset() {
  mFinger = nullptr;
}

bool Widget_IconList::acceptNewFingerDown(int /*fingerId*/, FingerInfo* finger) {
  if (mFinger != nullptr) return false;
  mFinger = finger;
  // The icon is looked up before _fingerStep changes mOffset, so the hit matches the list as it
  // stood when touched.
  mPressedIcon = _iconFromPos(_toWidgetFrame(finger->position));
  _fingerStep();
  return true;
}

bool Widget_IconList::acceptNewFingerEntered(int /*fingerId*/, FingerInfo* /*finger*/) {
  return false;
}

bool Widget_IconList::releaseFingerStayed(int /*fingerId*/, FingerInfo* finger) {
  if (finger == mFinger) _fingerStep();
  return false;
}

bool Widget_IconList::releaseFingerMoved(int /*fingerId*/, FingerInfo* finger) {
  if (finger != mFinger) return false;
  // A reported move cancels the press, so a drag does not end as a tap.
  mPressedIcon = -1;
  _fingerStep();
  return false;
}

void Widget_IconList::releaseFingerUp(int /*fingerId*/, FingerInfo* finger) {
  if (finger != mFinger) return;
  // Only a note is left here; update reports the tap and needs mPressedIcon to stay set until
  // then.
  if (mPressedIcon != -1) mTapped = true;
  mFinger = nullptr;
}

bool Widget_IconList::releaseFingerLeft(int /*fingerId*/, FingerInfo* finger) {
  if (finger == mFinger) mFinger = nullptr;
  return true;
}

void Widget_IconList::notifyFingerLost(int /*fingerId*/, FingerInfo* finger) {
  if (finger == mFinger) mFinger = nullptr;
}

void Widget_IconList::_coastAndSettle(float elapsed) {
  mOffset += mVelocity * elapsed;
  mVelocity *= mFriction;
  float d = 0;
  if (mOffset > 1.0f) {
    d = 1.0f - mOffset;
  } else if (mOffset < mLowestOffset) {
    d = mLowestOffset - mOffset;
  } else {
    return;
  }
  // Half the distance is covered per call until its whole part is 3 or less, then the rest at
  // once: an offset of 21 with no velocity goes to 11, 6, 3.5 and 1.
  mOffset += std::fabs(std::trunc(d)) > 3 ? d * 0.5f : d;
}

bool Widget_IconList::update(float elapsed, WidgetActionRet& ret) {
  if (mFinger != nullptr) {
    // A zero elapsed keeps the earlier velocity instead of dividing by zero. The last value set
    // here is what the list coasts with after release.
    if (elapsed > 0) mVelocity = mLastDelta / elapsed;
  } else {
    _coastAndSettle(elapsed);
  }
  if (!mTapped) return false;
  mTapped = false;
  if (mPressedIcon < 0 || mPressedIcon >= static_cast<int>(mIcons.size())) return false;
  ret.flag = true;
  ret.int1 = mIcons[mPressedIcon].value;
  mSelectedIcon = mPressedIcon;
  mPressedIcon = -1;
  return true;
}

void Widget_IconList::_drawPart(SpriteBatch* batch, int layer, const SharedPtr<Texture>& texture,
                                const Rect& uv, const Vector2& localCentre, const Vector2& size,
                                const Color& color) const {
  const float angle = _getAngle();
  const Vector2 centre = getWorldPosition() + mDrawOffset + rotated(localCentre, angle);
  if (texture) {
    batch->drawQuad(layer, texture, centre, angle, size, uv, color, VCBM_MODULATE);
  } else {
    batch->drawQuadColored(layer, centre, angle, size, color);
  }
}

void Widget_IconList::draw(SpriteBatch* batch) {
  const Vector2 size = getSize();
  const float padding = static_cast<float>(mEdgePadding);
  if (mBGTexture) {
    _drawPart(batch, getLayer(), mBGTexture, mBGRect, Vector2(kScrollBarRoom / 2, 0),
              size + Vector2(2 * padding + kScrollBarRoom, 2 * padding), Color::White);
  } else {
    _drawPart(batch, getLayer(), SharedPtr<Texture>(), Rect(), Vector2(0, 0), size, kBox);
  }
  for (int k = 0; k < static_cast<int>(mIcons.size()); ++k) _drawIcon(batch, k);
  _drawScrollBar(batch);
}

void Widget_IconList::_drawIcon(SpriteBatch* batch, int k) {
  const Vector2 size = getSize();
  const float padding = static_cast<float>(mEdgePadding);
  const float viewTop = -size.y / 2 + padding;
  const float viewBottom = size.y / 2 - padding;
  const float viewLeft = -size.x / 2 + padding;
  const float viewRight = size.x / 2 - padding;
  const int row = k / mIconsPerRow;
  const int column = k % mIconsPerRow;
  float top = viewTop + mOffset + row * (mIconSize.y + mIconPadding);
  float bottom = top + mIconSize.y;
  const float left = viewLeft + column * (mIconSize.x + mIconPadding);
  const float right = left + mIconSize.x;
  if (!(bottom > viewTop && top < viewBottom && right > viewLeft && left < viewRight) || !(mIconSize.y > 0))
    return;
  Icon& icon = mIcons[k];
  // This comes after the visibility test, so a named texture is not asked for until its icon is in
  // view. While none comes back, the icon is skipped and asked for again at the next draw.
  if (!icon.texture && !icon.textureName.empty())
    icon.texture = TextureManager::getManager()->getTexture(icon.textureName, SharedPtr<Callback>(),
                                                            FileManager::PP_TryPlatformTags, false);
  if (!icon.texture) return;
  Rect uv = uvRectOf(icon.texture);
  // An icon over the view's edge is trimmed: 50 high with 10 above the top gives topCut 0.2, so
  // the texture starts 20% further down and 80% of it is used.
  const float topCut = top < viewTop ? (viewTop - top) / mIconSize.y : 0;
  const float bottomCut = bottom > viewBottom ? (bottom - viewBottom) / mIconSize.y : 0;
  uv.upperLeft.y += topCut * uv.size.y;
  uv.size.y *= 1 - topCut - bottomCut;
  top += topCut * mIconSize.y;
  bottom -= bottomCut * mIconSize.y;
  const Vector2 centre((left + right) / 2, (top + bottom) / 2);
  const Vector2 box(mIconSize.x, bottom - top);
  // The highlight is larger than the icon and one layer below it, so it shows as a rim; without a
  // texture it is a plain red box.
  if (k == mSelectedIcon) {
    const float grow = 2.0f * mIconPadding;
    _drawPart(batch, getLayer(), mHilightTexture, mHilightRect, centre, box + Vector2(grow, grow),
              Color::Red);
  }
  _drawPart(batch, getLayer() + 1, icon.texture, uv, centre, box, Color::White);
}

void Widget_IconList::_drawScrollBar(SpriteBatch* batch) const {
  const Vector2 size = getSize();
  const Vector2 track(size.x / 2 + kTrackWidth / 2, 0);
  if (!mBGTexture)
    _drawPart(batch, getLayer(), SharedPtr<Texture>(), Rect(), track, Vector2(kTrackWidth, size.y), kBox);
  const float view = _viewHeight();
  const float lowest = std::trunc(mLowestOffset);
  if (!(view > 0)) return;
  // View 200 and content 400 make lowest -200 and the thumb 200 * 200 / 400 = 100. With nothing to
  // scroll the thumb fills the view.
  const float thumb = view * view / (view + std::fabs(lowest));
  const float room = view - thumb;
  // Runs from -room / 2 at the top to room / 2 at the bottom; the clamps below hold the thumb in
  // place while the list is pulled past an end.
  float along = mLowestOffset != 0 ? (mOffset / mLowestOffset - 0.5f) * room : 0;
  if (along > room / 2) along = room / 2;
  if (along < -room / 2) along = -room / 2;
  _drawPart(batch, getLayer(), mScrollBarTexture, mScrollBarRect, track + Vector2(0, along),
            Vector2(kTrackWidth - kThumbInset, std::trunc(thumb)), Color::White);
}

}  // namespace Orvane
