// The tabbed list base through a list of two tabs on the shipped list layout, and the in-between
// screen 525 opening it over the stack, both run by the screen stack frame by frame.
#include "screens/meta/Screen_ScrollGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Animation/CurveManager.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_ScrollableGroup.h"
#include "ListDemoScreen.h"
#include "ScreenFixture.h"
#include "game/ScreenTypes.h"
#include "game/ZC.h"

namespace ZelvoTest {
namespace {

using Orvane::Vector2;
using Orvane::Widget;
using Zelvo::Screen_ScrollGroup;
using ZelvoTools::ListDemoScreen;

const unsigned int kList = ListDemoScreen::kScreenId;
const int kRows = 3;
// How far the last row of the second tab reaches past the scroll area's bottom edge.
const float kOverhang = 50;
const float kFrame = 1.0f / 60;
// Ids whose layout geometry is recorded before the screen rearranges them. The storyline test
// requires all nine to be found, so an id added here must also exist in the shipped layout.
const int kFrameIds[] = {200, 210, 211, 212, 213, 220, 221, 1500, 5000};

// Two tabs of three rows; the first fits the scroll area, the second's last row ends kOverhang
// pixels below it. Keeps the frame as the layout had it, before the screen laid it out.
class TwoTabList : public ListDemoScreen {
public:
  // The base gets the screen id, the tab count and the rows per tab. The expected child counts and
  // row loops in the tests use the same kRows.
  TwoTabList() : ListDemoScreen(kList, 2, kRows) {}
  // Geometry of one widget as loaded. The size is the base size, without the local scale, so it
  // compares directly with mBaseSize after the layout step.
  struct Shape {
    Vector2 position;
    Vector2 size;
    bool visible;
  };
  // Keyed by widget id. An id the layout lacks gets no entry, so looking it up with at() throws
  // instead of giving a zero shape.
  std::map<int, Shape> mLaidOut;
  // One entry for each call of loadPropertyList, in order. The in-between test uses it to prove
  // that the list was handed its properties exactly once and to read what was passed on.
  std::vector<Orvane::PropertyList> mLists;

  void loadPropertyList(const Orvane::PropertyList& list) override {
    mLists.push_back(list);
    ListDemoScreen::loadPropertyList(list);
  }

protected:
  // The snapshot has to come before the base call, because the base call resizes and moves these
  // same widgets. Taken afterwards, the storyline test would compare the results with themselves.
  void _finishedLoadingWidgets(void* result) override {
    for (int id : kFrameIds)
      if (Widget* widget = mWidgetMgr->getWidget(id))
        mLaidOut[id] = {widget->getLocalPosition(), widget->mBaseSize, widget->mVisible};
    ListDemoScreen::_finishedLoadingWidgets(result);
  }
  // Tops are measured from the scroll area's top edge. Only the last row of the second tab is
  // moved: with an area 300 high and rows 40 high its top is 300 + 50 - 40 = 310, so its bottom is
  // at 350, exactly kOverhang past the edge.
  float _rowTop(int tab, int row) const override {
    if (tab != 1 || row != kRows - 1) return ListDemoScreen::_rowTop(tab, row);
    return mWidgetMgr->getWidget(W_ScrollArea)->getSize().y + kOverhang -
           mWidgetMgr->getWidget(W_RowFirst)->getSize().y;
  }
};

// Positions are widget centres and y grows downwards, so half the height is subtracted to reach
// the top edge. A widget centred at 100 with a height of 40 has its top at 80.
float topOf(const Widget& widget) {
  return widget.getLocalPosition().y - widget.getSize().y / 2;
}

// Fixture that lets the screen stack create the two test screens by id. The manager calls a static
// loader, which finds the running test through sActive; each test then drives the stack with
// openList, run and pressBack.
class ScrollGroupTest : public ScreenTest {
protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    // The loader is added once per process, however many tests run. Adding it in every SetUp would
    // pile up loaders, and a single request could then create and count the list several times.
    static bool added = false;
    if (!added) {
      added = true;
      Orvane::ScreenManager::addScreenLoader(
          Orvane::SharedPtr<Orvane::Callback>(new Orvane::Callback(&ScrollGroupTest::load)), 1);
    }
    sActive = this;
  }
  void TearDown() override {
    // The base tears down first, while sActive is still set, so a screen requested during the
    // teardown is still served by this test's loader.
    ScreenTest::TearDown();
    sActive = nullptr;
  }

