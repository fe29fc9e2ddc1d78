/*
 * Sets up and tears down the screen a level is played on. The constructor fills in defaults and
 * creates the camera with its controller; loadPropertyList turns the push keys into level, mode
 * and camera state and ends by starting the level load. Separately, enter requests curves and
 * textures, builds the layout and sizes the render texture, while exit settles music, counters and
 * play time. mWorld starts out null, so code running before the load has delivered one must test
 * it. Callbacks reach the screen through mGuard, a shared cell holding its address.
 */
#include "screens/ingame/Screen_Game.h"

#include <cmath>

#include "Animation/CurveManager.h"
#include "Containers/GuardedMemberCallback.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/PlatformManager.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "game/ScreenTypes.h"
#include "Sound/SoundManager.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "world/World.h"
#include "world/objects/StarSeed.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {
const char* const kScreenGameTag = "Screen_Game";
const char* const kTitleCurvePath = "/Zelvo/Curves/one_to_one_bounce_fade.xml";
const char* const kChallengeCurvePath = "/Zelvo/Curves/brick_bounce.xml";
const char* const kBellBlank = "/Zelvo/Textures/bell_blank.png";
const char* const kBellFull = "/Zelvo/Textures/bell_full.png";
const char* const kBellDestroyed = "/Zelvo/Textures/bell_Destroyed.png";
const char* const kEndcap = "/Zelvo/Textures/obj_endcap.webp";
const char* const kDefaultLevel = "/Zelvo/Levels/test.png";
constexpr int kBellsPerState = 3;
// Only the capacity reserved for mWorldFingers; an eleventh finger would make the vector grow, not
// be refused.
constexpr size_t kFingerSlots = 10;

Orvane::SharedPtr<Orvane::Texture> texture(const std::string& path) {
  return Orvane::TextureManager::getManager()->getTexture(path, Orvane::SharedPtr<Orvane::Callback>(),
                                                          Orvane::FileManager::PP_TryPlatformTags, false);
}

// Clears first, so entering the screen again leaves three entries rather than six. All three come
// from the same path, one for each bell.
void loadBells(std::vector<Orvane::SharedPtr<Orvane::Texture> >& list, const char* path) {
  list.clear();
  for (int i = 0; i < kBellsPerState; ++i) list.push_back(texture(path));
}
}  // namespace

// Shared by the whole class, so a dying seed can raise it without knowing which screen is showing.
bool Screen_Game::mStarseedDead = false;

namespace {
// The star seeds sit below this screen and raise its flag through their listener.
[[maybe_unused]] const bool kStarSeedListenerSet = [] {
  // Runs during static initialisation; the constant exists only to give the lambda a moment to
  // run. The listener captures nothing, so it depends on no screen being alive.
  StarSeed::mDiedListener = [] { Screen_Game::mStarseedDead = true; };
  return true;
}();
}  // namespace

