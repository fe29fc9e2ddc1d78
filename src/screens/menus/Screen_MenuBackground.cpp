/*
 * Starts the storyline's music when none is playing and scrolls the tiled labels of the loaded
 * layout. A scroll passes through animate, which gives each widget's entry the same time left;
 * update then counts the entries down, and _scroll shifts the labels at the speed speedFactor
 * gives. The entries exist only once the layout has loaded, so an earlier request is kept in the
 * direction, duration and start fields and replayed then.
 */
#include "screens/menus/Screen_MenuBackground.h"

#include <cmath>

#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "game/ScreenTypes.h"
#include "Sound/SoundManager.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {
const char* const kAnimateDirection = "AnimateDirection";
const char* const kAnimateDuration = "AnimateDuration";

// 0 below 0, a quarter turn from 1 on, linear between.
double easeAngle(double u) {
  const double quarterTurn = std::acos(0.0);
  if (u <= 0) return 0;
  if (u >= 1) return quarterTurn;
  return u * quarterTurn;
}
}  // namespace

Screen_MenuBackground::Screen_MenuBackground()
    : QSScreen(ST_MenuBackground),
      MessageReceiver(MSG_CATEGORY_GAME),
      mDirection(0, 0),
      mDuration(0),
      mFullSpeedStart(false),
      mPending(false) {}

void Screen_MenuBackground::loadPropertyList(const Orvane::PropertyList& list) {
  // A scroll already waiting for the layout wins over one from the list.
  if (mPending || !list.keyExists(kAnimateDirection) || !list.keyExists(kAnimateDuration)) return;
  animate(list[kAnimateDirection].asVector2(), list[kAnimateDuration].asFloat(), true);
}

void Screen_MenuBackground::enter() {
  Orvane::SoundManager* sound = Orvane::SoundManager::getInstancePtr();
  if (!sound->isMusicPlaying()) {
    if (GameSettings::currentStoryline == ZC::SL_ZELVO)
      sound->playMusicFromGroup(kMusicGroupFirstStoryline, false);
    if (GameSettings::currentStoryline == ZC::SL_VROON)
      sound->playMusicFromGroup(kMusicGroupSecondStoryline, false);
  }
  _loadLayout(storylineLayoutPath("MenuBackground"));
}

void Screen_MenuBackground::_finishedLoadingWidgets(void* result) {
  if (!_layoutLoaded(result)) return;
  const int highest = mWidgetMgr->getHighestId();
  for (int id = 0; id <= highest; ++id) {
    Orvane::Widget* widget = mWidgetMgr->getWidget(id);
    if (widget != nullptr) mAnimations[widget] = AnimationInfo{0, 0.0f, kDefaultSpeed};
  }
  if (!mPending) return;
  // Cleared before the call, since animate sets it again when the layout held no widgets.
  mPending = false;
  animate(mDirection, mDuration, mFullSpeedStart);
}

void Screen_MenuBackground::animate(const Orvane::Vector2& direction, float duration, bool fullSpeedStart) {
  if (mAnimations.empty()) {
    mPending = true;
  } else {
    for (auto& entry : mAnimations) entry.second.timeLeft = duration;
  }
  const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  // A vector too short to divide by stays as it is; (3, 4) has length 5 and becomes (0.6, 0.8).
  mDirection = length > 1e-8f ? direction / length : direction;
  mDuration = duration;
  mFullSpeedStart = fullSpeedStart;
}

float Screen_MenuBackground::speedFactor(float timeLeft, float duration, bool fullSpeedStart) {
  // With a duration of 4 and a slow start the factor is 0 at 4 left, about 0.71 at 3, 1 at 2 and 0
  // again at 0; with a full-speed start it is 1 at 4 and about 0.71 at 2.
  const double half = duration / 2.0;
  if (timeLeft > half && !fullSpeedStart)
    return static_cast<float>(std::cos(easeAngle((timeLeft - half) / half)));
  const double span = fullSpeedStart ? duration : half;
  return static_cast<float>(std::sin(easeAngle(timeLeft / span)));
}

void Screen_MenuBackground::update(float elapsedSeconds, bool /*isTopScreen*/) {
  mWidgetMgr->update(elapsedSeconds);
  for (auto& entry : mAnimations) {
    if (entry.second.timeLeft > 0) _scroll(entry.first, entry.second, elapsedSeconds);
  }
}

// Only labels have a tiled background to move.
void Screen_MenuBackground::_scroll(Orvane::Widget* widget, AnimationInfo& info, float elapsedSeconds) {
  // Halted widgets and other kinds count down too, so the entries end together; the last step has
  // factor 0 and moves nothing.
  info.timeLeft = std::fmax(info.timeLeft - elapsedSeconds, 0.0f);
  if (info.halted != 0 || widget->mWidgetType != Orvane::WT_LABEL) return;
  const float k = speedFactor(info.timeLeft, mDuration, mFullSpeedStart);
  auto* label = static_cast<Orvane::Widget_Label*>(widget);
  label->setTileOffset(label->mUVRect.upperLeft + mDirection * (k * elapsedSeconds * info.speed));
}

void Screen_MenuBackground::draw(int layer) {
  if (layer == DL_Background) _drawWidgets();
}

}  // namespace Zelvo
