// The widget slide moves the widgets of real widget managers on screens of the real screen stack:
// the screens here are made by a loader of the test's own from small layouts.
#include "ScreenManagement/Transition_Widget_Slide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <vector>

#include "Graphics/GLTestFixture.h"
#include "Graphics/GUI/Widget.h"
#include "Graphics/GUI/WidgetDrawTestSupport.h"
#include "Graphics/GUI/WidgetManager.h"
#include "ScreenManagement/GameScreen.h"
#include "ScreenManagement/ScreenManager.h"
#include "TransitionTestSupport.h"
#include "Utilities/ScreenCoord.h"

using namespace Orvane;

namespace {

const float kTransitionSlideFrame = 1.0f / 64;  // exact in binary, so the phase frames are exact
const float kNear = 1e-3f;

// A widget that keeps every offset it was moved by.
class TrackedWidget : public Widget {
public:
  TrackedWidget(int id, unsigned int type, Vector2 position)
      : Widget(id, type, position, Vector2(40, 20), WO_PORTRAIT, 0), mHome(position) {}
  void applyPositionOffset(const Vector2& offset) override {
    mOffsets.push_back(offset);
    Widget::applyPositionOffset(offset);
  }
  Vector2 moved() const { return getLocalPosition() - mHome; }

  Vector2 mHome;
  std::vector<Vector2> mOffsets;
};

struct WidgetSpec {
  int id;
  Vector2 position;
  unsigned int type;
  int parent;  // index of an earlier widget to link under (not through the manager); -1: none
};

// Both reach 10 points below the 320 x 480 view, so the gathered box is 320 x 510.
const std::vector<WidgetSpec> kOldLayout = {{0, Vector2(60, 100), WT_LABEL, -1},
                                            {1, Vector2(160, 300), WT_PUSH_BUTTON, -1},
                                            {2, Vector2(260, 500), WT_LABEL, -1},
                                            {3, Vector2(160, 240), WT_GROUP, -1}};
const std::vector<WidgetSpec> kNewLayout = {{0, Vector2(100, 60), WT_LABEL, -1},
                                            {1, Vector2(220, 260), WT_LABEL, -1},
                                            {4, Vector2(160, 500), WT_PUSH_BUTTON, -1}};
// A second widget 1 (the later one is found first), and a widget 5000 linked under widget 0, so
// that the manager's highest id does not know it.
const std::vector<WidgetSpec> kOddLayout = {{0, Vector2(40, 40), WT_LABEL, -1},
                                            {1, Vector2(80, 80), WT_LABEL, -1},
                                            {1, Vector2(120, 120), WT_LABEL, -1},
                                            {5000, Vector2(10, 10), WT_LABEL, 0}};
const unsigned int kNoManager = 9;

class SlideScreen : public GameScreen {
public:
  SlideScreen(unsigned int name, const std::vector<WidgetSpec>* layout) : GameScreen(name) {
    if (layout == nullptr) return;
    mWidgetMgr = new WidgetManager(nullptr, Vector2(320, 480));
    for (const WidgetSpec& spec : *layout) {
      TrackedWidget* widget = new TrackedWidget(spec.id, spec.type, spec.position);
      if (spec.parent < 0)
        mWidgetMgr->addWidget(widget, 1);
      else
        mWidgets[size_t(spec.parent)]->addChild(widget);
      mWidgets.push_back(widget);
    }
  }
  ~SlideScreen() override {
    if (mWidgetMgr == nullptr) return;
    mWidgetMgr->clearAndDestroyAllWidgets();
    delete mWidgetMgr;
  }
  void enter() override {}
  void exit() override {}
  void beingStacked() override {}
  void update(float, bool) override {}
  void draw(int) override {}
  void touchDown(int, Vector2) override {}
  void touchMoved(int, Vector2, Vector2) override {}
  void touchUp(int, Vector2) override {}
  void notifyTransitionPhaseChange(unsigned int phase) override { mPhases.push_back(phase); }

  // The widgets that can slide (groups never do).
  std::set<Widget*> sliding() const {
    std::set<Widget*> result;
    for (TrackedWidget* widget : mWidgets)
      if (widget->mWidgetType != WT_GROUP) result.insert(widget);
    return result;
  }

