/*
 * Runs a soft body whose corner i is at once point i of the first polygon, point mass i and the
 * start of edge i. Loading collects springs, UVs and vertex indices, and _initFinished checks them
 * and builds the point masses. From then on fluid contacts push points and add to
 * mBuoyancyContact, update turns that sum into lift and integrates all forces, and
 * _updateGlobalShape copies the points into the world outline and derives the pose and the targets
 * the next update pulls towards. Without point masses the object falls back on the base class
 * throughout.
 */
#include "world/objects/Floater.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "fluids/Fluids.h"
#include "Graphics/SpriteBatch.h"
#include "Math/VectorTools.h"
#include "world/objects/ObjectHelpers.h"
#include "fluids/ParticleDescription.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"

namespace Zelvo {

namespace {

const float kPi = 3.14159265f;
const float kUnitEpsilon = 1e-8f;
const float kUndersideShare = 0.33f;
const float kSeparationSlop = 0.001f;
const float kSeparatingSpeed = 0.0001f;
const float kMaxLift = 1000000000.0f;
const float kDefaultGravityScale = 2.0f;

bool isElement(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST name) == 0;
}

std::string attributeText(xmlNode* element, const char* name) {
  xmlChar* value = xmlGetProp(element, BAD_CAST name);
  if (!value) return std::string();
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

// A vector too short to have a direction comes back unchanged instead of being divided by almost
// nothing. Callers can live with that: the shape pull then comes out close to zero, and atan2
// still yields a finite angle.
Orvane::Vector2 unitOrSelf(const Orvane::Vector2& v) {
  const float length = v.length();
  return length > kUnitEpsilon ? v / length : v;
}

float cross(const Orvane::Vector2& a, const Orvane::Vector2& b) {
  return a.x * b.y - a.y * b.x;
}

}  // namespace

Floater::Floater(Orvane::Vector2 position, float angle, Orvane::Vector2 scale)
    : InteractiveObject(position, angle, scale, true, false) {
  mType = IOT_Floater;
  mGravityScale = kDefaultGravityScale;
}

Floater::~Floater() {
  delete mPointMasses;
}

// The point mass and the two edge spring values are copied into the body by _initFinished, so they
// must be read before it runs; changing them later leaves existing points and springs as they are.
void Floater::setProperties(const Orvane::PropertyList& p) {
  InteractiveObject::setProperties(p);
  _readSprings(p);
  const char* owner = "floater";
  ObjectHelpers::readFiniteFloat(p, "PointMass", mPointMass, owner);
  ObjectHelpers::readFiniteFloat(p, "EdgeSpringK", mEdgeSpringK, owner);
  ObjectHelpers::readFiniteFloat(p, "EdgeSpringDamping", mEdgeSpringDamping, owner);
  ObjectHelpers::readFiniteFloat(p, "ShapeMatchingK", mShapeMatchingK, owner);
  ObjectHelpers::readFiniteFloat(p, "ShapeMatchingDamping", mShapeMatchingDamping, owner);
  ObjectHelpers::readFiniteFloat(p, "BuoyancyFactorMin", mBuoyancyFactorMin, owner);
  ObjectHelpers::readFiniteFloat(p, "BuoyancyScalar", mBuoyancyScalar, owner);
  ObjectHelpers::readFiniteFloat(p, "CollisionFrictionFluid", mCollisionFrictionFluid, owner);
  ObjectHelpers::readFiniteFloat(p, "CollisionElasticityFluid", mCollisionElasticityFluid, owner);
  ObjectHelpers::readFiniteFloat(p, "CollisionFrictionWorld", mCollisionFrictionWorld, owner);
  ObjectHelpers::readFiniteFloat(p, "CollisionElasticityWorld", mCollisionElasticityWorld, owner);
}

// "InternalSpring0", "InternalSpring1", ... up to the first missing number; each "a b k d".
void Floater::_readSprings(const Orvane::PropertyList& p) {
  for (int i = 0;; ++i) {
    const std::string key = "InternalSpring" + Orvane::StringHelper::intToStr(i);
    const Orvane::Property* value = p.getValueForKey(key);
    if (!value) return;
    // The rest length of -1 is a placeholder until _updateSpringDs measures the outline.
    InternalSpring spring = {0, 0, -1.0f, 0.0f, 0.0f};
    const std::string text = value->asString();
    // %i takes the base from the prefix, so a point written 010 is point 8 and 0x10 is point 16.
    const int fields = std::sscanf(text.c_str(), "%i %i %f %f", &spring.pointA, &spring.pointB,
                                   &spring.stiffness, &spring.damping);
    if (fields != 4 || !std::isfinite(spring.stiffness) || !std::isfinite(spring.damping)) {
      Orvane::Logger::printf("ZDL", Orvane::Logger::WARN,
                             "floater '%s': %s '%s' is not 'a b stiffness damping'; dropped\n",
                             mFileName.c_str(), key.c_str(), text.c_str());
      // A malformed entry is skipped but the numbering goes on: a bad InternalSpring1 does not
      // hide InternalSpring2, whereas a missing one ends the list.
      continue;
    }
    mSprings.push_back(spring);
  }
}

void Floater::_initFromXML(xmlDoc* doc, xmlNode* root) {
  InteractiveObject::_initFromXML(doc, root);
  if (root) _readDrawExtras(root);
  // Both draw arrays run parallel to mVertIndices: slot j holds the position and UV for the j-th
  // index. They are sized once here so that drawing need not allocate.
  mDrawPositions.assign(mVertIndices.size(), Orvane::Vector2(0, 0));
  mDrawUVs.assign(mVertIndices.size(), Orvane::Vector2(0, 0));
}

void Floater::_readDrawExtras(xmlNode* root) {
  for (xmlNode* child = root->children; child; child = child->next) {
    const bool uvs = isElement(child, "UVs");
    if (!uvs && !isElement(child, "VertIndices")) continue;
    for (xmlNode* item = child->children; item; item = item->next) {
      if (uvs && isElement(item, "UV")) {
        Orvane::Vector2 uv;
        const std::string text = attributeText(item, "pos");
        if (std::sscanf(text.c_str(), "%f %f", &uv.x, &uv.y) != 2 || !std::isfinite(uv.x) ||
            !std::isfinite(uv.y)) {
          Orvane::Logger::printf("ZDL", Orvane::Logger::WARN, "floater '%s': UV '%s' unreadable; 0 0 used\n",
                                 mFileName.c_str(), text.c_str());
          // An unreadable UV still takes its slot, because vertex indices count UVs by position;
          // leaving it out would shift every later UV by one.
          uv = Orvane::Vector2(0, 0);
        }
        mUVs.push_back(uv);
      } else if (!uvs && isElement(item, "Vert")) {
        // Stays -1 when the attribute is missing or is not a number, so such an entry is handled
        // like a negative index.
        int index = -1;
        std::sscanf(attributeText(item, "index").c_str(), "%d", &index);
        // A negative index wraps far past the UVs and is dropped with the others.
        mVertIndices.push_back(unsigned(index));
      }
    }
  }
}

void Floater::_initFinished() {
  InteractiveObject::_initFinished();
  if (mShapes.empty() || mShapes[0].size() < 3) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::WARN,
                           "floater '%s' has no outline of 3 points or more; it stays a plain object\n",
                           mFileName.c_str());
    // An empty spring list together with a null mPointMasses marks a plain object; _draw tests the
    // first, update and _updateGlobalShape the second.
    mSprings.clear();
    return;
  }
  const std::vector<Orvane::Vector2>& outline = mShapes[0];
  const size_t n = outline.size();
  // Has to come before _updateSpringDs and update, which index the points with the springs'
  // numbers unchecked.
  _dropBadEntries(n);
  // The points start from the outline in world space, whereas rest lengths are measured from the
  // local outline and the world scale.
  if (!_buildPointMasses(mGlobalShapes[0])) {
    mSprings.clear();
    return;
  }
  // One spring per edge, the last closing the loop: 4 points give 0-1, 1-2, 2-3 and 3-0. They are
  // added after the check since their indices are in range by construction.
  for (size_t i = 0; i < n; ++i)
    mSprings.push_back({int(i), int((i + 1) % n), -1.0f, mEdgeSpringK, mEdgeSpringDamping});
  _updateSpringDs();
  // Only sized here; the real targets are written by the unforced path of _updateGlobalShape.
  mShapeMatchTargets.assign(n, Orvane::Vector2(0, 0));
}

