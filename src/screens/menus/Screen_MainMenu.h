// The main menu: the two heroes and their scenery over a layout that drops into place, with the
// ways on to the hub, the story scenes, the settings and the social pages. Opened with FirstLoad
// it first runs the game's staged load, one stage step per frame under a progress bar: the
// database upgrade, the atlases, the heroes, the achievements, the notification overlay, the
// fonts and the fluid textures. The actors belong to the character manager under their ids (the
// screen removes them in exit); the earthquake sprite belongs to the screen.
//
// Definitions: Screen_MainMenu.cpp (life cycle, layout, scenery, frame and draw),
// Screen_MainMenuFirstLoad.cpp (the stages), Screen_MainMenuActions.cpp (buttons, back key and
// the shell's answers).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Containers/Callback.h"
#include "Containers/SharedPtr.h"
#include "Math/Vector2.h"
#include "ScreenManagement/MessageReceiver.h"
#include "screens/QSScreen.h"
#include "Sound/SoundEffectInstance.h"

namespace Orvane {
class SkeletonActor;
class SoundManager;
class Sprite;
}  // namespace Orvane

namespace Zelvo {

class Screen_MainMenu : public QSScreen, public Orvane::MessageReceiver {
public:
  struct LoadStepParams {
    int progress;
    bool done;
  };
  struct AtlasToLoad {
    std::string path;
    bool loadTextureNow;
  };
  struct DropAnimation {
    Orvane::Vector2 from;
    Orvane::Vector2 to;
    float elapsed;
    float duration;
  };
  struct GlowPulse {
    bool rising;
    bool falling;
    float timer;
  };
  // A glow rises at riseRate for riseTime, then falls from peak at fallRate for fallTime.
  struct GlowShape {
    float riseTime;
    float fallTime;
    float riseRate;
    float peak;
    float fallRate;
  };

  enum WidgetId {
    W_DropTop = 10,
    W_Earthquake = 18,
    W_DropBottom = 20,
    W_Volcano = 21,
    W_Progress = 60,
    W_Dimmed = 61,
    W_GlowSlow = 62,
    W_GlowFast = 63,
    W_Title = 100,
    W_Play = 200,
    W_ReferralStore = 201,
    W_Settings = 202,
    W_Story = 205,
    W_Quit = 206,
    W_TitleAd = 207,
    W_Extra = 209,
    W_AnimationTest = 220,
    W_AchievementsTest = 221,
    W_Microblog = 230,
    W_SocialPage = 231,
    W_ShortPosts = 232,
    W_Brellow = 300,
    W_Grimbo = 301,
    W_Spider = 310,
    W_Snail = 320,
    W_LastHome = 401
  };
  enum ActorId { A_Brellow = 3, A_Grimbo = 4, A_Volcano = 9, A_Spider = 10, A_Snail = 11 };
  // The ids of the dialogues this screen opens; answers carrying other ids are not its own.
  enum DialogueId { D_Rate = 4, D_Quit = 7, D_NetworkError = 16, D_Microblog = 26 };

  static const int kLowMemoryClass = 128;
  static const int kEarthquakeSoundGroup = 3020;
  static const int kAmbienceSoundGroup = 370;
  static const int kAltAmbienceSoundGroup = 400;
  static constexpr float kQuakeDelay = 1.0f;
  static constexpr float kDropDuration = 1.5f;
  static constexpr float kLowMemoryDropDuration = 0.8f;

  static const AtlasToLoad mAtlasesToLoad[];
  static const int mAtlasesToLoadCount;
  static int mCurrentAtlas;
  static int mNumUpdateSteps;
  static bool mGotNumUpdateSteps;
  // True while the main menu's first layout pass of a first load has not run.
  static bool mFirstLoadWidgets;

  Screen_MainMenu();
  ~Screen_MainMenu() override;

  void loadPropertyList(const Orvane::PropertyList& list) override;
  void enter() override;
  void exit() override;
  void update(float elapsedSeconds, bool isTopScreen) override;
  void draw(int layer) override;
  void accelerometerChanged(float, float, float) override {}
  void backKeyPressed() override;
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;
  bool messageRx(const Orvane::Message& message) override;

  // Widget 207's position, also left in GameSettings for the shell's title banner; zero without it.
  Orvane::Vector2 getTitleAdPosition();

  // The stages, in the order enter lists them.
  static void _updateDatabase(void* params);
  static void _loadAtlases(void* params);
  static void _loadBrellow(void* params);
  static void _loadGrimbo(void* params);
  static void _loadAchievementsFromDB(void* params);
  static void _loadAchievements(void* params);
  static void _loadFonts(void* params);
  static void _loadFluidTextures(void* params);
  static void _atlasLoaded(void* params);

