// The walk's engine: the steps polled frame by frame, the frame checks, the faults, the PNGs and
// what the player's database must hold at the end.
#include "Route.h"
#include "RouteShared.h"

#include <cstdio>

#include "Graphics/CameraController.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "IO/DatabaseIterator.h"
#include "ScreenManagement/ScreenManager.h"
#include "game/ScreenTypes.h"
#include "screens/ingame/Screen_PowerUpOverlay.h"
#include "game/SharedConstants.h"
#include "Utilities/StringHelper.h"
#include "game/ZC.h"
#include "gl/Image.h"

namespace ZelvoTools {

namespace {

constexpr int kTipConfirm = 500;
constexpr int kTakeMagnet = ZC::PT_METALLIC + Zelvo::Screen_PowerUpOverlay::KO_Use;

// What keeps a level on the stack from taking strokes, when that is what the walk waits for.
std::string levelState() {
  const Zelvo::Screen_Game* game = gameScreen();
  if (game == nullptr) return "";
  std::string state;
  if (!game->finishedLoading()) state += " loading";
  if (game->mTitleTime > 0) state += " title " + std::to_string(game->mTitleTime);
  if (game->mBonusCountdown) state += " counting down";
  if (game->mIsTutorial) state += " tutorial";
  if (game->mCameraController->isAnimating()) state += " camera moving";
  if (Orvane::ScreenManager::isTransitioning()) state += " transition";
  return state.empty() ? "" : "; level:" + state;
}

std::string stackText() {
  std::string text;
  for (int i = 0; i < Orvane::ScreenManager::getScreenCount(); ++i)
    text += (text.empty() ? "" : " ") + std::to_string(Orvane::ScreenManager::getScreenAt(i)->mName);
  return text.empty() ? "empty" : text;
}

}  // namespace

Orvane::GameScreen* topScreen() {
  const int count = Orvane::ScreenManager::getScreenCount();
  return count > 0 ? Orvane::ScreenManager::getScreenAt(count - 1) : nullptr;
}

unsigned int topName() {
  const Orvane::GameScreen* top = topScreen();
  return top != nullptr ? top->mName : 0;
}

Zelvo::Screen_Game* gameScreen() {
  return static_cast<Zelvo::Screen_Game*>(Orvane::ScreenManager::getScreenWithName(Zelvo::ST_Game));
}

// Loaded, its title gone and the intro pan over: the player's fingers now dig.
bool levelInPlay() {
  const Zelvo::Screen_Game* game = gameScreen();
  // A bonus level counts down "3, 2, 1, Go" first, and takes no stroke until it has.
  return topName() == Zelvo::ST_Game && game != nullptr && game->finishedLoading() && game->mTitleTime <= 0 &&
         !game->mBonusCountdown && !game->mIsTutorial && !game->mCameraController->isAnimating() &&
         !Orvane::ScreenManager::isTransitioning();
}

Route::Route(const RouteOptions& options) : mOptions(options) {
  std::string error;
  if (options.realMouse && !mXMouse.open(error)) {
    _fault(error);
    return;
  }
  if (options.editor)
    _buildEditorRoute();
  else
    _buildStartOfRoute();
}

bool Route::afterFrame(ZelvoPlatform::EAGLView& view, int frame) {
  mView = &view;
  mFrame = frame;
  if (mStopped) return false;
  // The pointer comes into the window long before the first click: entering it gives the window
  // the focus (no window manager), and the game hears that it became active.
  if (mOptions.realMouse && frame == 1) _bringPointerIn(view);
  mFrameRead = false;
  if (readsFrame(frame) || !mDrawLast) _readFrame();
  _runChecks();
  _deliverMouse();
  _followTutorials();
  while (!mSteps.empty()) {
    if (!_advance()) break;
  }
  if (mSteps.empty() || mStopped) {
    mStopped = true;
    return false;
  }
  return true;
}

// A level that brings a new power-up first shows its tip, then points a hand at the button the
// player is to press and through the power-up list: the walk presses what the hand shows.
void Route::_followTutorials() {
  const unsigned int top = topName();
  int target = 0;
  const char* what = nullptr;
  if (top == Zelvo::ST_HintBookShowOverlay) {
    target = kTipConfirm;
    what = "tip";
  } else if (top == Zelvo::ST_Game) {
    const Zelvo::Screen_Game* game = gameScreen();
    if (game != nullptr && game->mIsTutorial && game->finishedLoading() && game->mTitleTime <= 0 &&
        (game->mTutorialType == ZC::TT_MAGNET || game->mTutorialType == ZC::TT_HINTS)) {
      target = game->mTutorialType == ZC::TT_HINTS ? kGameHints : kGamePowerUps;
      what = "tutorial";
    }
  } else if (top == Zelvo::ST_PowerUpOverlay) {
    const auto* overlay = static_cast<const Zelvo::Screen_PowerUpOverlay*>(topScreen());
    if (overlay->mIsTutorial) {
      // Close opens once the magnet is taken, or at once when it cannot be.
      const int close = Zelvo::Screen_PowerUpOverlay::W_TutorialClose;
      const Orvane::Widget* leave =
          overlay->mWidgetMgr != nullptr ? overlay->mWidgetMgr->getWidget(close) : nullptr;
      target = leave != nullptr && leave->mVisible && leave->mEnabled ? close : kTakeMagnet;
      what = "power-up tutorial";
    }
  }
  if (target == 0 || Orvane::ScreenManager::isTransitioning()) {
    mTutorialTarget = 0;
    return;
  }
  if (target != mTutorialTarget) {
    mTutorialTarget = target;
    mTutorialSince = mFrame;
  }
  if (mFrame - mTutorialSince != kSettle) return;
  _passStep(what);
  if (!_tapWidget(target)) _fault(std::string("the ") + what + " shows no button " + std::to_string(target));
}

void Route::_runChecks() {
  std::vector<std::string> faults;
  mChecks.afterFrame(faults);
  for (const std::string& fault : faults) _fault(fault);
}

void Route::_readFrame() {
  if (mFrameRead || mView == nullptr) return;
  if (!readsFrame(mFrame) && mDrawLast) mDrawLast();
  mView->setFramebuffer();
  ZelvoPlatform::readFramebuffer(0, 0, mView->framebufferWidth, mView->framebufferHeight, mLastFrame);
  mFrameRead = true;
  std::vector<std::string> faults;
  mChecks.afterDrawnFrame(mLastFrame, faults);
  for (const std::string& fault : faults) _fault(fault);
  _checkCoinFigures();
  _checkOpenedChapters();
}

// True when the step is over and the next one should be looked at in this frame.
bool Route::_advance() {
  Step& step = mSteps.front();
  if (mStepStart == 0) mStepStart = mFrame;
  std::string detail;
  Status status = step.poll(detail);
  if (status == Status::Wait && step.timeout > 0 && mFrame - mStepStart > step.timeout) {
    status = Status::Failed;
    detail = "not reached in " + std::to_string(step.timeout) + " frames; stack " + stackText() + levelState();
  }
  if (status == Status::Wait) return false;
  ++mStepNumber;
  const std::string name = step.name;
  if (status == Status::Failed) {
    _fault(name + ": " + detail);
    _writePNG(name);
    mSteps.clear();
    if (mOptions.keepGoing && name != "title" && name != "first launch" && mLevelsPlayed > 0 &&
        (name == "win" || name == "level" || name == "results" || name == "next"))
      _addEndOfRoute();
    mStepStart = 0;
    mSettledSince = -1;
    return !mSteps.empty();
  }
  if (status == Status::Done) {
    std::printf("step %d %s: frame %d%s%s\n", mStepNumber, name.c_str(), mFrame, detail.empty() ? "" : ": ",
                detail.c_str());
    _writePNG(name);
    if (mOptions.verbose) _dumpWidgets();
    if (name == "dig" && !mOptions.shotAfterDig.empty()) {
      if (!ZelvoPlatform::writePNG(mOptions.shotAfterDig, mLastFrame))
        _fault("cannot write " + mOptions.shotAfterDig);
      mDugOnly = true;
      mSteps.clear();
      return false;
    }
  }
  std::function<void()> leave = step.leave;
  mSteps.pop_front();
  mStepStart = 0;
  mSettledSince = -1;
  if (status == Status::Done && leave) leave();
  if (name == "next" && mSteps.empty()) _addEndOfRoute();
  return true;
}

void Route::_fault(const std::string& text) {
  const std::string line = "FAIL frame " + std::to_string(mFrame) + " screen " + std::to_string(topName()) +
                           " (" + (mSteps.empty() ? std::string("end") : mSteps.front().name) + "): " + text;
  std::printf("%s\n", line.c_str());
  mFaults.push_back(line);
  if (!mOptions.keepGoing) mStopped = true;
}

// A screen passed on the way, inside a step: numbered and listed as a step of its own, so that the
// printed steps and the PNGs' numbers run on without gaps.
void Route::_passStep(const std::string& name) {
  ++mStepNumber;
  std::printf("step %d %s: frame %d\n", mStepNumber, name.c_str(), mFrame);
  _writePNG(name);
}

void Route::_writePNG(const std::string& name) {
  _readFrame();
  if (mOptions.outDir.empty()) return;
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%02d-", mStepNumber);
  std::string file = mOptions.outDir + "/" + prefix + name;
  if ((name == "level" || name == "win" || name == "results") && !mCurrentLevel.empty())
    file += "-" + Zelvo::Screen_Game::levelBaseName(mCurrentLevel) + "-" +
            Orvane::StringHelper::removePath(Orvane::StringHelper::getPath(mCurrentLevel));
  for (char& c : file)
    if (c == ' ') c = '-';
  ZelvoPlatform::writePNG(file + ".png", mLastFrame);
}

void Route::_dumpWidgets() const {
  const Orvane::GameScreen* top = topScreen();
  if (top == nullptr || top->mWidgetMgr == nullptr) return;
  const Orvane::WidgetManager* widgets = top->mWidgetMgr;
  for (Orvane::Widget* widget = widgets->_firstWidget(); widget != nullptr; widget = widgets->_nextWidget(widget)) {
    std::string text;
    if (widget->mWidgetType == Orvane::WT_LABEL) text = static_cast<Orvane::Widget_Label*>(widget)->mText;
    if (widget->mWidgetType == Orvane::WT_PUSH_BUTTON)
      text = static_cast<Orvane::Widget_PushButton*>(widget)->mText;
    const Orvane::Vector2 centre = widget->mAABB.getCenter();
    std::printf("    widget %d type %u at %.0f,%.0f %s%s \"%s\"\n", widget->getWidgetNameAsInt(), widget->mWidgetType,
                centre.x, centre.y, widget->mVisible ? "visible" : "hidden", widget->mEnabled ? "" : " disabled",
                text.c_str());
  }
}

Route::LevelRecord Route::_readLevel(const std::string& file) const {
  LevelRecord record;
  record.file = file;
  Orvane::DatabaseIterator row(ZC::GAME_DB_ID, "TimesPlayed, TimesFinished, Stars", "LevelInfo",
                               "Filename = ?", "", Orvane::SQLBindings{file});
  if (row.next()) {
    record.playedBefore = row.getIntAtIndex(0);
    record.finishedBefore = row.getIntAtIndex(1);
    record.stars = row.getIntAtIndex(2);
  }
  return record;
}

void Route::_snapshotLevels() {
  Orvane::DatabaseIterator rows(ZC::GAME_DB_ID, "Filename, TimesPlayed, TimesFinished", "LevelInfo");
  while (rows.next()) mFirstCounts[rows.getStringAtIndex(0)] = {rows.getIntAtIndex(1), rows.getIntAtIndex(2)};
}

// Each won level counts one more play and one more finish than the fresh copy did, and holds stars.
void Route::_checkSavedProgress() {
  for (const LevelRecord& level : mLevels) {
    const LevelRecord now = _readLevel(level.file);
    const std::pair<int, int> first = mFirstCounts[level.file];
    if (now.playedBefore <= first.first || now.finishedBefore <= first.second || now.stars < level.stars)
      _fault("the player's database holds for " + level.file + " plays " + std::to_string(first.first) +
             " -> " + std::to_string(now.playedBefore) + ", finishes " + std::to_string(first.second) +
             " -> " + std::to_string(now.finishedBefore) + ", stars " + std::to_string(now.stars) +
             " of the " + std::to_string(level.stars) + " won");
    else
      std::printf("saved %s: plays %d -> %d, finishes %d -> %d, stars %d (%d won)\n", level.file.c_str(),
                  first.first, now.playedBefore, first.second, now.finishedBefore, now.stars, level.stars);
  }
}

// Every ordinary level of the walked pack, as the database lists them, was won on the way.
void Route::_checkPackWalked() {
  if (mWalkedPack.empty() || mOptions.maxLevels < 1000 || !mOptions.shotAfterDig.empty()) return;
  for (const std::string& file : mPackLevels) {
    bool won = false;
    for (const LevelRecord& level : mLevels) won = won || level.file == file;
    if (!won) _fault("level " + file + " of pack " + mWalkedPack + " was never won on the walk");
  }
}

int Route::finish() {
  _checkSavedProgress();
  _checkPackWalked();
  if (!mSteps.empty() && !mStopped) _fault("the run ended before step " + mSteps.front().name);
  if (mDugOnly)
    std::printf("%s dug, %zu failures\n", mCurrentLevel.c_str(), mFaults.size());
  else
    std::printf("%d levels won, %zu failures\n", int(mLevels.size()), mFaults.size());
  for (const std::string& fault : mFaults) std::printf("%s\n", fault.c_str());
  return mFaults.empty() ? 0 : 1;
}

}  // namespace ZelvoTools
