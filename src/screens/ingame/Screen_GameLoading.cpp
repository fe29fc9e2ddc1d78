/*
 * Starts an attempt at a level and joins two loads that can end in either order. loadLevel resets
 * the attempt's state, builds a new World and starts reading the level, which reports to
 * _loadLevelPart2; _buildUI starts the layout, whose result is handled in _finishedLoadingWidgets.
 * Each side sets its flag, mLevelLoaded or mWidgetsLoaded, and the one that finds the other's flag
 * set runs _finalLoadStep, which makes the screen ready, places the camera and starts the music. A
 * reload finds the widgets already there, so _loadLevelPart2 completes it alone.
 */
#include <algorithm>
#include <cmath>

#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Containers/GuardedMemberCallback.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "world/GameState.h"
#include "Graphics/GUI/WidgetHelper.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_FingerCatcher.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_Slider.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/DatabaseIterator.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "settings/ScreenSettings.h"
#include "screens/ingame/Screen_Game.h"
#include "game/SharedConstants.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "Utilities/StringHelper.h"
#include "world/World.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {
const char* const kScreenGameLoadingTag = "Screen_Game";
constexpr float kCellSize = 0.8f;
const char* const kTextures = "/Zelvo/Textures/";
const char* const kMaterialTextures[] = {"materials_dirt.webp", "materials_wood_normal.webp",
                                         "materials_stone_small.webp", "materials_ice.webp"};
const char* const kDefaultBackdrop = "materials_rock_backdrop_p01.webp";
constexpr int kGoalTypes = 6;
// Caps the icons shown per goal type, and also picks the last blank texture used in _setGoalIcons.
constexpr int kMaxBellsOfAType = 3;
// The top allowance leaves this many grid cells of a widened camera inside the level.
constexpr float kTopAllowanceCells = 120.0f;
// In banner heights, not in pixels: the start position lies this many heights from the resting
// one.
constexpr float kBannerRise = 1.5f;
constexpr int kLayoutBuilt = 1;

// Group ids as SoundManager knows them; a changed value selects other music.
enum MusicGroup { MG_Level = 2, MG_SecondStoryline = 6, MG_Bonus = 8, MG_LevelOfTheWeek = 10 };

Orvane::SharedPtr<Orvane::Texture> texture(const std::string& name) {
  return Orvane::TextureManager::getManager()->getTexture(kTextures + name,
                                                          Orvane::SharedPtr<Orvane::Callback>(),
                                                          Orvane::FileManager::PP_TryPlatformTags, false);
}

// The pack's backdrop; the last matching row wins, as the table may list a pack twice.
std::string packBackdrop() {
  Orvane::DatabaseIterator rows(ZC::GAME_DB_ID, ZC::LevelPackInfoColumns[15], "LevelPackInfo",
                                std::string(ZC::LevelPackInfoColumns[2]) + " = ?", "",
                                Orvane::SQLBindings{GameSettings::currentLevelPackName});
  // Stays empty when the pack has no row or its column is empty, and both cases fall back to the
  // default backdrop.
  std::string name;
  while (rows.next()) name = rows.getStringAtIndex(0);
  return name.empty() ? kDefaultBackdrop : name;
}

// Puts the suffix between stem and extension, so that the result still names an image; a name
// without a dot, such as rock, simply becomes rock-bright.
std::string brightVariant(const std::string& name) {
  using Orvane::StringHelper;
  if (name.find('.') == std::string::npos) return name + "-bright";
  return StringHelper::removeExtension(name) + "-bright" + StringHelper::getExtension(name);
}

// Gives a text key, not the text: _setTitleTexts passes it through TextManager. Without a matching
// row it is empty.
std::string challengeTitle(int challengeId) {
  Orvane::DatabaseIterator row(ZC::GAME_DB_ID, "Desc", "VroonChallengeInfo", "ID = ?", "",
                               Orvane::SQLBindings{challengeId});
  return row.next() ? row.getStringAtIndex(0) : "";
}
}  // namespace