// Springs are checked against the outline but vertex indices against the UVs, since a vertex may
// have a UV and no point mass. With 4 points and 5 UVs a spring "1 4" goes, while vertex index 4
// stays.
void Floater::_dropBadEntries(size_t n) {
  const size_t springs = mSprings.size();
  mSprings.erase(std::remove_if(mSprings.begin(), mSprings.end(),
                                [n](const InternalSpring& s) {
                                  return s.pointA < 0 || s.pointB < 0 || size_t(s.pointA) >= n ||
                                         size_t(s.pointB) >= n;
                                }),
                 mSprings.end());
  const size_t verts = mVertIndices.size();
  const size_t uvs = mUVs.size();
  mVertIndices.erase(
      std::remove_if(mVertIndices.begin(), mVertIndices.end(), [uvs](unsigned p) { return p >= uvs; }),
      mVertIndices.end());
  const size_t dropped = (springs - mSprings.size()) + (verts - mVertIndices.size());
  if (dropped == 0) return;
  mDroppedEntries += int(dropped);
  // Shrinking keeps the arrays' storage.
  mDrawPositions.resize(mVertIndices.size());
  mDrawUVs.resize(mVertIndices.size());
  Orvane::Logger::printf(
      "ZDL", Orvane::Logger::WARN,
      "floater '%s': %zu spring(s) outside its %zu points and %zu vertex index(es) past its "
      "%zu UVs dropped\n",
      mFileName.c_str(), springs - mSprings.size(), n, verts - mVertIndices.size(), uvs);
}

