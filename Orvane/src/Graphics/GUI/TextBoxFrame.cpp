/*
 * Holds what a touchable text box needs around its text: the padded text area, the one finger
 * holding the box, a pending tap and the background. acceptDown takes a finger, and only releaseUp
 * with that same finger turns the hold into a tap, which takeTap later hands out once.
 * releaseLeft, lost and reset end the hold without making a tap. An mFingerId of -1 means that no
 * finger is held.
 */
#include "Graphics/GUI/TextBoxFrame.h"

#include <cstdio>

#include "Graphics/SpriteBatch.h"
#include "Utilities/Logger.h"

namespace Orvane {

namespace {

const Color kHeldTint(128, 128, 128, 255);

}  // namespace

TextBoxFrame::TextBoxFrame()
    : mBGBlendColor(Color::Black),
      mTextArea(0, 0, 0, 0),
      mPaddingLeft(0),
      mPaddingRight(0),
      mPaddingTop(0),
      mPaddingBottom(0),
      mFingerId(-1),
      mTouched(false) {}

void TextBoxFrame::updateBorders(const Widget& widget) {
  const Vector2 size = widget.getSize();
  // The world position is the centre, so half the size is taken off to reach the corner. A 200 by
  // 100 widget at (300, 200) with paddings of 10 gets the corner (210, 160) and the size 180 by
  // 80.
  mTextArea = Rect(widget.getWorldPosition() - size / 2 + Vector2(mPaddingLeft, mPaddingTop),
                   size - Vector2(mPaddingLeft + mPaddingRight, mPaddingTop + mPaddingBottom));
}

bool TextBoxFrame::acceptDown(int fingerId) {
  Logger::printf("Orvane", Logger::DEBUG, "MovinxBox::acceptfinger( %d )  mFingerId[%d]\n", fingerId,
                 mFingerId);
  if (mFingerId != -1) return false;
  Logger::printf("Orvane", Logger::DEBUG, "accepted.\n");
  mFingerId = fingerId;
  return true;
}

bool TextBoxFrame::releases(int fingerId) const {
  // Anything but the held finger is let go, which is every real finger while none is held.
  return fingerId != mFingerId;
}

void TextBoxFrame::releaseUp(int fingerId) {
  Logger::printf("Orvane", Logger::DEBUG, "MovinxBox::releaseFingerUp( %d )  mFingerId[%d]\n", fingerId,
                 mFingerId);
  if (fingerId != mFingerId) return;
  Logger::printf("Orvane", Logger::DEBUG, "setting touched flag!\n");
  mTouched = true;
  mFingerId = -1;
}

bool TextBoxFrame::releaseLeft(int fingerId) {
  Logger::printf("Orvane", Logger::DEBUG, "MovinxBox::releaseFingerLeft( %d )  mFingerId[%d]\n", fingerId,
                 mFingerId);
  if (fingerId != mFingerId) return false;
  Logger::printf("Orvane", Logger::DEBUG, "released!\n");
  mFingerId = -1;
  return true;
}

void TextBoxFrame::lost(int fingerId) {
  if (fingerId == mFingerId) mFingerId = -1;
}

void TextBoxFrame::reset() {
  mFingerId = -1;
}

bool TextBoxFrame::takeTap(Widget::WidgetActionRet& ret) {
  if (!mTouched) return false;
  Logger::printf("Orvane", Logger::DEBUG, "firing touch event\n");
  // Cleared as it is reported, so two taps that complete before this call count as one.
  mTouched = false;
  ret.flag = true;
  return true;
}

int TextBoxFrame::drawBackground(SpriteBatch* batch, const Widget& widget, const Vector2& centre,
                                 float angle) const {
  const int layer = widget.getLayer();
  if (!mBGTexture) return layer;
  batch->drawQuad(layer, mBGTexture, centre, angle, widget.getSize(),
                  mFingerId != -1 ? kHeldTint : mBGBlendColor, VCBM_MODULATE);
  // The returned layer is the one for the content: one above the background, or the widget's own
  // layer when there is no background.
  return layer + 1;
}

}  // namespace Orvane
