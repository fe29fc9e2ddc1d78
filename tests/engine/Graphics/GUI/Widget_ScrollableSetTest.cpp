// Scrollable sets driven through a real manager: dragging and the half-speed pull, the quarter-step
// settle and the flick, jumps and glides clamped to the pages, the linked slider both ways, and
// the finger id a refused touch-down leaves behind.
#include "Graphics/GUI/Widget_ScrollableSet.h"

#include <gtest/gtest.h>

#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_Slider.h"
#include "WidgetDrawTestSupport.h"
#include "WidgetManagerTestSupport.h"

namespace {

using Orvane::Vector2;
using Orvane::Widget_Group;
using Orvane::Widget_PushButton;
using Orvane::Widget_ScrollableSet;
using Orvane::Widget_Slider;
using namespace WidgetTest;

const float kWidgetScrollableSetFrame = 1.0f / 60;
// 0.7 of the set's width.
const float kWidgetScrollableSetPage = 140;

// A 200 x 300 set at (160, 240) (x 60..260) with pages of 140 x 300; the first page carries a
// button (id 41) at (160, 300), added with priority 2. A 200-wide slider with a 40-wide handle sits at (160,
// 440).
struct Pager {
  explicit Pager(int pages) {
    rig.manager.mMultiTouch = true;
    set = new Widget_ScrollableSet(20, Vector2(160, 240), Vector2(200, 300));
    rig.manager.addWidget(set, 0);
    for (int i = 0; i < pages; ++i) {
      Widget_Group* page = new Widget_Group(30 + i, Vector2(0, 0), Vector2(kWidgetScrollableSetPage, 300));
      rig.manager.addWidget(page, 1);
      if (i == 0) {
        member = new Widget_PushButton(41, Vector2(0, 60), Vector2(60, 40));
        rig.manager.addWidget(member, 2);
        page->addWidget(member);
      }
      set->addGroup(page);
      groups.push_back(page);
    }
    // Added after the set, so it reports before the set updates in the same frame.
    slider = new Widget_Slider(50, Vector2(160, 440), Vector2(200, 40));
    slider->setHandleSize(Vector2(40, 40));
    rig.manager.addWidget(slider, 0);
  }
  // Down at (x, 200), handed to the set by a first movement of 10 down, which moves nothing.
  void grab(int finger, float x) {
    rig.manager.touchDown(finger, Vector2(x, 200));
    frame();
    moveTo(finger, x);
  }
  void moveTo(int finger, float x) {
    rig.manager.touchMoved(finger, Vector2(x, 210), Vector2());
    frame();
  }
  void lift(int finger) { rig.manager.touchUp(finger, Vector2()); }
  void frame(float elapsed = kWidgetScrollableSetFrame) { rig.manager.update(elapsed); }
  void frames(int count, float elapsed = kWidgetScrollableSetFrame) {
    for (int i = 0; i < count; ++i) frame(elapsed);
  }