// A device that refuses the points keeps the object plain: no set, so nothing touches its slots.
bool Floater::_buildPointMasses(const std::vector<Orvane::Vector2>& outline) {
  mPointMasses = new Orvane::ParticleSet(unsigned(outline.size()));
  for (const Orvane::Vector2& point : outline) {
    int index = -1;
    // Points go in by outline order, which is what lets springs, targets and edges use the
    // outline's own numbering.
    if (mPointMasses->addParticle(mPointMass, point, 0.0f, Orvane::Vector2(1, 1), index)) continue;
    Orvane::Logger::printf("ZDL", Orvane::Logger::WARN,
                           "floater '%s': point masses refused; it stays a plain object\n",
                           mFileName.c_str());
    delete mPointMasses;
    mPointMasses = nullptr;
    return false;
  }
  return true;
}

// The scale is applied to each axis before the length is taken, so an uneven scale stretches
// springs according to their direction. Ends at (0,0) and (3,4) with scale (2,2) rest at 10, with
// scale (2,1) at about 7.2. The result holds for the world scale at the time of the call.
void Floater::_updateSpringDs() {
  if (mShapes.empty()) return;
  const std::vector<Orvane::Vector2>& outline = mShapes[0];
  const Orvane::Vector2 scale = getWorldScale();
  for (InternalSpring& s : mSprings) {
    const Orvane::Vector2 d = (outline[size_t(s.pointA)] - outline[size_t(s.pointB)]) * scale;
    s.restLength = d.length();
  }
}