  // The list over a probe screen, entered by a frame of no length: as _readyTransition left it.
  TwoTabList* openList(const Orvane::PropertyList& props = Orvane::PropertyList()) {
    push({kProbe});
    // Pushing only queues the screen; the commit carries the change out. The frame of zero length
    // then lets the stack process it without using up any of the fade-in, so tests can look at the
    // very first state.
    Orvane::ScreenManager::pushScreen(kList, props);
    Orvane::ScreenManager::commitScreenChanges();
    frame(0);
    return list();
  }
  // Gives null when the list is not on the stack, which is why callers assert on the result before
  // using it.
  static TwoTabList* list() { return screen<TwoTabList>(kList); }
  static Screen_ScrollGroup* between() { return screen<Screen_ScrollGroup>(Zelvo::ST_ScrollGroup); }
  // Runs whole frames until at least the given time has passed, so the real duration can exceed
  // the request by a fraction of a frame. For 0.3 s that is about 18 frames.
  static void run(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) frame(kFrame);
  }
  static void pressBack() {
    // The flag is picked up by the frame run right after it, so one call also advances the time by
    // one frame. Tests that count frames must include it.
    Orvane::ScreenManager::mBackKeyPressed = true;
    frame(kFrame);
  }
  template <typename W>
  static W* widget(Screen_ScrollGroup* screen, int id) {
    // The cast is unchecked: the caller has to name the widget's real type. Where that is itself
    // in question, the tests compare mWidgetType before they read fields of the derived class. An
    // unknown id gives null.
    return static_cast<W*>(screen->mWidgetMgr->getWidget(id));
  }

  // How often the loader created the list. A test that opens it in several rounds sets this back
  // to 0 itself.
  int mListLoads = 0;

private:
  // The list screen under its own id, and a probe for the chapter select until the game has one.
  static void load(void* record) {
    // The loader stays registered between tests, so a request that arrives with no test active is
    // left unanswered.
    if (sActive == nullptr) return;
    auto* request = static_cast<Orvane::ScreenLoaderParameters*>(record);
    if (request->screenName == kList) {
      ++sActive->mListLoads;
      request->screen = new TwoTabList();
    } else if (request->screenName == Zelvo::ST_WorldSelect) {
      request->screen = new ProbeScreen(request->screenName, sActive->mLog);
    }
  }
  // Set only between SetUp and TearDown. The loader callback is static and has no other way to
  // reach the fixture's counter and log.
  static inline ScrollGroupTest* sActive = nullptr;
};

