// The screen a level is played on (513). It owns the attempt's world, the level camera and its
// controller, and the in-level layout; it loads the level and the layout side by side, steps the
// world at a fixed rate, hands the finger catcher's fingers to the world, notices the win and the
// loss, and rebuilds the world behind a fade for a retry or the next level. The class is
// abstract: the storyline subclass adds the character and plays out the won and lost states.
//
// One header, the definition split by concern:
//   Screen_Game.cpp          construction, the push keys, enter and exit, teardown
//   Screen_GameLoading.cpp   the load chain: world, layout, the final step, the level's music
//   Screen_GameFrame.cpp     the frame, win and loss, retry and next level, covering
//   Screen_GameInput.cpp     the fingers given to the world
//   Screen_GameCamera.cpp    the camera clip, the slider, focus moves, conversions, the shake
//   Screen_GameDraw.cpp      the two draw passes and the end caps
//   Screen_GameMessages.cpp  the buttons, the back key, the broadcast messages, the challenge offer
//   Screen_GameResults.cpp   the attempt's database writes and the level-results list
//   Screen_GameAchievements.cpp  the achievements of a finished level
//   Screen_GameHud.cpp       the title, bells, collectible flight, bonus clock, first-level tip
//   Screen_GamePhoto.cpp     the level captured into the render texture
//   Screen_GameHints.cpp     the hint file, the replay of its strokes and their drawing
//   Screen_GameTutorial.cpp  the button tutorials and the title-time hint prompt
//   Screen_GamePowerups.cpp  the bought and unlocked power-ups, their title-time tips and dialogue
//   Screen_GameCutins.cpp    the cut-ins that play what was bought, their schedule and their ends
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Animation/Curve.h"
#include "Containers/SharedPtr.h"
#include "Graphics/Camera.h"
#include "Graphics/CameraController.h"
#include "Graphics/Color.h"
#include "Graphics/Textures/RenderTexture2D.h"
#include "Graphics/Textures/Texture.h"
#include "IO/DatabaseManager.h"
#include "IO/SQLValue.h"
#include "Math/Vector2.h"
#include "ScreenManagement/MessageReceiver.h"
#include "ScreenManagement/Transition.h"
#include "screens/QSScreen.h"
#include "game/ZC.h"

namespace Orvane {
struct AnimationCallbackParameters;
class SkeletonActor;
class Widget_FingerCatcher;
class Widget_Label;
class Widget_Slider;
}  // namespace Orvane

namespace Zelvo {

class World;

class Screen_Game : public QSScreen, public Orvane::MessageReceiver {
public:
  enum WidgetId {
    W_BonusClock = 11,
    W_GoalIcon = 100,
    W_CollectibleFlash = 105,
    W_CollectibleIcon = 106,
    W_Title = 110,
    W_Shorthand = 120,
    W_LevelNumber = 130,
    W_LevelNumberShadow = 131,
    W_Pause = 200,
    W_Restart = 210,
    W_ChallengeBanner = 212,
    W_FingerCatcher = 220,
    W_Blocker = 221,
    W_TutorialBlocker = 222,
    W_CameraSlider = 230,
    W_CharacterButton = 240,
    W_Tip = 290,
    W_Hand = 291,
    W_HandTarget = 292,
    W_TutorialCaption = 293,
    W_Hints = 500,
    W_PowerUp = 501,
    W_FreeHint = 502,
    W_CutinLabel = 1000,
    W_CutinCanvas = 1001,
    W_StrokeMarkerTemplate = 1002,
    W_StrokeMarker = 1003,
    W_StrokeNumberTemplate = 1102,
    W_StrokeNumber = 1103,
  };

