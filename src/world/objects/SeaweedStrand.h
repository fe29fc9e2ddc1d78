// A swaying strip: a chain of Verlet particles pinned at its base, pulled by a constant gravity,
// pushed sideways by a slow sway, held at segment length by distance constraints and drawn as a
// textured ribbon straight through GL. Not a level object: its owner (a water balloon's string, a
// popup's decoration) creates, updates, pins and draws it. The strand owns its particles and
// vertices and shares its texture.
#pragma once

#include "Containers/SharedPtr.h"
#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/PositionTextureColorVert.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Vector2.h"

namespace Orvane {
class SpriteBatch;
}

namespace Zelvo {

class SeaweedStrand {
public:
  SeaweedStrand();
  ~SeaweedStrand();

  // Fewer than two segments are refused with an error line: the strand then neither moves nor
  // draws. So is a device that refuses the particles.
  void init(float width, float length, int segments, const Orvane::Vector2& base, float particleMass,
            float phase, Orvane::Vector2 direction);
  void setTexture(Orvane::SharedPtr<Orvane::Texture> texture);
  void setBottomPosition(const Orvane::Vector2& p);
  void update(float dt);
  // Drawn at once with the GL state cache, outside any batch; the batch is not used.
  void draw(Orvane::SpriteBatch* batch);
  void _applySpringForces();
  void _applyPositionConstraints();

  // init built it and every particle is there.
  bool isReady() const;

  float mWidth = 1;
  int mSegments = 5;
  float mSegmentLength = 0.2f;
  float mSwayAmplitude = 300;
  float mPhase = 0;
  Orvane::Vector2 mBasePosition;
  Orvane::ParticleSet mParticles;
  float mGravity = -300;
  float mGravityXFactor = 0;
  float mDamping = 0.92f;
  Orvane::SharedPtr<Orvane::Texture> mTexture;
  int mConstraintIterations = 3;
  int mSubSteps = 6;
  float mStiffness = 0.4f;
  int mVertexCount = 0;
  Orvane::PositionTextureColorVert* mVertices = nullptr;

private:
  SeaweedStrand(const SeaweedStrand&) = delete;
  SeaweedStrand& operator=(const SeaweedStrand&) = delete;

  void _fillVertices();
};

}  // namespace Zelvo