  Rig rig;
  Widget_ScrollableSet* set;
  Widget_PushButton* member = nullptr;
  Widget_Slider* slider;
  std::vector<Widget_Group*> groups;
};

TEST(Widget_ScrollableSetTest, PagesStandOnePageWidthApart) {
  Pager p(3);
  EXPECT_FLOAT_EQ(p.set->mPageWidth, kWidgetScrollableSetPage);
  EXPECT_EQ(p.set->mPageCount, 3);
  EXPECT_EQ(p.set->mPageOrigins, std::vector<int>({160, 300, 440}));
  // A group's y is taken relative to the set.
  EXPECT_EQ(p.groups[1]->getWorldPosition(), Vector2(300, 240));
  EXPECT_EQ(p.member->getWorldPosition(), Vector2(160, 300));
  p.set->setIndex(1);
  p.frame();
  EXPECT_EQ(p.groups[1]->getWorldPosition(), Vector2(160, 240));
  EXPECT_EQ(p.groups[0]->getWorldPosition(), Vector2(20, 240));
}

TEST(Widget_ScrollableSetTest, OnePageStretchesAtHalfSpeedAndSettlesBackByHalves) {
  for (float pull : {100.0f, -100.0f}) {
    Pager p(1);
    p.grab(1, 160 - pull / 2);
    p.moveTo(1, 160 + pull / 2);
    EXPECT_FLOAT_EQ(p.set->mOffset, pull / 2) << pull;
    // At rest for a frame, then lifted: nothing coasts.
    p.frame();
    p.lift(1);
    std::vector<float> offsets;
    for (int i = 0; i < 6; ++i) {
      p.frame();
      offsets.push_back(p.set->mOffset * (pull > 0 ? 1 : -1));
    }
    EXPECT_EQ(offsets, std::vector<float>({25, 12.5f, 6.25f, 3.125f, 0, 0})) << pull;
    EXPECT_EQ(p.set->mIndex, 0) << pull;
  }
}

TEST(Widget_ScrollableSetTest, ASlowDragPastHalfAPageLandsByQuarterSteps) {
  Pager p(5);
  p.grab(1, 250);
  p.moveTo(1, 150);
  EXPECT_FLOAT_EQ(p.set->mOffset, -100);
  EXPECT_EQ(p.set->mIndex, 1);
  p.frame();
  p.lift(1);
  std::vector<float> offsets;
  float previous = p.set->mOffset;
  int frames = 0;
  while (p.set->mOffset != -kWidgetScrollableSetPage && frames < 60) {
    previous = p.set->mOffset;
    p.frame();
    offsets.push_back(p.set->mOffset);
    ++frames;
  }
  ASSERT_GE(offsets.size(), 3u);
  EXPECT_FLOAT_EQ(offsets[0], -110);
  EXPECT_FLOAT_EQ(offsets[1], -117.5f);
  EXPECT_FLOAT_EQ(offsets[2], -123.125f);
  // The last step lands exactly, from less than two pixels away.
  EXPECT_EQ(p.set->mOffset, -kWidgetScrollableSetPage);
  EXPECT_LT(previous - -kWidgetScrollableSetPage, 2);
  EXPECT_EQ(p.set->mIndex, 1);
}

TEST(Widget_ScrollableSetTest, FlicksTurnOnePageAndBounceAtTheEnds) {
  const struct {
    const char* name;
    int startPage;
    float flick;  // pixels in the last frame before the lift
    int page;
  } cases[] = {
      {"a short fast swipe forward", 0, -30, 1},
      {"a short fast swipe back", 2, 30, 1},
      {"backward on the first page", 0, 30, 0},
      {"forward on the last page", 4, -30, 4},
  };
  for (const auto& c : cases) {
    Pager p(5);
    p.set->setIndex(c.startPage);
    p.grab(1, 160);
    p.moveTo(1, 160 + c.flick);
    p.lift(1);
    p.frames(180);
    EXPECT_EQ(p.set->mIndex, c.page) << c.name;
    EXPECT_EQ(p.set->mOffset, -c.page * kWidgetScrollableSetPage) << c.name;
  }
}

TEST(Widget_ScrollableSetTest, JumpsAndGlidesAreClampedToThePages) {
  const struct { int asked, page; } cases[] = {{-3, 0}, {0, 0}, {1, 1}, {2, 2}, {4, 4}, {99, 4}};
  for (const auto& c : cases) {
    Pager p(5);
    p.set->setIndex(c.asked);
    EXPECT_EQ(p.set->mIndex, c.page) << c.asked;
    EXPECT_FLOAT_EQ(p.set->mOffset, -c.page * kWidgetScrollableSetPage) << c.asked;
    p.set->dollyTo(c.asked, 2);
    EXPECT_EQ(p.set->mDollyTarget, c.page) << c.asked;
  }
}

TEST(Widget_ScrollableSetTest, AGlideOfTwoSecondsWaitsOneGlidesTwoAndHoldsTheFingersUntilSix) {
  Pager p(5);
  p.set->dollyTo(3, 2);
  EXPECT_FLOAT_EQ(p.set->mDollyTimer, -0.5f);
  std::vector<float> offsets;
  for (int i = 0; i < 24; ++i) {
    p.frame(0.25f);
    offsets.push_back(p.set->mOffset);
    // A finger put down during the glide is not recorded.
    if (i == 20) {
      p.rig.manager.touchDown(1, Vector2(100, 200));
      p.frame(0);
      EXPECT_EQ(p.set->mFingerId, -1);
      p.lift(1);
    }
  }
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(offsets[i], 0) << "update " << i;
  EXPECT_LT(offsets[5], 0);
  EXPECT_GT(offsets[11], -3 * kWidgetScrollableSetPage);
  for (int i = 12; i < 24; ++i) EXPECT_FLOAT_EQ(offsets[i], -3 * kWidgetScrollableSetPage) << "update " << i;
  // The 24th update ends the glide 6 seconds after the call.
  EXPECT_EQ(p.set->mDollyTarget, -1);
  EXPECT_EQ(p.set->mIndex, 3);
  p.rig.manager.touchDown(2, Vector2(100, 200));
  p.frame();
  EXPECT_EQ(p.set->mFingerId, 2);
}

TEST(Widget_ScrollableSetTest, AGlideIgnoresTheFingerItIsHanded) {
  Pager p(5);
  p.grab(1, 200);
  p.set->dollyTo(2, 1);
  p.moveTo(1, 100);
  EXPECT_EQ(p.set->mOffset, 0);
  // A near-instant glide ends in its first update; the settle then brings the page in.
  p.set->dollyTo(4, 0.001f);
  p.frame();
  EXPECT_EQ(p.set->mDollyTarget, -1);
  EXPECT_EQ(p.set->mIndex, 4);
}

TEST(Widget_ScrollableSetTest, TheLinkedSliderShowsThePagesAndMovesThem) {
  Pager p(5);
  p.set->linkSlider(p.slider);
  EXPECT_EQ(p.slider->mStepMarkCount, 4);
  EXPECT_FLOAT_EQ(p.slider->mStep, 0.0025f);
  EXPECT_EQ(p.slider->mLinkedSet, p.set);
  p.slider->mStepTexture = testTexture(9);
  p.slider->mDrawSteps = true;
  EXPECT_EQ(quadsOf(drawnQuads(*p.slider), 9).size(), 5u);

  // The slider's centre is the middle page.
  p.rig.manager.touchDown(1, Vector2(160, 440));
  p.frame();
  EXPECT_NEAR(p.slider->getValue(), 0.5f, 0.0025f);
  EXPECT_NEAR(p.set->mOffset, -2 * kWidgetScrollableSetPage, 0.0025f * 4 * kWidgetScrollableSetPage);
  EXPECT_EQ(p.set->mIndex, 2);

  // At 0.6 the index stays 2, and each update of the set pulls a quarter of the way to it.
  p.rig.manager.touchMoved(1, Vector2(176, 440), Vector2());
  p.frame();
  const float fromSlider = p.slider->getValue() * -4 * kWidgetScrollableSetPage;
  EXPECT_NEAR(fromSlider, -0.6f * 4 * kWidgetScrollableSetPage, 0.0025f * 4 * kWidgetScrollableSetPage);
  EXPECT_EQ(p.set->mIndex, 2);
  EXPECT_FLOAT_EQ(p.set->mOffset, fromSlider + (-2 * kWidgetScrollableSetPage - fromSlider) * 0.25f);
  // Held: the set leaves the slider alone.
  EXPECT_TRUE(p.slider->isHoldingFinger());
  EXPECT_NEAR(p.slider->getValue(), 0.6f, 0.0025f);

  // Released, the set shows where it stands on the slider.
  p.rig.manager.touchUp(1, Vector2());
  p.frames(60);
  EXPECT_FLOAT_EQ(p.set->mOffset, -2 * kWidgetScrollableSetPage);
  EXPECT_NEAR(p.slider->getValue(), 0.5f, 0.0025f);
}

TEST(Widget_ScrollableSetTest, DraggingThePagesMovesTheSlider) {
  Pager p(5);
  p.set->linkSlider(p.slider);
  p.grab(1, 250);
  p.moveTo(1, 110);
  EXPECT_NEAR(p.slider->_steppedFraction(), 140.0f / 560, 0.0025f);
  // Pulled past the first page the slider stays at 0.
  Pager q(5);
  q.set->linkSlider(q.slider);
  q.slider->setValue(0.5f);
  q.grab(1, 100);
  q.moveTo(1, 140);
  EXPECT_GT(q.set->mOffset, 0);
  EXPECT_EQ(q.slider->getValue(), 0);
}

TEST(Widget_ScrollableSetTest, ASliderIsLinkedOnlyToTwoPagesOrMore) {
  for (int pages : {0, 1}) {
    Pager p(pages);
    const float step = p.slider->mStep;
    ::testing::internal::CaptureStderr();
    p.set->linkSlider(p.slider);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("not linked"), std::string::npos) << log;
    EXPECT_EQ(p.set->mLinkedSlider, nullptr) << pages;
    EXPECT_EQ(p.slider->mLinkedSet, nullptr) << pages;
    EXPECT_EQ(p.slider->mStep, step) << pages;
  }
  // Another slider's report is ignored.
  Pager p(5);
  p.set->linkSlider(p.slider);
  Widget_Slider other(51, Vector2(160, 440), Vector2(200, 40));
  other.setValue(1);
  p.set->sliderMoved(&other);
  EXPECT_EQ(p.set->mOffset, 0);
}

