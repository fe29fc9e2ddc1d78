/*
 * Finds the highest graphics level tried that runs fast enough on the device, stores it and moves
 * on to the hub. Entering picks a starting level and applies its memory class, and measuring
 * begins once the layout is loaded. The update method collects frame times, throws away a warm-up
 * period and judges each full window by its average rate. A failed window lowers the level and
 * starts a new one, until a level passes or level 1 fails. The window's time, frame count and two
 * longest frames are shared state that must be reset together.
 */
#include "screens/meta/Screen_PerformanceTest.h"

#include <GLES/gl.h>

#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_ProgressBar.h"
#include "Graphics/GraphicsGL.h"
#include "IO/DatabaseManager.h"
#include "IO/PlatformManager.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/ScreenManager.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/ScreenProjection.h"
#include "screens/ScreenWidgets.h"
#include "game/SharedConstants.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "Utilities/StringHelper.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {
const char* const kScreenPerformanceTestTag = "KTB";
const char* const kPerformanceTestLayout = "/Zelvo/Data/SN_PerformanceTest.xml";
const char* const kSettingsTable = "Settings";
const int kLowestMemoryClass = 64;

}  // namespace

Screen_PerformanceTest::Screen_PerformanceTest()
    : QSScreen(ST_PerformanceTest),
      mWindowTime(0),
      mWindowFrames(0),
      mLevel(kFirstLevel),
      mWarmedUp(false),
      mDone(false),
      mReady(false),
      mEnded(false),
      mLongest(0),
      mSecondLongest(0),
      mLeaving(false) {}

int Screen_PerformanceTest::memoryClassOfLevel(int level) {
  return GameSettings::memoryClassOfLevel(level);
}

void Screen_PerformanceTest::enter() {
  Orvane::PlatformManager* platform = Orvane::PlatformManager::getInstancePtr();
  int memoryClass = platform->mMemoryClass;
  // A memory class that matches none of the three leaves the level at kFirstLevel. If two levels
  // had the same class, the higher one would win, as the later test overwrites the earlier.
  if (memoryClass == memoryClassOfLevel(1)) mLevel = 1;
  if (memoryClass == memoryClassOfLevel(2)) mLevel = 2;
  if (memoryClass == memoryClassOfLevel(3)) mLevel = 3;
  // Without render-to-texture only the plainest fluid drawing works.
  if (!Orvane::GraphicsGL::getExtensions().mFramebufferObject) {
    // Level and memory class are lowered together. Starting at level 1 also means that a failed
    // window ends the test at once, with no step down.
    mLevel = 1;
    memoryClass = kLowestMemoryClass;
  }
  _applyMemoryClass(memoryClass);
  _buildUI();
}

// The class is set first, so that the game screen's graphics and the fluid textures are rebuilt
// under the new value. The game screen may not exist, in which case only the textures are
// reloaded.
void Screen_PerformanceTest::_applyMemoryClass(int memoryClass) {
  GameSettings::setMemoryClass(memoryClass);
  if (Orvane::GameScreen* game = Orvane::ScreenManager::getScreenWithName(ST_Game))
    game->recreateGraphicsContext();
  GameSettings::reloadFluidTextures();
}

void Screen_PerformanceTest::_buildUI() {
  _loadLayout(kPerformanceTestLayout);
}

void Screen_PerformanceTest::_finishedLoadingWidgets(void* result) {
  // Until this is set, update returns at once, so frames spent loading the layout do not enter the
  // measurement.
  if (_layoutLoaded(result)) mReady = true;
}

void Screen_PerformanceTest::backKeyPressed() {
  mLeaving = true;
}

void Screen_PerformanceTest::update(float elapsedSeconds, bool isTopScreen) {
  // Frames during which another screen is on top are not counted either.
  if (!mReady || !isTopScreen) return;
  mWidgetMgr->update(elapsedSeconds);
  // Checked after the widgets are updated, so they keep running when the test is over.
  if (mDone) return;
  _noteFrame(elapsedSeconds);
  if (!mWarmedUp) {
    if (mWindowTime < kWarmUpSeconds) return;
    // Warm-up frames go through the same counters as measured ones and have to be wiped here. The
    // frame that ends the warm-up then shows an empty window.
    _clearWindow();
    mWarmedUp = true;
  }
  _showProgress();
  if (mWindowTime < kWindowSeconds) return;
  _evaluate();
}

void Screen_PerformanceTest::_noteFrame(float elapsedSeconds) {
  Orvane::Logger::printf(kScreenPerformanceTestTag, Orvane::Logger::VERBOSE, "elapsed: [%f] frame: [%d]\n",
                         elapsedSeconds, mWindowFrames);
  mWindowTime += elapsedSeconds;
  mWindowFrames += 1;
  // Keeps the two longest frames without storing the rest, relying on mSecondLongest never
  // exceeding mLongest. Frames of 0.02, 0.05 and 0.03 seconds end as 0.05 and 0.03: the second
  // pushes 0.02 down, and the third replaces it. A frame equal to the longest becomes the second
  // longest.
  if (elapsedSeconds <= mSecondLongest) return;
  if (elapsedSeconds > mLongest) {
    mSecondLongest = mLongest;
    mLongest = elapsedSeconds;
  } else {
    mSecondLongest = elapsedSeconds;
  }
}

// _evaluate subtracts the two longest frames from the window's time, so values left from an
// earlier window would remove time that this one never contained.
void Screen_PerformanceTest::_clearWindow() {
  mWindowTime = 0;
  mWindowFrames = 0;
  mLongest = 0;
  mSecondLongest = 0;
}

