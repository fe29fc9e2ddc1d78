// The player's route through the game, walked with a scripted mouse one frame at a time: the
// title, the first launch, the main menu, the hub, each level the shipped database lets a player
// reach (played with its hint strokes as fingers), its results and Next, then the pause menu,
// the settings, the galleries, the chapter select and the level select. After every frame it
// runs the frame checks; each step writes a PNG of its screen and prints one line. Only the frames
// it reads are drawn: the last of each step, and one in kDrawnFrameEvery for the pixel check.
// The stages live beside this: RouteWayIn, RouteLevels, RouteMenus and RouteEditor build the steps,
// RouteFingers moves the mouse, Route.cpp polls the steps frame by frame.
#pragma once

#include <SDL.h>

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FrameChecks.h"
#include "Graphics/GUI/Widget.h"
#include "Math/Vector2.h"
#include "screens/ingame/Screen_Game.h"
#include "XMouse.h"
#include "gl/Image.h"
#include "shell/EAGLView.h"
#include "shell/SdlAlertPresenter.h"

namespace Zelvo {
class Screen_WorldSelect;
}

namespace ZelvoTools {

struct RouteOptions {
  std::string outDir;   // PNGs go here; empty: none
  std::string dataDir;  // the player's data folder the game runs on
  bool keepGoing = false;
  // Ends the walk once the first level has been dug into, with its frame in this PNG.
  std::string shotAfterDig;
  bool verbose = false;  // prints the widgets of each screen reached
  int maxLevels = 1000;
  // A returning player's walk of this pack (the packs before it in its storyline finished with
  // every star); empty: a new player's, from the first level on.
  std::string pack;
  bool menus = true;       // after the levels: the menus, the links, and Quit with its Yes
  bool editor = false;     // the game opened on the level editor's browser instead
  bool realMouse = false;  // clicks through the X server (a real window) rather than SDL's queue
  // The level (its file's base name) first lost on purpose with its losing route, replayed by the
  // game and then won; empty: none.
  std::string loseLevel;
  // After the levels: the challenge list of the walked storyline, and one challenge played.
  bool challenges = false;
  // A returning player who won the walked pack and found its collectibles: its level select's
  // bonus level, which they open, played to its results instead of the pack's levels.
  bool bonus = false;
  // In the walk's first level: the hints bought with coins from their overlay, then a power-up
  // (or, short of coins, the dialogue that says so), both taken into the level, which is then won.
  bool buy = false;
};

class Route {
public:
  explicit Route(const RouteOptions& options);

  // The shell's frame hook: false ends the run.
  bool afterFrame(ZelvoPlatform::EAGLView& view, int frame);
  // The shell's draw filter: whether the walk reads this frame in any case. A frame left undrawn
  // is drawn after all, through drawLast, when a step ends on it.
  static bool readsFrame(int frame) { return frame % kDrawnFrameEvery == 1; }
  void setDrawLast(std::function<void()> drawLast) { mDrawLast = std::move(drawLast); }
  // Half a second of the game's frames: the error texture's pixels, which the texture check
  // finds already whenever they come from a file that could not be read, are looked for that often.
  static constexpr int kDrawnFrameEvery = 30;
  // 0 when every step was reached and no check failed; 1 otherwise.
  int finish();
  // The shell's alerts, which a link without an address shows.
  void setAlerts(const ZelvoPlatform::SdlAlertPresenter* alerts) { mAlerts = alerts; }

private:
  enum class Status { Wait, Done, Skip, Failed };
  struct Step {
    std::string name;
    std::function<Status(std::string& detail)> poll;  // reached yet?
    std::function<void()> leave;                      // what the player does there
    int timeout;                                      // frames
  };
  // One mouse event, at view points or, for a hint stroke, in world units placed through the
  // level's camera as it is when the event is sent.
  struct Mouse {
    enum Kind { Down, Move, Up } kind;
    float x, y;
    bool inWorld = false;
  };
  struct LevelRecord {
    std::string file;  // the database's Filename (no extension)
    int playedBefore = 0;
    int finishedBefore = 0;
    int stars = 0;  // in the database, or shown on the results screen
    bool won = false;
  };

  void _buildStartOfRoute();
  // From the main menu into the walked pack's first level: for the second storyline through the
  // level that switches to it.
  void _addWayIn();
  void _addMiningLaserSwitch();
  void _addSecondStorylineWayIn();
  void _addSecondStorylineChallenges();
  // A link whose page this build has no address for: the alert must tell the player so.
  void _addLink(const char* name, unsigned int screen, int button, bool confirmed);
  void _addLoseAndRetry();
  void _addRestart();
  void _addSettingsInChinese();
  void _checkCoinFigure(unsigned int screen, int widgetId, int extra);
  void _checkCoinFigures();
  void _checkOpenedChapters();
  void _addBonusLevel();
  void _addBuying();
  std::vector<Step> _hintsBuyingSteps();
  std::vector<Step> _powerUpBuyingSteps();
  bool _shown(int id) const;
  // On the chapter select: pages to the walked pack and opens it; Done once its level select is
  // on top.
  Status _openWalkedChapter(std::string& detail);
  void _buildEditorRoute();
  void _addEditorWalk();
  void _addEditorPick(const char* what, const char* file);
  bool _tapEditorRow(const char* caption);
  bool _tapThumbnail(const char* file);
  void _makeReturningPlayer(std::string& detail);
  void _checkPackWalked();
  void _addQuit();
  void _addChallenges();
  void _addLevelSteps();
  void _addEndOfRoute();
  // A menu step: the screen on top and still for settleFrames, then a tap on the button; a button
  // that is not there is the fault named by missing, unless that is null.
  void _addMenuTap(const char* name, unsigned int screen, int settleFrames, int button, const char* missing);
  // A menu step left with the back key.
  void _addMenuBack(const char* name, unsigned int screen);
  void _fault(const std::string& text);
  void _runChecks();
  // The frame as the screens stand, drawn now when the shell left it undrawn, and its pixel check.
  void _readFrame();
  void _followTutorials();
  bool _advance();
  void _writePNG(const std::string& name);
  void _passStep(const std::string& name);
  void _dumpWidgets() const;