  static constexpr float WIN_DURATION = 2.75f;
  static constexpr float LOSE_DURATION = 3.0f;
  static constexpr float BONUS_LOSE_DURATION = 0.0f;
  static constexpr float HOLD_GUN_MAX_DURATION = 5.0f;
  static constexpr float WIN_ZOOM_DELAY = 0.5f;
  static constexpr float WIN_DOOR_DELAY = 0.7f;
  static constexpr float TITLE_DURATION = 3.0f;
  // A world no taller than the camera by this much is not panned.
  static constexpr float PAN_MIN_EXTRA_HEIGHT = 5.0f;
  static constexpr float DEFAULT_CAMERA_HEIGHT = 96.0f;
  static constexpr int BONUS_TIMER_DEFAULT = 7;
  static constexpr float SLOW_RETRY_FADE = 0.25f;
  static constexpr float FAST_RETRY_FADE = 0.01f;
  static constexpr float FAST_NEXT_LEVEL_FADE = 0.001f;
  static constexpr int FADE_TRANSITION = 1;
  static constexpr Orvane::Color VISUAL_HINTS_COLOR = Orvane::Color(0, 0, 0, 204);
  // Markers 1003 + i must stay below the number template 1102.
  static constexpr size_t MAX_HINT_STROKES = 99;
  static constexpr size_t MAX_HINT_SAMPLES = 2700;
  static constexpr float HINT_SAMPLES_PER_SECOND = 45.0f;
  static constexpr float HINT_STROKE_HOLD = 0.5f;

  // One recorded finger sample of a hint stroke, in world units.
  struct FingerStamp {
    int frameStamp = 0;
    Orvane::Vector2 previousPosition = Orvane::Vector2(0, 0);
    Orvane::Vector2 currentPosition = Orvane::Vector2(0, 0);
  };
  struct StrokeInfo {
    bool mValid = true;
    std::vector<FingerStamp> samples;
  };

  // Raised by a star seed's death, cleared by every unpaused frame.
  static bool mStarseedDead;

  Screen_Game();
  ~Screen_Game() override;

  void enter() override;
  void exit() override;
  void recreateGraphicsContext() override;
  void beingStacked() override;
  void regainedTop() override;
  void update(float elapsedSeconds, bool isTopScreen) override;
  void draw(int pass) override;
  void loadPropertyList(const Orvane::PropertyList& list) override;
  void backKeyPressed() override;
  void accelerometerChanged(float, float, float) override {}
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;
  // The character button keeps quiet: the character answers a tap itself.
  void handleFocus(Orvane::Widget* widget, Orvane::FocusEvent event) override;
  bool messageRx(const Orvane::Message& message) override;

  // An empty meta path lets the world find the level's own.
  void loadLevel(const std::string& levelPath, const std::string& metaFile);
  void replayLevel(bool slow);
  // The second flag has no effect.
  void nextLevel(bool slow, bool);
  bool finishedLoading() const { return mLevelLoaded && mIsReady && mLevelActive; }
  void setIsDrawPause(bool paused) { mIsDrawPause = paused; }
  // Draws the level into the render texture, then that picture over the camera's view.
  void takePhoto();

  // Hints: the level's stroke file and its replay.
  void checkHintFileExists(std::string level);
  void checkHintsFileExistsCallback(void* params);
  void loadHintsFile(std::string file);
  void loadHintsFileCallback(void* params);
  // "/Zelvo/Hints/<base>_hints.xml".
  static std::string hintFilePath(const std::string& levelPath);
  // The kept strokes of a hint file; false, with `strokes` untouched, when it is not XML with the
  // root "Strokes".
  static bool parseHintStrokes(char* buffer, unsigned long length, std::vector<StrokeInfo>& strokes,
                               const std::string& fileName = std::string());
  // A stroke's replay length in seconds.
  static float strokeDuration(const StrokeInfo& stroke);
  // The strips of a stroke revealed at `time` (all of it when negative), four vertices a sample,
  // and the centres of its pause dots. The vectors are refilled, so reused ones do not allocate.
  static void strokeGeometry(const StrokeInfo& stroke, float halfWidth, float time,
                             std::vector<Orvane::Vector2>& verts, std::vector<Orvane::Vector2>& dots);
  void showTutorial(ZC::TutorialType type);
  // Power-ups, by ZC::PropsType. The overlays mark what was bought, then hand the kinds over in the
  // order they were bought; other values are ignored.
  void setPropsHasUseAtIndex(int kind);
  bool isPropsHasUseAtIndex(int kind) const;
  bool isPropsUnlockedAtIndex(int kind) const;
  void showCutinAnimaiton(std::vector<ZC::PropsType> kinds);
  // The hints are owned: the free-hint button replaces the hint button.
  void showFreeButton();