  std::vector<TrackedWidget*> mWidgets;
  std::vector<unsigned int> mPhases;
};

bool gLoaderActive = false;

// Screens 1 and 2 are the old and the new layout, 3 and 4 copies of them, 5 the odd one; screen 9
// has no widget manager.
void slideScreenLoader(void* data) {
  ScreenLoaderParameters* record = static_cast<ScreenLoaderParameters*>(data);
  if (!gLoaderActive) return;
  static const std::map<unsigned int, const std::vector<WidgetSpec>*> layouts = {
      {1, &kOldLayout}, {2, &kNewLayout}, {3, &kOldLayout}, {4, &kNewLayout}, {5, &kOddLayout}};
  const auto layout = layouts.find(record->screenName);
  if (layout != layouts.end()) record->screen = new SlideScreen(record->screenName, layout->second);
  if (record->screenName == kNoManager) record->screen = new SlideScreen(kNoManager, nullptr);
}

class WidgetSlideTest : public TransitionTest::ViewSizeTest {
protected:
  void SetUp() override {
    TransitionTest::ViewSizeTest::SetUp();
    static bool loaderAdded = false;
    if (!loaderAdded)
      ScreenManager::addScreenLoader(SharedPtr<Callback>(new Callback(&slideScreenLoader)), 40);
    loaderAdded = true;
    gLoaderActive = true;
    clearStack();
  }
  void TearDown() override {
    clearStack();
    gLoaderActive = false;
    TransitionTest::ViewSizeTest::TearDown();
  }

  static void clearStack() {
    for (int i = 0; i < 1000 && ScreenManager::isTransitioning(); ++i) ScreenManager::update(0.1f);
    ScreenManager::popAllScreens();
    ScreenManager::commitScreenChanges();
    ScreenManager::update(0);
    ASSERT_EQ(ScreenManager::peekTop(), nullptr);
  }

  static void stackOf(const std::vector<unsigned int>& names) {
    for (unsigned int name : names) ScreenManager::pushScreen(name);
    ScreenManager::commitScreenChanges();
    ScreenManager::update(0);
    ASSERT_EQ(ScreenManager::getScreenCount(), int(names.size()));
  }

  // What the screen stack does once the cover is reported: the queued swap runs.
  static void swapTo(unsigned int name) {
    ScreenManager::swapScreen(name, PropertyList());
    ScreenManager::commitScreenChanges();
    ScreenManager::update(0);
  }

  static SlideScreen* top() { return static_cast<SlideScreen*>(ScreenManager::peekTop()); }

  // Frames until the slide reports phase 2 (included) or done.
  static std::vector<unsigned> untilCovered(Transition& slide, float dt) {
    std::vector<unsigned> seen;
    for (int i = 0; i < 1000; ++i) {
      seen.push_back(slide.update(dt));
      if (seen.back() == Transition::TP_Covered || seen.back() == Transition::TP_Done) break;
    }
    return seen;
  }

  // Covering, the slide's own two covered frames, uncovering, done: as frames of 1/64 s make them.
  static std::vector<unsigned> expectedPhases(float duration) {
    const int half = int(duration * 32);
    std::vector<unsigned> phases(size_t(half), Transition::TP_Covering);
    phases.push_back(Transition::TP_Covered);
    phases.insert(phases.end(), size_t(half - 2), Transition::TP_Uncovering);
    phases.push_back(Transition::TP_Done);
    return phases;
  }

  static std::set<Widget*> timed(const Transition_Widget_Slide& slide) {
    std::set<Widget*> result;
    for (const auto& entry : slide.mWidgetTimers) result.insert(entry.first);
    return result;
  }

  static void expectMovedBy(const SlideScreen& screen, Vector2 travel) {
    for (TrackedWidget* widget : screen.mWidgets) {
      const Vector2 expected = widget->mWidgetType == WT_GROUP ? Vector2::Zero : travel;
      EXPECT_NEAR(widget->moved().x, expected.x, kNear) << "widget " << widget->getName();
      EXPECT_NEAR(widget->moved().y, expected.y, kNear) << "widget " << widget->getName();
    }
  }

  static void expectUntouched(const SlideScreen& screen) {
    for (TrackedWidget* widget : screen.mWidgets)
      EXPECT_TRUE(widget->mOffsets.empty()) << "widget " << widget->getName();
  }