// Bonus is tested first, so a bonus level of the second storyline still gets the bonus layout.
std::string Screen_Game::layoutForLevel(bool bonus, bool challenge) {
  if (bonus) return layoutPath("Game", "_Bonus");
  if (GameSettings::currentStoryline == ZC::SL_VROON || GameSettings::challenge2game || challenge)
    return layoutPath("Game", "_vroon");
  return layoutPath("Game", "");
}

// The order of the tests is the priority: bonus, then level of the week, then storyline.
int Screen_Game::levelMusicGroup(bool bonus) {
  if (bonus) return MG_Bonus;
  if (GameSettings::currentLevelIsLOTW) return MG_LevelOfTheWeek;
  if (GameSettings::currentStoryline == ZC::SL_VROON) return MG_SecondStoryline;
  return MG_Level;
}

// A level outside the packs has index -1; it still gets a real track.
int Screen_Game::levelMusicTrack(int group) {
  const int tracks = Orvane::SoundManager::getInstancePtr()->getLiveTracksInGroup(group);
  if (tracks <= 0) return 0;
  // The remainder of a negative number is negative in C++, hence the second step. With 5 tracks,
  // index -1 gives -1, then 4, and 4 % 5 is track 4; index 7 gives 2, then 7, and again 2. The
  // return above keeps zero out of the division.
  return ((GameSettings::currentLevelIndex % tracks) + tracks) % tracks;
}

std::string Screen_Game::levelBaseName(const std::string& path) {
  return Orvane::StringHelper::removeExtension(Orvane::StringHelper::removePath(path));
}

// The counters are written to the row that mLevelPath names, so the flush has to come before the
// new path is stored. While the path is still empty, _updateDatabase has no row for them and the
// deltas stay for a later write.
void Screen_Game::loadLevel(const std::string& levelPath, const std::string& metaFile) {
  ++mTimesPlayedDelta;
  _flushCounters();
  if (!mLevelStarted) GameSettings::levelStarted();
  mLevelPath = levelPath;
  mIsWon = false;
  mIsLost = false;
  mStarsCollected = 0;
  mGoalFailures = 0;
  mEndStateTime = 0;
  mTitleTime = 0;
  mFocusDelay = 0;
  mFocusQueued = false;
  mPortalFull = false;
  mTipCycles = 0;
  mWinAnimationStarted = false;
  mLevelFailed = false;
  _resetHints();
  checkHintFileExists(levelPath);

  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  // The screen owns the world through a raw pointer. Whatever pointed into the old world, its
  // mGameState included, is invalid from here on.
  delete mWorld;
  mWorld = new World(kCellSize, World::maxGridWidthForScreen(screen.x, screen.y, false));
  // The world gets the address of the screen's own member, so it sees later camera moves without
  // being told, but must not be used after the screen is gone.
  mWorld->mCameraBasePos = &mCameraPosition;
  mWorld->mCollectibleCallback =
      Orvane::GuardedMemberCallback<Screen_Game>::create(mGuard, &Screen_Game::_collectibleCallback);
  for (const char* name : kMaterialTextures) mWorld->mMaterialTextures.push_back(texture(name));
  const std::string backdrop = packBackdrop();
  mWorld->mBackdropTexture = texture(backdrop);
  mWorld->mWaterBackgroundTexture = texture(brightVariant(backdrop));
  if (!mLevelRequirements.empty()) mWorld->setLevelRequirements(mLevelRequirements);
  if (GameSettings::currentLevelIsChallenge) mWorld->mIsChallenge = true;
  mWorld->mExplosionCallback =
      Orvane::GuardedMemberCallback<Screen_Game>::create(mGuard, &Screen_Game::_bombCallback);

  // Textures, requirements and callbacks are set on the world before the load is started, so the
  // loading code and _loadLevelPart2 find them in place.
  Orvane::SharedPtr<Orvane::Callback> done =
      Orvane::GuardedMemberCallback<Screen_Game>::create(mGuard, &Screen_Game::_loadLevelPart2);
  // A name of a single character counts as no meta file, just like an empty one.
  if (metaFile.size() > 1)
    mWorld->loadLevel(levelPath, metaFile, done);
  else
    mWorld->loadLevel(levelPath, done);
  _unlockPowerup();
}

