/*
 * Carries one banner through its life. A layout file fills its own widget manager, goNotify puts a
 * text in and starts the entrance, and update moves the state on to showing, leaving and idle. Two
 * movements run side by side: mStateTime drives the transition curves for scale, rotation and
 * colour, while a separate countdown slides the labels in and, 3 s after goNotify, out again.
 * Callers read the state that update returns, where NST_IDLE means the banner is free for another
 * text. Until the layout has loaded the label pointers are null and goNotify does nothing.
 */
#include "screens/Notification.h"

#include <algorithm>
#include <cmath>

#include "Animation/CurveManager.h"
#include "Containers/GuardedMemberCallback.h"
#include "Graphics/BitmapFont.h"
#include "Graphics/GUI/WidgetHelper.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"

namespace Zelvo {

namespace {
const char* const kNotificationTag = "ZDL";
const float kSlideDuration = 1.85f;
// Counted from goNotify, not from the end of the slide in: as that slide takes 1.85 s, the labels
// rest for 1.15 s before they leave.
const float kSlideOutDelay = 3.0f;
const float kSlideStrength = 5.0f;
// Compared with the length of the scale vector, so a uniform scale of 0.34 (length 0.481) shows
// the widget and 0.33 (length 0.467) hides it.
const float kAutoHideScale = 0.48f;
// Below this screen width the banner text starts from half the scale.
const float kWideScreen = 384.0f;
const float kPi = 3.14159265358979f;

// Takes the last key as the latest, which holds while keys are in time order. An absent or empty
// curve counts as 0 and adds nothing to a transition.
float lastKeyTime(const Orvane::SharedPtr<Orvane::Curve>& curve) {
  if (!curve || curve->getKeyCount() == 0) return 0;
  return curve->getKey(curve->getKeyCount() - 1).getPosition();
}

Notification::AnimationInformation slide(const Orvane::Vector2& direction) {
  Notification::AnimationInformation info;
  info.timeLeft = 0;
  info.delay = 0;
  info.duration = kSlideDuration;
  info.animatingIn = true;
  info.direction = direction;
  info.amplitude = 0;
  info.countFrom = 0;
  info.countTo = 0;
  info.colour = Orvane::Color::Black;
  info.kinds.assign(1, Notification::AT_SLIDE);
  return info;
}
}  // namespace

Notification::NotificationTransitionBehavior::NotificationTransitionBehavior()
    : position(Orvane::Vector2::Zero),
      scale(Orvane::Vector2::Zero),
      bgColour(Orvane::Color::Black),
      textColour(Orvane::Color::Black),
      length(0) {}

void Notification::NotificationTransitionBehavior::calcTransitionLength() {
  const Orvane::SharedPtr<Orvane::Curve>* curves[] = {&positionXCurve, &positionYCurve, &rotationCurve,
                                                      &scaleXCurve,    &scaleYCurve,    &colourCurve};
  length = 0;
  for (const Orvane::SharedPtr<Orvane::Curve>* curve : curves) length = std::max(length, lastKeyTime(*curve));
}

Notification::Notification()
    : mWidgetManager(this, Orvane::ScreenCoord::sScreenSize),
      mMainLabel(nullptr),
      mTextLabel(nullptr),
      mAutoHideWidget(nullptr),
      mBaseScale(Orvane::Vector2::Zero),
      mPosition(Orvane::Vector2::Zero),
      mCurveBGColour(Orvane::Color::Black),
      mCurveTextColour(Orvane::Color::Black),
      mStateTime(0),
      mTimeScale(1.0f),
      mDuration(0),
      mState(NST_IDLE),
      mMainLabelHome(Orvane::Vector2::Zero),
      mTextLabelHome(Orvane::Vector2::Zero),
      mSlideOutDelay(0),
      mScaleGroup(nullptr),
      mUseScaleGroup(false),
      mMainLabelId(kMainLabelId),
      mSelf(new Notification*(this)) {}

Notification::~Notification() {
  *mSelf = nullptr;
  // A curve still being read would be written into a freed behaviour.
  Orvane::CurveManager* curves = Orvane::CurveManager::getManager();
  for (NotificationTransitionBehavior* b : {&mTransitionIn, &mTransitionOut}) {
    curves->cancelCurveRequests(&b->positionXCurve);
    curves->cancelCurveRequests(&b->positionYCurve);
    curves->cancelCurveRequests(&b->rotationCurve);
    curves->cancelCurveRequests(&b->scaleXCurve);
    curves->cancelCurveRequests(&b->scaleYCurve);
    curves->cancelCurveRequests(&b->colourCurve);
  }
  // The map's keys point at widgets that the next line destroys, so they go first.
  mWidgetAnimations.clear();
  mWidgetManager.clearAndDestroyAllWidgets();
}

void Notification::buildUI(const std::string& layoutFile) {
  mLayoutFile = layoutFile;
  Orvane::WidgetHelper::loadWidgetsXML(
      layoutFile, &mWidgetManager,
      Orvane::GuardedMemberCallback<Notification>::create(mSelf, &Notification::_finishedLoadingWidgets));
}

// Receives the answer to buildUI. On failure the label pointers stay null, so
// Notification::goNotify returns at once, the banner remains idle and the overlay lets it go at
// its next update.
void Notification::_finishedLoadingWidgets(void* result) {
  if (result == nullptr || *static_cast<int*>(result) != Orvane::WidgetHelper::LR_BUILT) {
    Orvane::Logger::printf(kNotificationTag, Orvane::Logger::ERROR, "Notification: layout %s did not load\n",
                           mLayoutFile.c_str());
    return;
  }
  setMainLabel(mMainLabelId);
  mTextLabel = _label(kTextLabelId);
  if (mTextLabel != nullptr) mTextLabelHome = mTextLabel->getLocalPosition();
  widgetsLoaded();
}

// Works before the layout has loaded too: the id is kept and looked up again when the widgets
// arrive. The label's present position becomes its home, so call this while the label stands where
// the layout put it, not during a slide.
void Notification::setMainLabel(int widgetId) {
  mMainLabelId = widgetId;
  mMainLabel = _label(widgetId);
  if (mMainLabel != nullptr) mMainLabelHome = mMainLabel->getLocalPosition();
}

// The type check is what makes the cast in _label valid. A missing widget gives null without a log
// line, one of another type gives null with one.
Orvane::Widget* Notification::_typedWidget(int id, unsigned int type) const {
  Orvane::Widget* widget = mWidgetManager.getWidget(id);
  if (widget == nullptr || widget->mWidgetType == type) return widget;
  Orvane::Logger::printf(kNotificationTag, Orvane::Logger::ERROR,
                         "Notification: widget %d of %s is of type %u, not %u: left out\n", id,
                         mLayoutFile.c_str(), widget->mWidgetType, type);
  return nullptr;
}

Orvane::Widget_Label* Notification::_label(int id) const {
  return static_cast<Orvane::Widget_Label*>(_typedWidget(id, Orvane::WT_LABEL));
}

// Nothing in this class sets mAutoHideWidget and mScaleGroup again after a rebuild; widgetsLoaded
// is the place for a derived class to do it.
void Notification::_forgetWidgets() {
  mMainLabel = nullptr;
  mTextLabel = nullptr;
  mAutoHideWidget = nullptr;
  mScaleGroup = nullptr;
  mWidgetAnimations.clear();
}

void Notification::reloadWidgets() {
  if (mLayoutFile.empty()) return;
  _forgetWidgets();
  mWidgetManager.clearAndDestroyAllWidgets();
  buildUI(mLayoutFile);
}

void Notification::reloadFonts() {
  mWidgetManager.reloadFonts();
}

void Notification::draw(Orvane::SpriteBatch& batch) {
  mWidgetManager.drawAll(batch);
}

bool Notification::touchDown(int fingerId, Orvane::Vector2 position) {
  return mWidgetManager.touchDown(fingerId, position);
}

void Notification::touchMoved(int fingerId, Orvane::Vector2 position, Orvane::Vector2 previousPosition) {
  mWidgetManager.touchMoved(fingerId, position, previousPosition);
}

void Notification::touchUp(int fingerId, Orvane::Vector2 position) {
  mWidgetManager.touchUp(fingerId, position);
}

void Notification::_measureTransitions() {
  mTransitionIn.calcTransitionLength();
  mTransitionOut.calcTransitionLength();
}

Orvane::Color Notification::_scaledColour(const Orvane::Color& colour, float factor) {
  return Orvane::Color(static_cast<int>(colour.r * factor), static_cast<int>(colour.g * factor),
                       static_cast<int>(colour.b * factor), static_cast<int>(colour.a * factor));
}

// The text box is the main label's padded rectangle; the scale it starts from grows with the screen.
void Notification::_fitText(const std::string& text) {
  // World scale enters the box, which is why goNotify resets the labels' scale first: a label
  // still shrunk by its last exit would leave almost no room for the text.
  const Orvane::Vector2 box = mMainLabel->mBaseSize * mMainLabel->getWorldScale() -
                              Orvane::Vector2(mMainLabel->mPaddingLeft + mMainLabel->mPaddingRight,
                                              mMainLabel->mPaddingTop + mMainLabel->mPaddingBottom);
  const float width = Orvane::ScreenCoord::sScreenSize.x;
  const Orvane::BitmapFont* font = mMainLabel->mFont;
  float scale = 1.0f;
  std::string wrapped = text;
  if (font == nullptr || font->mLineHeight <= 0) {
    Orvane::Logger::printf(kNotificationTag, Orvane::Logger::ERROR,
                           "Notification: %s has no font: text not fitted\n", mLayoutFile.c_str());
  } else {
    // With a line height of 40, a width of 576 gives 32 / 40 = 0.8 and g = 0.5, so the scale is
    // 0.8 * 0.9 = 0.72, or 0.8 * 0.65 = 0.52 in Japanese. At a width of 320 it is 0.4 * 0.8 =
    // 0.32, and from 768 up g stays at 1.
    scale = (width < kWideScreen ? 16.0f : 32.0f) / font->mLineHeight;
    const float g = std::min(1.0f, std::max(0.0f, (width - kWideScreen) / kWideScreen));
    const bool japanese = Orvane::TextManager::mCurrentLanguage == Orvane::JAPANESE;
    scale *= japanese ? 0.5f + 0.3f * g : 0.8f + 0.2f * g;
    wrapped = font->wrapStringInSize(scale, text, scale, box);
  }
  mMainLabel->setText(" ");
  mMainLabel->mBaseTextScale = scale;
  mMainLabel->mTextScale = scale;
  mMainLabel->_setTextTopLeft();
  if (mTextLabel == nullptr) return;
  mTextLabel->setText(wrapped);
  mTextLabel->mBaseTextScale = scale;
  mTextLabel->mTextScale = scale;
  mTextLabel->_setTextTopLeft();
}

// Counts on being called from NST_IDLE, where goToNextState has already put the state clock back
// to 0; nothing here resets it.
void Notification::goNotify(const std::string& text, float duration) {
  if (mMainLabel == nullptr) return;
  _measureTransitions();
  mMainLabel->setLocalScale(mTransitionIn.scale);
  if (mTextLabel != nullptr) mTextLabel->setLocalScale(mTransitionIn.scale);
  _fitText(text);
  mDuration = duration;
  mPosition = mTransitionIn.position;
  mBaseScale = mTransitionIn.scale;
  mCurveBGColour = mTransitionIn.bgColour;
  mCurveTextColour = mTransitionIn.textColour;
  mWidgetManager.getRootNode()->setLocalPosition(mPosition);
  mState = NST_ANIMATING_IN;
  _applyTransitionBehavior(mTransitionIn, +1);
  // The home positions must be back before widgetAnimation reads them as the base of the slide.
  // The last slide out left the labels a quarter of the screen height away, and the next showing
  // would otherwise start from there.
  mMainLabel->setLocalPosition(mMainLabelHome);
  mMainLabel->_setTextTopLeft();
  if (mTextLabel != nullptr) {
    mTextLabel->setLocalPosition(mTextLabelHome);
    mTextLabel->_setTextTopLeft();
  }
  widgetAnimation(kSlideStrength);
  mSlideOutDelay = kSlideOutDelay;
}

void Notification::widgetAnimation(float strength) {
  mLabelsLeaving = false;
  const Orvane::Vector2 direction(0, strength * 0.1f);
  if (mMainLabel != nullptr) mWidgetAnimations[mMainLabel] = slide(direction);
  if (mTextLabel != nullptr) mWidgetAnimations[mTextLabel] = slide(direction);
  for (auto& entry : mWidgetAnimations) {
    entry.second.timeLeft = entry.second.delay + entry.second.duration;
    entry.second.basePosition = entry.first->getLocalPosition();
    entry.second.animatingIn = true;
  }
}

// Turns the records round: the same slide, now from the widget's present position out to the
// offset. In a banner with a negative duration the labels leave this way while mState stays
// NST_SHOWING.
void Notification::_animateWidgetsOut(const Orvane::Vector2& /*unused*/) {
  mLabelsLeaving = true;
  for (auto& entry : mWidgetAnimations) {
    entry.second.delay = 0;
    entry.second.duration = kSlideDuration;
    entry.second.kinds.assign(1, AT_SLIDE);
    entry.second.timeLeft = kSlideDuration;
    entry.second.basePosition = entry.first->getLocalPosition();
    entry.second.animatingIn = false;
  }
}

void Notification::_setBannerScale(const Orvane::Vector2& scale) {
  if (mUseScaleGroup && mScaleGroup != nullptr) {
    if (!mScaleGroup->mVisible) mScaleGroup->setVisible(true);
    mScaleGroup->setLocalScale(scale);
    return;
  }
  if (mMainLabel != nullptr) mMainLabel->setLocalScale(scale);
  if (mTextLabel != nullptr) mTextLabel->setLocalScale(scale);
}

void Notification::_applyTransitionBehavior(const NotificationTransitionBehavior& behavior, int direction) {
  const float t = mStateTime;
  if (behavior.rotationCurve)
    mWidgetManager.getRootNode()->setLocalAngle(behavior.rotationCurve->evaluate(t) * direction);
  float sx = mBaseScale.x;
  float sy = mBaseScale.y;
  if (behavior.scaleXCurve) {
    sx = behavior.scaleXCurve->evaluate(t);
    _setBannerScale(Orvane::Vector2(sx * mBaseScale.x, sy * mBaseScale.y));
  }
  if (behavior.scaleYCurve) {
    sy = behavior.scaleYCurve->evaluate(t);
    _setBannerScale(Orvane::Vector2(sx * mBaseScale.x, sy * mBaseScale.y));
  }
  // Scaled from the colours goNotify stored, not from the label's own, which would shrink further
  // with each frame.
  if (behavior.colourCurve && mMainLabel != nullptr) {
    const float c = behavior.colourCurve->evaluate(t);
    mMainLabel->mBGColor = _scaledColour(mCurveBGColour, c);
    mMainLabel->mTextColor = _scaledColour(mCurveTextColour, c);
  }
}

void Notification::_stepWidgetAnimations(float dt) {
  const Orvane::Vector2 half = Orvane::ScreenCoord::sScreenSize * 0.5f;
  for (auto& entry : mWidgetAnimations) {
    AnimationInformation& info = entry.second;
    if (info.timeLeft <= 0) {
      info.timeLeft -= dt;
      continue;
    }
    info.timeLeft -= dt;
    float p = info.duration > 0 ? info.timeLeft / info.duration : 0;
    // The clamp holds a widget at its starting point while a delay runs, when timeLeft exceeds
    // duration, and lands it exactly on its end point when the last step takes timeLeft below 0.
    p = std::min(1.0f, std::max(0.0f, p));
    if (!info.animatingIn) p = 1.0f - p;
    for (AnimationType kind : info.kinds) {
      if (kind != AT_SLIDE) continue;
      // Entering, p runs from 1 to 0 and e with it, bringing the widget from the full offset to
      // its base with a soft start and stop: p = 0.5 gives 0.5, p = 0.25 about 0.15. Leaving, p
      // was turned round above, so e grows instead.
      const float e = 0.5f - 0.5f * std::cos(kPi * p);
      entry.first->setLocalPosition(
          info.basePosition + Orvane::Vector2(half.x * info.direction.x, half.y * info.direction.y) * e);
    }
  }
}

void Notification::_stepState(float dt) {
  const float step = mTimeScale * dt;
  switch (mState) {
    case NST_ANIMATING_IN:
      _applyTransitionBehavior(mTransitionIn, +1);
      if (mStateTime >= mTransitionIn.length)
        goToNextState();
      else
        mStateTime += step;
      break;
    case NST_SHOWING:
      mStateTime += step;
      if (mDuration >= 0 && mStateTime > mDuration) goToNextState();
      break;
    case NST_ANIMATING_OUT:
      // Without out-curves the clock counts down through the in-curves. With an in-length of 1 and
      // steps of 0.4 they are read at 1, 0.6 and 0.2; the step after that finds the clock below 0
      // and ends the exit.
      if (mTransitionOut.length == 0) {
        if (mStateTime <= 0) {
          goToNextState();
          break;
        }
        _applyTransitionBehavior(mTransitionIn, +1);
        mStateTime -= step;
      } else if (mStateTime >= mTransitionOut.length) {
        goToNextState();
      } else {
        _applyTransitionBehavior(mTransitionOut, +1);
        mStateTime += step;
      }
      break;
    default:
      break;
  }
}

int Notification::update(float dt) {
  // A scale group that was hidden keeps the widget hidden with it.
  if (mAutoHideWidget != nullptr)
    mAutoHideWidget->mVisible = mAutoHideWidget->getLocalScale().length() >= kAutoHideScale &&
                                (mScaleGroup == nullptr || mScaleGroup->mVisible);
  mWidgetManager.update(dt);
  // Runs before the animations are stepped, so the slide out makes its first move in this same
  // update.
  if (mSlideOutDelay > 0) {
    mSlideOutDelay -= dt;
    if (mSlideOutDelay <= 0) _animateWidgetsOut(Orvane::Vector2::Zero);
  }
  _stepWidgetAnimations(dt);
  _stepState(dt);
  return mState;
}

// The clock starts where the chosen curves begin: at the end of the in-curves when these are to
// run backwards, at 0 for real out-curves.
void Notification::startAnimatingOut() {
  mState = NST_ANIMATING_OUT;
  mStateTime = mTransitionOut.length == 0 ? mTransitionIn.length : 0;
}

void Notification::goToNextState() {
  switch (mState) {
    case NST_SHOWING:
      startAnimatingOut();
      break;
    case NST_ANIMATING_OUT:
    case NST_ANIMATING_IN:
      mState = mState == NST_ANIMATING_IN ? NST_SHOWING : NST_IDLE;
      mStateTime = 0;
      break;
    default:
      break;
  }
}

}  // namespace Zelvo