// The order matters: the contacts gathered since the last step are turned into lift and cleared,
// then gravity, lift, springs and the shape pull are summed into each point's force, and only then
// are the points integrated.
void Floater::update(float dt) {
  InteractiveObject::update(dt);
  mLastBuoyancyContact = mBuoyancyContact;
  if (!mPointMasses) {
    mBuoyancyContact = 0;
    return;
  }
  std::vector<Orvane::Particle>& points = mPointMasses->mParticles;
  const Orvane::Vector2 gravity = mGravityDirection * (ZC::GRAVITY_MAG * mGravityScale);
  // Contacts must add up to more than the minimum before anything lifts. With the defaults a sum
  // of 2.3 gives (2.3 - 1.3) * 80 = 80 per unit of mass, and a sum of 1.2 gives none.
  float lift = (mBuoyancyContact - mBuoyancyFactorMin) * mBuoyancyScalar;
  // The comparison is false for NaN, so a NaN becomes no lift, and an infinite value is cut to
  // kMaxLift.
  lift = lift > 0 ? std::min(lift, kMaxLift) : 0.0f;
  mBuoyancyContact = 0;
  for (Orvane::Particle& p : points) {
    p.mForce += gravity;
    p.mForce.y += lift * p.mMass;
  }
  for (const InternalSpring& s : mSprings) {
    Orvane::Particle& a = points[size_t(s.pointA)];
    Orvane::Particle& b = points[size_t(s.pointB)];
    // The same force is added to one end and taken from the other, so springs deform the body
    // without pushing it along as a whole.
    const Orvane::Vector2 f = Orvane::VectorTools::calculateSpringForce(
        a.mPosition, a.mVelocity, b.mPosition, b.mVelocity, s.restLength, s.stiffness, s.damping);
    a.mForce += f;
    b.mForce -= f;
  }
  // A linear pull back to the target: 0.1 to the right of it with a stiffness of 1000 gives a
  // force of 100 to the left. This is what keeps the outline from folding, which edge springs
  // alone would allow.
  for (size_t i = 0; i < points.size() && i < mShapeMatchTargets.size(); ++i) {
    const Orvane::Vector2 d = points[i].mPosition - mShapeMatchTargets[i];
    points[i].mForce += unitOrSelf(d) * (-mShapeMatchingK * d.length());
  }
  mPointMasses->updateParticles(dt);
}

// Decides which side leads. Without a full set of live points the base class transforms the
// outline rigidly. When forced, the object's transform leads and the points are put onto it;
// otherwise the points lead and the transform follows them.
void Floater::_updateGlobalShape(bool force) {
  mAABB.clear();
  if (mShapes.empty() || !mPointMasses || size_t(mPointMasses->mLiveCount) != mShapes[0].size()) {
    InteractiveObject::_updateGlobalShape(force);
    return;
  }
  std::vector<Orvane::Particle>& points = mPointMasses->mParticles;
  if (force) {
    InteractiveObject::_updateGlobalShape(true);
    // Current and previous positions are set alike, so a forced move is not taken for a movement
    // made during the step.
    for (size_t i = 0; i < points.size(); ++i)
      points[i].mPosition = points[i].mPreviousPosition = mGlobalShapes[0][i];
    return;
  }
  std::vector<Orvane::Vector2>& world = mGlobalShapes[0];
  world.resize(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    world[i] = points[i].mPosition;
    mAABB.expandToInclude(world[i]);
  }
  // Must precede the next transform: the targets are the undeformed outline placed at the pose
  // just derived, so the shape pull straightens the body where it is instead of dragging it back
  // to an older place.
  _derivePositionAndAngle();
  mShapeMatchTargets.resize(points.size());
  _transformVertices(mShapes[0], getLocalPosition(), getLocalAngle(), getLocalScale(), mShapeMatchTargets);
}

// The angle is the mean turn of each point about the centroid from its rest direction; turns are
// taken on the first point's side of the half-turn seam so that they do not cancel.
void Floater::_derivePositionAndAngle() {
  if (mShapes.empty() || !mPointMasses || mPointMasses->mParticles.empty()) return;
  const std::vector<Orvane::Particle>& points = mPointMasses->mParticles;
  const std::vector<Orvane::Vector2>& rest = mShapes[0];
  const float share = 1.0f / float(points.size());
  Orvane::Vector2 centre, velocity;
  for (const Orvane::Particle& p : points) {
    centre += p.mPosition * share;
    velocity += p.mVelocity * share;
  }
  setLocalPosition(centre);
  mVelocity = velocity;
  float first = 0, sum = 0;
  for (size_t i = 0; i < points.size() && i < rest.size(); ++i) {
    // Rest directions are taken from the local origin and current ones from the centroid, so the
    // two agree for an outline whose points average to its origin.
    const Orvane::Vector2 a = unitOrSelf(rest[i]);
    const Orvane::Vector2 b = unitOrSelf(points[i].mPosition - centre);
    // The turn from a to b, signed by their cross product; atan2 keeps small turns exact where
    // acos of a dot product near 1 would not.
    const float theta = std::atan2(cross(a, b), a.dot(b));
    if (i == 0) first = theta;
    // Example: with first = 3.1 a theta of -3.1 lies 6.2 away on the other side of the seam, so it
    // counts as -3.1 + 6.28 = 3.18. The mean of the two is then about 3.14, where the raw values
    // would average to 0.
    const float wrap = theta < 0 ? 2 * kPi : -2 * kPi;
    sum += std::fabs(theta - first) > kPi && (theta < 0) != (first < 0) ? theta + wrap : theta;
  }
  setLocalAngle(sum * share);
}