// The view starts at the origin, 64 by 96 world units, and keeps those values for whichever camera
// keys the push list lacks.
Screen_Game::Screen_Game()
    : QSScreen(ST_Game),
      MessageReceiver(MSG_CATEGORY_GAME),
      mWorld(nullptr),
      mLevelPath(),
      mMetaFile(),
      mLevelRequirements(),
      mIsPlayable(true),
      mPerformanceTest(false),
      mCameFromEditor(false),
      mFreeHints(false),
      mLevelStarted(false),
      mLevelLoaded(false),
      mWidgetsLoaded(false),
      mIsReady(false),
      mLevelActive(true),
      mShowTopEdge(true),
      mShowBottomEdge(true),
      mBonusTimer(0),
      mBonusCountdown(true),
      mLevelFailed(false),
      mLeaving(false),
      mWorldFingers(),
      mCamera(new Orvane::Camera(Orvane::Vector2(0, 0), Orvane::Vector2(64, DEFAULT_CAMERA_HEIGHT))),
      mCameraController(new Orvane::CameraController()),
      mCameraPosition(0, 0),
      mCameraSize(64, DEFAULT_CAMERA_HEIGHT),
      mViewMin(0, 0),
      mViewMax(0, 0),
      mTopAllowance(0),
      mSliderActive(false),
      mFocusDelay(0),
      mFocusQueued(false),
      mTitleCurveLoaded(false),
      mTitleTime(0),
      mMusicPending(false),
      mIsDrawPause(false),
      mPhysicsAccumulator(0),
      mIsWon(false),
      mIsLost(false),
      mEndStateTime(0),
      mForceWin(false),
      mPortalFull(false),
      mIsPaused(false),
      mCutinHoldsPause(false),
      mVisualHintsActive(true),
      mRestartTransition(nullptr),
      mRestartCovered(false),
      mLevelSwitchCountdown(0),
      mIntroPending(false),
      mIntroDone(false),
      mMusicFadeIn(false),
      mMusicFadeTime(0),
      mFailCount(0),
      mWinReplayCount(0),
      mRestartCount(0),
      mFreshLevel(true),
      mPlayTime(0),
      mBonusClock(0),
      mStarsCollected(0),
      mGoalFailures(0),
      mTipTime(0),
      mTipFadeTime(0),
      mTimesRetriedDelta(0),
      mTimesPlayedDelta(0),
      mTimesFinishedDelta(0),
      mParTime(0),
      mCoinsEarned(0),
      mIsNewBestScore(false),
      mCollectibleFound(),
      mResultsPushed(false),
      mCollectibleTime(0),
      mCollectibleScreenPosition(0, 0),
      mCollectibleScreenSize(0, 0),
      mCollectibleIconSize(0, 0),
      mBonusBounceClock(0),
      mBonusLabelScale(1),
      mHurryMusicPending(false),
      mTipCycles(0),
      mTipLabelColor(Orvane::Color::White),
      mTipFrom(0, 0),
      mTipTo(0, 0),
      mCutinActors(),
      mPropsHasUse(),
      mPropsUnlocked(),
      mCutinKinds(),
      mCutinSlots(),
      mCutinPositions(),
      mCutinHasKind(),
      mCutinStarted(),
      mCutinSize(),
      mCutinStep(1),
      mCutinTimers(),
      mHintCutinShown(false),
      mFailAnimationDone(false),
      mTalking(false),
      mWinAnimationStarted(false),
      mBannerStart(0, 0),
      mBannerEnd(0, 0),
      mBannerLayoutPosition(0, 0),
      mBannerLayoutKept(false),
      mBannerTimer(-1),
      mGuard(new Screen_Game*(this)) {
  mWidgetMgr->mMultiTouch = true;
  mWorldFingers.reserve(kFingerSlots);
  _initCutinPos();
}

Screen_Game::~Screen_Game() {
  *mGuard = nullptr;
  // The curve manager was given the addresses of these two members in enter, so open requests must
  // be dropped before the members are destroyed.
  Orvane::CurveManager::getManager()->cancelCurveRequests(&mTitleCurve);
  Orvane::CurveManager::getManager()->cancelCurveRequests(&mChallengeCurve);
  _removeSkeletons();
  delete mRestartTransition;
  // The world points at mCameraPosition, a member, which is still alive here because members are
  // destroyed after this body.
  delete mWorld;
  // initCamera gave the controller the camera's pointer, so the controller goes before the camera.
  delete mCameraController;
  delete mCamera;
}

void Screen_Game::loadPropertyList(const Orvane::PropertyList& list) {
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  if (list.keyExists("CameraPos")) mCameraPosition = list["CameraPos"].asVector2();
  if (list.keyExists("CameraSize")) {
    // Only the height of the key is used; the width is worked out from the screen's shape, so the
    // level is not stretched.
    float height = list["CameraSize"].asVector2().y;
    // The finite test is needed as well, because NaN compares false with everything and would slip
    // past the second check.
    if (!std::isfinite(height) || height <= 0) {
      Orvane::Logger::printf(kScreenGameTag, Orvane::Logger::ERROR, "\"CameraSize\" height %f: using %f\n",
                             height, DEFAULT_CAMERA_HEIGHT);
      height = DEFAULT_CAMERA_HEIGHT;
    }
    // On a 1080 by 1920 screen the aspect is 0.5625, so a height of 96 gives a width of 54. A
    // screen height of zero falls back to a square view instead of dividing by it.
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
    mCameraSize = Orvane::Vector2(aspect * height, height);
  }
  mLevelPath = list.keyExists("Level") ? list["Level"].asString() : kDefaultLevel;
  if (list.keyExists("MetaFile")) mMetaFile = list["MetaFile"].asString();
  // The key's presence alone counts, whatever its value; JustWatching and PerformanceTest below
  // act only on the value 1.
  mCameFromEditor = list.keyExists("CameFromEditor");
  if (list.keyExists("JustWatching") && list["JustWatching"].asInt() == 1) mIsPlayable = false;
  if (list.keyExists("PerformanceTest") && list["PerformanceTest"].asInt() == 1) mPerformanceTest = true;
  if (list.keyExists("LevelRequirements")) mLevelRequirements = list["LevelRequirements"].asString();
  if (list.keyExists("FreeHints")) mFreeHints = list["FreeHints"].asBool();
  mCamera->setPosition(mCameraPosition);
  mCamera->setSize(mCameraSize);
  mCameraController->initCamera(mCamera);
  // Comes last, so the keys are read and the camera is placed before the load begins.
  loadLevel(mLevelPath, mMetaFile);
}