void Screen_Game::_buildUI() {
  // The path has to be worked out before the next line clears challenge2game, which layoutForLevel
  // reads; the flag thus decides one layout and does not leak into the next.
  const std::string path =
      layoutForLevel(GameSettings::currentLevelIsBonus, GameSettings::currentLevelIsChallenge);
  GameSettings::challenge2game = false;
  _loadLayout(path);
}

// A null or different result means no layout. The level still starts then, so code that looks up a
// widget has to cope with not finding it.
void Screen_Game::_finishedLoadingWidgets(void* result) {
  if (result != nullptr && *static_cast<int*>(result) == kLayoutBuilt) {
    Orvane::Widget* catcher = mWidgetMgr->getWidget(W_FingerCatcher);
    if (catcher != nullptr && catcher->mWidgetType == Orvane::WT_FINGER_CATCHER)
      static_cast<Orvane::Widget_FingerCatcher*>(catcher)->mCatchEntered = false;
    Orvane::Widget* slider = mWidgetMgr->getWidget(W_CameraSlider);
    if (slider != nullptr && slider->mWidgetType == Orvane::WT_SLIDER) {
      mCameraSlider = static_cast<Orvane::Widget_Slider*>(slider);
      mSliderRestPosition = slider->getLocalPosition();
    }
    // A level name of NULL is not replaced yet; _finalLoadStep sets the texts again with that
    // allowed.
    _setTitleTexts(false);
    // Kept before _resetChallengeBanner runs, which takes this as the banner's resting place.
    // Later resets then do not depend on where the banner happens to be.
    if (Orvane::Widget* banner = mWidgetMgr->getWidget(W_ChallengeBanner)) {
      mBannerLayoutPosition = banner->getLocalPosition();
      mBannerLayoutKept = true;
    }
    _resetChallengeBanner();
    _keepHudLayout();
    mHandWidget = _label(W_Hand);
  } else {
    Orvane::Logger::printf(kScreenGameLoadingTag, Orvane::Logger::ERROR,
                           "no layout: the level runs without its widgets\n");
  }
  // Set on failure too, or a level without its layout would wait for its final step for good.
  mWidgetsLoaded = true;
  if (mLevelLoaded) _finalLoadStep();
}

// The banner offers a challenge, so it shows where the level has a challenge id of 1 or more and
// is not itself being played as that challenge.
void Screen_Game::_resetChallengeBanner() {
  Orvane::Widget* banner = mWidgetMgr->getWidget(W_ChallengeBanner);
  if (banner == nullptr) return;
  const int challenge = GameSettings::currentLevelChallengeID;
  banner->mVisible = challenge >= 1 && !GameSettings::currentLevelIsChallenge;
  if (!banner->mVisible) return;
  mBannerEnd = mBannerLayoutKept ? mBannerLayoutPosition : banner->getLocalPosition();
  // For a base height of 40 at a world scale of 2 the rise is 1.5 * 40 * 2 = 120, so a banner
  // resting at y 50 starts at y -70.
  const float rise = kBannerRise * banner->mBaseSize.y * banner->getWorldScale().y;
  mBannerStart = Orvane::Vector2(mBannerEnd.x, mBannerEnd.y - rise);
  mBannerTimer = -1;
}

// A challenge shows its own title and other levels their translated name. With baseNameForNull
// set, a level named NULL shows its bare file name instead.
void Screen_Game::_setTitleTexts(bool baseNameForNull) {
  Orvane::Widget_Label* title = _label(W_Title);
  if (title != nullptr) {
    if (GameSettings::currentLevelIsChallenge) {
      title->setText(Orvane::TextManager::getString(challengeTitle(GameSettings::currentLevelChallengeID)));
      title->setTextEdgePaddingPercentSize(0.05f);
    } else if (baseNameForNull && GameSettings::currentLevelName == "NULL") {
      const std::vector<std::string>& list = GameSettings::mLevelList;
      const int index = GameSettings::currentLevelIndex;
      // The index can be -1 for a level outside the packs, so it is checked before the cast to
      // size_t; mLevelPath then supplies the name.
      const bool listed = index >= 0 && index < static_cast<int>(list.size());
      title->setText(levelBaseName(listed ? list[size_t(index)] : mLevelPath));
    } else {
      title->setText(Orvane::TextManager::getString(GameSettings::currentLevelName));
    }
  }
  if (Orvane::Widget_Label* shorthand = _label(W_Shorthand))
    shorthand->setText(GameSettings::levelShorthand(
        GameSettings::currentLevelPackIndex, GameSettings::currentLevelIndex, GameSettings::currentStoryline,
        GameSettings::currentLevelIsBonus, true));
}