  // Results of the attempt. The database writes are each one transaction: on a failure nothing of
  // it is kept and the pending counters stay for the next flush.
  void _updateDatabase(bool won);
  void _updateDatabaseChallengeInfo();
  // The pending counters of a load or an exit, without a result.
  void _flushCounters();
  // Awards the coins of the stars above the stored best; the new stars (the column is not written).
  int updateCoinsbyStar(int key, const std::string& table, const std::string& column, const int& stars,
                        const std::string& condition,
                        const Orvane::SQLBindings& bindings = Orvane::SQLBindings());
  // Ends a won attempt: database, result list, analytics, results screen. Once per attempt.
  void _pushLevelResultsScreen();
  bool didPushLevelResultsScreen() const { return mResultsPushed; }
  // The achievements of the finished level, its pack and the progress (main storyline only).
  void _checkAllAchievements();
  void _checkProgressAchievements();
  void _checkOneTimeAchievements(float);

  // The layout for the storyline, the challenge state and a bonus level.
  static std::string layoutForLevel(bool bonus, bool challenge);
  // Group and track of the level's music, the same at load, retry and pause.
  static int levelMusicGroup(bool bonus);
  static int levelMusicTrack(int group);
  // Base name of a level path: no folders, no extension.
  static std::string levelBaseName(const std::string& path);
  // A level path without its extension: the Filename of the level's LevelInfo row.
  static std::string levelFile(const std::string& path);
  // The clock label's text for whole seconds left: "m:ss", never below "0:00".
  static std::string formatBonusClock(int secondsLeft);
  // The level's "BonusTimer", the default when absent or not a whole number.
  static int bonusTimerSetting(const Orvane::PropertyList& levelProperties);

  // The attempt.
  World* mWorld;
  std::string mLevelPath;
  std::string mMetaFile;
  std::string mLevelRequirements;
  bool mIsPlayable;
  bool mPerformanceTest;
  bool mCameFromEditor;
  bool mFreeHints;
  bool mLevelStarted;
  bool mLevelLoaded;
  bool mWidgetsLoaded;
  bool mIsReady;
  bool mLevelActive;
  bool mShowTopEdge;
  bool mShowBottomEdge;
  int mBonusTimer;
  bool mBonusCountdown;
  // The world's load gave no level: the screen leaves.
  bool mLevelFailed;
  // Set once the screen has started to leave; cleared when it is on top again.
  bool mLeaving;
  // The fingers the world has had a down for, each with the view point it last had from it.
  struct WorldFinger {
    int id;
    Orvane::Vector2 at;
  };
  std::vector<WorldFinger> mWorldFingers;

  // Camera. The world holds a pointer to mCameraPosition.
  Orvane::Camera* mCamera;
  Orvane::CameraController* mCameraController;
  Orvane::Vector2 mCameraPosition;
  Orvane::Vector2 mCameraSize;
  Orvane::Vector2 mViewMin;
  Orvane::Vector2 mViewMax;
  float mTopAllowance;
  bool mSliderActive;
  float mFocusDelay;
  bool mFocusQueued;
  // Widget 230 of the layout (owned by the widget manager) and where the layout put it.
  Orvane::Widget_Slider* mCameraSlider = nullptr;
  Orvane::Vector2 mSliderRestPosition = Orvane::Vector2(0, 0);
  // A tutorial is showing; the hint and power-up overlays are told.
  bool mIsTutorial = false;

  // Assets of the screen.
  Orvane::SharedPtr<Orvane::Curve> mTitleCurve;
  bool mTitleCurveLoaded;
  Orvane::SharedPtr<Orvane::Curve> mChallengeCurve;
  std::vector<Orvane::SharedPtr<Orvane::Texture> > mGoalIconsBlank;
  std::vector<Orvane::SharedPtr<Orvane::Texture> > mGoalIconsFull;
  std::vector<Orvane::SharedPtr<Orvane::Texture> > mGoalIconsDestroyed;
  Orvane::SharedPtr<Orvane::Texture> mEndcapTexture;
  Orvane::SharedPtr<Orvane::RenderTexture2D> mRenderTexture;
  float mTitleTime;
  bool mMusicPending;
  bool mIsDrawPause;

