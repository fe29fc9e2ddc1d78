/*
 * Checks how scene nodes turn local position, scale and angle into world values through their
 * parents. World values are cached behind one dirty flag each: setters and relinking mark a node
 * and its descendants, and a getter recomputes what is stale, going up through the ancestors it
 * needs. The tests therefore often read a world value first, to fill the caches, then change
 * something above and read again. Point transforms, their inverse and copying are covered as well.
 */
#include "SceneGraph/Node.h"

#include <gtest/gtest.h>

#include <cmath>

#include "SceneGraph/DrawableNode.h"

namespace {

using Orvane::Node;
using Orvane::Vector2;

// A quarter turn in radians, which takes (1, 0) to (0, 1) and so keeps expected positions easy to
// work out. Its sine and cosine are not exact in float, hence near() for turned positions.
const float kHalfPi = 1.5707964f;

// Exposes the dirty flags, which are otherwise seen only through the caches.
struct ProbeNode : Node {
  explicit ProbeNode(const char* name) : Node(name, -1) {}
  bool posDirty() const { return mWorldPosDirty; }
  bool scaleDirty() const { return mWorldScaleDirty; }
  bool angleDirty() const { return mWorldAngleDirty; }
  // The getters are called for their side effect of clearing the three flags; their results are
  // dropped.
  void refresh() const {
    getWorldPosition();
    getWorldScale();
    getWorldAngle();
  }
};

::testing::AssertionResult near(const Vector2& actual, const Vector2& expected, float tolerance = 1e-5f) {
  // The tolerance applies to each axis separately. A NaN coordinate makes the comparison false and
  // so fails the check.
  if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", " << expected.y << ")";
}

TEST(NodeTest, DefaultsAndAParentlessNodesWorldValuesAreItsLocalOnes) {
  Node plain;
  EXPECT_STREQ(plain.getName(), "defaultNode");
  EXPECT_EQ(plain.getKind(), -1);
  EXPECT_EQ(plain.getWorldPosition(), Vector2(0, 0));
  EXPECT_EQ(plain.getWorldScale(), Vector2(1, 1));
  EXPECT_EQ(plain.getWorldAngle(), 0.0f);

  Node node("n", -1);
  node.setLocalPosition(Vector2(3, -4));
  node.setLocalScale(Vector2(2, 0.5f));
  node.setLocalAngle(0.25f);
  EXPECT_EQ(node.getWorldPosition(), Vector2(3, -4));
  EXPECT_EQ(node.getWorldScale(), Vector2(2, 0.5f));
  EXPECT_EQ(node.getWorldAngle(), 0.25f);
}

TEST(NodeTest, ChildOfAScaledTurnedParent) {
  Node parent("parent", -1), child("child", -1);
  parent.addChild(&child);
  parent.setLocalPosition(Vector2(10, 0));
  parent.setLocalScale(Vector2(2, 2));
  parent.setLocalAngle(kHalfPi);
  child.setLocalPosition(Vector2(1, 0));
  // Scale comes first, then the turn, then the parent's position: (1, 0) becomes (2, 0), then (0,
  // 2), then (10, 2).
  EXPECT_TRUE(near(child.getWorldPosition(), Vector2(10, 2)));
  EXPECT_EQ(child.getWorldScale(), Vector2(2, 2));
  EXPECT_FLOAT_EQ(child.getWorldAngle(), kHalfPi);
}

TEST(NodeTest, ChangesAboveReachEveryDescendant) {
  Node top("top", -1), middle("middle", -1), leaf("leaf", -1);
  top.addChild(&middle);
  middle.addChild(&leaf);
  middle.setLocalPosition(Vector2(1, 0));
  leaf.setLocalPosition(Vector2(1, 0));
  // This read also fills the caches of the chain, so the checks below pass only if each change to
  // top marks leaf, two levels down, as stale.
  EXPECT_TRUE(near(leaf.getWorldPosition(), Vector2(2, 0)));

  top.setLocalAngle(kHalfPi);
  EXPECT_TRUE(near(leaf.getWorldPosition(), Vector2(0, 2)));
  top.applyScaleOffset(Vector2(2, 2));
  // Offsets are added, not multiplied: a scale of 1 plus 2 is 3, which takes (0, 2) to (0, 6).
  EXPECT_TRUE(near(leaf.getWorldPosition(), Vector2(0, 6)));
  top.applyPositionOffset(Vector2(5, 5));
  EXPECT_TRUE(near(leaf.getWorldPosition(), Vector2(5, 11)));
  top.applyAngleOffset(kHalfPi);
  // The angle is now a half turn, so the unturned (6, 0) becomes (-6, 0), and top's position (5,
  // 5) makes it (-1, 5).
  EXPECT_TRUE(near(leaf.getWorldPosition(), Vector2(-1, 5)));
  EXPECT_FLOAT_EQ(leaf.getWorldAngle(), 2 * kHalfPi);
  EXPECT_EQ(leaf.getWorldScale(), Vector2(3, 3));
}

// A node's own position does not depend on its own scale or angle, so those setters leave its
// position flag alone. Its descendants are placed through that scale or angle, so their positions
// go stale too. A position change moves the descendants but leaves their scale and angle valid.
TEST(NodeTest, SettersMarkWhatTheyChange) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(Node&);
    bool self[3];   // position, scale, angle
    bool below[3];  // the same for the child and the grandchild
  };
  const Case cases[] = {
      {"position",
       [](Node& n) { n.setLocalPosition(Vector2(1, 1)); },
       {true, false, false},
       {true, false, false}},
      {"scale", [](Node& n) { n.setLocalScale(Vector2(2, 2)); }, {false, true, false}, {true, true, false}},
      {"angle", [](Node& n) { n.setLocalAngle(1); }, {false, false, true}, {true, false, true}},
      {"position offset",
       [](Node& n) { n.applyPositionOffset(Vector2(1, 1)); },
       {true, false, false},
       {true, false, false}},
      {"scale offset",
       [](Node& n) { n.applyScaleOffset(Vector2(1, 1)); },
       {false, true, false},
       {true, true, false}},
      {"angle offset", [](Node& n) { n.applyAngleOffset(1); }, {false, false, true}, {true, false, true}},
  };
  for (const Case& k : cases) {
    ProbeNode top("top"), node("node"), child("child"), grandchild("grandchild");
    top.addChild(&node);
    node.addChild(&child);
    child.addChild(&grandchild);
    // Clears the flags after linking, so that whatever is set later comes from the one change
    // under test.
    for (const ProbeNode* n : {&top, &node, &child, &grandchild}) n->refresh();
    k.change(node);
    // Marking runs downward only; the parent's values do not depend on the node.
    EXPECT_FALSE(top.posDirty() || top.scaleDirty() || top.angleDirty()) << k.name;
    EXPECT_EQ(node.posDirty(), k.self[0]) << k.name;
    EXPECT_EQ(node.scaleDirty(), k.self[1]) << k.name;
    EXPECT_EQ(node.angleDirty(), k.self[2]) << k.name;
    for (const ProbeNode* n : {&child, &grandchild}) {
      EXPECT_EQ(n->posDirty(), k.below[0]) << k.name << " " << n->getName();
      EXPECT_EQ(n->scaleDirty(), k.below[1]) << k.name << " " << n->getName();
      EXPECT_EQ(n->angleDirty(), k.below[2]) << k.name << " " << n->getName();
    }
  }
}

