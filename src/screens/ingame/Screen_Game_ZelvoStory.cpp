/*
 * Adds the story character to the game screen: its skeleton events, its tap button, the opening
 * camera focus, the portal parts and the endings. _loadCharacter takes the actor from the world
 * and listens to its skeleton, and _finalLoadStep resets the state of the last attempt and places
 * what depends on the level. During play, handleEvent starts the tap animation, while the lost and
 * won updates use mEndStateTime to time the replay, the win animation and the results. On bonus
 * levels mCharacter is null, so code that uses it has to check first.
 */
#include "screens/ingame/Screen_Game_ZelvoStory.h"

#include <algorithm>
#include <vector>

#include "Animation/CurveManager.h"
#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "world/objects/FireWall.h"
#include "world/objects/Portal.h"
#include "world/objects/Spout.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "game/ScreenTypes.h"
#include "Sound/SoundManager.h"
#include "Utilities/AchievementManager.h"
#include "world/World.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {
constexpr int kHeroActorId = 0;
const char* const kGameCurves = "/Zelvo/Curves/GameCurves.bin";
constexpr int W_CollectibleFrame = 105;
// Widgets 300 and up hold the collectibles' pictures, in the order of their ids.
constexpr int W_CollectiblePictures = 300;
const Orvane::Vector2 kSpoutAtGun(2.0f, 2.5f);
const Orvane::Vector2 kFireWallAbovePortal(0.0f, 1.5f);
// A world taller than the home view by more than this holds the opening focus longer.
constexpr float kTallWorld = 5.0f;

void screenGameZelvoStoryBroadcast(int id, const Orvane::PropertyList& list) {
  Orvane::BroadcastManager::getInstancePtr()->messageTx(Orvane::Message(MSG_CATEGORY_GAME, id, list));
}
}  // namespace

Screen_Game_ZelvoStory::Screen_Game_ZelvoStory()
    : Screen_Game(),
      mCharacter(nullptr),
      mFireWall(nullptr),
      mTapPlaying(false),
      mGunWaiting(false),
      mGunHoldTime(0),
      mWinJinglePlayed(false),
      mListenedSkeleton(nullptr) {}

Screen_Game_ZelvoStory::~Screen_Game_ZelvoStory() {
  // The registered callback holds a raw pointer to this object, so it has to be removed before the
  // object goes.
  _stopListening();
}

// The character may have gone with its skeleton already; only a skeleton still held is told.
void Screen_Game_ZelvoStory::_stopListening() {
  if (mListenedSkeleton == nullptr) return;
  const Orvane::SkeletonActor* hero =
      Orvane::CharacterManager::getInstancePtr()->getSkeletonActorWithID(kHeroActorId);
  // Compares addresses only, so the stored pointer is not dereferenced until the hero actor is
  // known to still own that skeleton.
  if (hero != nullptr && hero->getSkeleton() == mListenedSkeleton)
    mListenedSkeleton->getAnimationManager()->unregisterEventCallback(this);
  mListenedSkeleton = nullptr;
}

void Screen_Game_ZelvoStory::_loadCharacter() {
  // Has to come before the actor can be removed below, since unregistering looks the hero up by
  // its id.
  _stopListening();
  if (mWorld->mIsBonusLevel) {
    Orvane::CharacterManager::getInstancePtr()->removeSkeletonActorWithID(kHeroActorId);
    Orvane::CurveManager::getManager()->loadCurveCollection(kGameCurves,
                                                            Orvane::SharedPtr<Orvane::Callback>());
    mCharacter = nullptr;
    return;
  }
  mCharacter = mWorld->mHeroActor;
  // mCharacter can stay set here while its skeleton is null, which is why later code tests both
  // before asking for a position.
  if (mCharacter == nullptr || mCharacter->getSkeleton() == nullptr) return;
  mListenedSkeleton = mCharacter->getSkeleton();
  mListenedSkeleton->getAnimationManager()->registerEventCallback(
      this, Orvane::SharedPtr<Orvane::Callback>(new Orvane::MemberCallback<Screen_Game_ZelvoStory>(
                this, &Screen_Game_ZelvoStory::_animationEventCallback)));
}

void Screen_Game_ZelvoStory::_finalLoadStep() {
  mWinJinglePlayed = false;
  // The base step runs before the code below reads mWorld or mCharacter.
  Screen_Game::_finalLoadStep();
  mCollectibleFound.clear();
  mCollectibleTime = 0;
  _placeCollectibleMarker();
  mTapPlaying = false;
  // Names from the last attempt must not end this one.
  mFailAnimation.clear();
  mRunOutAnimation.clear();
  // The long opening focus is kept for a fresh start of the first regular level.
  if (GameSettings::currentLevelIndex == 0 && !GameSettings::currentLevelIsBonus && mFreshLevel && mCharacter)
    _focusOnCharacter(false);
  if (mCharacter) _animateZelvo(true);
  _placePortalParts();
}

