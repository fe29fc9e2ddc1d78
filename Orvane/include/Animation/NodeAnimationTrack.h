// A track that moves one scene-graph node (a bone or sprite) through up to five curves: position x
// and y, scale x and y, and angle. The node is not owned.
#pragma once

#include <string>

#include "Animation/AnimationTypes.h"
#include "Animation/Curve.h"
#include "Containers/SharedPtr.h"

namespace Orvane {

class Node;

class NodeAnimationTrack {
public:
  enum Channel { NC_Position = 1, NC_Scale = 2, NC_Angle = 4 };

  explicit NodeAnimationTrack(Node* node);
  // Shares the curves and the node; the copy belongs to no animation yet.
  NodeAnimationTrack(const NodeAnimationTrack& other);
  ~NodeAnimationTrack();
  NodeAnimationTrack& operator=(const NodeAnimationTrack&) = delete;

  void setAnimation(Animation* animation) { mAnimation = animation; }
  // Each requests its curves from the curve manager; an empty name leaves that handle empty.
  void loadCurve(NodeTrackLocalPos, const std::string& x, const std::string& y);
  void loadCurve(NodeTrackLocalScale, const std::string& x, const std::string& y);
  void loadCurve(NodeTrackLocalAngle, const std::string& angle);
  void setCurve(NodeTrackLocalPos, SharedPtr<Curve> x, SharedPtr<Curve> y);
  // The angle is brought into (-pi, pi] before weighting; flip negates only the angle.
  void apply(AnimationBlendMode blend, float time, float weight, float scale, bool flip);

  float getTrackLength() const { return mLength; }
  unsigned getFlags() const { return mFlags; }
  Node* getNode() const { return mNode; }

  void _curveArrived(void* params);
  // The angle in (-pi, pi], by whole turns.
  static float wrapAngle(float angle);

private:
  void _request(SharedPtr<Curve>* handle, const std::string& name);
  void _raiseLength(const SharedPtr<Curve>& curve);

  unsigned mFlags;
  float mLength;
  SharedPtr<Curve> mPosX;
  SharedPtr<Curve> mPosY;
  SharedPtr<Curve> mScaleX;
  SharedPtr<Curve> mScaleY;
  SharedPtr<Curve> mAngle;
  Animation* mAnimation;
  Node* mNode;
};

}  // namespace Orvane