TEST(NodeTest, GettersRefreshStaleAncestorsAndClearOnlyTheirOwnFlag) {
  ProbeNode parent("parent"), child("child");
  parent.addChild(&child);
  child.setLocalPosition(Vector2(1, 0));
  child.refresh();
  parent.setLocalPosition(Vector2(4, 0));
  parent.setLocalScale(Vector2(3, 3));
  // The parent's scale and position are both needed here: 1 * 3 + 4 = 7. Reading the child's
  // position therefore refreshes those two in the parent as well.
  EXPECT_TRUE(near(child.getWorldPosition(), Vector2(7, 0)));
  EXPECT_FALSE(child.posDirty());
  EXPECT_FALSE(parent.posDirty());
  EXPECT_FALSE(parent.scaleDirty());
  // The child's world scale was not needed for its position, so its flag must survive. Clearing it
  // here would let a later getWorldScale() return the value cached before the parent was scaled.
  EXPECT_TRUE(child.scaleDirty()) << "only the position was asked for";
}

TEST(NodeTest, SetDirtyFlagsReachTheWholeSubtree) {
  ProbeNode parent("parent"), child("child");
  parent.addChild(&child);
  parent.setWorldAngleDirty(true);
  EXPECT_TRUE(parent.angleDirty());
  EXPECT_TRUE(child.angleDirty());
  // Clearing is passed down just as setting is, so one call on the parent also resets the child's
  // flag.
  parent.setWorldAngleDirty(false);
  EXPECT_FALSE(child.angleDirty());
}

// Linking or unlinking changes what the world values are computed from.
TEST(NodeTest, ReparentingRefreshesWorldValues) {
  Node parent("parent", -1), child("child", -1), grandchild("grandchild", -1);
  parent.setLocalPosition(Vector2(10, 0));
  parent.setLocalAngle(kHalfPi);
  child.setLocalPosition(Vector2(1, 0));
  child.addChild(&grandchild);
  grandchild.setLocalPosition(Vector2(0, 1));
  // Read before linking so that the caches hold unparented values. Without this, the checks after
  // addChild() could pass even if linking marked nothing.
  EXPECT_TRUE(near(grandchild.getWorldPosition(), Vector2(1, 1)));
  EXPECT_EQ(child.getWorldAngle(), 0.0f);

  parent.addChild(&child);
  EXPECT_TRUE(near(child.getWorldPosition(), Vector2(10, 1)));
  // The quarter turn takes the grandchild's offset (0, 1) to (-1, 0), which is added to the
  // child's (10, 1).
  EXPECT_TRUE(near(grandchild.getWorldPosition(), Vector2(9, 1)));
  EXPECT_FLOAT_EQ(grandchild.getWorldAngle(), kHalfPi);

  parent.removeChild(&child);
  // Unlinking has to mark the subtree as well, or the grandchild would keep (9, 1) from its former
  // ancestor.
  EXPECT_TRUE(near(grandchild.getWorldPosition(), Vector2(1, 1)));
  EXPECT_EQ(grandchild.getWorldAngle(), 0.0f);
}