// Shows the frame only if the level has a collectible, and gets the name from the first one found.
// The icon is given its picture here but stays hidden in both cases.
void Screen_Game_ZelvoStory::_placeCollectibleMarker() {
  std::string name;
  for (const InteractiveObject* object : mWorld->mObjects) {
    if (object->mType != IOT_Collectible) continue;
    name = levelBaseName(object->mFileName);
    break;
  }
  Orvane::Widget_Label* frame = _label(W_CollectibleFrame);
  if (name.empty()) {
    _setWidgetVisible(W_CollectibleFrame, false);
    _setWidgetVisible(W_CollectibleIcon, false);
    return;
  }
  if (frame != nullptr) {
    frame->mVisible = true;
    frame->mBGColor = Orvane::Color(255, 255, 255, 255);
  }
  const int index = GameSettings::getCollectibleTextureIndex(name);
  // Index 4 takes its picture from widget 304. A negative index finds none, and the icon then
  // keeps the texture it had.
  const Orvane::Widget_Label* picture = index >= 0 ? _label(W_CollectiblePictures + index) : nullptr;
  Orvane::Widget_Label* icon = _label(W_CollectibleIcon);
  if (picture != nullptr && icon != nullptr) icon->setBGTexture(picture->mBGTexture);
  _setWidgetVisible(W_CollectibleIcon, false);
}

// The portal's doors let their fluid out through the portal spouts, which therefore sit at the
// character's gun; the fire wall it shoots at stands above the portal.
void Screen_Game_ZelvoStory::_placePortalParts() {
  mFireWall = nullptr;
  // Walks a copy of the pointer list, so a change to mWorld->mObjects during the loop cannot
  // invalidate it. The objects themselves are shared, so the moves apply to the world.
  const std::vector<InteractiveObject*> objects = mWorld->mObjects;
  for (InteractiveObject* object : objects) {
    const bool spout = object->mType == IOT_Spout || object->mType == IOT_PortalSpout;
    if (spout && static_cast<Spout*>(object)->mSpoutType == Spout::SPT_PortalSpout) {
      if (mCharacter == nullptr || mCharacter->getSkeleton() == nullptr) continue;
      // A skeleton at (10, 4) puts the spout at (12, 6.5). The shapes are updated after each move,
      // here and for the fire wall.
      object->setLocalPosition(mCharacter->getSkeleton()->getWorldPosition() + kSpoutAtGun);
      object->updateShapes();
    } else if (object->mType == IOT_FireWall) {
      if (mCharacter) {
        object->setLocalPosition(mWorld->getPortalPosition() + kFireWallAbovePortal);
        object->updateShapes();
      }
      // Remembered even when there is no character to place it for; with several fire walls the
      // last one in the list is kept.
      mFireWall = static_cast<FireWall*>(object);
    }
  }
}

// The instant form uses a single zoom duration with no hold and leaves mFocusDelay alone, so it
// does not postpone the title.
void Screen_Game_ZelvoStory::_focusOnCharacter(bool instant) {
  if (mCharacter == nullptr || GameSettings::currentLevelIsBonus) return;
  const float d = ZC::MUDLO_FOCUS_ZOOM_DURATION;
  const Orvane::Vector2 portal = mWorld->getPortalPosition();
  if (instant) {
    _focusOnPosition(portal, ZC::MUDLO_FOCUS_ZOOM_FACTOR, d, 0, true);
    return;
  }
  const float height = mWorld->mWorldBounds.max.y - mWorld->mWorldBounds.min.y;
  // With d as the zoom duration, a world 25 high in a view 18 high exceeds it by 7, so the hold is
  // 6d and the title delay 10.5d. An excess of exactly 5 still gets 3d and 7.5d.
  const float hold = height - mCameraSize.y > kTallWorld ? 6 * d : 3 * d;
  // The level title waits until the camera is nearly home again.
  mFocusDelay = hold + 4.5f * d;
  _focusOnPosition(portal, ZC::MUDLO_FOCUS_ZOOM_FACTOR, 5 * d, hold, false);
}