TEST(Widget_ScrollableSetTest, ASliderValueBeyondOneStillNamesAPage) {
  Pager p(5);
  p.set->linkSlider(p.slider);
  p.slider->mMaximum = 1e12f;
  p.slider->mFraction = 1;
  p.set->sliderMoved(p.slider);
  EXPECT_EQ(p.set->mIndex, 4);
  p.frames(200);
  EXPECT_EQ(p.set->mOffset, -4 * kWidgetScrollableSetPage);
}

TEST(Widget_ScrollableSetTest, AfterATapOnAMemberALaterTouchDownStillStopsTheCoasting) {
  for (int later : {2, 1}) {
    Pager p(5);
    p.rig.manager.touchDown(1, Vector2(160, 300));
    p.frame();
    ASSERT_EQ(reportsOnly(p.rig.journal).front(), "FE_DOWN 41");
    EXPECT_EQ(p.set->mFingerId, 1);
    p.lift(1);
    p.frame();
    p.set->mVelocity = -600;
    p.rig.manager.touchDown(later, Vector2(100, 200));
    p.frame();
    EXPECT_EQ(p.set->mVelocity, 0) << later;
    EXPECT_EQ(p.set->mFingerId, later) << later;
  }
}

TEST(Widget_ScrollableSetTest, AFrameOfNoLengthKeepsTheMeasuredVelocity) {
  for (float elapsed : {0.0f, -kWidgetScrollableSetFrame}) {
    Pager p(5);
    p.grab(1, 200);
    p.moveTo(1, 180);
    const float measured = p.set->mVelocity;
    ASSERT_FLOAT_EQ(measured, -20 * 60);
    p.rig.manager.touchMoved(1, Vector2(150, 210), Vector2());
    p.frame(elapsed);
    EXPECT_EQ(p.set->mVelocity, measured) << elapsed;
    EXPECT_FLOAT_EQ(p.set->mOffset, -50) << elapsed;
  }
}