  // The frame.
  float mPhysicsAccumulator;
  bool mIsWon;
  bool mIsLost;
  float mEndStateTime;
  bool mForceWin;
  bool mPortalFull;
  bool mIsPaused;
  bool mCutinHoldsPause;
  bool mVisualHintsActive;
  Orvane::Transition* mRestartTransition;
  bool mRestartCovered;
  int mLevelSwitchCountdown;
  bool mIntroPending;
  bool mIntroDone;
  bool mMusicFadeIn;
  float mMusicFadeTime;
  int mFailCount;
  int mWinReplayCount;
  int mRestartCount;
  bool mFreshLevel;
  float mPlayTime;
  float mBonusClock;
  int mStarsCollected;
  int mGoalFailures;
  float mTipTime;
  float mTipFadeTime;
  int mTimesRetriedDelta;

  // The attempt's results.
  int mTimesPlayedDelta;
  int mTimesFinishedDelta;
  // The level's par time in seconds; a bonus level's is its timer.
  int mParTime;
  int mCoinsEarned;
  bool mIsNewBestScore;
  std::string mCollectibleFound;
  bool mResultsPushed;
  // A won attempt's result, kept until the database takes it.
  struct WonResult {
    struct Level {
      std::string packName;
      std::string name;
      int index;
      int storyline;
      bool bonus;
      bool weekly;
      bool challenge;
      static Level current();
      void apply() const;
    };
    std::string levelPath;
    int stars;
    float playTime;
    int goalOverflow;
    std::string collectible;
    Level level;
  };
  // Won results the database refused, oldest first; written again with every later write.
  std::vector<WonResult> mUnsavedWins;
  bool mToldUnsavedWin = false;
  // The head-up display.
  float mCollectibleTime;
  Orvane::Vector2 mCollectibleScreenPosition;
  // Height negative, as the icon is drawn.
  Orvane::Vector2 mCollectibleScreenSize;
  Orvane::Vector2 mCollectibleIconSize;
  float mBonusBounceClock;
  float mBonusLabelScale;
  bool mHurryMusicPending;
  int mTipCycles;
  Orvane::Color mTipLabelColor;
  Orvane::Vector2 mTipFrom;
  Orvane::Vector2 mTipTo;
  // Character manager ids of the cut-in actors, by slot 1 to 4, and the actors the screen holds.
  static constexpr int CUTIN_SLOTS = 4;
  static constexpr int CUTIN_ACTOR_IDS[CUTIN_SLOTS] = {5, 7, 6, 8};
  Orvane::SkeletonActor* mCutinActors[CUTIN_SLOTS];

  // Power-ups and their cut-ins; a kind is its slot. Index 0 is kept so a kind indexes directly.
  static constexpr int PROPS_KINDS = 5;
  static bool isCutinKind(int kind) { return kind >= ZC::PT_HITS && kind <= ZC::PT_IMMUNITY; }
  bool mPropsHasUse[PROPS_KINDS];
  bool mPropsUnlocked[PROPS_KINDS];
  std::vector<ZC::PropsType> mCutinKinds;
  // Screen positions for a group of 1 to 4 kinds, in buying order.
  std::vector<Orvane::Vector2> mCutinSlots[CUTIN_SLOTS];
  std::map<std::string, Orvane::Vector2> mCutinPositions;
  bool mCutinHasKind[PROPS_KINDS];
  bool mCutinStarted[PROPS_KINDS];
  bool mCutinSize[CUTIN_SLOTS];
  int mCutinStep;
  float mCutinTimers[CUTIN_SLOTS];
  bool mHintCutinShown;

  // Kept for the storyline subclass.
  bool mFailAnimationDone;
  bool mTalking;
  bool mWinAnimationStarted;
  // Skeleton animation names the character chose, recognised again when they end.
  std::string mIntroAnimation;
  std::string mFailAnimation;
  std::string mRunOutAnimation;

