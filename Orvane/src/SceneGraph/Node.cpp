/*
 * Keeps a local position, scale and angle per node and derives world values lazily. Setters and
 * parent changes mark cached world values dirty down the subtree; the getters recompute a dirty
 * value from the parent chain, store it and clear its flag. World angles add, world scales
 * multiply per axis, and a child's position is scaled, rotated and then shifted by its parent.
 * Code that changes a local value must mark the matching flags, or the getters return stale
 * results.
 */
#include "SceneGraph/Node.h"

#include <cmath>

namespace Orvane {

namespace {

// Sine and cosine in double precision of the float angle, as every node rotation does.
Vector2 rotate(const Vector2& v, float angle) {
  const double c = std::cos(double(angle));
  const double s = std::sin(double(angle));
  return Vector2(float(v.x * c - v.y * s), float(v.x * s + v.y * c));
}

}  // namespace

Node::Node() : Node("defaultNode", -1) {}

// The flags can start clean because the cached world values already equal the local ones of a
// parentless node.
Node::Node(const std::string& name, int kind)
    : PCSNode(name, kind),
      mLocalPosition(0, 0),
      mLocalScale(1, 1),
      mLocalAngle(0),
      mWorldPosition(0, 0),
      mWorldScale(1, 1),
      mWorldAngle(0),
      mWorldPosDirty(false),
      mWorldScaleDirty(false),
      mWorldAngleDirty(false) {}

// Cached values and their dirty flags are copied together, so a stale value stays marked as stale.
Node::Node(const Node& other)
    : PCSNode(other),
      mLocalPosition(other.mLocalPosition),
      mLocalScale(other.mLocalScale),
      mLocalAngle(other.mLocalAngle),
      mWorldPosition(other.mWorldPosition),
      mWorldScale(other.mWorldScale),
      mWorldAngle(other.mWorldAngle),
      mWorldPosDirty(other.mWorldPosDirty),
      mWorldScaleDirty(other.mWorldScaleDirty),
      mWorldAngleDirty(other.mWorldAngleDirty) {}

Node& Node::operator=(const Node& other) {
  PCSNode::operator=(other);
  mLocalPosition = other.mLocalPosition;
  mLocalScale = other.mLocalScale;
  mLocalAngle = other.mLocalAngle;
  mWorldPosition = other.mWorldPosition;
  mWorldScale = other.mWorldScale;
  mWorldAngle = other.mWorldAngle;
  mWorldPosDirty = other.mWorldPosDirty;
  mWorldScaleDirty = other.mWorldScaleDirty;
  mWorldAngleDirty = other.mWorldAngleDirty;
  return *this;
}

Node::~Node() {}

// A move changes only world positions, in this node and below it; world scales and angles stay
// cached.
void Node::setLocalPosition(const Vector2& position) {
  mLocalPosition = position;
  setWorldPosDirty(true);
}

void Node::setLocalScale(const Vector2& scale) {
  mLocalScale = scale;
  _markTransformChange(&Node::mWorldScaleDirty);
}

void Node::setLocalAngle(const float& angle) {
  mLocalAngle = angle;
  _markTransformChange(&Node::mWorldAngleDirty);
}

void Node::applyPositionOffset(const Vector2& offset) {
  setLocalPosition(mLocalPosition + offset);
}

// The offset is added, not multiplied: a scale of (2,2) with offset (1,0) becomes (3,2).
void Node::applyScaleOffset(const Vector2& offset) {
  setLocalScale(mLocalScale + offset);
}

void Node::applyAngleOffset(const float& offset) {
  setLocalAngle(mLocalAngle + offset);
}

void Node::setWorldPosDirty(bool dirty) {
  _markSubtree(&Node::mWorldPosDirty, dirty, true);
}

void Node::setWorldScaleDirty(bool dirty) {
  _markSubtree(&Node::mWorldScaleDirty, dirty, true);
}

void Node::setWorldAngleDirty(bool dirty) {
  _markSubtree(&Node::mWorldAngleDirty, dirty, true);
}

// The member pointer selects which of the three flags to write. The walk visits the whole subtree
// without stopping at nodes already marked, and the cast requires every descendant to be a Node.
void Node::_markSubtree(DirtyFlag flag, bool dirty, bool includeSelf) {
  if (includeSelf) this->*flag = dirty;
  for (PCSNode* child = getFirstChild(); child; child = child->getNextSibling())
    static_cast<Node*>(child)->_markSubtree(flag, dirty, true);
}

void Node::_markTransformChange(DirtyFlag flag) {
  _markSubtree(flag, true, true);
  // The node's own position does not depend on its scale or angle; its children's do.
  _markSubtree(&Node::mWorldPosDirty, true, false);
}

// Local values are kept when the parent changes, so all three world values must be derived again
// for the subtree.
void Node::_parentChanged() {
  setWorldPosDirty(true);
  setWorldScaleDirty(true);
  setWorldAngleDirty(true);
}

// Recurses upwards only as far as the first ancestor with a clean angle. The sum is not wrapped to
// a full turn.
float Node::getWorldAngle() const {
  if (!mWorldAngleDirty) return mWorldAngle;
  const Node* parent = _parentNode();
  mWorldAngle = (parent ? parent->getWorldAngle() : 0.0f) + mLocalAngle;
  mWorldAngleDirty = false;
  return mWorldAngle;
}

Vector2 Node::getWorldScale() const {
  if (!mWorldScaleDirty) return mWorldScale;
  const Node* parent = _parentNode();
  mWorldScale = (parent ? parent->getWorldScale() : Vector2(1, 1)) * mLocalScale;
  mWorldScaleDirty = false;
  return mWorldScale;
}

// Uses the parent's scale and angle, not the node's own. With a parent at (10,0), scale (2,2) and
// a quarter-turn angle, local (3,0) is scaled to (6,0), rotated to (0,6) and placed at (10,6).
Vector2 Node::getWorldPosition() const {
  if (!mWorldPosDirty) return mWorldPosition;
  const Node* parent = _parentNode();
  if (parent == nullptr) {
    mWorldPosition = mLocalPosition;
  } else {
    const Vector2 scaled = mLocalPosition * parent->getWorldScale();
    mWorldPosition = parent->getWorldPosition() + rotate(scaled, parent->getWorldAngle());
  }
  mWorldPosDirty = false;
  return mWorldPosition;
}

// Applies scale and rotation but no translation, which suits directions and offsets;
// transformPoint adds the position.
Vector2 Node::transformVector(const Vector2& v) const {
  return rotate(v * getWorldScale(), getWorldAngle());
}

Vector2 Node::transformPoint(const Vector2& p) const {
  return transformVector(p) + getWorldPosition();
}

Vector2 Node::inverseTransformPoint(const Vector2& p) const {
  const Vector2 d = p - getWorldPosition();
  const Vector2 scale = getWorldScale();
  // A near-zero scale on either axis zeroes both factors, so the result is the zero vector rather
  // than a division by zero.
  const bool degenerate = std::fabs(scale.x) <= 1e-5f || std::fabs(scale.y) < 1e-5f;
  const Vector2 inverse = degenerate ? Vector2(0, 0) : Vector2(1.0f / scale.x, 1.0f / scale.y);
  return rotate(d * inverse, -getWorldAngle());
}

}  // namespace Orvane