TEST_F(ScrollGroupTest, AListThatFitsStaysAndOneThatOverhangsScrollsFromTheTop) {
  TwoTabList* screen = openList();
  ASSERT_NE(screen, nullptr);
  Widget* area = widget<Widget>(screen, 200);
  ASSERT_NE(area, nullptr);
  const float v = area->getSize().y;
  const float areaTop = topOf(*area);
  const float rowHeight = widget<Widget>(screen, 1000)->getSize().y;
  frame(kFrame);

  // What is expected per tab: span is the height the rows cover, groupHeight the height the group
  // ends up with, and mask the directions in which it may scroll. A list that fits gets no
  // direction at all, an overhanging one only the vertical.
  struct Case {
    int tab;
    float span;
    float groupHeight;
    Vector2 mask;
  } cases[] = {
      {0, v, v, Vector2(0, 0)},
      {1, v + kOverhang, 1.1f * (v + kOverhang), Vector2(0, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    // Each tab has its own group and scroller, numbered from 901 and 7001 by tab index. The
    // scroller does not hold the rows itself; it points at the group that does.
    auto* group = widget<Orvane::Widget_Group>(screen, 901 + c.tab);
    auto* scroller = widget<Orvane::Widget_ScrollableGroup>(screen, 7001 + c.tab);
    ASSERT_NE(group, nullptr);
    ASSERT_NE(scroller, nullptr);
    ASSERT_EQ(group->mWidgetType, static_cast<unsigned>(Orvane::WT_GROUP));
    ASSERT_EQ(scroller->mWidgetType, static_cast<unsigned>(Orvane::WT_SCROLLABLE_GROUP));
    EXPECT_FLOAT_EQ(group->mBaseSize.y, c.groupHeight);
    EXPECT_FLOAT_EQ(group->mBaseSize.x, area->getSize().x);
    EXPECT_EQ(scroller->mDirectionMask, c.mask);
    EXPECT_EQ(scroller->mGroup, group);
    EXPECT_EQ(group->mWidgets.size(), static_cast<size_t>(kRows));
    // The group's top edge on the area's: the first row where it was laid out, or the list at its top.
    EXPECT_NEAR(topOf(*group), areaTop, 1e-3f);
    const float firstRowTop = topOf(*widget<Widget>(screen, ListDemoScreen::rowId(c.tab, 0)));
    // An overhanging group is a tenth taller than its rows, and the surplus is split above and
    // below. With an area of 300 the span is 350 and the group 385, so the first row starts (385 -
    // 350) / 2 = 17.5 below the area's top. For the first tab the two heights are equal and the
    // offset is 0.
    EXPECT_NEAR(firstRowTop, areaTop + (c.groupHeight - c.span) / 2, 1e-3f);
  }
  const Widget* lastRow = widget<Widget>(screen, ListDemoScreen::rowId(0, kRows - 1));
  EXPECT_NEAR(topOf(*lastRow), areaTop + (kRows - 1) * screen->mRowStep.y, 1e-3f);
  // Confirms the premise of the first case: the last row's bottom edge lies strictly inside the
  // area, so there is nothing to scroll.
  EXPECT_LT(topOf(*lastRow) + rowHeight, areaTop + v);
}

TEST_F(ScrollGroupTest, ADragMovesOnlyTheListThatOverhangs) {
  for (int tab : {0, 1}) {
    SCOPED_TRACE(tab);
    Orvane::PropertyList props;
    // The starting tab comes in through the property list, so each round drags a tab that was
    // shown from the beginning and no tab switch is involved.
    props.setValueForKey("CurrentTabValue", Orvane::Property(tab));
    TwoTabList* screen = openList(props);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->mCurrentTab, tab);
    auto* group = widget<Orvane::Widget_Group>(screen, 901 + tab);
    frame(kFrame);
    const float before = group->getLocalPosition().y;
    // On a row: its button takes the finger, and the first move hands it to the list.
    const Vector2 start = widget<Widget>(screen, ListDemoScreen::rowId(tab, 0))->getLocalPosition();
    fingerDown(start);
    // Four moves of 4 pixels each pull the finger up by 16 in total. Each call passes the new
    // point and the one before it, so consecutive moves join up without a gap.
    for (int i = 1; i <= 4; ++i) fingerMove(start - Vector2(0, 4.0f * i), start - Vector2(0, 4.0f * (i - 1)));
    // Read while the finger is still down, so nothing the list does on release can enter the
    // measurement. The check below asks for more than 4 pixels of the 16, which leaves room for
    // the move that is spent on the handover.
    const float dragged = group->getLocalPosition().y;
    fingerUp(start - Vector2(0, 16));
    if (tab == 0)
      EXPECT_FLOAT_EQ(dragged, before);
    else
      EXPECT_LT(dragged, before - 4) << "the finger pulled the list up";
    // The stack must be empty before the next round, because openList pushes its own probe and a
    // fresh list.
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame(kFrame);
  }
}

TEST_F(ScrollGroupTest, UpdateTabsShowsTheCurrentTabAndDoesNothingWithoutTabs) {
  TwoTabList* screen = openList();
  ASSERT_NE(screen, nullptr);
  // Widgets 300 and 301 carry the looks of a selected and an unselected tab button. The real tab
  // buttons are compared with them instead of with fixed textures or colours.
  auto* selected = widget<Orvane::Widget_PushButton>(screen, 300);
  auto* unselected = widget<Orvane::Widget_PushButton>(screen, 301);
  // If both looks shared a texture, the comparisons below could not tell a selected tab from an
  // unselected one.
  ASSERT_NE(selected->mTexture, unselected->mTexture);
  // Collects what _updateTabs may change for a tab: the button's texture and highlight colour, the
  // visibility of its first row and whether its scroller is enabled. Two snapshots can then be
  // compared as a whole.
  auto state = [&](int tab) {
    auto* button = widget<Orvane::Widget_PushButton>(screen, 701 + tab);
    return std::make_tuple(button->mTexture.mResource, button->mTextHilightColor,
                           widget<Widget>(screen, ListDemoScreen::rowId(tab, 0))->mVisible,
                           widget<Widget>(screen, 7001 + tab)->mEnabled);
  };
  // Exactly one tab may be shown. Its scroller is also the only enabled one, so the hidden list
  // does not respond to a finger in the same area.
  auto expectShown = [&](int shown) {
    for (int tab : {0, 1}) {
      SCOPED_TRACE(tab);
      const Orvane::Widget_PushButton* look = tab == shown ? selected : unselected;
      auto* button = widget<Orvane::Widget_PushButton>(screen, 701 + tab);
      EXPECT_EQ(button->mTexture, look->mTexture);
      EXPECT_EQ(button->mTextHilightColor, look->mTextHilightColor);
      EXPECT_EQ(widget<Widget>(screen, ListDemoScreen::rowId(tab, 0))->mVisible, tab == shown);
      EXPECT_EQ(widget<Widget>(screen, 7001 + tab)->mEnabled, tab == shown);
    }
  };
  expectShown(0);
  EXPECT_EQ(widget<Orvane::Widget_PushButton>(screen, 701)->mTextColor, Orvane::Color(0, 0, 0, 0))
      << "the caption fades in";

  const auto first = state(0);
  const auto second = state(1);
  // With a negative tab count the call must return before touching anything. Moving mCurrentTab to
  // 1 first makes this visible: had the tabs been refreshed, both snapshots would differ.
  screen->mTabCount = -1;
  screen->mCurrentTab = 1;
  screen->_updateTabs();
  EXPECT_EQ(state(0), first);
  EXPECT_EQ(state(1), second);

  screen->mTabCount = 2;
  screen->_updateTabs();
  expectShown(1);
  // No time has passed since opening, so the fade-in has not coloured the captions yet. The
  // colours found here were therefore written by _updateTabs itself.
  EXPECT_EQ(widget<Orvane::Widget_PushButton>(screen, 702)->mTextColor, selected->mTextColor);
  EXPECT_EQ(widget<Orvane::Widget_PushButton>(screen, 701)->mTextColor, unselected->mTextColor);

  // A tab that does not exist shows the first.
  screen->mCurrentTab = 7;
  screen->_updateTabs();
  EXPECT_EQ(screen->mCurrentTab, 0);
  expectShown(0);
}

TEST_F(ScrollGroupTest, ThePressedTabButtonSwitchesTabs) {
  TwoTabList* screen = openList();
  ASSERT_NE(screen, nullptr);
  // Longer than the fade-in of 0.125 s, so the tap meets a screen that has settled.
  run(0.2f);
  const Vector2 at = widget<Widget>(screen, 702)->getLocalPosition();
  fingerDown(at);
  fingerUp(at);
  frame(kFrame);
  EXPECT_EQ(screen->mCurrentTab, 1);
  EXPECT_TRUE(widget<Widget>(screen, ListDemoScreen::rowId(1, 0))->mVisible);
  EXPECT_FALSE(widget<Widget>(screen, ListDemoScreen::rowId(0, 0))->mVisible);
}

TEST_F(ScrollGroupTest, TheFadeInEndsOnTheRememberedColoursAndTheClosingRunKeepsThem) {
  TwoTabList* screen = openList();
  ASSERT_NE(screen, nullptr);
  // Maps each remembered widget to two colours: first the button or label background, second the
  // text. An empty map would let the loops below pass without checking anything.
  ASSERT_FALSE(screen->mRememberedColours.empty());
  // The timer counts down from here to 0, and the zero-length frame in openList has not used any
  // of it.
  EXPECT_FLOAT_EQ(screen->mFadeTimer, 0.125f);
  auto* row = widget<Orvane::Widget_PushButton>(screen, ListDemoScreen::rowId(0, 0));
  auto* area = widget<Orvane::Widget_Label>(screen, 200);
  const auto rowColours = screen->mRememberedColours.at(row);
  EXPECT_EQ(row->mColor, Orvane::Color(0, 0, 0, 0));
  EXPECT_EQ(area->mBGColor, Orvane::Color(0, 0, 0, 0));
  // Beneath the rows and above the bottom bar.
  const Vector2 below = area->getLocalPosition() + Vector2(0, area->getSize().y * 0.3f);
  const Image start = drawFrame();
  const uint8_t* faint = start.at(static_cast<int>(below.x), static_cast<int>(below.y));

  frame(kFrame);
  EXPECT_GT(row->mColor.a, 0);
  // One frame is 1/60 of a second out of 0.125, about 13 percent of the fade, so the alpha must
  // lie strictly between nothing and the remembered value.
  EXPECT_LT(row->mColor.a, rowColours.first.a) << "part way";
  float passed = kFrame;
  // One frame has been run already and seven more follow: 7/60 is 0.117 s and still short, 8/60 is
  // 0.133 s and past the end. The last step overshoots, yet the timer has to stop at exactly 0.
  while (passed < 0.125f) {
    frame(kFrame);
    passed += kFrame;
  }
  EXPECT_EQ(screen->mFadeTimer, 0.0f);
  for (const auto& entry : screen->mRememberedColours) {
    Widget* faded = entry.first;
    SCOPED_TRACE(faded->getName());
    if (faded->mWidgetType == Orvane::WT_PUSH_BUTTON) {
      auto* button = static_cast<Orvane::Widget_PushButton*>(faded);
      EXPECT_EQ(button->mColor, entry.second.first);
      EXPECT_EQ(button->mTextColor, entry.second.second);
    } else if (faded->mWidgetType == Orvane::WT_LABEL) {
      auto* label = static_cast<Orvane::Widget_Label*>(faded);
      EXPECT_EQ(label->mBGColor, entry.second.first);
      EXPECT_EQ(label->mTextColor, entry.second.second);
    } else {
      // Widgets that are neither buttons nor labels are remembered with opaque black as their
      // first colour, so the map may hold types the fade has no colours for.
      EXPECT_EQ(entry.second.first, Orvane::Color(0, 0, 0, 255));
    }
  }
  const Image shown = drawFrame();
  const uint8_t* full = shown.at(static_cast<int>(below.x), static_cast<int>(below.y));
  EXPECT_GT(full[0] + full[1] + full[2], 150) << "the scroll area's panel";
  EXPECT_LT(faint[0] + faint[1] + faint[2], (full[0] + full[1] + full[2]) / 4) << "transparent at first";

  // Leaving: the fraction stays at 1 and no colour changes before the screen is gone.
  pressBack();
  EXPECT_TRUE(screen->mClosing);
  for (const auto& entry : screen->mRememberedColours) {
    if (entry.first->mWidgetType == Orvane::WT_PUSH_BUTTON) {
      EXPECT_EQ(static_cast<Orvane::Widget_PushButton*>(entry.first)->mColor, entry.second.first);
    }
  }
  frame(kFrame);
  EXPECT_EQ(stackNames(), std::vector<unsigned int>{kProbe});
}

// Labels without a background keep drawing none; a plain-coloured one gets its colour back.
TEST_F(ScrollGroupTest, LabelBackgroundsComeBackAsTheyWere) {
  TwoTabList* screen = openList();
  ASSERT_NE(screen, nullptr);
  auto* bare = new Orvane::Widget_Label(400, Vector2(10, 10), Vector2(10, 10));
  auto* plain = new Orvane::Widget_Label(401, Vector2(20, 10), Vector2(10, 10));
  plain->mBGColor = Orvane::Color(30, 60, 90, 200);
  screen->mWidgetMgr->addWidget(bare, 1);
  screen->mWidgetMgr->addWidget(plain, 1);
  // The two labels were added after the screen had opened, so the transition is prepared a second
  // time by hand. That puts them through the same remembering step as the widgets from the layout.
  screen->_readyTransition();
  // White is what a label has when no background colour was set, and it must be left untouched.
  // Fading it like a real colour would pass through other values, and each of those would be drawn
  // as a filled box.
  EXPECT_EQ(bare->mBGColor, Orvane::Color::White);
  EXPECT_EQ(plain->mBGColor, Orvane::Color(0, 0, 0, 0));
  frame(kFrame);
  EXPECT_EQ(bare->mBGColor, Orvane::Color::White) << "no quad flashes in";
  run(0.2f);
  EXPECT_EQ(bare->mBGColor, Orvane::Color::White);
  EXPECT_EQ(plain->mBGColor, Orvane::Color(30, 60, 90, 200));
}

TEST_F(ScrollGroupTest, APressedRowSquashesByTheCurveAndEndsInItsOwnShape) {
  // Starting at 1.5 as well shows that the curve sets the scale outright and does not multiply
  // whatever the row had before.
  for (float startScale : {1.0f, 1.5f}) {
    SCOPED_TRACE(startScale);
    TwoTabList* screen = openList();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->mCurveLoaded);
    const int id = ListDemoScreen::rowId(0, 1);
    Widget* row = widget<Widget>(screen, id);
    row->setLocalScale(Vector2(startScale, startScale));
    // Writing the full duration under the row's id is what starts the squash; the screen counts
    // the entry down by itself on each frame.
    screen->mJiggles[id] = ZC::JIGGLE_DURATION;
    float left = ZC::JIGGLE_DURATION;
    // Starts above any scale the squash is expected to reach, so the first frame already replaces
    // it.
    float smallest = 2;
    int frames = 0;
    while (left > 0) {
      frame(kFrame);
      ++frames;
      left = std::max(0.0f, left - kFrame);
      // Progress runs from 0 to 1 as the time left shrinks. The curve's distance from 1, times the
      // factor, is added to the width and taken from the height: if k comes to -0.2, the row is
      // 0.8 wide and 1.2 high. Where the curve is 1, k is 0 and the row has its plain shape.
      const float e = screen->mCurve->evaluate(1 - left / ZC::JIGGLE_DURATION);
      const float k = ZC::JIGGLE_CURVE_FACTOR * (e - 1);
      ASSERT_FLOAT_EQ(row->getLocalScale().x, 1 + k) << "frame " << frames;
      ASSERT_FLOAT_EQ(row->getLocalScale().y, 1 - k) << "frame " << frames;
      smallest = std::min(smallest, row->getLocalScale().x);
    }
    // One frame of tolerance, because repeated subtraction of 1/60 may leave a tiny remainder that
    // costs an extra frame.
    EXPECT_NEAR(frames, 30, 1);
    EXPECT_LT(smallest, 0.9f) << "it did squash";
    EXPECT_FLOAT_EQ(screen->mJiggles[id], 0.0f);
    EXPECT_FLOAT_EQ(row->getLocalScale().x, 1.0f) << "the curve's value at 1";
    EXPECT_FLOAT_EQ(row->getLocalScale().y, 1.0f);
    row->setLocalScale(Vector2(2, 2));
    frame(kFrame);
    EXPECT_EQ(row->getLocalScale(), Vector2(2, 2)) << "an entry at 0 is left alone";
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame(kFrame);
  }
}

