// A gun that shoots a temperature beam: traced once a frame from its start point through the
// world's raycast, bounced off mirrors, passed through mirror stoppers, stopped by terrain and
// other objects. What it ends on reacts: balloons pop or are pushed, bombs light (and the ray
// fires, switching itself off). Beams crossing the sludge part of another beam turn to sludge from
// the crossing on. Every change of the on-flag is reported through mStateCallback. The world owns
// the ray; the ray only points at the fluids and holds its textures.
//
// The drawing of the beam, the matter bar and the fluid response live in TemperatureRayDraw.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Graphics/Color.h"
#include "world/objects/InteractiveObject.h"

namespace Zelvo {

class Mirror;

class TemperatureRay : public InteractiveObject {
public:
  enum TemperatureType {
    TT_Cold = 0,
    TT_Hot = 1,
    TT_Matter = 2,
    TT_Sludge = 3,
    TT_Turf = 4,
    NUM_TEMPERATURE_TYPES = 5,
  };

  enum BeamType { BT_OneShot = 0, BT_Touch = 1 };

  // The first leg and up to this many reflected ones.
  static constexpr int kMaxReflections = 11;
  static constexpr float kLegLength = 500.0f;
  static constexpr int kStripVertices = 12;

  TemperatureRay(Orvane::Vector2 position, float angle, Orvane::Vector2 scale, Fluids* fluids);
  ~TemperatureRay() override;

  void setProperties(const Orvane::PropertyList& properties) override;
  void preUpdate(float dt) override;
  void update(float dt) override;
  void handleTouchDown(const Orvane::Vector2& position) override;
  void handleTouchUp(const Orvane::Vector2& position) override;
  void _initFinished() override;

  void _setActive(bool on);
  void _fired();
  void rayIntersectCheck();
  bool worldRecheckForCorruptions() const;
  float getRadius() const;
  // Receives World::RaycastFilterData.
  void _raycastFilter(void* record);
  // The text of a kind ("cold" ... "turf"); -1 for a text that names none.
  static int temperatureTypeFromText(const std::string& text);

  Fluids* mFluids;
  TemperatureType mTemperatureType = TT_Cold;
  int mBeamType = BT_OneShot;
  int mButtonIndex = -1;
  int mRayIndex = -1;
  bool mFirePending = false;
  // Set by the last beam trace when it met a bomb or a balloon, which may let particles go.
  bool mMetObjects = false;
  // The particle scan's candidates, kept so that a steady frame allocates nothing.
  std::vector<uint32_t> mNearby;
  std::vector<Orvane::Vector2> mMatterOutline;
  bool mReflected = false;
  float mPushStrength = 20.0f;
  Orvane::SharedPtr<Orvane::Callback> mStateCallback;
  Orvane::SharedPtr<Orvane::Texture> mBeamTextures[NUM_TEMPERATURE_TYPES];
  float mTextureRepeat = 16.0f;
  float mTextureStretch = 1.0f;
  float mWidthScale = 1.0f;
  Orvane::SharedPtr<Orvane::Texture> mHeatGlowTexture;
  Orvane::Vector2 mHeatGlowPosition;
  Orvane::Vector2 mHeatGlowSize;
  Orvane::Vector2 mTextureCellScale = Orvane::Vector2(1, 1);
  float mRayAngle = 1.5707964f;
  Orvane::Vector2 mRayStartOffset = Orvane::Vector2(0, 7);
  std::vector<Orvane::Vector2> mBeamPoints;
  std::vector<TemperatureType> mBeamPointTypes;
  bool mCorruptedThisFrame = false;
  float mRadius = 0.8f;
  bool mCrossingSoundPlayed = false;
  float mCooldown = 0;
  float mCooldownDuration = 0.5f;
  std::vector<std::pair<float, float> > mBeamProfile;
  Orvane::Vector2 mStripPositions[kStripVertices];
  Orvane::Vector2 mStripUVs[kStripVertices];
  Orvane::Color mStripColors[kStripVertices];
  Orvane::Vector2 mTraceStart;
  Orvane::Vector2 mTraceDir;
  bool mBeamChanged = false;

private:
  void _loadBeamTextures();
  void _readTemperatureType(const Orvane::PropertyList& properties);
  void _readBeamType(const Orvane::PropertyList& properties);
  void _readHeatGlow(const Orvane::PropertyList& properties);
  void _report(bool on);

  void _traceBeam(float dt);
  void _appendPoint(const Orvane::Vector2& point);
  // True when the beam goes on from the hit (a reflection or a stopper); false when it ends.
  bool _actOnHit(InteractiveObject* object, const Orvane::Vector2& hitPoint, const Orvane::Vector2& normal,
                 int& reflections, float dt);
  bool _reflectOffMirror(Mirror* mirror, const Orvane::Vector2& hitPoint, const Orvane::Vector2& normal,
                         int& reflections);
  // Ends the beam short of the nearest particle in its way; false when none is.
  bool _stopAtParticles();
  bool _touchIsOnBeam(const Orvane::Vector2& position);

  Orvane::SharedPtr<Orvane::Callback> mRaycastFilter;
  // Kept between frames so tracing allocates nothing.
  std::vector<ZC::MaterialType> mNoIgnoredMaterials;

  // TemperatureRayDraw.cpp: the beam's strips, the matter bars and the particle response.
public:
  void draw(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) override;
  void particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                           bool& removeParticle) override;
  void _handleCollision(Fluids* fluids, const ParticleDescription& particle, int shapeIndex);

private:
  void _drawBeam(Orvane::SpriteBatch* batch);
  // Down to shape 0, the emitter's own polygon.
  void _removeBars();
  void _addBar(size_t segment, float halfWidth);
  // A matter ray without an emitter shape would take its first bar for one: its load fails.
  void _checkEmitterShape();

  // The storage of removed bars, reused by the next ones.
  std::vector<std::vector<Orvane::Vector2> > mSpareBars;
};

}  // namespace Zelvo