  // Home again, and the offsets sum to nothing.
  static void expectHome(const SlideScreen& screen) {
    for (TrackedWidget* widget : screen.mWidgets) {
      Vector2 sum;
      for (const Vector2& offset : widget->mOffsets) sum += offset;
      EXPECT_NEAR(sum.x, 0, kNear) << "widget " << widget->getName();
      EXPECT_NEAR(sum.y, 0, kNear) << "widget " << widget->getName();
      EXPECT_NEAR(widget->moved().x, 0, kNear) << "widget " << widget->getName();
      EXPECT_NEAR(widget->moved().y, 0, kNear) << "widget " << widget->getName();
    }
  }
};

TEST_F(WidgetSlideTest, KeysSetItUp) {
  Transition_Widget_Slide plain;
  plain.setup(2.0f);
  EXPECT_FLOAT_EQ(plain.mDuration, 2.0f);
  EXPECT_EQ(plain.mDirectionIn, Vector2(0, 1));
  EXPECT_EQ(plain.mDirectionOut, Vector2(0, -1));
  EXPECT_EQ(plain.mHighestWidgetIndex, -1);
  EXPECT_EQ(plain.mScreensInStack, -1);
  EXPECT_TRUE(plain.mStagger && plain.mIntroMode && !plain.mOutroPrepared);

  const struct {
    const char* slideDirection;  // null: not given
    const char* startPos;
    const char* stagger;
    Vector2 in, out;
    bool staggered;
  } cases[] = {
      {"2 3", nullptr, nullptr, Vector2(2, 3), Vector2(-2, -3), true},
      {nullptr, "1 0", "1", Vector2(1, 0), Vector2(1, 0), true},
      {"0 1", "-1 0", "0", Vector2(-1, 0), Vector2(-1, 0), false},  // "startPos" wins
      {nullptr, nullptr, "2", Vector2(0, 1), Vector2(0, -1), false},
  };
  for (const auto& c : cases) {
    PropertyList list;
    if (c.slideDirection) list.setValueForKey("slideDirection", Property(c.slideDirection));
    if (c.startPos) list.setValueForKey("startPos", Property(c.startPos));
    if (c.stagger) list.setValueForKey("slideStagger", Property(c.stagger));
    list.setValueForKey("highestWidgetIndex", Property(12));
    list.setValueForKey("numScreensInStack", Property(2));
    list.setValueForKey("widgetSlideIn", Property(0));
    list.setValueForKey("pauseLength", Property(0.25f));
    Transition_Widget_Slide slide;
    slide.setup(1.0f, list);
    SCOPED_TRACE(testing::Message() << (c.slideDirection ? c.slideDirection : "-") << " / "
                                    << (c.startPos ? c.startPos : "-"));
    EXPECT_EQ(slide.mDirectionIn, c.in);
    EXPECT_EQ(slide.mDirectionOut, c.out);
    EXPECT_EQ(slide.mStagger, c.staggered);
    EXPECT_EQ(slide.mHighestWidgetIndex, 12);
    EXPECT_EQ(slide.mScreensInStack, 2);
    EXPECT_FALSE(slide.mPlayIn);
    EXPECT_TRUE(slide.mPlayOut);
    EXPECT_FLOAT_EQ(slide.mPause, 0.25f);
  }
}

TEST_F(WidgetSlideTest, OldWidgetsSlideAwayAndNewOnesSlideHome) {
  const struct {
    const char* startPos;  // null: the defaults
    Vector2 outTravel;     // how far the old widgets go
    Vector2 inDisplaced;   // where the new ones come from, off their places
  } cases[] = {
      {nullptr, Vector2(0, 510), Vector2(0, -510)},  // down by the gathered height, in from above
      {"1 0", Vector2(320, 0), Vector2(320, 0)},     // out to the right, in from the right
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.startPos ? c.startPos : "defaults");
    clearStack();
    stackOf({1});
    SlideScreen* old = top();
    PropertyList list;
    if (c.startPos) list.setValueForKey("startPos", Property(c.startPos));
    Transition_Widget_Slide slide;
    slide.setup(1.0f, list);
    EXPECT_EQ(timed(slide), old->sliding());
    EXPECT_EQ(slide.mCentre, Vector2(160, 255));

    std::vector<unsigned> phases = untilCovered(slide, kTransitionSlideFrame);
    expectMovedBy(*old, c.outTravel);
    swapTo(2);
    SlideScreen* now = top();
    ASSERT_EQ(now->mName, 2u);
    for (unsigned phase : TransitionTest::phases(slide, kTransitionSlideFrame)) phases.push_back(phase);
    EXPECT_EQ(phases, expectedPhases(1.0f));
    EXPECT_EQ(timed(slide), now->sliding());
    for (TrackedWidget* widget : now->mWidgets) {
      ASSERT_FALSE(widget->mOffsets.empty()) << widget->getName();
      EXPECT_NEAR(widget->mOffsets[0].x, c.inDisplaced.x, kNear) << widget->getName();
      EXPECT_NEAR(widget->mOffsets[0].y, c.inDisplaced.y, kNear) << widget->getName();
    }
    expectHome(*now);
  }
}