TEST(NodeTest, TransformsAndTheirInverse) {
  struct Case {
    Vector2 position;
    float scale;
    float angle;
  };
  // The parent's scale is the same on both axes, so scaling and turning can be undone in either
  // order.
  const Case cases[] = {{{0, 0}, 1, 0}, {{3, -2}, 2, 0.7f}, {{-5, 8}, 0.25f, -2.5f}, {{1, 1}, 4, 3.1f}};
  const Vector2 points[] = {{0, 0}, {1, 0}, {-3, 7.5f}};
  for (const Case& k : cases) {
    Node parent("parent", -1), node("node", -1);
    parent.addChild(&node);
    parent.setLocalScale(Vector2(k.scale, k.scale));
    node.setLocalPosition(k.position);
    node.setLocalAngle(k.angle);
    for (const Vector2& p : points) {
      const Vector2 world = node.transformPoint(p);
      // transformVector() scales and turns but leaves out the position, so it equals the
      // transformed point less the node's world position.
      EXPECT_TRUE(near(world - node.getWorldPosition(), node.transformVector(p)));
      // The tolerance is wider because undoing a scale of 0.25 multiplies rounding errors by four.
      EXPECT_TRUE(near(node.inverseTransformPoint(world), p, 1e-4f)) << k.angle;
    }
  }
  Node node("node", -1);
  node.setLocalPosition(Vector2(1, 2));
  node.setLocalScale(Vector2(2, 3));
  node.setLocalAngle(kHalfPi);
  // Scaling gives (2, 3) and the quarter turn makes it (-3, 2); turning first would give (-2, 3).
  // The point version then adds (1, 2).
  EXPECT_TRUE(near(node.transformVector(Vector2(1, 1)), Vector2(-3, 2)));
  EXPECT_TRUE(near(node.transformPoint(Vector2(1, 1)), Vector2(-2, 4)));
}

TEST(NodeTest, ANearZeroWorldScaleMapsEveryPointToTheOrigin) {
  // One tiny component is enough, whatever its sign and however large the other. The inverse would
  // have to divide by it, so the origin is returned instead, even for the node's own position (4,
  // 4).
  const Vector2 scales[] = {{0, 1}, {1, 0}, {1e-5f, 1}, {-1e-6f, 3}, {2, 9e-6f}};
  for (const Vector2& scale : scales) {
    Node node("node", -1);
    node.setLocalPosition(Vector2(4, 4));
    node.setLocalScale(scale);
    node.setLocalAngle(1);
    for (const Vector2& p : {Vector2(0, 0), Vector2(4, 4), Vector2(-7, 100)})
      EXPECT_EQ(node.inverseTransformPoint(p), Vector2(0, 0)) << scale.x << " " << scale.y;
  }
}

TEST(NodeTest, CopiesTakeTheTransformButNotTheName) {
  Node parent("parent", -1), original("original", 2);
  parent.addChild(&original);
  original.setLocalPosition(Vector2(1, 2));
  original.setLocalScale(Vector2(3, 4));
  original.setLocalAngle(0.5f);
  Node copy(original);
  EXPECT_STREQ(copy.getName(), "");
  EXPECT_EQ(copy.getKind(), 2);
  EXPECT_EQ(copy.getLocalPosition(), Vector2(1, 2));
  EXPECT_EQ(copy.getLocalScale(), Vector2(3, 4));
  EXPECT_EQ(copy.getLocalAngle(), 0.5f);
  // The copy points to the same parent, so its world values follow that parent too.
  EXPECT_EQ(copy.getParent(), &parent);

  Node assigned("assigned", -1);
  assigned = original;
  EXPECT_STREQ(assigned.getName(), "assigned");
  // The parent is at its defaults, so both world positions are (1, 2).
  EXPECT_EQ(assigned.getWorldPosition(), original.getWorldPosition());
}

// The layer travels with the transform on copy and assignment, while the name follows the same
// rule as for plain nodes.
TEST(DrawableNodeTest, LayerStartsAtZeroAndIsCopied) {
  Orvane::DrawableNode node("drawable", 0);
  EXPECT_EQ(node.getLayer(), 0);
  node.setLayer(-3);
  node.setLocalPosition(Vector2(2, 2));
  Orvane::DrawableNode copy(node);
  EXPECT_EQ(copy.getLayer(), -3);
  EXPECT_EQ(copy.getLocalPosition(), Vector2(2, 2));
  Orvane::DrawableNode assigned("other", 0);
  assigned = node;
  EXPECT_EQ(assigned.getLayer(), -3);
  EXPECT_STREQ(assigned.getName(), "other");
}

}  // namespace
