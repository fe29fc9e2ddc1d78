// The level object that floats, squashes and wobbles: one point mass per point of its outline (its
// first polygon), held by edge springs, optional internal springs and a pull towards its rest
// shape. Fluid touching it pushes and lifts it; the world keeps it out of the terrain and other
// objects by moving its point masses. Position and angle are derived from the point masses every
// step, and it is drawn as a textured strip whose vertices are the point masses. The object owns
// its point-mass set and draw arrays; the world owns the object. Water balloons and temperature
// balls derive from it.
#pragma once

#include <vector>

#include "Graphics/Particles/ParticleSet.h"
#include "world/objects/InteractiveObject.h"

namespace Zelvo {

class Floater : public InteractiveObject {
public:
  struct InternalSpring {
    int pointA;
    int pointB;
    float restLength;
    float stiffness;
    float damping;
  };

  Floater(Orvane::Vector2 position, float angle, Orvane::Vector2 scale);
  ~Floater() override;

  void setProperties(const Orvane::PropertyList& properties) override;
  void update(float dt) override;
  void drawBackground(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) override;
  void draw(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) override;
  void particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                           bool& removeParticle) override;
  void _initFromXML(xmlDoc* doc, xmlNode* root) override;
  void _initFinished() override;
  void _updateGlobalShape(bool force) override;
  // Slots 26 and 27.
  virtual bool shouldCollideWithInteractiveObject(InteractiveObject* other);
  virtual void _draw(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth);

  void _handleCollision(Fluids* fluids, const ParticleDescription& particle, int shapeIndex);
  // Every point mass moves by v this step, whatever it did before.
  void addImpulse(Orvane::Vector2 v);
  void _drawSprite(Orvane::SpriteBatch* batch, int spriteIndex, int batchLayer);
  // The sprite's current animation and that frame's rectangle in its atlas; null when it shows
  // no frame.
  static const Orvane::SpriteAnimation* _currentFrame(const Orvane::Sprite* sprite, Orvane::Rect& frame);
  void _derivePositionAndAngle();
  void _updateSpringDs();

  // The point masses exist and stand for every point of the outline.
  bool hasBody() const { return mPointMasses != nullptr; }
  // Point p pressed into edge a-b (outward unit normal n, depth d, parameter t from a): the
  // separation shared by mass and the bounce with the given friction and elasticity. Fluid
  // contacts and floater-on-floater contacts resolve alike.
  static void resolvePointOnEdge(Orvane::BaseParticle& p, Orvane::BaseParticle& a, Orvane::BaseParticle& b,
                                 const Orvane::Vector2& n, float d, float t, float friction,
                                 float elasticity);

  Orvane::ParticleSet* mPointMasses = nullptr;
  float mPointMass = 1;
  std::vector<InternalSpring> mSprings;
  std::vector<Orvane::Vector2> mShapeMatchTargets;
  std::vector<Orvane::Vector2> mUVs;
  float mEdgeSpringK = 1000;
  float mEdgeSpringDamping = 1;
  float mShapeMatchingK = 1000;
  // Read and kept; the pull towards the targets is undamped.
  float mShapeMatchingDamping = 1;
  std::vector<unsigned> mVertIndices;
  std::vector<Orvane::Vector2> mDrawPositions;
  std::vector<Orvane::Vector2> mDrawUVs;
  float mBuoyancyContact = 0;
  float mBuoyancyScalar = 80;
  float mBuoyancyFactorMin = 1.3f;
  bool mDrawInBackground = true;
  float mCollisionFrictionFluid = 0.5f;
  float mCollisionElasticityFluid = 0.2f;
  float mCollisionFrictionWorld = 0.5f;
  float mCollisionElasticityWorld = 0.2f;
  // For the developer tools: what the last step's lift was measured from, and the springs and
  // vertex indices the definition got wrong, dropped when the body was built.
  float mLastBuoyancyContact = 0;
  int mDroppedEntries = 0;

private:
  void _readSprings(const Orvane::PropertyList& properties);
  void _readDrawExtras(xmlNode* root);
  // Drops springs naming points outside the outline of n points and vertex indices past the UVs.
  void _dropBadEntries(size_t n);
  bool _buildPointMasses(const std::vector<Orvane::Vector2>& outline);
};

}  // namespace Zelvo