  // The share of the drop done after elapsed of duration: 1 - cos of a quarter turn's share.
  static float dropShare(float elapsed, float duration);
  // One frame of a glow: false on the frame it turns, which leaves its colour factor as it was.
  static bool stepGlow(GlowPulse& glow, float dt, const GlowShape& shape, float& factor);
  // A category-16 broadcast.
  static void _send(int id, const Orvane::PropertyList& list = Orvane::PropertyList());
  // The menus' own atlases, which every later screen's buttons are cut from.
  static void loadMenuAtlases();
  static void _sendScreenShown(bool preAdsShow);
  // The layout for the platform's memory class.
  static std::string layoutFile();
  static bool lowMemoryDevice();
  // Value of the Settings row name; false when there is none.
  static bool settingValue(const std::string& name, int& value);
  // EventValue (and EventStringValue when text is given) of the PlayerData row name; false when
  // there is none.
  static bool playerDataEvent(const std::string& name, int& value, std::string* text);
  static bool setPlayerDataEvent(const std::string& name, int value);
  // TimesFinished over every LevelInfo row.
  static int totalTimesFinished();
  // The first storyline's level packs with a positive ID.
  static int mainChapterCount();
  // The actor of id from the character manager, made and loaded from its files when missing.
  static Orvane::SkeletonActor* actorFor(int id);

  bool mIsFirstLoad;
  bool mLoaded;
  std::vector<Orvane::SharedPtr<Orvane::Callback> > mLoadSteps;
  int mCurrentLoadStep;
  int mLoadProgress;
  int mLoadProgressTotal;

  Orvane::SkeletonActor* mBrellowActor;
  Orvane::SkeletonActor* mGrimboActor;
  Orvane::SkeletonActor* mVolcanoActor;
  Orvane::SkeletonActor* mSpiderActor;
  Orvane::SkeletonActor* mSnailActor;
  Orvane::Sprite* mEarthquakeSprite;
  std::map<Orvane::Widget*, Orvane::Vector2> mHomePositions;
  DropAnimation mDropIn;
  float mDropDistance;
  bool mQuakeTriggered;
  float mQuakeTimer;
  GlowPulse mGlowFast;
  GlowPulse mGlowSlow;
  bool mActorsFollowWidgets;
  Orvane::SharedPtr<Orvane::SoundEffectInstance> mAmbience;
  bool mResumeAmbience;
  bool mStartupMessagesSent;
  bool mReferralStorePending;

protected:
  void _finishedLoadingWidgets(void* result) override;

private:
  void _buildUI();
  void _queueLoadSteps();
  void _pulse(GlowPulse& glow, int id, const GlowShape& shape, float dt);
  void _offsetWidgets(const Orvane::Vector2& offset);
  void _recordHomePositions();
  void _initBrellow();
  void _initGrimbo();
  void _initHero(Orvane::SkeletonActor*& actor, int id, float xShare, bool withCallback);
  void _initVolcano();
  void _initCritter(Orvane::SkeletonActor*& actor, int id, int anchor, const char* idle,
                    void (Screen_MainMenu::*callback)(void*));
  void _initEarthquakeSprite();
  void _goEnter();
  void _applySoundSwitches();
  static bool _applySoundSwitch(const char* name, void (Orvane::SoundManager::*setVolume)(float),
                                float fullVolume, bool missing);
  void _runLoadStep();
  void _finishLoading();
  void _updateProgressBar();
  void _updateDrop(float dt);
  void _followWidgets();
  void _removeActor(Orvane::SkeletonActor*& actor, int id);
  void _playTap(Orvane::SkeletonActor* tapped, const char* animation);

  void _animationEventCallback(void* params);
  void _spiderAnimationEventCallback(void* params);
  void _snailAnimationEventCallback(void* params);
  void _spriteAnimationEventCallback(void* params);
  void _fileExistsCallback(void* params);
  void _gotSE(void* params);

  void _onDatabaseUpdateDone();
  void _onNetworkStatus(const Orvane::Message& message);
  void _notifyNetworkConnectionTest(bool connected);
  void _showBuildInfo(const Orvane::Message& message);
  void _pressPlay();
  void _pushDeveloperScreen(unsigned int screen, const Orvane::PropertyList& list);
  // Pushes the dialogue at once, above this screen, without a transition.
  static void _pushDialogueNow(const Orvane::PropertyList& list);
  static void _sendNavigation(const char* button);

  // Cleared by the destructor, so a file answer arriving later reaches no screen.
  Orvane::SharedPtr<Screen_MainMenu*> mSelfMenu;
};

}  // namespace Zelvo
