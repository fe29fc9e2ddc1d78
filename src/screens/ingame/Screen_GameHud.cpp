/*
 * Animates the in-game overlay: title, tutorial tip, goal bells, found collectible and bonus level
 * clock. Most of it runs on member timers that the update methods move by dt. They hand over to
 * each other: mFocusDelay runs out and starts mTitleTime, whose end sets mTipFadeTime, after which
 * mTipTime drives the tip's hand. In a bonus level the countdown waits for the title and borrows
 * its label, then the clock runs until _endBonusLevel records the result. _keepHudLayout must run
 * before these animations, because they overwrite the sizes, positions and scale it saves.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "settings/GameSettings.h"
#include "world/GameState.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "settings/ScreenSettings.h"
#include "screens/ingame/Screen_Game.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"
#include "world/World.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {
// 1 ÷ 0.15 s: the title, the countdown and the clock fade over 0.15 s.
constexpr float kFadeRate = 6.6666665f;
constexpr float kTitleFadeInEnd = 2.85f;
constexpr float kScreenGameHudTipFade = 0.25f;
constexpr float kCollectibleFlight = 2.0f;
// Time left when the icon sets off: of the 2 s it spends the first 0.5 s in place and the
// remaining 1.5 s travelling.
constexpr float kCollectibleHold = 1.5f;
constexpr float kVroonFlashLift = 1.1f;
constexpr float kCountdownFadeStart = 1.85f;
constexpr float kCountdownGo = 1.5f;
constexpr float kCountdownEnd = 2.5f;
constexpr int kHurrySecondsLeft = 10;
constexpr int kHurryMusicGroup = 1;
constexpr int kHurryMusicTrack = 1;
constexpr float kTipStart = 3.125f;
constexpr float kTipCycle = 3.75f;
constexpr int kTipMaxCycles = 3;
constexpr float kTipMinPlayTime = 1.0f;
constexpr float kTipMoveEnd = 0.875f;
constexpr float kTipFadeOutEnd = 0.125f;
constexpr int kTipPack = 0;
constexpr int kTipLevels[] = {0, 20};
constexpr int kMaxBells = 3;
const char* const kCollectibleTag = "ZDL";
const char* const kGoText = "GO";
const char* const kTag = "Screen_Game";
constexpr int kMaxBonusTimer = 1000000000;

float clamp01(float x) {
  return std::min(std::max(x, 0.0f), 1.0f);
}

// A fraction as a channel: 0 and 255 at the ends, truncated between.
int channel(float fraction) {
  if (fraction <= 0) return 0;
  if (fraction >= 1) return 255;
  return static_cast<int>(255 * fraction);
}

// Alpha follows the colour channels, so grey(0) is fully transparent and a fade needs just one
// number.
Orvane::Color grey(int v) {
  return Orvane::Color(v, v, v, v);
}

// Text colour, and background colour when the label has a background to tint.
void paint(Orvane::Widget_Label* label, const Orvane::Color& color) {
  if (label == nullptr) return;
  label->mTextColor = color;
  if (label->mBGTexture) label->mBGColor = color;
}

// Refits only when the text changes, so a clock that shows the same second costs nothing.
void setText(Orvane::Widget_Label* label, const char* text) {
  if (label != nullptr && label->mText != text) label->setText(text);
}
}  // namespace

void Screen_Game::_keepHudLayout() {
  if (Orvane::Widget* icon = mWidgetMgr->getWidget(W_CollectibleIcon)) mCollectibleIconSize = icon->mBaseSize;
  if (Orvane::Widget_Label* tip = _label(W_Tip)) ScreenSettings::wrapTextInLabel(tip, 1.5f);
  if (Orvane::Widget* hand = mWidgetMgr->getWidget(W_Hand)) mTipFrom = hand->getLocalPosition();
  if (Orvane::Widget* target = mWidgetMgr->getWidget(W_HandTarget)) mTipTo = target->getLocalPosition();
  // _updateBonusTimer multiplies this scale by the bounce on each frame, so it has to be read
  // while the label still has its laid-out value.
  if (Orvane::Widget_Label* clock = _label(W_BonusClock)) mBonusLabelScale = clock->mTextScale;
}

// Sets up the tip for level indices 0 and 20 of pack 0 in one storyline; elsewhere both widgets
// stay hidden. Tip and hand start out transparent and are faded in by _updateSpecialAnimations.
void Screen_Game::_startTip() {
  _setWidgetVisible(W_Tip, false);
  _setWidgetVisible(W_Hand, false);
  const int level = GameSettings::currentLevelIndex;
  if (GameSettings::currentStoryline != ZC::SL_ZELVO || GameSettings::currentLevelPackIndex != kTipPack ||
      std::find(std::begin(kTipLevels), std::end(kTipLevels), level) == std::end(kTipLevels))
    return;
  if (Orvane::Widget_Label* tip = _label(W_Tip)) {
    tip->mVisible = true;
    tip->mTextColor = grey(0);
    tip->mBGColor = grey(0);
  }
  if (Orvane::Widget_Label* hand = _label(W_Hand)) {
    // Read before the next line overwrites the hand's colour.
    mTipLabelColor = hand->mBGColor;
    hand->mBGColor = grey(0);
    hand->mVisible = true;
    hand->setLocalPosition(mTipFrom);
  }
  // Starts past the hand's own fade-in, which ends at 3.125 s on the cycle's clock, because the
  // first appearance is handled by mTipFadeTime.
  mTipTime = kTipStart;
}

void Screen_Game::_updateTitleWidgets(float dt) {
  if (mTitleTime <= 0 || mCameraController->isAnimating()) return;
  const int labels[] = {W_Title, W_Shorthand, W_LevelNumber, W_LevelNumberShadow};
  // The exact float comparison works because _updateSpecialAnimations assigns this very constant
  // and nothing is subtracted before this test. It picks out the title's first frame.
  if (mTitleTime == TITLE_DURATION) {
    _setWidgetVisible(W_Title, true);
    _setWidgetVisible(W_Shorthand, true);
    _setWidgetVisible(W_LevelNumber, false);
    _setWidgetVisible(W_LevelNumberShadow, false);
    _titleHintDecision();
    _powerupTitleDecisions();
  }
  mTitleTime -= dt;
  // Counts time passed while fading in and time left afterwards. With 0.075 s left, a is 0.5 and
  // the channel 127; between the fades a exceeds 1 and channel caps it at 255.
  const float a = (mTitleTime > kTitleFadeInEnd ? TITLE_DURATION - mTitleTime : mTitleTime) * kFadeRate;
  for (int id : labels) paint(_label(id), grey(channel(a)));
  if (mTitleTime > 0) return;
  // The fade has left the label transparent, and the bonus countdown is about to reuse it for its
  // digits.
  if (mBonusCountdown) paint(_label(W_Title), Orvane::Color::White);
  for (int id : labels) _setWidgetVisible(id, false);
  mTipFadeTime = kScreenGameHudTipFade;
}

void Screen_Game::_updateStarCounter() {
  GameState* state = mWorld != nullptr ? mWorld->mGameState : nullptr;
  if (state == nullptr) return;
  const int goals = std::min(std::max(state->getNumSecondaryGoalsOfType(-1), 0), kMaxBells);
  // Successes fill from the first bell, failures from the last goal bell, so the two meet.
  auto mark = [&](int count, const std::vector<Orvane::SharedPtr<Orvane::Texture> >& icons, bool fromLast) {
    // With three goals, two successes fill bells 0 and 1 and one failure marks bell 2. The limits
    // keep the ids within the bells even if a count exceeds the goals.
    const int marked = std::min(goals, std::min(std::max(count, 0), kMaxBells));
    for (int i = 0; i < marked && !icons.empty(); ++i)
      if (Orvane::Widget_Label* bell = _label(W_GoalIcon + (fromLast ? goals - 1 - i : i)))
        bell->setBGTexture(icons[std::min(size_t(i), icons.size() - 1)]);
  };
  const int successes = state->getNumSecondaryGoalSuccesses(-1);
  // Textures are touched when a count changes, not on each frame.
  if (successes != mStarsCollected) {
    mark(successes, mGoalIconsFull, false);
    mStarsCollected = successes;
  }
  const int failures = state->getNumSecondaryGoalFailures(-1);
  if (failures != mGoalFailures) {
    mark(failures, mGoalIconsDestroyed, true);
    mGoalFailures = failures;
  }
}

void Screen_Game::_collectibleCallback(void* record) {
  if (record == nullptr) return;
  const auto& found = *static_cast<const World::CollectibleCallbackData*>(record);
  Orvane::Logger::printf(kCollectibleTag, Orvane::Logger::DEBUG, "GOT COLLECTIBLE '%s' !!\n",
                         found.id.c_str());
  mCollectibleFound = found.id;
  // Converted once, at the moment of the find, so later camera movement does not shift the icon's
  // starting point.
  mCollectibleScreenPosition = _worldToScreen(found.position);
  const Orvane::Vector2 size = mCamera->worldSizeToScreenSize(found.size);
  mCollectibleScreenSize = Orvane::Vector2(size.x, -size.y);
  if (Orvane::Widget_Label* icon = _label(W_CollectibleIcon)) {
    icon->mVisible = true;
    icon->mBGColor = found.color;
  }
  mCollectibleTime = kCollectibleFlight;
}

void Screen_Game::_updateCollectibleAnimation(float dt) {
  if (mCollectibleTime <= 0) return;
  // Stopping at exactly 0 makes the last frame put the icon precisely on its target and at its
  // laid-out size.
  mCollectibleTime = std::max(mCollectibleTime - dt, 0.0f);
  const float t = mCollectibleTime;
  Orvane::Widget_Label* flash = _label(W_CollectibleFlash);
  const float f = clamp01(2 * (t - kCollectibleHold));
  if (flash != nullptr) flash->mBGColor = grey(channel(f));
  if (Orvane::Widget_Label* icon = _label(W_CollectibleIcon)) {
    if (mTitleCurveLoaded) {
      // A curve value of 1 means no distortion; above that the icon widens by as much as it
      // flattens.
      const float k = (mTitleCurve->evaluate(1 - f) - 1) * 2 * ZC::JIGGLE_CURVE_FACTOR;
      icon->setLocalScale(Orvane::Vector2(1 + k, 1 - k));
    }
    Orvane::Vector2 target = flash != nullptr ? flash->getLocalPosition() : mCollectibleScreenPosition;
    if (GameSettings::currentStoryline == ZC::SL_VROON) target.y *= kVroonFlashLift;
    // p is 1 at the place of the find and 0 at the target. It stays 1 until 1.5 s are left, then
    // falls quickly and slows towards the end: at 0.75 s it is about 0.29, so 71% of the way is
    // done.
    const float p = 1 - std::cos(clamp01(t / kCollectibleHold) * float(M_PI) * 0.5f);
    icon->setLocalPosition(target + (mCollectibleScreenPosition - target) * p);
    icon->setBaseSize(mCollectibleIconSize + (mCollectibleScreenSize - mCollectibleIconSize) * p);
  }
  if (t <= 0 && flash != nullptr) flash->mVisible = false;
}

// Runs in three stages: wait for the title, count down to GO, then run the clock. The finger
// catcher stays hidden through the first two, so play cannot begin early.
void Screen_Game::_updateBonusTimer(float dt) {
  // Once won the clock stops, so the time taken is the time to the win.
  if (mWorld == nullptr || !mWorld->mIsBonusLevel || mIsWon) return;
  if (mTitleTime > 0) {
    _setWidgetVisible(W_FingerCatcher, false);
    return;
  }
  Orvane::Widget_Label* title = _label(W_Title);
  Orvane::Widget_Label* clock = _label(W_BonusClock);
  if (mBonusCountdown) {
    _setWidgetVisible(W_FingerCatcher, false);
    _setWidgetVisible(W_Title, true);
    _setWidgetVisible(W_BonusClock, false);
    mBonusClock += dt;
    paint(title, grey(255 - channel((mBonusClock - kCountdownFadeStart) * kFadeRate)));
    if (mBonusClock >= kCountdownGo) {
      setText(title, Orvane::TextManager::getString(kGoText).c_str());
    } else {
      char digit[12];
      // Each digit lasts half a second: 3 from 0 s, 2 from 0.5 s, 1 from 1 s. GO takes over at 1.5
      // s, fades between 1.85 and 2 s, and the countdown ends at 2.5 s.
      std::snprintf(digit, sizeof(digit), "%d", 3 - static_cast<int>(std::floor(2 * mBonusClock)));
      setText(title, digit);
    }
    if (mBonusClock < kCountdownEnd) return;
    mBonusClock = 0;
    mBonusBounceClock = 0;
    mBonusCountdown = false;
    mHurryMusicPending = true;
    _setWidgetVisible(W_Title, false);
    _setWidgetVisible(W_FingerCatcher, true);
    return;
  }
  // Whole seconds left before and after this frame; a difference means the display changed. With a
  // timer of 60, going from 49.99 to 50.01 s gives 11 and then 10.
  const int before = mBonusTimer - static_cast<int>(std::floor(mBonusClock));
  const int left = mBonusTimer - static_cast<int>(std::floor(mBonusClock + dt));
  mBonusClock += dt;
  mBonusBounceClock += dt;
  if (clock != nullptr) {
    setText(clock, formatBonusClock(left).c_str());
    const float bounce = mTitleCurveLoaded ? mTitleCurve->evaluate(mBonusBounceClock) : 1.0f;
    clock->mTextScale = bounce * mBonusLabelScale;
    paint(clock, grey(channel(kFadeRate * mBonusClock)));
    // False on the first running frame, when the clock equals dt, so the label appears one frame
    // later with its text, scale and colour already set.
    if (mBonusClock > dt) clock->mVisible = true;
  }
  // Needs the display to read exactly 10, so a timer that starts below 10 never triggers this
  // music.
  if (left == kHurrySecondsLeft && mHurryMusicPending) {
    Orvane::SoundManager::getInstancePtr()->playSpecificMusicFromGroup(kHurryMusicGroup, kHurryMusicTrack);
    mHurryMusicPending = false;
  }
  // Restarts the bounce at each new second from 10 downwards.
  if (left <= kHurrySecondsLeft && left != before) mBonusBounceClock = 0;
  _endBonusLevel();
}

// Every end of a bonus level is a win, scored by the time taken.
void Screen_Game::_endBonusLevel() {
  // Time is up at -1, not 0, so 0:00 stays on display for a full second: a timer of 60 ends at 61
  // s. mWorld is used unchecked because _updateBonusTimer has already tested it.
  const bool timeUp = mBonusTimer - static_cast<int>(std::floor(mBonusClock)) <= -1;
  GameState* state = mWorld->mGameState;
  const bool won = !timeUp && state != nullptr && state->isGameWon();
  const bool over = !timeUp && !won && state != nullptr && state->isGameOver();
  if (timeUp) Orvane::SoundManager::getInstancePtr()->stopMusic();
  if (!timeUp && !won && !over) return;
  // Running out of time or losing needs the win to be forced; a game already won does not.
  if (!won) mForceWin = true;
  mPlayTime = mBonusClock;
  mParTime = mBonusTimer;
}

int Screen_Game::bonusTimerSetting(const Orvane::PropertyList& properties) {
  if (!properties.keyExists("BonusTimer")) return BONUS_TIMER_DEFAULT;
  const std::string text = properties["BonusTimer"].asString();
  int value = 0;
  // Kept well inside int, so that the clock's arithmetic cannot overflow.
  if (!Orvane::StringHelper::parseInt(text, value, 10, nullptr, -kMaxBonusTimer, kMaxBonusTimer, true)) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "\"BonusTimer\" '%s' is no number: %d s\n",
                           text.c_str(), BONUS_TIMER_DEFAULT);
    return BONUS_TIMER_DEFAULT;
  }
  return value;
}

std::string Screen_Game::formatBonusClock(int left) {
  // Minutes stop at 1000 and negative values read 0:00. So 125 gives 2:05, 59999 gives 999:59 and
  // 60061 gives 1000:01.
  const int minutes = left < 60 ? 0 : left < 60000 ? left / 60 : 1000;
  char text[24];
  std::snprintf(text, sizeof(text), "%d:%02d", minutes, left > 0 ? left % 60 : 0);
  return text;
}

void Screen_Game::_updateSpecialAnimations(float dt) {
  // While the delay runs, nothing below is reached. When it expires, -1 marks it as done and the
  // title starts, provided its label exists.
  if (mFocusDelay > 0) {
    mFocusDelay -= dt;
    if (mFocusDelay > 0) return;
    mFocusDelay = -1;
    if (_label(W_Title) == nullptr) return;
    mTitleTime = TITLE_DURATION;
    _setTitleTexts(true);
    return;
  }
  if (mTipTime <= 0 || mPlayTime <= kTipMinPlayTime || mBonusCountdown) return;
  Orvane::Widget_Label* tip = _label(W_Tip);
  Orvane::Widget_Label* hand = _label(W_Hand);
  // The first cycle is shortened to 3.125 s and two full ones follow, so the hand moves for about
  // 10.6 s before both widgets are hidden.
  if (mTipCycles >= kTipMaxCycles) {
    _setWidgetVisible(W_Tip, false);
    _setWidgetVisible(W_Hand, false);
  }
  if (mTipFadeTime > 0) {
    mTipFadeTime -= dt;
    const float f = clamp01(4 * mTipFadeTime);
    // The same timer fades the tip in during play and out after a win. It starts at 0.25 s, and
    // the factor 4 turns that into 1.
    const Orvane::Color c = grey(channel(mIsWon ? f : 1 - f));
    if (hand != nullptr) hand->mBGColor = c;
    if (tip != nullptr) {
      tip->mBGColor = c;
      tip->mTextColor = c;
    }
    return;
  }
  if (mTitleTime > 0 || mIsWon || mTipCycles >= kTipMaxCycles) return;
  mTipTime -= dt;
  if (mTipTime <= 0) {
    mTipTime = kTipCycle;
    ++mTipCycles;
  }
  if (hand == nullptr) return;
  // The hand fades in from 3.625 to 3.125 s on the cycle's clock and out from 0.625 to 0.125 s.
  const int alpha = mTipTime > kTipCycle * 0.5f ? 255 - channel(2 * (mTipTime - kTipStart))
                                                : channel(2 * (mTipTime - kTipFadeOutEnd));
  hand->mBGColor = grey(alpha);
  // The hand waits at its start until 2.875 s are left, glides for 2 s with a soft start and stop,
  // and rests on the target from 0.875 s. At 1.875 s p is 0.5, the halfway point.
  const float p = 0.5f - 0.5f * std::cos(clamp01((mTipTime - kTipMoveEnd) * 0.5f) * float(M_PI));
  hand->setLocalPosition(mTipTo + (mTipFrom - mTipTo) * p);
}

}  // namespace Zelvo