TEST_F(WidgetSlideTest, TheSweepStartsTheWidgetsOnItsLeadingSideFirst) {
  stackOf({1});
  const SlideScreen* old = top();
  Transition_Widget_Slide slide;
  slide.setup(1.0f, PropertyList());
  // After a sixteenth of a second the box, rising from below, has met only the lowest widget.
  for (int i = 0; i < 4; ++i) slide.update(kTransitionSlideFrame);
  EXPECT_GT(slide.mWidgetTimers.at(old->mWidgets[2]), 0);
  EXPECT_EQ(slide.mWidgetTimers.at(old->mWidgets[1]), -1);
  EXPECT_EQ(slide.mWidgetTimers.at(old->mWidgets[0]), -1);
  EXPECT_TRUE(old->mWidgets[0]->mOffsets.empty());
}

TEST_F(WidgetSlideTest, PlayInOrOutOffLeavesThatHalfStill) {
  const struct { int in, out; } cases[] = {{0, 1}, {1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "in " << c.in << " out " << c.out);
    clearStack();
    stackOf({1});
    SlideScreen* old = top();
    PropertyList list;
    list.setValueForKey("widgetSlideIn", Property(c.in));
    list.setValueForKey("widgetSlideOut", Property(c.out));
    Transition_Widget_Slide slide;
    slide.setup(1.0f, list);
    std::vector<unsigned> phases = untilCovered(slide, kTransitionSlideFrame);
    if (c.in == 1)
      expectMovedBy(*old, Vector2(0, 510));
    else
      expectUntouched(*old);
    swapTo(2);
    for (unsigned phase : TransitionTest::phases(slide, kTransitionSlideFrame)) phases.push_back(phase);
    EXPECT_EQ(phases, expectedPhases(1.0f));
    if (c.out == 1) {
      expectHome(*top());
      EXPECT_FALSE(top()->mWidgets[0]->mOffsets.empty());
    } else {
      expectUntouched(*top());
    }
  }
}

TEST_F(WidgetSlideTest, AWidgetTheSweepNeverReachesKeepsItsPlace) {
  stackOf({1});
  SlideScreen* old = top();
  Transition_Widget_Slide slide;
  slide.setup(1.0f, PropertyList());
  // Gathered, then moved by its screen far outside every box the sweep passes.
  TrackedWidget* away = old->mWidgets[0];
  away->setLocalPosition(Vector2(5000, 100));
  // Up to the frame the cover completes; the next one drops the timers.
  for (int i = 0; i < 1000 && !slide.mCoveredOnce; ++i) slide.update(kTransitionSlideFrame / 2);
  EXPECT_EQ(slide.mWidgetTimers.at(away), -1);
  EXPECT_EQ(slide.mWidgetTimers.at(old->mWidgets[1]), 0);
  EXPECT_TRUE(away->mOffsets.empty());
  EXPECT_EQ(away->getLocalPosition(), Vector2(5000, 100));
  EXPECT_NEAR(old->mWidgets[1]->moved().y, 510, kNear);
}

