/*
 * Moves a node along curves: position, scale and angle are sampled at a given time, weighted, and
 * then set on the node or added to it as offsets. Curves are handed over directly or asked for by
 * name from the curve manager, which gets the address of the member handle to fill. Each arrival
 * can stretch the track's length, which is passed on to the animation the track belongs to. A
 * channel takes part once it is flagged and its curves are there, so a track may be applied while
 * curves are still on their way.
 */
#include "Animation/NodeAnimationTrack.h"

#include <cmath>

#include "Animation/Animation.h"
#include "Animation/CurveManager.h"
#include "Containers/MemberCallback.h"
#include "SceneGraph/Node.h"

namespace Orvane {

namespace {

const float kPi = 3.1415927f;
const float kTwoPi = 6.2831855f;

}  // namespace

NodeAnimationTrack::NodeAnimationTrack(Node* node)
    : mFlags(0), mLength(0.0f), mAnimation(nullptr), mNode(node) {}

// The copy shares the curves and drives the same node, but belongs to no animation yet.
NodeAnimationTrack::NodeAnimationTrack(const NodeAnimationTrack& other)
    : mFlags(other.mFlags),
      mLength(other.mLength),
      mPosX(other.mPosX),
      mPosY(other.mPosY),
      mScaleX(other.mScaleX),
      mScaleY(other.mScaleY),
      mAngle(other.mAngle),
      mAnimation(nullptr),
      mNode(other.mNode) {}

NodeAnimationTrack::~NodeAnimationTrack() {
  // Open requests carry the address of these handles and a callback to this object, so they are
  // withdrawn before either goes.
  CurveManager* manager = CurveManager::getManager();
  for (SharedPtr<Curve>* handle : {&mPosX, &mPosY, &mScaleX, &mScaleY, &mAngle})
    manager->cancelCurveRequests(handle);
}

void NodeAnimationTrack::_request(SharedPtr<Curve>* handle, const std::string& name) {
  // No name means no curve: the handle stays as it is, and apply passes over a channel that lacks
  // one.
  if (name.empty()) return;
  CurveManager::getManager()->getCurve(
      handle, name,
      SharedPtr<Callback>(new MemberCallback<NodeAnimationTrack>(this, &NodeAnimationTrack::_curveArrived)));
}

void NodeAnimationTrack::loadCurve(NodeTrackLocalPos, const std::string& x, const std::string& y) {
  mFlags |= NC_Position;
  _request(&mPosX, x);
  _request(&mPosY, y);
}

void NodeAnimationTrack::loadCurve(NodeTrackLocalScale, const std::string& x, const std::string& y) {
  mFlags |= NC_Scale;
  _request(&mScaleX, x);
  _request(&mScaleY, y);
}

void NodeAnimationTrack::loadCurve(NodeTrackLocalAngle, const std::string& angle) {
  mFlags |= NC_Angle;
  _request(&mAngle, angle);
}

void NodeAnimationTrack::setCurve(NodeTrackLocalPos, SharedPtr<Curve> x, SharedPtr<Curve> y) {
  mFlags |= NC_Position;
  mPosX = x;
  mPosY = y;
  _raiseLength(x);
  _raiseLength(y);
}

// The length only grows, so the longest curve decides it whatever the order of arrival.
void NodeAnimationTrack::_raiseLength(const SharedPtr<Curve>& curve) {
  if (curve && curve->getLastTime() > mLength) mLength = curve->getLastTime();
}

void NodeAnimationTrack::_curveArrived(void* params) {
  const CurveManager::CurveLoadedCallbackParameters& arrived =
      *static_cast<CurveManager::CurveLoadedCallbackParameters*>(params);
  _raiseLength(arrived.curve);
  if (mAnimation != nullptr) mAnimation->raiseLength(mLength);
}

// Brings an angle into the range above -pi up to and including pi: 4.0 becomes about -2.28, and
// -pi itself becomes pi.
float NodeAnimationTrack::wrapAngle(float angle) {
  // Whole turns off first: stepping alone would never end on a huge value.
  if (std::fabs(angle) > 64.0f) angle = std::fmod(angle, kTwoPi);
  while (angle > kPi) angle -= kTwoPi;
  while (angle <= -kPi) angle += kTwoPi;
  return angle;
}

void NodeAnimationTrack::apply(AnimationBlendMode blend, float time, float weight, float scale, bool flip) {
  if (mNode == nullptr) return;
  const float w = weight * scale;
  const bool override = blend == ABM_Override;
  if ((mFlags & NC_Position) && mPosX && mPosY) {
    const Vector2 position(w * mPosX->evaluate(time), w * mPosY->evaluate(time));
    override ? mNode->setLocalPosition(position) : mNode->applyPositionOffset(position);
  }
  if ((mFlags & NC_Scale) && mScaleX && mScaleY) {
    const Vector2 size(w * mScaleX->evaluate(time), w * mScaleY->evaluate(time));
    override ? mNode->setLocalScale(size) : mNode->applyScaleOffset(size);
  }
  if ((mFlags & NC_Angle) && mAngle) {
    // Wrapped before it is weighted: 350 degrees counts as -10, so half the weight gives -5 and
    // not 175.
    float angle = w * wrapAngle(mAngle->evaluate(time));
    if (flip) angle = -angle;
    override ? mNode->setLocalAngle(angle) : mNode->applyAngleOffset(angle);
  }
}

}  // namespace Orvane
