// The icon list: its grid and content height, the icon under a point, taps against drags, coasting
// and settling past the ends, the refused inputs, and what it draws.
#include "Graphics/GUI/Widget_IconList.h"

#include <gtest/gtest.h>

#include "Graphics/Textures/TextureManager.h"
#include "Utilities/Logger.h"
#include "WidgetDrawTestSupport.h"
#include "WidgetManagerTestSupport.h"

namespace {

using Orvane::Vector2;
using Orvane::Widget_IconList;
using namespace WidgetTest;

const float kFrame = 0.1f;

// 7 icons of 50 x 50, 3 a row, 10 apart, inside 10 of edge: 190 x 140 at (160, 240), a view of
// 120, content 180. Icon k has the value 100 + k.
Widget_IconList* list(int icons = 7, int edgePadding = 10) {
  Widget_IconList* widget = new Widget_IconList(5, Vector2(160, 240), Vector2(1, 1));
  widget->setIconListSizes(Vector2(50, 50), 3, 140, edgePadding, 10);
  for (int k = 0; k < icons; ++k) widget->addIcon(testTexture(20 + k), 100 + k);
  return widget;
}

TEST(Widget_IconListTest, TheGridSetsTheWidthAndTheContentTheLowestOffset) {
  std::unique_ptr<Widget_IconList> seven(list());
  EXPECT_EQ(seven->mBaseSize, Vector2(190, 140));
  EXPECT_FLOAT_EQ(seven->_contentHeight(), 180);
  EXPECT_FLOAT_EQ(seven->mLowestOffset, -60);
  std::unique_ptr<Widget_IconList> fits(list(6));
  EXPECT_FLOAT_EQ(fits->_contentHeight(), 120);
  EXPECT_FLOAT_EQ(fits->mLowestOffset, 0);
}

TEST(Widget_IconListTest, TheIconUnderAPointCountsGapsAndMarginsToANeighbour) {
  // A wide edge: a margin right of the last column wider than the gaps.
  std::unique_ptr<Widget_IconList> widget(list(7, 30));
  const struct {
    const char* name;
    Vector2 p;
    int icon;
  } cases[] = {
      {"first", Vector2(-85 + 5, -40 + 5), 0},
      {"gap right of the first", Vector2(-85 + 55, -40 + 5), 0},
      {"second row, third column", Vector2(-85 + 125, -40 + 65), 5},
      {"right margin: the next row", Vector2(-85 + 185, -40 + 5), 3},
      {"past the last icon", Vector2(-85 + 65, -40 + 125), -1},
      {"above the grid", Vector2(-85 + 5, -40 - 65), -1},
  };
  for (const auto& c : cases) EXPECT_EQ(widget->_iconFromPos(c.p), c.icon) << c.name;
  widget->mOffset = -60;
  EXPECT_EQ(widget->_iconFromPos(Vector2(-85 + 5, -40 + 5)), 3);
  // No pitch: no icon anywhere.
  widget->setIconListSizes(Vector2(0, 0), 3, 140, 30, 0);
  EXPECT_EQ(widget->_iconFromPos(Vector2(0, 0)), -1);
  widget->setIconListSizes(Vector2(50, 50), 3, 140, 30, -60);
  EXPECT_EQ(widget->_iconFromPos(Vector2(0, 0)), -1);
}

struct ListRig : Rig {
  ListRig() : widget(list()) { manager.addWidget(widget, 0); }
  int events() {
    handler.mEvents.clear();
    manager.update(kFrame);
    return static_cast<int>(handler.mEvents.size());
  }
  Widget_IconList* widget;
};

TEST(Widget_IconListTest, ATapReportsTheIconOnceAndAnyMovementCancelsIt) {
  ListRig rig;
  // The view's top left is (75, 180); the second icon's box starts 60 to the right.
  rig.manager.touchDown(1, Vector2(75 + 70, 190));
  EXPECT_EQ(rig.events(), 0);
  rig.manager.touchUp(1, Vector2());
  EXPECT_EQ(rig.events(), 1);
  EXPECT_TRUE(rig.handler.mEvents[0].flag);
  EXPECT_EQ(rig.handler.mEvents[0].int1, 101);
  EXPECT_EQ(rig.widget->mSelectedIcon, 1);
  EXPECT_EQ(rig.events(), 0);

  rig.manager.touchDown(2, Vector2(75 + 5, 190));
  rig.events();
  rig.manager.touchMoved(2, Vector2(75 + 5, 191), Vector2());
  rig.events();
  rig.manager.touchUp(2, Vector2());
  EXPECT_EQ(rig.events(), 0);
  EXPECT_EQ(rig.widget->mSelectedIcon, 1);
}

TEST(Widget_IconListTest, DraggedPastTheTopItSettlesAtOneAndItCoastsWhenFlung) {
  ListRig rig;
  rig.manager.touchDown(1, Vector2(160, 200));
  rig.events();
  rig.manager.touchMoved(1, Vector2(160, 240), Vector2());
  rig.events();
  // Past the top a downward drag counts half.
  EXPECT_FLOAT_EQ(rig.widget->mOffset, 20);
  EXPECT_FLOAT_EQ(rig.widget->mVelocity, 40 / kFrame);
  rig.manager.touchUp(1, Vector2());
  for (int i = 0; i < 200; ++i) rig.events();
  EXPECT_FLOAT_EQ(rig.widget->mOffset, 1.0f);

  // Flung upwards it coasts down the list and settles at the bottom.
  rig.manager.touchDown(2, Vector2(160, 240));
  rig.events();
  rig.manager.touchMoved(2, Vector2(160, 220), Vector2());
  rig.events();
  EXPECT_FLOAT_EQ(rig.widget->mOffset, -19);
  rig.manager.touchUp(2, Vector2());
  rig.events();
  EXPECT_LT(rig.widget->mOffset, -19);
  for (int i = 0; i < 200; ++i) rig.events();
  EXPECT_NEAR(rig.widget->mOffset, -60, 1e-3f);
  // A frame of no time leaves the speed as it was.
  rig.widget->mVelocity = 5;
  rig.manager.touchDown(3, Vector2(160, 240));
  rig.manager.update(0);
  rig.manager.update(0);
  EXPECT_FLOAT_EQ(rig.widget->mVelocity, 5);
}

TEST(Widget_IconListTest, FewerThanOneIconPerRowIsOneAndIconsWithoutATextureAreRefused) {
  std::unique_ptr<Widget_IconList> widget(new Widget_IconList(5, Vector2(160, 240), Vector2(1, 1)));
  testing::internal::CaptureStderr();
  widget->setIconListSizes(Vector2(50, 50), -1, 140, 10, 10);
  EXPECT_FALSE(widget->addIcon(Orvane::SharedPtr<Orvane::Texture>(), 1));
  EXPECT_FALSE(widget->addIcon(std::string(), 2));
  const std::string logged = testing::internal::GetCapturedStderr();
  EXPECT_NE(logged.find("-1 icons per row taken as 1"), std::string::npos);
  EXPECT_NE(logged.find("icon 1 has no texture"), std::string::npos);
  EXPECT_NE(logged.find("icon 2 has no texture name"), std::string::npos);
  EXPECT_EQ(widget->mIconsPerRow, 1);
  EXPECT_EQ(widget->mBaseSize, Vector2(70, 140));
  EXPECT_TRUE(widget->mIcons.empty());
  EXPECT_TRUE(widget->addIcon("named.png", 3));
  EXPECT_EQ(widget->mIcons.size(), 1u);
}

TEST(Widget_IconListTest, IconsAreCutToTheViewAndTheSelectedOneIsHighlighted) {
  std::unique_ptr<Widget_IconList> widget(list());
  widget->mOffset = -25;
  widget->mSelectedIcon = 0;
  const std::vector<QueuedQuad> quads = drawnQuads(*widget);
  // The first row lost its top half to the view, the third its bottom half.
  const std::vector<QueuedQuad> first = quadsOf(quads, 20);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_FLOAT_EQ(first[0].top(), 180);
  EXPECT_FLOAT_EQ(first[0].size.y, 25);
  EXPECT_NEAR(first[0].uv.upperLeft.y, 0.5f, 1e-6f);
  EXPECT_NEAR(first[0].uv.size.y, 0.5f, 1e-6f);
  EXPECT_EQ(first[0].layer, 2);
  const std::vector<QueuedQuad> seventh = quadsOf(quads, 26);
  ASSERT_EQ(seventh.size(), 1u);
  EXPECT_FLOAT_EQ(seventh[0].bottom(), 300);
  EXPECT_NEAR(seventh[0].uv.size.y, 0.5f, 1e-5f);
  // Untextured: the box, the highlight, the track and the thumb.
  const std::vector<QueuedQuad> plain = quadsOf(quads, 0);
  ASSERT_EQ(plain.size(), 4u);
  EXPECT_TRUE(colorIs(plain[1].color, Orvane::Color::Red));
  EXPECT_EQ(plain[1].size, Vector2(70, 45));
  // Thumb: 120 x 120 / 180 long, 6 wide, its centre (-25 / -60 - 0.5) x 40 below the track's.
  EXPECT_FLOAT_EQ(plain[3].size.y, 80);
  EXPECT_FLOAT_EQ(plain[3].size.x, 6);
  EXPECT_NEAR(plain[3].centre.y, 240 + (25.0f / 60 - 0.5f) * 40, 1e-3f);
  EXPECT_FLOAT_EQ(plain[2].centre.x, 160 + 95 + 6);
}

TEST(Widget_IconListTest, AnIconAddedByNameLoadsWhenFirstDrawnInView) {
  Orvane::TextureManager* textures = Orvane::TextureManager::getManager();
  textures->mTextures[textures->resolveFileName("/icons/near.png")] = testTexture(40);
  textures->mTextures[textures->resolveFileName("/icons/far.png")] = testTexture(41);
  std::unique_ptr<Widget_IconList> widget(new Widget_IconList(5, Vector2(160, 240), Vector2(1, 1)));
  widget->setIconListSizes(Vector2(50, 50), 1, 140, 10, 10);
  widget->addIcon("/icons/near.png", 0);
  widget->addIcon(testTexture(42), 1);
  widget->addIcon(testTexture(43), 2);
  widget->addIcon("/icons/far.png", 3);
  EXPECT_EQ(quadsOf(drawnQuads(*widget), 40).size(), 1u);
  EXPECT_TRUE(widget->mIcons[0].texture);
  EXPECT_FALSE(widget->mIcons[3].texture);
  textures->mTextures.clear();
}

}  // namespace