TEST_F(WidgetSlideTest, UnstaggeredWidgetsAllSlideHomeTogether) {
  stackOf({1});
  PropertyList list;
  list.setValueForKey("slideStagger", Property(0));
  Transition_Widget_Slide slide;
  slide.setup(1.0f, list);
  ASSERT_EQ(untilCovered(slide, kTransitionSlideFrame).back(), unsigned(Transition::TP_Covered));
  swapTo(2);
  EXPECT_EQ(slide.update(kTransitionSlideFrame), unsigned(Transition::TP_Uncovering));
  // Met on the first uncovering frame, the whole layout at once, each for half the duration.
  for (TrackedWidget* widget : top()->mWidgets)
    EXPECT_NEAR(slide.mWidgetTimers.at(widget), 0.5f - kTransitionSlideFrame, 1e-6f) << widget->getName();
  EXPECT_EQ(TransitionTest::phases(slide, kTransitionSlideFrame).back(), unsigned(Transition::TP_Done));
  expectHome(*top());
}

TEST_F(WidgetSlideTest, ScreensInStackChoosesHowManyTopScreensAreGathered) {
  stackOf({1, kNoManager, 3, 4});
  std::set<Widget*> byScreen[4];
  for (int i = 0; i < 4; ++i)
    byScreen[i] = static_cast<SlideScreen*>(ScreenManager::getScreenAt(i))->sliding();
  ASSERT_TRUE(byScreen[1].empty());
  const struct {
    int screensInStack;
    std::vector<int> gathered;  // stack indices
  } cases[] = {{-1, {3}},      {0, {3}},        {1, {3, 2}},          {2, {3, 2}},
               {3, {3, 2, 0}}, {10, {3, 2, 0}}, {INT_MAX, {3, 2, 0}}, {INT_MIN, {3}}};
  for (const auto& c : cases) {
    PropertyList list;
    list.setValueForKey("numScreensInStack", Property(c.screensInStack));
    list.setValueForKey("widgetSlideIn", Property(0));  // gathered by hand, nothing moves
    Transition_Widget_Slide slide;
    slide.setup(1.0f, list);
    slide._populateWidgetManagerMap();
    std::set<Widget*> expected;
    for (int index : c.gathered) expected.insert(byScreen[index].begin(), byScreen[index].end());
    EXPECT_EQ(timed(slide), expected) << c.screensInStack;
  }
}

TEST_F(WidgetSlideTest, OnlyWidgetsThatExistAreVisitedUpToTheHighestIndex) {
  stackOf({5});
  const SlideScreen* odd = top();
  TrackedWidget* later1 = odd->mWidgets[2];
  TrackedWidget* linked = odd->mWidgets[3];
  const struct {
    int highestWidgetIndex;
    bool linkedGathered;
  } cases[] = {{-1, false}, {4999, false}, {5000, true}, {1000000, true}, {INT_MAX, true}};
  for (const auto& c : cases) {
    PropertyList list;
    list.setValueForKey("highestWidgetIndex", Property(c.highestWidgetIndex));
    Transition_Widget_Slide slide;
    slide.setup(1.0f, list);
    // Of the two widgets 1 only the later one, which the manager finds first.
    std::set<Widget*> expected = {odd->mWidgets[0], later1};
    if (c.linkedGathered) expected.insert(linked);
    EXPECT_EQ(timed(slide), expected) << c.highestWidgetIndex;
  }
}

TEST_F(WidgetSlideTest, AZeroDurationEndsWithEveryWidgetInPlace) {
  const float pauses[] = {0, 0.05f};
  for (float pause : pauses) {
    SCOPED_TRACE(pause);
    clearStack();
    stackOf({1});
    SlideScreen* old = top();
    PropertyList list;
    list.setValueForKey("pauseLength", Property(pause));
    Transition_Widget_Slide slide;
    slide.setup(0.0f, list);
    std::vector<unsigned> phases = untilCovered(slide, kTransitionSlideFrame);
    EXPECT_EQ(phases, (std::vector<unsigned>{1, 2}));
    expectMovedBy(*old, Vector2(0, 510));  // slides of no length are made at once
    swapTo(2);
    phases = TransitionTest::phases(slide, kTransitionSlideFrame);
    EXPECT_EQ(phases.back(), unsigned(Transition::TP_Done));
    EXPECT_EQ(phases.size(), pause > 0 ? 2u : 1u);
    expectHome(*top());
  }
}