// The fluid particle is kept; it is pushed out of the shape, not used up. A floater already
// flagged for removal no longer reacts.
void Floater::particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                                  bool& removeParticle) {
  removeParticle = false;
  if (mFlaggedForRemoval) return;
  _handleCollision(fluids, particle, shapeIndex);
}

// Adds the contact to the buoyancy sum for the next update, then separates particle and edge. A
// normal of (0,-1) adds 1, (0.8,-0.6) adds 0.6, and a side or top contact adds 0.33, so with the
// default minimum of 1.3 a single contact cannot lift the floater.
void Floater::_handleCollision(Fluids* fluids, const ParticleDescription& particle, int shapeIndex) {
  Orvane::FluidParticle* p = ObjectHelpers::particleAt(fluids, particle);
  if (!p || !mPointMasses || shapeIndex < 0 || size_t(shapeIndex) >= mGlobalShapes.size()) return;
  Orvane::Vector2 closest, n;
  int edge = 0;
  float t = 0;
  const float d = getClosestPointOnShape(p->mPosition, shapeIndex, closest, n, edge, t);
  // The set was made with one slot per outline point, so its capacity is also the number of edges:
  // with 4 points, edge 3 runs from point 3 back to point 0.
  const unsigned capacity = mPointMasses->mCapacity;
  if (edge < 0 || unsigned(edge) >= capacity) return;
  // Contacts on the underside lift fully, all others a third.
  mBuoyancyContact += -n.y > kUndersideShare ? std::min(-n.y, 1.0f) : kUndersideShare;
  std::vector<Orvane::Particle>& points = mPointMasses->mParticles;
  resolvePointOnEdge(*p, points[size_t(edge)], points[(size_t(edge) + 1) % capacity], n, d, t,
                     mCollisionFrictionFluid, mCollisionElasticityFluid);
}

// Movement is read as position minus previous position. Shifting a position therefore separates
// the bodies, while shifting a previous position changes the speed implied for the next step
// without moving anything now. A mass of 0 means immovable.
void Floater::resolvePointOnEdge(Orvane::BaseParticle& p, Orvane::BaseParticle& a, Orvane::BaseParticle& b,
                                 const Orvane::Vector2& n, float d, float t, float friction,
                                 float elasticity) {
  const Orvane::Vector2 r =
      (p.mPosition - p.mPreviousPosition) -
      ((a.mPosition - a.mPreviousPosition) + (b.mPosition - b.mPreviousPosition)) * 0.5f;
  const float mP = p.mMass;
  // One immovable end makes the whole edge count as immovable, as a pinned edge cannot be shoved
  // aside as a unit.
  const float mE = a.mMass != 0 && b.mMass != 0 ? a.mMass + b.mMass : 0.0f;
  float pointShare = 0, edgeShare = 0;
  // When one side cannot move, the other takes the full depth plus a small gap. Otherwise the
  // lighter side moves further: for d = 0.3, a point of mass 1 and an edge of mass 2, the point
  // moves 0.2 and the edge 0.1.
  if (mP == 0) {
    edgeShare = d + kSeparationSlop;
  } else if (mE == 0) {
    pointShare = d + kSeparationSlop;
  } else {
    pointShare = d * mE / (mE + mP);
    edgeShare = d * mP / (mE + mP);
  }
  if (mP != 0) p.mPosition += n * pointShare;
  // The end nearer the contact gives way more: at t = 0.25 and an edge share of 0.1, a moves 0.075
  // and b 0.025.
  if (a.mMass != 0) a.mPosition -= n * ((1 - t) * edgeShare);
  if (b.mMass != 0) b.mPosition -= n * (t * edgeShare);
  const float vn = r.dot(n);
  // n points outwards, so a negative value means the point is still heading into the edge. A pair
  // already parting has been separated above and gets no bounce, which would add speed to it.
  if (vn > kSeparatingSpeed) return;
  const float invP = mP != 0 ? 1 / mP : 0.0f;
  const float invE = mE != 0 ? 1 / mE : 0.0f;
  const Orvane::Vector2 tangent(-n.y, n.x);
  const float jn = -(1 + elasticity) * vn / (invP + invE);
  const float jt = friction * r.dot(tangent) / (invP + invE);
  if (mP != 0) p.mPreviousPosition += tangent * jt - n * jn;
  if (mE == 0) return;
  a.mPreviousPosition += n * jn - tangent * jt;
  b.mPreviousPosition += n * jn - tangent * jt;
}