TEST_F(ScrollGroupTest, TheFrameHeaderFooterAndTabsAreLaidOutPerStoryline) {
  for (int storyline : {ZC::SL_ZELVO, ZC::SL_VROON}) {
    SCOPED_TRACE(storyline);
    // Has to be set before the list opens, since the frame is laid out while the screen loads.
    Zelvo::GameSettings::currentStoryline = storyline;
    const bool second = storyline == ZC::SL_VROON;
    TwoTabList* screen = openList();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->mLaidOut.size(), sizeof(kFrameIds) / sizeof(kFrameIds[0]));
    // Three views used throughout: was gives the shape from the layout file, size and at give what
    // the screen made of it. Expected values are built from was, so they follow the shipped layout
    // when its numbers change.
    auto was = [&](int id) { return screen->mLaidOut.at(id); };
    auto size = [&](int id) { return widget<Widget>(screen, id)->mBaseSize; };
    auto at = [&](int id) { return widget<Widget>(screen, id)->getLocalPosition(); };
    const Vector2 a = was(200).size;
    const float b = was(211).size.x;
    if (second) {
      // The second storyline keeps each border piece's own thickness and stretches the two side
      // pieces slightly past the area: at a height of 400 they become 402 and 404. The first
      // storyline gives all four pieces the thickness of 211.
      EXPECT_EQ(size(211), Vector2(b, 1.005f * a.y));
      EXPECT_EQ(size(213), Vector2(was(213).size.x, 1.01f * a.y));
      EXPECT_EQ(size(212), Vector2(a.x, was(212).size.y));
      EXPECT_EQ(size(210), was(210).size);
    } else {
      EXPECT_EQ(size(211), Vector2(b, a.y));
      EXPECT_EQ(size(213), Vector2(b, a.y));
      EXPECT_EQ(size(212), Vector2(a.x, b));
      EXPECT_EQ(size(210), Vector2(a.x, b));
    }
    // Half of both heights added to the centre of 210 puts the top edge of 220 on the bottom edge
    // of 210. The second storyline scales the resulting coordinate itself, so 100 becomes 98.
    const float headerY = at(210).y + (size(210).y + was(220).size.y) / 2;
    EXPECT_FLOAT_EQ(at(220).y, second ? headerY * 0.98f : headerY);
    EXPECT_FLOAT_EQ(at(220).x, at(210).x);
    // With a share of one half, 221 just touches the top edge of 212. With 0.4 they overlap by a
    // tenth of their summed heights: for 20 and 60 the distance between centres is 32 instead of
    // 40.
    const float share = second ? 0.4f : 0.5f;
    EXPECT_FLOAT_EQ(at(221).y, at(212).y - share * (size(212).y + was(221).size.y));
    // The height is negated to flip the picture, so any distance computed from it needs the
    // positive height from the layout, as in the line above.
    EXPECT_FLOAT_EQ(size(221).y, -was(221).size.y) << "drawn upside down";
    // Measured from the top edge of 1500 to the bottom edge of 5000, both as the layout placed
    // them. A span of 100 gives a row step of 118 in the first storyline and 130 in the second.
    const float rowSpan =
        was(5000).position.y + was(5000).size.y / 2 - (was(1500).position.y - was(1500).size.y / 2);
    EXPECT_FLOAT_EQ(screen->mRowStep.y, rowSpan * (second ? 1.3f : 1.18f));

    // The tabs stand on the area's top edge from its left edge on, one button width apart.
    const Widget* area = widget<Widget>(screen, 200);
    const Widget* tab = widget<Widget>(screen, 701);
    EXPECT_FLOAT_EQ(tab->getLocalPosition().x - tab->getSize().x / 2,
                    area->getLocalPosition().x - area->getSize().x / 2);
    // The centre is 0.475 of the button's height above the area's top edge, so the bottom edge
    // reaches 0.025 of it into the area. A button 40 high sits 19 above the edge and overlaps it
    // by 1.
    EXPECT_FLOAT_EQ(tab->getLocalPosition().y, topOf(*area) - 0.475f * tab->getSize().y);
    EXPECT_FLOAT_EQ(at(702).x - at(701).x, tab->getSize().x);
    EXPECT_FALSE(widget<Widget>(screen, 751)->mVisible);
    EXPECT_EQ(at(752) - at(751), at(702) - at(701));
    // Read before the fade-in took the label's colour away.
    EXPECT_EQ(screen->mTabColour, screen->mRememberedColours.at(widget<Widget>(screen, 7100)).first);
    EXPECT_NE(screen->mTabColour, Orvane::Color::White);
    // These are the templates the numbered copies are made from, such as 700 for 701 and 702. They
    // have to stay hidden, or they would show up beside their copies.
    for (int id : {700, 750, 900, 1000, 1500, 5000, 6000})
      EXPECT_FALSE(widget<Widget>(screen, id)->mVisible) << id;
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame(kFrame);
  }
}