  // The mouse: a click on a whole pixel inside a widget, drags, the level's hint strokes as drags,
  // all put on SDL's queue as a real mouse's events.
  bool _tapWidget(int id);
  bool _pixelInside(const Orvane::Widget& widget, int& x, int& y) const;
  void _tapAt(float x, float y);
  void _clickAt(int pixelX, int pixelY);
  void _mouseEvent(unsigned int type, int x, int y);
  void _push(SDL_Event& event);
  bool _tappable(int id) const;
  bool _onScreen(int id) const;
  bool _swipe(float from, float to);
  bool _tapOrPageToWalkedChapter(const Zelvo::Screen_WorldSelect* chapters);
  void _back();
  void _scheduleHints(const Zelvo::Screen_Game& game);
  // The strokes of a hint file as the mouse; false when the file holds none.
  bool _scheduleStrokes(const std::string& file);
  void _deliverMouse();
  // A real-mouse run's: the X server's events reach the window before the next frame.
  bool _awaitWindowEvent(unsigned int type);
  void _bringPointerIn(ZelvoPlatform::EAGLView& view);
  static constexpr int kWindowEventWaitMs = 5000;
  Orvane::Vector2 _viewPoint(const Mouse& mouse) const;

  Status _reached(unsigned int screen, int settleFrames);
  Status _towardsLevel(std::string& detail);
  Status _levelReady(std::string& detail);
  Status _levelWon(std::string& detail);
  Status _resultsShown(std::string& detail);
  Status _resultsCounted(std::string& detail);
  Status _afterResults(std::string& detail);
  Status _dug(std::string& detail);
  void _snapshotLevels();
  void _checkSavedProgress();
  LevelRecord _readLevel(const std::string& file) const;

  RouteOptions mOptions;
  ZelvoPlatform::EAGLView* mView = nullptr;
  int mFrame = 0;
  std::deque<Step> mSteps;
  int mStepStart = 0;
  int mSettledSince = -1;
  int mTutorialTarget = 0;  // the button the tutorial's hand shows, and since when
  int mTutorialSince = 0;
  int mStepNumber = 0;
  bool mStopped = false;
  FrameChecks mChecks;
  ZelvoPlatform::Image mLastFrame;
  bool mFrameRead = false;  // mLastFrame is this frame's
  std::function<void()> mDrawLast;
  std::vector<std::string> mFaults;
  std::multimap<int, Mouse> mMouse;  // by frame
  bool mButtonHeld = false;
  int mMouseX = 0, mMouseY = 0;  // window pixels
  std::string mCurrentLevel;
  int mLevelStartFrame = 0;
  int mLastHintFrame = 0;
  int mLevelsPlayed = 0;
  std::vector<LevelRecord> mLevels;
  int mDugAt = -1;
  std::string mNoHints;
  std::vector<std::string> mPassed;  // the menus and films passed on the way into a level
  const void* mLastPassed = nullptr;  // the screen last passed on the way
  bool mDugOnly = false;              // the walk ended on the first dig, before any win
  Orvane::Vector2 mNextButtonAt = Orvane::Vector2(-1, -1);  // why the level in play has no strokes to play
  // The level editor's walk: the objects when the level opened and the names of those added.
  size_t mEditorObjectsAtOpen = 0;
  std::vector<std::string> mEditorAdded;
  std::vector<std::string> mPackLevels;  // the walked pack's ordinary levels, in their order
  std::string mWalkedPack;
  int mWalkedPackId = 0;
  int mWalkedStoryline = 0;
  const ZelvoPlatform::SdlAlertPresenter* mAlerts = nullptr;
  size_t mAlertsBefore = 0;
  bool mLostOnPurpose = false;
  bool mRestarted = false;          // the first level walked has been restarted with its button
  std::set<std::string> mCoinFaults;  // coin figures and chapter looks found wrong, each told once
  bool mBuyingAdded = false;
  int mCoinsBefore = 0;
  int mBoughtKind = 0;  // the power-up bought, 0 when coins were short
  XMouse mXMouse;  // a real-mouse run's
  bool mXPointerKnown = false;  // where the walk last put the X pointer, in screen pixels
  int mXPointerX = 0, mXPointerY = 0;
  // The fresh database's plays and finishes per level file.
  std::map<std::string, std::pair<int, int>> mFirstCounts;
};

}  // namespace ZelvoTools