void Screen_Game::enter() {
  Orvane::CurveManager* curves = Orvane::CurveManager::getManager();
  // Only the title curve reports back, because mTitleCurveLoaded records whether it can be used;
  // the challenge curve is requested without a callback.
  curves->getCurve(
      &mTitleCurve, kTitleCurvePath,
      Orvane::GuardedMemberCallback<Screen_Game>::create(mGuard, &Screen_Game::_curveLoadCallback));
  curves->getCurve(&mChallengeCurve, kChallengeCurvePath, Orvane::SharedPtr<Orvane::Callback>());
  loadBells(mGoalIconsBlank, kBellBlank);
  loadBells(mGoalIconsFull, kBellFull);
  loadBells(mGoalIconsDestroyed, kBellDestroyed);
  mEndcapTexture = texture(kEndcap);
  _buildUI();
  // Kinds left over from an earlier stay must not play again.
  mCutinKinds.clear();
  _setupRenderTextureBuffer();
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(MSG_CATEGORY_GAME, MSG_HIDE_ADS, Orvane::PropertyList()));
}

void Screen_Game::_curveLoadCallback(void* params) {
  bool usable = false;
  // When _curveAnswered returns false the flag keeps its old value; otherwise it takes whatever
  // was reported in usable.
  if (_curveAnswered(params, kTitleCurvePath, kScreenGameTag, "the title does not bounce", usable))
    mTitleCurveLoaded = usable;
}

void Screen_Game::exit() {
  Orvane::SoundManager* sound = Orvane::SoundManager::getInstancePtr();
  if (sound->isMusicPlaying()) sound->stopMusic();
  // With music switched off in the settings, the volume is left as it is.
  if (GameSettings::musicOn) sound->setMusicVolume(ZC::MUSIC_VOL);
  // An attempt left without a result may still hold pending counts, which would otherwise miss the
  // database.
  _flushCounters();
  GameSettings::savePlayTimeInLevelInDB();
}

void Screen_Game::recreateGraphicsContext() {
  // The graphics context can be recreated before the load has made a world.
  if (mWorld) mWorld->recreateGraphicsContext();
}

void Screen_Game::_setupRenderTextureBuffer() {
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  const float scale = Orvane::PlatformManager::getInstancePtr()->mScreenScale;
  // Each side is cut to whole units before scaling and again after: 375.5 at scale 1.5 becomes
  // 375, then 562.5, then 562 pixels.
  mRenderTexture = Orvane::createRenderTexture2D(static_cast<unsigned>(static_cast<int>(screen.x) * scale),
                                                 static_cast<unsigned>(static_cast<int>(screen.y) * scale),
                                                 Orvane::TICS_R8G8B8A8);
}

Orvane::Widget_Label* Screen_Game::_label(int id) const {
  Orvane::Widget* widget = mWidgetMgr->getWidget(id);
  // The type tag is checked because the static_cast below checks nothing itself. Callers get null
  // for a missing id as well as for another kind of widget.
  if (widget == nullptr || widget->mWidgetType != Orvane::WT_LABEL) return nullptr;
  return static_cast<Orvane::Widget_Label*>(widget);
}

void Screen_Game::_setWidgetVisible(int id, bool visible) {
  // An id the layout does not have is skipped silently, so callers need not know which layout is
  // loaded.
  if (Orvane::Widget* widget = mWidgetMgr->getWidget(id)) widget->mVisible = visible;
}

void Screen_Game::_setWidgetEnabled(int id, bool enabled) {
  if (Orvane::Widget* widget = mWidgetMgr->getWidget(id)) widget->setEnabled(enabled);
}

}  // namespace Zelvo