// Layouts that lack what a step needs: the step is left out, logged once, and every row still
// belongs to the screen.
TEST_F(ScrollGroupTest, ALayoutWithoutItsIdsSkipsThoseSteps) {
  // Enough to build rows and tab buttons, but without 1500 and 5000, so the row step cannot be
  // measured and stays at zero in both cases.
  const std::string rows =
      "<Widget type=\"WT_PUSH_BUTTON\" id=\"1000\" pos=\"0.5 0.4\" size=\"0.8 0.1\"/>"
      "<Widget type=\"WT_PUSH_BUTTON\" id=\"700\" pos=\"0.5 0.1\" size=\"0.2 0.05\"/>";
  // The text in logged must appear once. area tells whether tabs and rows are expected, groups
  // whether the groups and scrollers are.
  struct Case {
    const char* name;
    std::string widgets;
    const char* logged;
    bool area;
    bool groups;
  } cases[] = {
      {"no scroll area", rows + "<Widget type=\"WT_GROUP\" id=\"900\" pos=\"0.5 0.5\" size=\"1 1\"/>",
       "widget 200 is not in the layout", false, false},
      {"a label as the group template",
       rows + "<Widget type=\"WT_LABEL\" id=\"200\" pos=\"0.5 0.5\" size=\"0.9 0.6\"/>"
              "<Widget type=\"WT_LABEL\" id=\"900\" pos=\"0.5 0.5\" size=\"1 1\"/>",
       "widget 900 is of another type", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    serveLayout(ListDemoScreen::kLayout, "<Widgets>" + c.widgets + "</Widgets>");
    ::testing::internal::CaptureStderr();
    TwoTabList* screen = openList();
    frame(kFrame);
    // Runs the tab update once more on the incomplete screen. It has to cope with the absent
    // widgets and must not log the same message again.
    screen->_updateTabs();
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(screen, nullptr);
    const size_t first = log.find(c.logged);
    EXPECT_NE(first, std::string::npos) << log;
    // The second search starts one character after the first hit, so it finds only a repetition.
    EXPECT_EQ(log.find(c.logged, first + 1), std::string::npos) << "once: " << log;
    EXPECT_EQ(screen->mWidgetMgr->getWidget(701) != nullptr, c.area) << "tabs need the area";
    EXPECT_EQ(screen->mWidgetMgr->getWidget(901) != nullptr, c.groups);
    EXPECT_EQ(screen->mWidgetMgr->getWidget(7001) != nullptr, c.groups);
    EXPECT_EQ(screen->mRowStep, Vector2(0, 0)) << "no row templates to measure";
    for (int tab : {0, 1})
      for (int row = 0; row < kRows; ++row)
        EXPECT_EQ(screen->mWidgetMgr->getWidget(ListDemoScreen::rowId(tab, row)) != nullptr, c.area)
            << "rows placed in the area belong to the screen, group or not";
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame(kFrame);
  }
}

// The in-between screen from the navigation's side: what stands on the stack once it has run,
// and after the list screen has been left with the back key.
TEST_F(ScrollGroupTest, TheInBetweenScreenOpensTheListOnceAndLeavesWithIt) {
  // open is the expected stack, bottom first, once the in-between screen has done its work; left
  // is the stack after the back key. With nothing beneath it, leaving has to lead to the menu
  // background and the chapter select instead of an empty stack.
  struct Case {
    const char* name;
    bool overProbe;
    int nextScreen;  // 0: no "NextScreen"
    bool brokenLayout;
    std::vector<unsigned int> open;
    std::vector<unsigned int> left;
  } cases[] = {
      {"over a screen",
       true,
       static_cast<int>(kList),
       false,
       {kProbe, Zelvo::ST_ScrollGroup, kList},
       {kProbe}},
      {"alone",
       false,
       static_cast<int>(kList),
       false,
       {Zelvo::ST_ScrollGroup, kList},
       {Zelvo::ST_MenuBackground, Zelvo::ST_WorldSelect}},
      {"without its layout",
       true,
       static_cast<int>(kList),
       true,
       {kProbe, Zelvo::ST_ScrollGroup, kList},
       {kProbe}},
      {"without a next screen", true, 0, false, {kProbe}, {kProbe}},
      {"alone without a next screen",
       false,
       0,
       false,
       {Zelvo::ST_MenuBackground, Zelvo::ST_WorldSelect},
       {Zelvo::ST_MenuBackground, Zelvo::ST_WorldSelect}},
      {"with a next screen that is none", true, 499, false, {kProbe}, {kProbe}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one fixture object, so the counter has to start over for each.
    mListLoads = 0;
    if (c.brokenLayout) serveLayout("/Zelvo/Data/SN_ScrollGroup_Transition.xml", "<NoLayout/>");
    if (c.overProbe) push({kProbe});
    Orvane::PropertyList props;
    if (c.nextScreen != 0) props.setValueForKey("NextScreen", Orvane::Property(c.nextScreen));
    // Passed in under this name and expected to reach the list as CurrentTabValue, so the list
    // opens on its second tab.
    props.setValueForKey("BonusLevelType", Orvane::Property(1));
    push({Zelvo::ST_ScrollGroup}, props);
    run(0.5f);
    settle();
    EXPECT_EQ(stackNames(), c.open);
    const bool listOpen = c.open.back() == kList;
    // A next screen that no loader knows ends like a missing one: nothing is loaded and the
    // in-between screen takes itself off the stack.
    EXPECT_EQ(mListLoads, listOpen ? 1 : 0);
    if (listOpen) {
      ASSERT_EQ(list()->mLists.size(), 1u);
      EXPECT_EQ(list()->mLists[0]["CurrentTabValue"].asInt(), 1);
      EXPECT_EQ(list()->mCurrentTab, 1);
      pressBack();
      run(0.5f);
      settle();
    }
    EXPECT_EQ(stackNames(), c.left);
    // Checked again after leaving: when the list goes, the in-between screen is on top once more
    // and must not open it a second time.
    EXPECT_EQ(mListLoads, listOpen ? 1 : 0);
    // Removes the broken layout so that the following cases read the shipped one again. For cases
    // that served none this does nothing.
    mFiles->mFiles.erase("/Zelvo/Data/SN_ScrollGroup_Transition.xml");
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

// Its own leaving takes 0.125 s from the list's back key, and a second back key in that time does
// not start it again.
TEST_F(ScrollGroupTest, TheInBetweenScreenLeavesOnTimeWhateverTheSecondBackKey) {
  push({kProbe});
  Orvane::PropertyList props;
  props.setValueForKey("NextScreen", Orvane::Property(static_cast<int>(kList)));
  push({Zelvo::ST_ScrollGroup}, props);
  run(0.3f);
  ASSERT_EQ(stackNames(), (std::vector<unsigned int>{kProbe, Zelvo::ST_ScrollGroup, kList}));
  std::map<Widget*, std::pair<Orvane::Color, Orvane::Color> > colours;
  // The colours are copied while the screen is fully shown, so they can be compared on each frame
  // of the leaving.
  for (const auto& entry : between()->mRememberedColours)
    if (entry.first->mWidgetType == Orvane::WT_LABEL)
      colours[entry.first] = {static_cast<Orvane::Widget_Label*>(entry.first)->mBGColor,
                              static_cast<Orvane::Widget_Label*>(entry.first)->mTextColor};
  ASSERT_FALSE(colours.empty());
  pressBack();  // frame 1: the list goes, the in-between screen starts leaving
  EXPECT_TRUE(between()->mClosing);
  // After frame 1 the frames 2 to 8 add up to 7/60 = 0.117 s, just under 0.125, so the screen must
  // still be there. Frame 9 brings it to 0.133 s and the screen has to be gone.
  for (int f = 2; f <= 8; ++f) {
    // If this second key restarted the 0.125 s, the screen would still be on the stack at frame 9
    // and the last check would fail.
    if (f == 4)
      pressBack();
    else
      frame(kFrame);
    ASSERT_NE(between(), nullptr) << "frame " << f;
    for (const auto& entry : colours) {
      const auto* label = static_cast<Orvane::Widget_Label*>(entry.first);
      EXPECT_EQ(label->mBGColor, entry.second.first) << "frame " << f;
      EXPECT_EQ(label->mTextColor, entry.second.second) << "frame " << f;
    }
  }
  EXPECT_EQ(stackNames(), (std::vector<unsigned int>{kProbe, Zelvo::ST_ScrollGroup}));
  frame(kFrame);
  EXPECT_EQ(stackNames(), std::vector<unsigned int>{kProbe});
}

}  // namespace
}  // namespace ZelvoTest