void Floater::addImpulse(Orvane::Vector2 v) {
  if (!mPointMasses) return;
  for (Orvane::Particle& p : mPointMasses->mParticles) {
    // Dropping the old movement first makes the difference of the two positions exactly v.
    p.mPreviousPosition = p.mPosition;
    p.mPosition += v;
  }
}

bool Floater::shouldCollideWithInteractiveObject(InteractiveObject* other) {
  return other && other->mType != IOT_Collectible && other->mType != IOT_StarSeed;
}

// mDrawInBackground picks one of the two passes, so a caller can run both in each frame and the
// floater is drawn once. Both lead to the virtual _draw, the place for a derived class to change
// the look.
void Floater::draw(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) {
  if (!mDrawInBackground) _draw(batch, layer, debug, lineWidth);
}

void Floater::drawBackground(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) {
  if (mDrawInBackground) _draw(batch, layer, debug, lineWidth);
}

void Floater::_draw(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) {
  // A built body has its edge springs, so a non-empty list means that the vertex indices have
  // passed _dropBadEntries and _drawSprite may index mUVs unchecked.
  if (!mSprings.empty()) _drawSprite(batch, 0, 0);
  InteractiveObject::draw(batch, layer, debug, lineWidth);
}

const Orvane::SpriteAnimation* Floater::_currentFrame(const Orvane::Sprite* sprite, Orvane::Rect& frame) {
  if (!sprite) return nullptr;
  const Orvane::SharedPtr<Orvane::SpriteAnimation>& animation = sprite->getCurrentAnimation();
  if (!animation || animation->getFrames().empty() || !animation->getAtlasTexture()) return nullptr;
  Orvane::Vector2 position, size;
  float angle = 0;
  // Only the frame rectangle is wanted; position, angle and size are thrown away, hence the
  // neutral placement passed in.
  animation->projectCurrentFrame(Orvane::Vector2(0, 0), 0, Orvane::Vector2(1, 1), position, angle, size,
                                 frame, false);
  return animation.get();
}

void Floater::_drawSprite(Orvane::SpriteBatch* batch, int spriteIndex, int batchLayer) {
  const Orvane::Sprite* sprite = _foregroundSprite(spriteIndex);
  if (!batch || !sprite || mVertIndices.empty()) return;
  Orvane::Rect frame;
  const Orvane::SpriteAnimation* animation = _currentFrame(sprite, frame);
  if (!animation) return;
  const size_t live = mPointMasses ? size_t(mPointMasses->mLiveCount) : 0;
  const Orvane::Vector2 here = getWorldPosition();
  for (size_t j = 0; j < mVertIndices.size(); ++j) {
    const unsigned p = mVertIndices[j];
    // UVs are relative to the frame and mapped into its atlas: (0.5, 0.5) in a frame at (0.25, 0)
    // of size (0.5, 0.5) becomes (0.5, 0.25). A vertex without a live point mass is placed at the
    // object's own position.
    mDrawUVs[j] = frame.upperLeft + frame.size * mUVs[p];
    mDrawPositions[j] = p < live ? mPointMasses->mParticles[p].mPosition : here;
  }
  batch->drawVerts(batchLayer, animation->getAtlasTexture(), unsigned(mVertIndices.size()), false,
                   mDrawPositions.data(), mDrawUVs.data(), nullptr, Orvane::VCBM_MODULATE);
}

}  // namespace Zelvo
