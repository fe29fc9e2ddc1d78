/*
 * Shows one text with a single timer that serves both the way in and the way out. The curve is
 * requested first, its answer loads the layout, and the loaded layout collects the labels, saves
 * the text label's angle, colour and scale, and starts the timer. update() counts it down and
 * _animate() derives each frame from those saved values, so they must be taken before the first
 * frame. Closing sets mHiding and runs the timer again, after which the screen pops.
 */
#include "screens/Screen_FullScreenAlert.h"

#include <algorithm>

#include "Animation/CurveManager.h"
#include "Containers/MemberCallback.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "ScreenManagement/ScreenManager.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/ScreenWidgets.h"

namespace Zelvo {

namespace {
const char* const kScreenFullScreenAlertTag = "Screen_FullScreenAlert";
const char* const kLayout = "/Zelvo/Data/SN_FullScreenAlert.xml";
const char* const kFullScreenAlertCurvePath = "/Zelvo/Curves/ease_in_out.xml";
const float kWrapFactor = 1.5f;
}  // namespace

// A timer of -1 keeps update() idle until the layout is there or the back key starts the way out.
Screen_FullScreenAlert::Screen_FullScreenAlert()
    : QSScreen(ST_FullScreenAlert),
      mLabel(nullptr),
      mTimer(-1),
      mHiding(false),
      mLabelColor(Orvane::Color::White),
      mLabelAngle(0),
      mLabelTextScale(1.0f),
      mBackPressed(false),
      mCurveUsable(false) {}

Screen_FullScreenAlert::~Screen_FullScreenAlert() {
  // A curve still being read must not land in this screen's member.
  Orvane::CurveManager::getManager()->cancelCurveRequests(&mCurve);
}

void Screen_FullScreenAlert::loadPropertyList(const Orvane::PropertyList& list) {
  if (const Orvane::Property* text = list.getValueForKey("Text")) mText = text->asString();
}

void Screen_FullScreenAlert::enter() {
  Orvane::CurveManager::getManager()->getCurve(
      &mCurve, kFullScreenAlertCurvePath,
      Orvane::SharedPtr<Orvane::Callback>(new Orvane::MemberCallback<Screen_FullScreenAlert>(
          this, &Screen_FullScreenAlert::_curveLoadCallback)));
}

void Screen_FullScreenAlert::_curveLoadCallback(void* params) {
  if (_curveAnswered(params, kFullScreenAlertCurvePath, kScreenFullScreenAlertTag, "the text grows linearly",
                     mCurveUsable))
    _buildUI();
}

void Screen_FullScreenAlert::_buildUI() {
  _loadLayout(kLayout);
}

void Screen_FullScreenAlert::_finishedLoadingWidgets(void* result) {
  if (!_layoutLoaded(result)) return;
  // Walks the whole layout instead of an id range, so the labels to fade may have any id.
  for (Orvane::Widget* widget = mWidgetMgr->_firstWidget(); widget != nullptr;
       widget = mWidgetMgr->_nextWidget(widget))
    if (widget->mWidgetType == Orvane::WT_LABEL)
      mLabels.push_back(static_cast<Orvane::Widget_Label*>(widget));
  mLabel = widgetAs<Orvane::Widget_Label>(mWidgetMgr, W_Text, Orvane::WT_LABEL);
  // Without the text label nothing animates in, but the back key still starts the timer and
  // update() still pops the screen.
  if (mLabel == nullptr) return;
  mLabelAngle = mLabel->getLocalAngle();
  mTimer = kAnimLength;
  mLabelColor = mLabel->mTextColor;
  // With no text given, the label keeps the layout's words and the scale it grows to stays 1.0.
  if (mText.empty()) return;
  mLabel->setText(mText);
  ScreenSettings::wrapTextInLabel(mLabel, kWrapFactor);
  // Read after wrapping, so the text grows to the scale the wrapping left.
  mLabelTextScale = mLabel->mTextScale;
}

void Screen_FullScreenAlert::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet&,
                                         Orvane::Widget*) {
  if (widgetId == W_Close) backKeyPressed();
}

void Screen_FullScreenAlert::backKeyPressed() {
  // The close button comes through here too; a second press would restart the timer and delay the
  // pop.
  if (mBackPressed) return;
  mBackPressed = true;
  mHiding = true;
  mTimer = kAnimLength;
}

void Screen_FullScreenAlert::update(float elapsedSeconds, bool isTopScreen) {
  if (!isTopScreen) return;
  mWidgetMgr->update(elapsedSeconds);
  if (mTimer <= 0) return;
  mTimer -= elapsedSeconds;
  if (mTimer <= 0) {
    mTimer = 0;
    if (mHiding) {
      Orvane::ScreenManager::popScreen(false);
      Orvane::ScreenManager::commitScreenChanges();
    }
  }
  // The null check matters on the way out, which can run without a text label.
  if (mLabel != nullptr) _animate();
}

float Screen_FullScreenAlert::_ease(float x) const {
  return easeOrLinear(mCurve.get(), mCurveUsable, x);
}

void Screen_FullScreenAlert::_animate() {
  const float x = mHiding ? mTimer : kAnimLength - mTimer;
  const float c = _ease(2 * x);
  int k = 0;
  float f = 0;
  if (c > 0) {
    // Clamped because a curve may pass 1; c = 0.5 gives 127.
    k = c >= 1 ? 255 : static_cast<int>(255 * c);
    f = std::min(c, 1.0f);
  }
  const Orvane::Color background(k, k, k, k);
  const Orvane::Color text(static_cast<int>(f * mLabelColor.r), static_cast<int>(f * mLabelColor.g),
                           static_cast<int>(f * mLabelColor.b), static_cast<int>(f * mLabelColor.a));
  for (Orvane::Widget_Label* label : mLabels) {
    // A label without a picture would draw its blend colour as a box of its own.
    if (label->mBGTexture) label->mBGColor = background;
    label->mTextColor = text;
  }
  const float swing = mHiding ? -kSwing : kSwing;
  // Coming in, the angle runs from 0.3 below the resting angle up to it. Going out, swing is
  // negative and c falls from 1 to 0, so the text turns on in the same direction to 0.3 above.
  mLabel->setLocalAngle(mLabelAngle - swing + c * swing);
  const float e = _ease(c);
  const float half = mLabelTextScale / 2;
  mLabel->mTextScale = half + e * half;
  // Follows the direct write to mTextScale, since the text's corner depends on its scale.
  mLabel->_setTextTopLeft();
  const float size = 0.5f + 0.5f * e;
  mLabel->setLocalScale(Orvane::Vector2(size, size));
}

void Screen_FullScreenAlert::draw(int layer) {
  if (layer == DL_Widgets) _drawWidgets();
}

}  // namespace Zelvo
