/*
 * Turns finger contacts into press and release events for a button with a caption, and draws it.
 * The finger handlers only set pending flags; update() hands them out one per call through
 * ret.flag, true for a press and false for a release. With mReactOnDown the press is queued on
 * contact and the release on lift or exit; otherwise a press is queued when the tracked finger
 * lifts, and no release is reported. The caption scale is cached in mFontScale, so a change of
 * text, font or size has to be followed by _resizeFont().
 */
#include "Graphics/GUI/Widget_PushButton.h"

#include <algorithm>

#include "Graphics/BitmapFont.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/SpriteBatch.h"

namespace Orvane {

namespace {

const char* const kDefaultFont = "normal";
const Color kGrey(127, 127, 127, 255);

// Scales the texture's UV extent by the tile counts and keeps its minimum corner: a range of 0 to
// 1 with 2 tiles gives a rectangle that starts at 0 and is 2 long.
Rect tiledUVRect(const Texture& texture, const Vector2& tiles) {
  return Rect(texture.mMinUV, (texture.mMaxUV - texture.mMinUV) * tiles);
}

// 1 while the caption fits the room; paddings that leave no room give 0, never a mirrored caption.
float fitOnAxis(float room, float length) {
  // Testing this first also covers an empty length in zero room, so the division below only sees a
  // positive length.
  if (length <= room) return 1;
  return room > 0 ? room / length : 0;
}

}  // namespace

Widget_PushButton::Widget_PushButton(int id, Vector2 position, Vector2 size)
    : Widget_PushButton(id, position, size, SharedPtr<Texture>(), false) {}

Widget_PushButton::Widget_PushButton(int id, Vector2 position, Vector2 size, SharedPtr<Texture> texture,
                                     bool reactOnDown)
    : Widget(id, WT_PUSH_BUTTON, position, size, WO_PORTRAIT, 1),
      mFingerId(-1),
      mTexture(texture),
      mTiles(1, 1),
      mTileAnimation(0, 0),
      mReactOnDown(reactOnDown),
      mPressPending(false),
      mReleasePending(false),
      mHighlighted(false),
      mAcceptEntered(false),
      mColor(Color::White),
      mTextOffset(0, 0),
      mTextHilightOffset(0, 0),
      mEdgePaddingH(20),
      mEdgePaddingV(5),
      mFontScale(1),
      mTextColor(Color::Black),
      mTextHilightColor(kGrey),
      mDisabledColor(kGrey),
      mDisabledTextColor(kGrey),
      mHilightColor(kGrey),
      mLabelGroup(nullptr) {
  if (mTexture) mUVRect = tiledUVRect(*mTexture, Vector2(1, 1));
  setFont(kDefaultFont);
}

Widget_PushButton::Widget_PushButton(int id, Vector2 position, Vector2 size, SharedPtr<Texture> texture,
                                     bool reactOnDown, std::string caption, const std::string& fontName)
    : Widget_PushButton(id, position, size, texture, reactOnDown) {
  // Text and font must both be in place before the scale is worked out from them.
  mText = caption;
  setFont(fontName);
  _resizeFont();
}

// The copy starts without labels: two buttons holding the same mLabelGroup would both delete it.
Widget_PushButton::Widget_PushButton(const Widget_PushButton& other) : Widget(other), mLabelGroup(nullptr) {
  _copyFields(other);
}

Widget_PushButton& Widget_PushButton::operator=(const Widget_PushButton& other) {
  if (this == &other) return *this;
  Widget::operator=(other);
  _copyFields(other);
  // The labels this button had are dropped, and those of the other button are not taken over.
  _deleteLabelGroup();
  return *this;
}

Widget_PushButton::~Widget_PushButton() {
  _deleteLabelGroup();
}

// Copies the state shared by both copy operations, pending events and tracked finger included.
// mLabelGroup and mLabels stay out because one button owns the group. A new field has to be added
// here by hand.
void Widget_PushButton::_copyFields(const Widget_PushButton& other) {
  mFingerId = other.mFingerId;
  mTexture = other.mTexture;
  mHilightTexture = other.mHilightTexture;
  mUVRect = other.mUVRect;
  mHilightUVRect = other.mHilightUVRect;
  mTiles = other.mTiles;
  mTileAnimation = other.mTileAnimation;
  mReactOnDown = other.mReactOnDown;
  mPressPending = other.mPressPending;
  mReleasePending = other.mReleasePending;
  mHighlighted = other.mHighlighted;
  mAcceptEntered = other.mAcceptEntered;
  mColor = other.mColor;
  mTextOffset = other.mTextOffset;
  mTextHilightOffset = other.mTextHilightOffset;
  mEdgePaddingH = other.mEdgePaddingH;
  mEdgePaddingV = other.mEdgePaddingV;
  mFontScale = other.mFontScale;
  mText = other.mText;
  mTextColor = other.mTextColor;
  mTextHilightColor = other.mTextHilightColor;
  mDisabledColor = other.mDisabledColor;
  mDisabledTextColor = other.mDisabledTextColor;
  mHilightColor = other.mHilightColor;
}

void Widget_PushButton::_deleteLabelGroup() {
  delete mLabelGroup;
  mLabelGroup = nullptr;
  // The list names the labels that were added to the deleted group, so it must be emptied along
  // with it.
  mLabels.clear();
}

void Widget_PushButton::_resizeFont() {
  if (mFont == nullptr) return;
  if (mText.empty()) {
    mFontScale = 1;
    return;
  }
  // Measured at scale 1, so room divided by length is the scale itself. Each padding is the total
  // for both sides. A 100 by 30 button with paddings 20 and 5 leaves 80 by 25; a caption of 160 by
  // 20 gives 0.5 and 1, and the smaller value fits both ways.
  const Vector2 measured = mFont->measureString(mText, 1);
  const Vector2 size = getSize();
  mFontScale =
      std::min(fitOnAxis(size.x - mEdgePaddingH, measured.x), fitOnAxis(size.y - mEdgePaddingV, measured.y));
}

// Rebuilding the rectangles from the textures also discards the distance the tile animation has
// moved them.
void Widget_PushButton::_applyTile() {
  if (mTexture) mUVRect = tiledUVRect(*mTexture, mTiles);
  if (mHilightTexture) mHilightUVRect = tiledUVRect(*mHilightTexture, mTiles);
}

void Widget_PushButton::addLabel(Widget_Label* label) {
  // The group is made with the first label, which is why the other methods test it for null.
  if (mLabelGroup == nullptr) mLabelGroup = new Widget_Group(-1, getWorldPosition(), Vector2(1, 1));
  mLabels.push_back(label);
  mLabelGroup->addWidget(label);
}

void Widget_PushButton::setLocalPosition(const Vector2& position) {
  if (mLabelGroup != nullptr) mLabelGroup->setLocalPosition(Vector2(position));
  Widget::setLocalPosition(position);
}

void Widget_PushButton::applyPositionOffset(const Vector2& offset) {
  if (mLabelGroup != nullptr) mLabelGroup->applyPositionOffset(offset);
  // Not through the virtual setter, which would move the labels a second time.
  Widget::setLocalPosition(getLocalPosition() + offset);
}

void Widget_PushButton::setLocalScale(const Vector2& scale) {
  // The base class goes first so that _resizeFont() reads the size after the change.
  Widget::setLocalScale(scale);
  _resizeFont();
}

void Widget_PushButton::reset() {
  mFingerId = -1;
  mHighlighted = false;
  mPressPending = false;
  mReleasePending = false;
}

void Widget_PushButton::reloadFont() {
  Widget::reloadFont();
  _resizeFont();
}

bool Widget_PushButton::update(float elapsed, WidgetActionRet& ret) {
  // If both events are queued, the press is reported in this call and the release in the next.
  // Labels and tile animation wait while an event is handed out.
  if (mPressPending) {
    mPressPending = false;
    ret.flag = true;
    return true;
  }
  if (mReleasePending) {
    mReleasePending = false;
    ret.flag = false;
    return true;
  }
  if (mLabelGroup != nullptr) mLabelGroup->update(elapsed, ret);
  if (mTileAnimation != Vector2(0, 0)) {
    mUVRect.upperLeft += mTileAnimation;
    mHilightUVRect.upperLeft += mTileAnimation;
  }
  return false;
}

// A disabled button still claims the finger but queues nothing. When the button reacts on lift,
// mEnabled is tested again there, and that later value decides whether a press follows.
bool Widget_PushButton::_swallowFinger(int fingerId) {
  if (mFingerId == -1) mFingerId = fingerId;
  return true;
}

bool Widget_PushButton::_pressFinger(int fingerId) {
  if (mReactOnDown) {
    mPressPending = true;
    // Leaving the id at -1 lets releaseFingerUp() tell an accepted press from a finger swallowed
    // while disabled.
    mFingerId = -1;
    return true;
  }
  if (mFingerId != -1) return false;
  mFingerId = fingerId;
  return true;
}

bool Widget_PushButton::acceptNewFingerDown(int fingerId, FingerInfo* /*finger*/) {
  mHighlighted = true;
  return mEnabled ? _pressFinger(fingerId) : _swallowFinger(fingerId);
}

bool Widget_PushButton::acceptNewFingerEntered(int fingerId, FingerInfo* /*finger*/) {
  if (!mAcceptEntered) return false;
  mHighlighted = true;
  return mEnabled ? _pressFinger(fingerId) : _swallowFinger(fingerId);
}

bool Widget_PushButton::releaseFingerMoved(int /*fingerId*/, FingerInfo* /*finger*/) {
  return false;
}

bool Widget_PushButton::releaseFingerStayed(int /*fingerId*/, FingerInfo* /*finger*/) {
  return false;
}

void Widget_PushButton::releaseFingerUp(int fingerId, FingerInfo* /*finger*/) {
  // With mReactOnDown a match means the finger was swallowed while the button was disabled: no
  // press was reported for it, so no release is queued either.
  if (fingerId == mFingerId) {
    if (!mReactOnDown && mEnabled) mPressPending = true;
    mFingerId = -1;
  } else if (mReactOnDown) {
    if (mEnabled) mReleasePending = true;
    mFingerId = -1;
  }
  mHighlighted = false;
}

bool Widget_PushButton::releaseFingerLeft(int fingerId, FingerInfo* /*finger*/) {
  // Leaving the button cancels a press that was still waiting for the lift.
  if (fingerId == mFingerId) {
    mFingerId = -1;
  } else if (mReactOnDown && mEnabled) {
    mReleasePending = true;
  }
  mHighlighted = false;
  return true;
}

void Widget_PushButton::notifyFingerLost(int fingerId, FingerInfo* /*finger*/) {
  if (fingerId == mFingerId) mFingerId = -1;
  mHighlighted = false;
}

const Color& Widget_PushButton::_quadColor() const {
  if (!mEnabled) return mDisabledColor;
  return mHighlighted ? mHilightColor : mColor;
}

const Color& Widget_PushButton::_captionColor() const {
  if (!mEnabled) return mDisabledTextColor;
  return mHighlighted ? mTextHilightColor : mTextColor;
}

void Widget_PushButton::draw(SpriteBatch* batch) {
  // Without a texture the caption is skipped too, and the labels keep their last offset and
  // colour.
  if (!mTexture) return;
  const int layer = getLayer();
  const float angle = _getAngle();
  const Vector2 centre = getWorldPosition() + mDrawOffset;
  // Without a highlight texture the normal one stays, and the highlight shows only in the colours
  // and the caption offset.
  const bool hilight = mHighlighted && mHilightTexture;
  batch->drawQuad(layer, hilight ? mHilightTexture : mTexture, centre, angle, getSize(),
                  hilight ? mHilightUVRect : mUVRect, _fadedColor(_quadColor()), VCBM_MODULATE);
  const Vector2& offset = mHighlighted ? mTextHilightOffset : mTextOffset;
  const Color& caption = _captionColor();
  if (mFont != nullptr && !mText.empty()) {
    const Vector2 measured = mFont->measureString(mText, 1);
    // The string is placed by its upper left corner, so half the scaled size is taken off the
    // centre: 160 wide at scale 0.5 starts 40 to the left. One layer up keeps it above the quad.
    batch->drawString(layer + 1, mFont, mText, centre + offset - measured * mFontScale * 0.5f, angle,
                      mFontScale, _fadedColor(caption), SpriteBatch::SJ_LEFT);
  }
  for (Widget_Label* label : mLabels) {
    label->mDrawOffset = offset;
    label->mTextColor = caption;
  }
}

}  // namespace Orvane