void Screen_Game_ZelvoStory::_updateCharacterButtonPlacement() {
  if (!mIsReady || mCharacter == nullptr || mCharacter->getSkeleton() == nullptr) return;
  Orvane::Widget* button = mWidgetMgr->getWidget(W_CharacterButton);
  if (button == nullptr) return;
  // Position and size are both converted from world to screen units, so they are right only for
  // the camera as it stands now and need recomputing when it moves or zooms.
  button->setLocalPosition(_worldToScreen(mCharacter->getSkeleton()->getWorldPosition()));
  button->setBaseSize(_worldSizeToScreenSize(ZC::PORTAL_TOUCH_SIZE_IN_GRID_CELLS * mWorld->mCellSize));
}

void Screen_Game_ZelvoStory::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret,
                                         Orvane::Widget* widget) {
  if (widgetId == W_Pause && ret.flag) {
    screenGameZelvoStoryBroadcast(MSG_ANALYTICS_EVENT, _gameActionEvent("pause"));
    if (mCharacter) mCharacter->_pauseAnimationSE();
  }
  // A tap counts only in undisturbed play: not after the end, under the title, during the opening
  // focus or while another tap animation runs.
  const bool tappable = !mIsWon && !mIsLost && !(mTitleTime > 0) && !(mFocusDelay > 0) && !mTalking &&
                        mCharacter != nullptr && !mTapPlaying && !_isKIVWithGun();
  if (widgetId == W_CharacterButton && ret.flag && tappable) {
    // Takes the result of _playGroup, so if that returns false the character stays tappable. The
    // achievement is reported either way.
    mTapPlaying = _playGroup("IdleTap", -1, true, Orvane::SkeletonActor::ASS_Always);
    Orvane::AchievementManager::getInstancePtr()->reportAchievement("ACH_ACTION_CHINA", 100, true);
  }
  // The base class gets each event, including those already acted on above.
  Screen_Game::handleEvent(widgetId, ret, widget);
}

void Screen_Game_ZelvoStory::_updateLostState() {
  // A bonus level waits for the time alone. A regular one also needs the fail animation to be
  // done, and is not replayed if it has been won meanwhile.
  const float wait = mWorld->mIsBonusLevel ? BONUS_LOSE_DURATION : LOSE_DURATION;
  if (mEndStateTime <= wait) return;
  if (!mWorld->mIsBonusLevel && (mIsWon || !mFailAnimationDone)) return;
  _replayAfterLoss();
}

void Screen_Game_ZelvoStory::_replayAfterLoss() {
  // Zeroed so that the wait after a later loss starts afresh. The broadcast comes last, when the
  // level is no longer marked as lost.
  mEndStateTime = 0;
  replayLevel(true);
  mIsLost = false;
  Orvane::PropertyList shown;
  shown.setValueForKey(KEY_SCREEN_NAME, Orvane::Property(int(ST_Game)));
  shown.setValueForKey("GameLost", Orvane::Property(1));
  // The key is spelled so on the shell's side.
  shown.setValueForKey("LeveLInfo", Orvane::Property(1));
  screenGameZelvoStoryBroadcast(MSG_SCREEN_SHOWN, shown);
}

void Screen_Game_ZelvoStory::_updateWonState() {
  // Without a character no run-out ends the win: it is recorded after the bonus level's wait.
  if (mEndStateTime > WIN_DURATION && (mWorld->mIsBonusLevel || _getCharacter() == nullptr))
    _pushLevelResultsScreen();
  if (GameSettings::musicOn && !mWinJinglePlayed) mWorld->playSuccessSE(mStarsCollected);
  // Set even when music is off, so switching it on later during the win does not start a late
  // jingle.
  mWinJinglePlayed = true;
  // Bonus levels get neither the win animation nor the music fade.
  if (mWorld->mIsBonusLevel) return;
  if (mEndStateTime > WIN_DOOR_DELAY && !mWinAnimationStarted) {
    // Lets this block run once per win, though the method is called repeatedly; it is set even if
    // there is no character to animate.
    mWinAnimationStarted = true;
    mTalking = false;
    if (mCharacter) _startWinAnimation();
  }
  if (GameSettings::musicOn) {
    // Silent from one second after the win on, not below.
    const float fade = std::max(0.0f, 1 - 0.5f * mEndStateTime / WIN_ZOOM_DELAY);
    Orvane::SoundManager::getInstancePtr()->setMusicVolume(ZC::MUSIC_VOL * fade);
    // Requests a fade-in and puts its clock back to zero on each pass, so the fade-in counts from
    // the last pass of the won state.
    mMusicFadeIn = true;
    mMusicFadeTime = 0;
  }
}

}  // namespace Zelvo