// One long frame from the cover to the end, as a loading screen makes: the screen that held the
// timed widgets is freed first, and the new screen's widgets were never displaced. The old screen
// moves one widget out of the sweep's path, so that one is still waiting at the cover.
TEST_F(WidgetSlideTest, ALongFrameAfterTheCoverTouchesNoFreedWidget) {
  stackOf({1});
  Transition_Widget_Slide slide;
  slide.setup(0.1f, PropertyList());
  top()->mWidgets[0]->setLocalPosition(Vector2(5000, 100));
  ASSERT_EQ(untilCovered(slide, 1.0f / 60).back(), unsigned(Transition::TP_Covered));
  EXPECT_TRUE(slide.mWidgetTimers.empty());
  swapTo(2);
  EXPECT_EQ(slide.update(1.0f / 15), unsigned(Transition::TP_Done));
  EXPECT_EQ(timed(slide), top()->sliding());
  expectUntouched(*top());

  // The same through the screen stack, which deletes the old screen at the start of the frame.
  clearStack();
  stackOf({1});
  const SlideScreen* first = top();
  ScreenManager::swapScreen(2, PropertyList());
  ScreenManager::commitScreenChanges(5, 0.1f, PropertyList());
  first->mWidgets[0]->setLocalPosition(Vector2(5000, 100));
  for (int i = 0; i < 100 && (first->mPhases.empty() || first->mPhases.back() != 2); ++i)
    ScreenManager::update(1.0f / 60);
  ASSERT_EQ(first->mPhases.back(), 2u);
  // Transition 5 is the widget slide: the old widgets have gone.
  EXPECT_NEAR(first->mWidgets[1]->moved().y, 510, kNear);
  ScreenManager::update(1.0f / 15);
  EXPECT_FALSE(ScreenManager::isTransitioning());
  ASSERT_EQ(top()->mName, 2u);
  EXPECT_EQ(top()->mPhases.back(), unsigned(Transition::TP_Done));
  expectUntouched(*top());
}

// Drawn in a 64 x 64 view over white: the caption alone, a quarter into its fade-in.
class WidgetSlideRenderTest : public ZelvoTest::GraphicsGLTestBase {};

TEST_F(WidgetSlideRenderTest, OnlyTheCaptionIsDrawnInItsFadedColour) {
  const Vector2 saved = ScreenCoord::sScreenSize;
  ScreenCoord::sScreenSize = Vector2(kWidth, kHeight);
  WidgetTest::MetricFonts fonts;
  fonts.add("caption", WidgetTest::testTexture(makeTexture(1, 1, {Color::White})));
  PropertyList list;
  list.setValueForKey("fontName", Property("caption"));
  list.setValueForKey("fontText", Property("a"));
  list.setValueForKey("fontScale", Property(1.0f));
  const Color captionColor(200, 100, 50, 255);
  list.setValueForKey("fontColor", Property(captionColor));
  Transition_Widget_Slide slide;
  slide.setup(1.0f, list);
  // 0.375 s: half way through the second quarter, where the caption fades in.
  for (int i = 0; i < 24; ++i) slide.update(kTransitionSlideFrame);
  const Color drawn(int(200 * 0.5f), int(100 * 0.5f), int(50 * 0.5f), int(255 * 0.5f));
  EXPECT_EQ(slide.mFontDrawColor, drawn);

  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  slide.draw();
  const ZelvoTest::Image image = readBack();
  // Premultiplied over white: each channel plus white times (1 - alpha).
  const int cover = 255 - drawn.a;
  const Color ink(drawn.r + cover, drawn.g + cover, drawn.b + cover, 255);
  int inked = 0, minX = kWidth, maxX = -1, minY = kHeight, maxY = -1;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (ZelvoTest::pixelIs(image, x, y, Color::White)) continue;
      ASSERT_TRUE(ZelvoTest::pixelIs(image, x, y, ink, 3)) << "at " << x << ", " << y;
      ++inked;
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  }
  // The glyph is a solid 10 x 20 box, centred across the view's middle.
  EXPECT_EQ(inked, 200);
  EXPECT_EQ(maxX - minX + 1, 10);
  EXPECT_EQ(maxY - minY + 1, 20);
  EXPECT_EQ(minX, 27);
  ScreenCoord::sScreenSize = saved;
}

}  // namespace