  // Hints and the button tutorials.
  std::vector<StrokeInfo> mStrokes;
  bool mHintsLoaded = false;
  bool mHintReplayRunning = false;
  unsigned int mCurrentStroke = static_cast<unsigned int>(-1);
  float mStrokeTime = 0;
  bool mStrokeStarted = false;
  std::vector<bool> mStrokeShown;
  std::vector<Orvane::Widget_Label*> mStrokeLabels;
  bool mGoalReachedSeen = false;
  int mTutorialType = 0;
  Orvane::Widget_Label* mHandWidget = nullptr;
  float mHandPhase = 0;
  int mHandDirection = 1;
  Orvane::SharedPtr<Orvane::Texture> mWhiteTexture;
  std::vector<Orvane::Vector2> mStrokeVerts;
  std::vector<Orvane::Vector2> mStrokeUVs;
  std::vector<Orvane::Color> mStrokeColors;
  std::vector<Orvane::Vector2> mStrokeDots;

  // The challenge banner's slide.
  Orvane::Vector2 mBannerStart;
  Orvane::Vector2 mBannerEnd;
  Orvane::Vector2 mBannerLayoutPosition;
  bool mBannerLayoutKept;
  float mBannerTimer;

protected:
  virtual void _loadLevelPart2(void* result);
  virtual void _finalLoadStep();
  virtual void _loadCharacter() {}
  virtual Orvane::SkeletonActor* _getCharacter() { return nullptr; }
  virtual void _updateCharacterButtonPlacement() {}
  virtual void _focusOnCharacter(bool) {}
  virtual void _updateCameras(float dt);
  virtual void _gameWon();
  virtual void _gameLost();
  virtual void _updateIdleTimer(float) {}
  virtual void _goGameIntro() {}
  virtual void _updateCharacter(float) {}
  virtual void _updateLostState() = 0;
  virtual void _updateWonState() = 0;
  virtual void _updateTitleWidgets(float dt);
  virtual void _updateSpecialAnimations(float dt);
  virtual void _handleAnimationEvent(Orvane::AnimationCallbackParameters* params);

  // The character's animation events, handed to _handleAnimationEvent.
  void _animationEventCallback(void* params) {
    _handleAnimationEvent(static_cast<Orvane::AnimationCallbackParameters*>(params));
  }
  // A "game_action" analytics event of the level being played.
  static Orvane::PropertyList _gameActionEvent(const char* action);

  void _finishedLoadingWidgets(void* result) override;
  void _buildUI();
  void _setupRenderTextureBuffer();
  void _curveLoadCallback(void* params);
  void _pauseSounds();
  void _resumeSounds();
  void _drawEndcaps();
  // The level under the camera with its end caps, into the screen's batch (pass 0 and the photo).
  void _drawLevel(bool toRenderTexture);
  void _drawCutinActors();
  void _drawPhotoFinish();
  void _updateStarCounter();
  // Receives World::CollectibleCallbackData.
  void _collectibleCallback(void* record);
  void _updateCollectibleAnimation(float dt);
  void _updateBonusTimer(float dt);
  void _endBonusLevel();
  // Slots 1 to 4; others do nothing.
  void _removeOneSkeleton(int slot);
  void _removeSkeletons();
  // Slot 1 is only updated; an actor of slots 2 to 4 let go by its handler is removed.
  void _updateCutinActors(float dt);
  void _voiceEventCallback(void*) {}
  // Layout values the display animates from, kept when the layout has loaded.
  void _keepHudLayout();
  // The first-level tip, shown at load on the levels that teach digging.
  void _startTip();
  void _drawRestartFade();
  // Starts the level's music; false when it must be retried.
  bool _startLevelMusic(bool resumeWhenPlaying);
  // The fade hiding a retry or a level change; a running one is ended first.
  void _startRestartFade(float duration);
  // The world gone, the load started again; the layout stays.
  void _rebuildWorld();
  bool _updateRestartTransition(float dt);
  void _updateWinAndLoss(float dt);
  void _updateMusicFadeIn(float dt);
  void _stepWorld(float dt);
  void _updateChallengeBanner(float dt);
  void _updateLevelSwitch();
  void _placeCamera();
  void _setGoalIcons();
  void _setTitleTexts(bool baseNameForNull);
  void _resetChallengeBanner();
  void _deliverFingers(Orvane::Widget_FingerCatcher* catcher);
  WorldFinger* _worldFinger(int finger);
  void _giveWorldDown(int finger, const Orvane::Vector2& from, const Orvane::Vector2& to);
  Orvane::Vector2 _screenToWorld(const Orvane::Vector2& screen) const;