// An empty window runs at rate 0.
void Screen_PerformanceTest::_showProgress() {
  if (auto* bar = widgetAs<Orvane::Widget_ProgressBar>(mWidgetMgr, W_Progress, Orvane::WT_PROGRESS_BAR))
    bar->updateValue(mWindowTime * (1.0f / kWindowSeconds));
  const float rate = mWindowTime > 0 ? mWindowFrames / mWindowTime : 0;
  _setLabel(W_Rate, Orvane::StringHelper::intToStr(static_cast<int>(rate)));
  // A provisional choice, renewed on each measured frame from the rate so far. A passing
  // evaluation replaces it, using the average and a threshold of its own.
  GameSettings::TargetFramerate = rate > kHighRateWhileMeasuring ? 1 : 0;
}

void Screen_PerformanceTest::_evaluate() {
  // A window made of its two longest frames alone has no rate left to measure.
  const float measured = mWindowTime - mLongest - mSecondLongest;
  // Leaving out the longest frames keeps a single hitch from failing a level. A 10 second window
  // with frames of 0.5 and 0.3 seconds is judged on the remaining 9.2 seconds.
  const float average = measured > 0 ? (mWindowFrames - kDroppedFrames) / measured : 0;
  Orvane::Logger::printf(kScreenPerformanceTestTag, Orvane::Logger::VERBOSE,
                         "Avg framerate: [%f] Highest Frame: [%f] Second Highest Frame: [%f] \n", average,
                         mLongest, mSecondLongest);
  // The comparison is strict, so an average exactly at the pass rate fails.
  if (average > kPassRate) {
    GameSettings::TargetFramerate = average > kHighRateStored ? 1 : 0;
    _storeSetting("Graphics", mLevel);
    _storeSetting("TargetFramerate", GameSettings::TargetFramerate);
    _finish();
    return;
  }
  // No lower level is left to try, so 0 is stored as the result. The TargetFramerate row is not
  // written in this case.
  if (mLevel == 1) {
    _storeSetting("Graphics", 0);
    _finish();
    return;
  }
  _stepDown();
}

void Screen_PerformanceTest::_finish() {
  // mEnded lets the change of screens happen only once, while mDone stops update from measuring
  // further.
  if (!mEnded) {
    mEnded = true;
    _onPerformanceTestEnded();
  }
  mDone = true;
}

// Level 3 is never tried on the way down: 4 goes straight to 2.
void Screen_PerformanceTest::_stepDown() {
  // Only reached above level 1, as _evaluate finishes there, so the level cannot drop to 0. From 4
  // the subtraction gives 3, which the next line turns into 2. A device that starts at 3 is still
  // measured at 3.
  mLevel -= 1;
  if (mLevel == 3) mLevel = 2;
  _applyMemoryClass(memoryClassOfLevel(mLevel));
  // Frames of the level just left must not count for the new one. mWarmedUp stays set, so the new
  // window opens with the next frame and no second warm-up.
  _clearWindow();
  _setLabel(W_Status, Orvane::TextManager::getString("FRAMERATE_CHECK_0"));
}

void Screen_PerformanceTest::_setLabel(int id, const std::string& text) {
  // A label that is absent or of another type is skipped, so the test does not depend on the
  // layout having it.
  if (auto* label = widgetAs<Orvane::Widget_Label>(mWidgetMgr, id, Orvane::WT_LABEL)) label->setText(text);
}

void Screen_PerformanceTest::_storeSetting(const char* name, int value) {
  const std::string set = std::string(ZC::SettingsColumns[1]) + " = ?";
  const std::string where = std::string(ZC::SettingsColumns[0]) + " = ?";
  // The bindings follow the order of the question marks, the SET clause before the WHERE clause.
  // Storing level 2 binds "2" first and "Graphics" second.
  Orvane::DatabaseManager::updateEntry(ZC::GAME_DB_ID, kSettingsTable, set, where,
                                       Orvane::SQLBindings{Orvane::StringHelper::intToStr(value), name});
}

void Screen_PerformanceTest::_onPerformanceTestEnded() {
  // The stack is emptied before the hub is requested, so the hub is not removed along with the old
  // screens.
  Orvane::ScreenManager::popAllScreens();
  ScreenSettings::goHub(true, Orvane::PropertyList());
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(MSG_CATEGORY_GAME, MSG_DISMISS_DOWNLOAD_BANNER, Orvane::PropertyList()));
}

// Layer 1 multiplies what lies beneath; layers 2 and up are premultiplied.
void Screen_PerformanceTest::draw(int layer) {
  if (layer != DL_Widgets) return;
  const Orvane::Vector2 size = Orvane::ScreenCoord::sScreenSize;
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  ScreenProjection::apply(size.x, size.y);
  mWidgetMgr->drawLayerRange(mSpriteBatch, 0, 0);
  // Blending is GL state that applies when a batch is flushed, so each layer range is flushed
  // before the next mode is set.
  mSpriteBatch.flush();
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  // The result is source times destination plus destination times one minus source alpha. An
  // opaque 0.5 over 0.8 gives 0.4, and a fully transparent black pixel leaves 0.8 as it was.
  Orvane::GraphicsGL::setAlphaBlending(true, GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
  mWidgetMgr->drawLayerRange(mSpriteBatch, 1, 1);
  mSpriteBatch.flush();
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  Orvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  mWidgetMgr->drawLayerRange(mSpriteBatch, 2, -1);
  mSpriteBatch.flush();
}

}  // namespace Zelvo
