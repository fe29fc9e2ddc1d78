// A scene-graph node that sprays decorative particles into a set of its own: at a rate, inside
// spawn zones placed around the node (or at the node), each property drawn at random from a range.
// It integrates, ages and draws them. The emitter owns its set, ranges, zones and texture handles;
// its owner places it in a tree (the destructor takes it out of its parent). Random draws go
// through std::rand, the one seeded source.
#pragma once

#include <libxml/tree.h>

#include <string>
#include <vector>

#include "Containers/Callback.h"
#include "Containers/SharedPtr.h"
#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/Textures/Texture.h"
#include "SceneGraph/Node.h"
#include "Utilities/PropertyList.h"

namespace Orvane {

class SpriteBatch;

class ParticleEmitter : public Node {
public:
  enum LoadResult { ELR_Loaded = 1, ELR_Unreadable = 3, ELR_NotAnEmitter = 4 };

  // The most slots a file may ask for; decorative effects never need more.
  static constexpr int MAX_PARTICLES = 65536;

  struct EmitterZone {
    EmitterZone() : radius(0.0f), ringParticles(1), ringRadius(0.0f) {}
    Vector2 position;
    float radius;
    Vector2 rect;  // width and height of the jitter box
    int ringParticles;
    float ringRadius;
  };

  struct Range {
    float min;
    float max;
  };

  struct VectorRange {
    Vector2 min;
    Vector2 max;
  };

  // The set gets capacity slots; an emitter built with 0 takes its size from "maxParticles".
  explicit ParticleEmitter(int capacity);
  ~ParticleEmitter() override;

  // The callback hears an int result (LoadResult) once the file has been handled.
  void loadFromXML(std::string const& path, SharedPtr<Callback> callback);
  void _xmlFileLoaded(void* params);

  void setSpeedRange(float min, float max);
  void setScreenSpeedRange(float min, float max);
  void setMassRange(float min, float max);
  // Degrees, both in [0, 360).
  void setAngleRange(float min, float max);
  void setOmegaRange(float min, float max);
  void setLifeTimeRange(float min, float max);
  void setFadeTimeRange(float min, float max);
  void setApexTimeSpan(float start, float end);
  // Also the spawn interval: 1 / min, or 0 (no spawning) when min is 0.
  void setParticlesPerSecond(float min, float max);
  // Degrees, both in [0, 360); kept in radians.
  void addDirectionRangeDegrees(float min, float max);
  void setSizeRange(const Vector2& min, const Vector2& max);
  void setStartSizeRange(const Vector2& min, const Vector2& max);
  void setGrowToSizeRange(const Vector2& min, const Vector2& max);
  void setGravity(const Vector2& force);
  void addZone(const EmitterZone& zone) { mZones.push_back(zone); }
  void addTexture(const SharedPtr<Texture>& texture) { mTextures.push_back(texture); }

  void update(float dt);
  void draw(SpriteBatch* batch);

  bool isActive() const { return mActive; }
  void setActive(bool active) { mActive = active; }
  // -1: unlimited; otherwise the spawn events still to come.
  int getParticlesLeft() const { return mParticlesLeft; }
  void setParticlesLeft(int left) { mParticlesLeft = left; }
  float getGravityScale() const { return mGravityScale; }
  void setGravityScale(float scale) { mGravityScale = scale; }
  bool usesScreenSpeed() const { return mUseScreenSpeed; }
  void setUseScreenSpeed(bool use) { mUseScreenSpeed = use; }
  bool isGravityEnabled() const { return mGravityEnabled; }
  const Vector2& getGravityForce() const { return mGravityForce; }
  float getSpawnInterval() const { return mSpawnInterval; }
  float getSpawnAccumulator() const { return mSpawnAccumulator; }
  const std::vector<EmitterZone>& getZones() const { return mZones; }
  const std::vector<SharedPtr<Texture> >& getTextures() const { return mTextures; }
  const std::vector<Range>& getDirectionRanges() const { return mDirectionRanges; }
  const VectorRange& getSizeRange() const { return mSizeRange; }
  const VectorRange& getGrowToSizeRange() const { return mGrowToSizeRange; }
  ParticleSet& getParticleSet() { return mParticleSet; }

  // (rand() mod 10001) / 10000: 10001 equal steps from 0 to 1.
  static float _random01();

private:
  ParticleEmitter(const ParticleEmitter&) = delete;
  ParticleEmitter& operator=(const ParticleEmitter&) = delete;

  void _readDocument(xmlNode* root);
  void _readParticles(xmlNode* particles);
  void _readParticleRange(xmlNode* element);
  void _spawnEvent();
  // Spawn events met by a full set: no particle, the same draws.
  void _passSpawnEvents(int events);
  // The spawn point and, for a zone, the zone (null without zones).
  const EmitterZone* _spawnOrigin(Vector2& origin);
  void _spawnRingParticle(const Vector2& origin, const EmitterZone* zone, float baseDirection, int j,
                          int ringParticles);
  static float _draw(const Range& range);
  Vector2 _drawScaled(const VectorRange& range) const;

  std::vector<SharedPtr<Texture> > mTextures;
  std::vector<EmitterZone> mZones;
  VectorRange mSizeRange;
  VectorRange mStartSizeRange;
  VectorRange mGrowToSizeRange;
  std::vector<Range> mDirectionRanges;
  Range mSpeedRange;
  Range mScreenSpeedRange;
  Range mParticlesPerSecondRange;
  Range mMassRange;
  Range mAngleRange;
  Range mOmegaRange;
  Range mLifeTimeRange;
  Range mFadeTimeRange;
  Vector2 mGravityForce;
  Range mApexTimeSpan;
  bool mStartSizeEase;
  bool mEndSizeEase;
  SharedPtr<Callback> mLoadCallback;
  float mSpawnInterval;
  float mSpawnAccumulator;
  float mGravityScale;
  int mParticlesLeft;
  ParticleSet mParticleSet;
  bool mGravityEnabled;
  bool mActive;
  bool mUseScreenSpeed;
  // The read keeps a pointer to it until it answers.
  PropertyList mReadRequest;
  // Cleared by the destructor, so a file that arrives later reaches nobody.
  SharedPtr<ParticleEmitter*> mSelf;
};

}  // namespace Orvane