// Receives a pointer to a bool; a null result counts as success. On failure mLevelLoaded is not
// set here and the final step is not run from here.
void Screen_Game::_loadLevelPart2(void* result) {
  if (result != nullptr && !*static_cast<bool*>(result)) {
    Orvane::Logger::printf(kScreenGameLoadingTag, Orvane::Logger::ERROR, "no level in %s: leaving\n",
                           mLevelPath.c_str());
    mLevelFailed = true;
    return;
  }
  mPlayTime = 0;
  mBonusClock = 0;
  _loadCharacter();
  const Orvane::PropertyList& properties = mWorld->mLevelProperties;
  // The two edges have opposite defaults: without its property the top edge is hidden and the
  // bottom edge shown. When the property exists, 1 shows the edge and other values hide it.
  mShowTopEdge = properties.keyExists("ShowTopEdge") && properties["ShowTopEdge"].asInt() == 1;
  mShowBottomEdge = !properties.keyExists("ShowBottomEdge") || properties["ShowBottomEdge"].asInt() == 1;
  mBonusTimer = bonusTimerSetting(properties);
  mBonusCountdown = mWorld->mIsBonusLevel;
  mLevelLoaded = true;
  // With the layout still under way, _finishedLoadingWidgets sees mLevelLoaded and runs the final
  // step instead.
  if (!mWidgetsLoaded) return;
  _finalLoadStep();
  // _restartPressed disabled the pause button for the length of the reload; this gives it back,
  // and with it the back key.
  _setWidgetEnabled(W_Pause, true);
  _setWidgetEnabled(W_Hints, true);
  _setWidgetEnabled(W_PowerUp, true);
  // _restartPressed sets mFreeHints when the hint had a use. The new attempt marks that use again
  // and swaps the hint button for the free one, which has to follow the enabling above.
  if (!mFreeHints) return;
  setPropsHasUseAtIndex(ZC::PT_HITS);
  _setWidgetEnabled(W_Hints, false);
  showFreeButton();
}

// Needs both the world and the result of the layout load, so it is called from the two places that
// have checked for both.
void Screen_Game::_finalLoadStep() {
  mLevelActive = true;
  mIsReady = true;
  GameSettings::AllowDeviceRotation = 1;

  if (Orvane::Widget_Label* shorthand = _label(W_Shorthand)) {
    // A character standing left of the level would hide the label's start.
    const Orvane::SkeletonActor* character = _getCharacter();
    const bool right = character != nullptr && character->getSkeleton() != nullptr &&
                       character->getSkeleton()->getWorldPosition().x < 0;
    // The level's left edge is taken as x 0: a character at x -1 moves the text to the right. The
    // label has to work out its text position again after the change.
    shorthand->mHAlign = right ? Orvane::Widget_Label::HA_RIGHT : Orvane::Widget_Label::HA_LEFT;
    shorthand->_setTextTopLeft();
  }
  if (Orvane::Widget_Label* title = _label(W_Title)) {
    mTitleTime = TITLE_DURATION;
    title->setLocalPosition(
        Orvane::Vector2(Orvane::ScreenCoord::sScreenSize.x * 0.5f, title->getLocalPosition().y));
    for (int id : {int(W_Title), int(W_Shorthand), int(W_LevelNumber), int(W_LevelNumberShadow)})
      _setWidgetVisible(id, false);
    _setTitleTexts(true);
  }
  _setGoalIcons();
  _placeCamera();
  _startTip();
  if (mIsPlayable) _startLevelMusic(true);

  mWorld->mShowTopEdge = mShowTopEdge;
  _updateTopLimit();
  if (mPerformanceTest) ScreenSettings::goPerformanceTest();
  _setWidgetEnabled(W_ChallengeBanner, true);
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(MSG_CATEGORY_GAME, MSG_LEVEL_READY, Orvane::PropertyList()));
  mCutinHoldsPause = false;
  _resetCutinState();
}