TEST(Widget_ScrollableSetTest, ASetWithoutPagesStaysPut) {
  Pager p(0);
  p.grab(1, 200);
  p.moveTo(1, 100);
  p.lift(1);
  p.frames(10);
  EXPECT_EQ(p.set->mIndex, 0);
  p.set->setIndex(3);
  EXPECT_EQ(p.set->mIndex, 0);
  EXPECT_EQ(p.set->mOffset, 0);
}

TEST(Widget_ScrollableSetTest, ASetOfNoWidthKeepsItsPagesOnTheFirst) {
  Widget_ScrollableSet pager(20, Vector2(160, 240), Vector2(0, 300));
  Widget_ScrollableSet* set = &pager;
  Widget_Group page(30, Vector2(0, 0), Vector2(10, 10));
  Widget_Group next(31, Vector2(0, 0), Vector2(10, 10));
  set->addGroup(&page);
  set->addGroup(&next);
  Orvane::FingerInfo finger{Orvane::FingerInfo::FS_MOVED, Vector2(100, 240), Vector2(160, 240), nullptr};
  ASSERT_TRUE(set->acceptNewFingerEntered(1, &finger));
  set->releaseFingerMoved(1, &finger);
  EXPECT_FLOAT_EQ(set->mOffset, -30);
  EXPECT_EQ(set->mIndex, 0);
  set->releaseFingerUp(1, &finger);
  Orvane::Widget::WidgetActionRet ret = {false, 0, 0, 0, 0};
  for (int i = 0; i < 20; ++i) set->update(kWidgetScrollableSetFrame, ret);
  // Every page stands at the same place, so either is right; the offset comes back to it.
  EXPECT_GE(set->mIndex, 0);
  EXPECT_LE(set->mIndex, 1);
  EXPECT_EQ(set->mOffset, 0);
}

}  // namespace
