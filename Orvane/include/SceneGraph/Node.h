// A tree node with a 2D transform: local position, scale and angle (radians), and world values
// computed on demand and cached until a change above or at the node marks them dirty. Every node in a
// tree of Nodes must itself be a Node: the world getters read the parent as one.
#pragma once

#include <string>

#include "Math/Vector2.h"
#include "SceneGraph/PCSNode.h"

namespace Orvane {

class Node : public PCSNode {
public:
  // "defaultNode", kind -1.
  Node();
  Node(const std::string& name, int kind);
  // Shallow: the links, kind, transform and dirty flags are copied, the name is not.
  Node(const Node& other);
  Node& operator=(const Node& other);
  ~Node() override;

  // Overrides must still mark the dirty flags as these do.
  virtual void setLocalPosition(const Vector2& position);
  virtual void setLocalScale(const Vector2& scale);
  virtual void setLocalAngle(const float& angle);
  virtual void applyPositionOffset(const Vector2& offset);
  virtual void applyScaleOffset(const Vector2& offset);
  virtual void applyAngleOffset(const float& offset);

  // Set the flag on this node and every node below it.
  void setWorldPosDirty(bool dirty);
  void setWorldScaleDirty(bool dirty);
  void setWorldAngleDirty(bool dirty);

  Vector2 getWorldPosition() const;
  Vector2 getWorldScale() const;
  float getWorldAngle() const;

  // Scaled and rotated by the world values, not translated.
  Vector2 transformVector(const Vector2& v) const;
  Vector2 transformPoint(const Vector2& p) const;
  // Unscale, then unrotate: exact for uniform scales. A near-zero world scale maps everything to (0, 0).
  Vector2 inverseTransformPoint(const Vector2& p) const;

  const Vector2& getLocalPosition() const { return mLocalPosition; }
  const Vector2& getLocalScale() const { return mLocalScale; }
  float getLocalAngle() const { return mLocalAngle; }

protected:
  // A new parent (or none) changes every world value of the subtree.
  void _parentChanged() override;

  Vector2 mLocalPosition;
  Vector2 mLocalScale;
  float mLocalAngle;
  // Caches, refreshed by the const getters.
  mutable Vector2 mWorldPosition;
  mutable Vector2 mWorldScale;
  mutable float mWorldAngle;
  mutable bool mWorldPosDirty;
  mutable bool mWorldScaleDirty;
  mutable bool mWorldAngleDirty;

private:
  typedef bool Node::*DirtyFlag;
  // flag = dirty on this node (when includeSelf) and on every node below it.
  void _markSubtree(DirtyFlag flag, bool dirty, bool includeSelf);
  // Marks for a scale or angle change: that flag on the subtree, positions below the node only.
  void _markTransformChange(DirtyFlag flag);
  const Node* _parentNode() const { return static_cast<const Node*>(getParent()); }
};

}  // namespace Orvane