void Screen_Game::_setGoalIcons() {
  GameState* state = mWorld->mGameState;
  if (state == nullptr || mGoalIconsBlank.empty()) return;
  const int total = state->getNumSecondaryGoalsOfType(-1);
  int index = 0;
  // Icons are numbered across the types without gaps. Counts of 2, 0 and 5 fill icons 0 to 1 and
  // then 2 to 4, the 5 being cut to 3. Their blank textures are 0, 1, 2, 2, 2, so the list needs
  // an entry for each index up to 2 that is reached.
  for (int type = 0; type < kGoalTypes; ++type) {
    const int count = std::min(state->getNumSecondaryGoalsOfType(type), kMaxBellsOfAType);
    for (int i = 0; i < count && index < total; ++i, ++index)
      if (Orvane::Widget_Label* bell = _label(W_GoalIcon + index))
        bell->setBGTexture(mGoalIconsBlank[size_t(std::min(index, kMaxBellsOfAType - 1))]);
  }
}

void Screen_Game::_placeCamera() {
  mCameraController->restoreOrig();
  const Orvane::Vector2 worldMin = mWorld->mWorldBounds.min;
  const Orvane::Vector2 worldMax = mWorld->mWorldBounds.max;
  const float worldWidth = worldMax.x - worldMin.x;
  // Widens the view to the level's full width and keeps its proportions: a 10 by 15 camera over a
  // level 20 wide becomes 20 by 30. The test for a positive width guards the division.
  if (worldWidth > mCameraSize.x && mCameraSize.x > 0) {
    mCameraSize = mCameraSize * (worldWidth / mCameraSize.x);
    mCamera->setSize(mCameraSize);
    mCameraController->initCamera(mCamera);
    // With cells of 0.8 the 120 cells measure 96 units, so a camera 100 high leaves an allowance
    // of 4.
    mTopAllowance = mCameraSize.y - kTopAllowanceCells * mWorld->mCellSize;
  }
  Orvane::Widget* slider = mWidgetMgr->getWidget(W_CameraSlider);
  // Too little height is left to pan over, so the view is fixed with its lower left corner on the
  // world's minimum: from (0, 0) a 20 by 30 camera is centred on (10, 15). A taller level gets the
  // slider unless it is a bonus level.
  if (worldMax.y - worldMin.y - mCameraSize.y < PAN_MIN_EXTRA_HEIGHT) {
    if (slider) slider->mVisible = false;
    mCameraPosition = Orvane::Vector2(worldMin.x + mCameraSize.x * 0.5f, worldMin.y + mCameraSize.y * 0.5f);
    mCamera->setPosition(mCameraPosition);
    mCameraController->initCamera(mCamera);
  } else if (!mWorld->mIsBonusLevel) {
    if (slider) slider->mVisible = true;
    mSliderActive = true;
    _setSliderFromCamera();
  }
  // Comes last because it overrides the slider state chosen above.
  if (!mIsPlayable) {
    mSliderActive = false;
    if (slider) slider->mVisible = false;
  }
}

// Leaves a track that is already current running, so a replay does not start it over. The result
// is false, and mMusicPending set, when the track could not be started.
bool Screen_Game::_startLevelMusic(bool resumeWhenPlaying) {
  Orvane::SoundManager* sound = Orvane::SoundManager::getInstancePtr();
  const int group = levelMusicGroup(mWorld != nullptr && mWorld->mIsBonusLevel);
  const int track = levelMusicTrack(group);
  // find does not add an entry for an unknown group, which operator[] would do.
  const auto playing = sound->mMusicGroups.find(unsigned(group));
  const bool current = sound->getCurrentMusicGroup() == group && playing != sound->mMusicGroups.end() &&
                       playing->second.mCurrentTrack == track;
  if (current) {
    if (resumeWhenPlaying) sound->resumeMusic();
    mMusicPending = false;
    return true;
  }
  mMusicPending = !sound->playSpecificMusicFromGroup(group, track);
  return !mMusicPending;
}

}  // namespace Zelvo
