// Groups: moves that keep the members' current arrangement, scaling rebuilt from the recorded
// offsets, visibility and colour by member type, and a group that never holds a finger.
#include "Graphics/GUI/Widget_Group.h"

#include <gtest/gtest.h>

#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "WidgetDrawTestSupport.h"
#include "WidgetManagerTestSupport.h"

namespace {

using Orvane::Color;
using Orvane::Vector2;
using Orvane::Widget;
using Orvane::Widget_Group;
using Orvane::Widget_Label;
using Orvane::Widget_PushButton;
using namespace WidgetTest;

// The tests change a group and check what reaches its members. A move carries them by their
// present distance from the group, while scaling places them by the offset recorded in
// addWidget(). Moves and colours go on into nested groups, visibility does not. The members are
// locals declared after their group and so are destroyed before it: the group holds bare pointers,
// does not own them and must not touch them in its destructor.
Widget plain(int id, Vector2 position) {
  return Widget(id, Orvane::WT_CANVAS, position, Vector2(10, 10), Orvane::WO_PORTRAIT, 1);
}

TEST(Widget_GroupTest, MovingKeepsTheMembersWhereTheyStandRelativeToTheGroup) {
  Widget_Group group(1, Vector2(100, 100), Vector2(10, 10));
  Widget member = plain(2, Vector2(120, 90));
  group.addWidget(&member);
  group.setLocalPosition(Vector2(0, 0));
  EXPECT_EQ(member.getLocalPosition(), Vector2(20, -10));
  EXPECT_EQ(group.getLocalPosition(), Vector2(0, 0));

  // Measured now, not from the recorded offset.
  member.setLocalPosition(Vector2(50, 0));
  group.setLocalPosition(Vector2(10, 10));
  // The member stood (50, 0) from the group, so the move to (10, 10) gives (60, 10). The recorded
  // offset (20, -10) would have given (30, 0).
  EXPECT_EQ(member.getLocalPosition(), Vector2(60, 10));
  group.applyPositionOffset(Vector2(-10, 5));
  EXPECT_EQ(member.getLocalPosition(), Vector2(50, 15));
  EXPECT_EQ(group.getLocalPosition(), Vector2(0, 15));
  // The bounds follow the move: (0, 15) less half of the 10 x 10 size.
  EXPECT_EQ(group.mAABB.min, Vector2(-5, 10));
}

TEST(Widget_GroupTest, TheVirtualSetterMovesTheGroupAlone) {
  Widget_Group group(1, Vector2(100, 100), Vector2(10, 10));
  Widget member = plain(2, Vector2(120, 90));
  group.addWidget(&member);
  // Through Widget& the compiler looks up the base class's setter, so code that holds a group as a
  // plain Widget leaves the members behind.
  static_cast<Widget&>(group).setLocalPosition(Vector2(0, 0));
  EXPECT_EQ(group.getLocalPosition(), Vector2(0, 0));
  EXPECT_EQ(member.getLocalPosition(), Vector2(120, 90));
}

TEST(Widget_GroupTest, ScalingRebuildsTheArrangementFromTheRecordedOffsets) {
  Widget_Group group(1, Vector2(100, 100), Vector2(10, 10));
  Widget member = plain(2, Vector2(120, 90));
  group.addWidget(&member);
  member.setLocalPosition(Vector2(150, 90));
  group.setLocalScale(Vector2(2, 2));
  // The recorded offset (20, -10) times 2 from (100, 100); the member's own move to (150, 90) is
  // lost.
  EXPECT_EQ(member.getLocalPosition(), Vector2(140, 80));
  EXPECT_EQ(member.getLocalScale(), Vector2(2, 2));
  EXPECT_EQ(group.getLocalScale(), Vector2(2, 2));

  // The offset is added to the scale, so (2, 2) becomes (3, 1) and the member goes to (100 + 60,
  // 100 - 10).
  group.applyScaleOffset(Vector2(1, -1));
  EXPECT_EQ(group.getLocalScale(), Vector2(3, 1));
  EXPECT_EQ(member.getLocalPosition(), Vector2(160, 90));
  EXPECT_EQ(member.getLocalScale(), Vector2(3, 1));
}

TEST(Widget_GroupTest, NestedGroupsBringTheirMembersAlong) {
  Widget_Group outer(1, Vector2(0, 0), Vector2(10, 10));
  Widget_Group inner(2, Vector2(50, 50), Vector2(10, 10));
  Widget member = plain(3, Vector2(60, 40));
  inner.addWidget(&member);
  outer.addWidget(&inner);
  // The inner group's member moves as well, which the plain Widget setter would not bring about,
  // so the outer group has to treat a nested group as a group.
  outer.setLocalPosition(Vector2(100, 0));
  EXPECT_EQ(inner.getLocalPosition(), Vector2(150, 50));
  EXPECT_EQ(member.getLocalPosition(), Vector2(160, 40));
}

TEST(Widget_GroupTest, AMemberIsKeptOnceWithItsFirstOffsetAndFoundById) {
  Widget_Group group(1, Vector2(100, 100), Vector2(10, 10));
  Widget member = plain(42, Vector2(120, 90));
  Widget other = plain(7, Vector2(0, 0));
  group.addWidget(&member);
  member.setLocalPosition(Vector2(0, 0));
  // Adding it again must not record a new offset, which would now be (-100, -100). The scale of 1
  // below rebuilds the position and so shows which offset was kept.
  group.addWidget(&member);
  group.addWidget(&other);
  EXPECT_EQ(group.mWidgets.size(), 2u);
  EXPECT_EQ(group.getWidget(42), &member);
  EXPECT_EQ(group.getWidget(7), &other);
  EXPECT_EQ(group.getWidget(8), nullptr);
  group.setLocalScale(Vector2(1, 1));
  EXPECT_EQ(member.getLocalPosition(), Vector2(120, 90));
}

TEST(Widget_GroupTest, VisibilityReachesMembersButNotTheMembersOfNestedGroups) {
  Widget_Group group(1, Vector2(0, 0), Vector2(10, 10));
  Widget_Group nested(2, Vector2(0, 0), Vector2(10, 10));
  Widget_PushButton button(3, Vector2(0, 0), Vector2(10, 10));
  Widget_Label label(4, Vector2(0, 0), Vector2(10, 10));
  Widget deep = plain(5, Vector2(0, 0));
  group.addWidget(&button);
  group.addWidget(&label);
  group.addWidget(&nested);
  nested.addWidget(&deep);
  group.setVisible(false);
  EXPECT_FALSE(group.mVisible);
  EXPECT_FALSE(button.mVisible);
  EXPECT_FALSE(label.mVisible);
  EXPECT_FALSE(nested.mVisible);
  // Hiding sets the nested group's own flag and stops there, so a member's flag does not tell
  // whether a group further up is hidden.
  EXPECT_TRUE(deep.mVisible);
  group.setVisible(true);
  EXPECT_TRUE(button.mVisible);
}

TEST(Widget_GroupTest, ColourGoesToEachMemberByItsType) {
  const Color red(255, 0, 0, 255);
  Widget_Group group(1, Vector2(0, 0), Vector2(10, 10));
  Widget_Group nested(2, Vector2(0, 0), Vector2(10, 10));
  Widget_PushButton button(3, Vector2(0, 0), Vector2(10, 10));
  Widget_Label bare(4, Vector2(0, 0), Vector2(10, 10));
  Widget_Label textured(5, Vector2(0, 0), Vector2(10, 10), testTexture(7));
  Widget_Label deep(6, Vector2(0, 0), Vector2(10, 10));
  group.addWidget(&button);
  group.addWidget(&bare);
  group.addWidget(&nested);
  nested.addWidget(&textured);
  nested.addWidget(&deep);
  group.setColor(red);
  EXPECT_TRUE(colorIs(button.mColor, red));
  EXPECT_TRUE(colorIs(button.mTextColor, red));
  EXPECT_TRUE(colorIs(button.mHilightColor, Color(127, 127, 127, 255)));
  // Without a texture the background colour stays white, so it still draws no background.
  EXPECT_TRUE(colorIs(bare.mTextColor, red));
  EXPECT_TRUE(colorIs(bare.mBGColor, Color::White));
  EXPECT_TRUE(colorIs(textured.mTextColor, red));
  EXPECT_TRUE(colorIs(textured.mBGColor, red));
  // Unlike visibility, the colour passes through the nested group to its members.
  EXPECT_TRUE(colorIs(deep.mTextColor, red));
}

TEST(Widget_GroupTest, FingersFallThroughAGroupToTheWidgetUnderIt) {
  Rig rig;
  // The 300 x 300 group covers this whole button, so the finger at (100, 100) lies on both.
  // Reports for widget 8 alone show that the group did not take it.
  rig.add(WidgetSpec{8, Vector2(100, 100), Vector2(100, 40), 0, button()});
  Widget_Group* group = new Widget_Group(9, Vector2(100, 100), Vector2(300, 300));
  rig.manager.addWidget(group, 0);
  rig.run({down(1, 100, 100), update(), up(1), update()});
  EXPECT_EQ(reportsOnly(rig.journal), Journal({"FE_DOWN 8", "FE_UP 8", "event 8"}));
}

}  // namespace