  // The camera and its slider.
  void _clipCameraToWorld();
  void _setSliderFromCamera();
  void _setCameraFromSlider();
  void _updateTopLimit();
  void _glideSlider(float dt);
  // zoom scales the home size; hold > 0 keeps a jump there that long before the return.
  void _focusOnPosition(const Orvane::Vector2& position, float zoom, float duration, float hold, bool smooth);
  Orvane::Vector2 _worldToScreen(const Orvane::Vector2& world) const;
  Orvane::Vector2 _worldSizeToScreenSize(const Orvane::Vector2& size) const;
  // The world's explosion record: its first byte says a full blast.
  void _bombCallback(void* record);

  // Power-ups and cut-ins.
  void _initCutinPos();
  void _setCutinInfo(int count);
  void _updateCutin(float dt);
  void _initPowerupAnimation();
  // Each kind's animation events; only "finished" acts.
  void _animationPowerupCallback1(void* params);
  void _animationPowerupCallback2(void* params);
  void _animationPowerupCallback3(void* params);
  void _animationPowerupCallback4(void* params);
  void _replayHintCutin();
  void _unlockPowerup();
  void _updatePowerupUnlock();
  void _showIsGoToPowerDialog();
  // The go-to-power-ups dialogue and the unlock tips, on the title's first frame.
  void _powerupTitleDecisions();
  // Called by the restart button and the final load step.
  void _resetCutinState();
  // A kind's cut-in is over (or could not play): its effect, and the group's end when it was last.
  void _finishCutin(ZC::PropsType kind);
  // Plays the kind's cut-in on its actor; false when the actor could not be placed or played.
  bool _playCutin(ZC::PropsType kind, const char* skeleton, const char* list, const char* animation,
                  const Orvane::Vector2& position);
  // The level frozen under the blocker while a cut-in plays, and given back.
  void _holdForCutin(bool hold);
  // Pause, restart, hints and power-ups; the free-hint button stands in for the hints once owned.
  void _setPlayButtonsEnabled(bool enabled);

  // Buttons and messages.
  void _showChallengeDialog();
  void _restartPressed();
  void _hintsPressed();
  // The push list of the hint and power-up overlays.
  Orvane::PropertyList _tutorialList() const;
  void _leave();
  void _setWidgetVisible(int id, bool visible);
  void _setWidgetEnabled(int id, bool enabled);
  Orvane::Widget_Label* _label(int id) const;
  // The LevelInfo rows of the level and their star and time writes.
  void _writeLevelCounters(const Orvane::DatabaseManager::Savepoint& work);
  void _writeWonResult(const WonResult& result, bool reported, const Orvane::DatabaseManager::Savepoint& work);
  void _writeCollectible(const std::string& name, const Orvane::SQLBindings& row);
  void _clearLevelCounters();
  void _tellWinNotSaved();
  // 0 without a world or a game state.
  int _goalOverflow() const;
  // The list the results screens are given.
  Orvane::PropertyList _levelResults(int prevStars, float playTime) const;
  void _sendResultEvents(float playTime);

  // The replay and the button tutorials.
  void _resetHints();
  void _activateVisualHints();
  void _deActivateVisualHints();
  void _updateVisualHints(float dt);
  void _drawStroke(const StrokeInfo& stroke, int index, float time);
  // Pass 1's part while the replay runs, and the end-of-draw portal check.
  void _drawVisualHints();
  void _checkGoalReached();
  void _showStrokeLabels(unsigned int stroke);
  void _showHintImageAnim();
  void _goTutorial();
  void _updateHandAnimation(float dt);
  void _backTutorial();
  void _showIsGoToHintsDialog();
  // The offer after repeated tries: its analytics event, then the dialogue of that id and type.
  void _showGoToDialog(const char* method, int id, int type, const char* body);
  // The hint book or the go-to-hints dialogue, on the title's first frame.
  void _titleHintDecision();

private:
  // Cleared by the destructor, so that answers arriving later reach no screen.
  Orvane::SharedPtr<Screen_Game*> mGuard;
};

}  // namespace Zelvo
