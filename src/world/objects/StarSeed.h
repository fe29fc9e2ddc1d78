// A glass seed the level asks to be filled with particles of one fluid. Each good particle raises
// its fill; when full it hatches and leaves, and a wrong fluid or temperature kills it. Sponge
// seeds soak up what touches them and digest it one particle at a time; teleporting seeds report
// their waypoints and a growing radius. It reports every change to the world and to the game
// state. The world owns it; its curves and textures are shared.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "Animation/Curve.h"
#include "Containers/MemberCallback.h"
#include "Graphics/PositionTwoTextureColorVert.h"
#include "world/objects/InteractiveObject.h"

namespace Zelvo {

enum SeedState { SS_Filling = 0, SS_Dormant = 1, SS_Unused2 = 2, SS_Teleport = 3, SS_Full = 4, SS_Dead = 5 };

class StarSeed : public InteractiveObject {
public:
  enum StarType { STT_Normal = 0, STT_Mega = 1, STT_Baby = 2, STT_Teleport = 3 };
  enum GnomeType { GT_Water = 0, GT_Steam = 1, GT_Sludge = 2 };
  // The temperature a particle must have: 0 neutral, 1 hot, 2 cold, 3 any.
  enum FluidTemperature { FTS_Normal = 0, FTS_Hot = 1, FTS_Cold = 2, FTS_Any = 3 };
  enum Powerup { PU_Film = 0, PU_Prefill = 1 };

  // Told when a star seed dies: the in-game screen, which sits above the objects, sets it.
  static inline void (*mDiedListener)() = nullptr;

  struct TeleportWaypoint {
    Orvane::Vector2 position;
    float waitTime;
    float moveTime;
    int moveEase;
    bool cutsRock;
  };

  struct StarSeedCallbackData {
    StarSeed* seed;
    int state;
    Orvane::Vector2 position;
    bool particleEvent;
    float radius;
    float power;
    bool cutsRock;
    Orvane::Vector2 startPosition;
    int allowedFluid;
    int gnomeType;
  };

  struct StarChangeData {
    StarSeed* seed;
    bool hatched;
    bool died;
  };

  StarSeed(Orvane::Vector2 position, float angle, Orvane::Vector2 scale, SeedState state);
  ~StarSeed() override;

  void setProperties(const Orvane::PropertyList& properties) override;
  void update(float dt) override;
  void particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                           bool& removeParticle) override;
  bool shouldOccludeVacuums() override;
  // The glass with its fluid, the prefill pulse, the film and the light star (StarSeedDraw.cpp).
  void draw(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) override;
  void _initFinished() override;

  // Explosions and fire rays: dead and flagged at once, reported only the first time.
  void killMe();
  bool isStarSeedAlive() const { return !mFlaggedForRemoval; }
  void trackPlayerFinger(Orvane::Vector2 position);
  void untrackPlayerFinger();
  void usePowerup(int powerup);
  Orvane::Vector2 getPreviousTeleportPos() const;
  // Receives Orvane::CurveManager::CurveLoadedCallbackParameters for the bob curve.
  void _bobCurveLoaded(void* params);

  SeedState mState;
  int mStarType = STT_Normal;
  int mGnomeType = GT_Water;
  float mCutRadius = float(ZC::RUBBER_DUCKY_CUT_RADIUS);
  int mParticlesToHatch = ZC::NUMBER_WATER_PARTICLES_FOR_SEED_HATCH;
  int mAbsorbedCount = 0;
  Orvane::SharedPtr<Orvane::Callback> mStateCallback;
  Orvane::SharedPtr<Orvane::Callback> mStarCallback;
  float mStateTimer = 0;
  Orvane::SharedPtr<Orvane::Curve> mBobCurve;
  Orvane::SharedPtr<Orvane::Curve> mPopCurve;
  float mSpin;
  Orvane::Color mTint = Orvane::Color(255, 255, 255, 255);
  float mBobPhase;
  int mAllowedFluid = ZC::FT_WATER;
  int mIgnoreFluid = ZC::FT_STEAM;
  bool mFilmPowerup = false;
  bool mPrefillPowerup = false;
  float mBlastPower = 2000.0f;
  float mBlastRadius = 7.5f;
  bool mVisible = true;
  bool mLightStarMayMove = true;
  std::string mFillTexturePath = "/Zelvo/Textures/ducky_water_tile.webp";
  std::string mLightRingTexturePath = "/Zelvo/Textures/bell_lightRing.png";
  int mFillDirection = 0;
  float mFillScroll = 0;
  float mFillScrollRate = 1.0f;
  float mFillLevel = -1.0f;
  Orvane::Vector2 mBasePosition;
  Orvane::Vector2 mBaseScale = Orvane::Vector2(1, 1);
  float mTimeScale = 1.0f;
  std::vector<TeleportWaypoint> mWaypoints;
  float mTeleportWaitTime = 4.0f;
  float mWaypointTimer = 0;
  int mCurrentWaypoint = 0;
  float mReportedRadius = 0;
  int mVortexSpriteIndex = -1;
  Orvane::Vector2 mVortexWorldScale;
  float mTeleportMoveTime = 0;
  int mTeleportMoveEase = 0;
  Orvane::Vector2 mPreviousPosition;
  bool mCutsRock = false;
  bool mLegReported = false;
  bool mIsSponge = false;
  int mPendingParticles = 0;
  bool mClean = true;
  int mFluidTemperature = FTS_Any;
  int mFillSpriteIndex = -1;
  int mEyeSpriteIndex = -1;
  bool mTrackingFinger = false;
  Orvane::Vector2 mFingerPosition;

  Orvane::SharedPtr<Orvane::Texture> mFillTexture;
  Orvane::PositionTwoTextureColorVert mFillQuad[6];
  float mPulseAmplitude = 0;
  float mPulseLimit = 0.3f;
  bool mPulseGrowing = true;
  float mPulseScale = 1.0f;
  bool mLightStarActive = false;
  int mTwinkleCount = 0;
  float mLastStarDraw = 0;
  float mStarChance = 0;
  float mTwinkleTime = 0;
  float mStarSizeFactor = 1.0f;
  Orvane::Vector2 mStarOffset;
  // The light star's own dice: the walks and a loaded machine skip drawn frames, and a twinkle
  // taken from the shared rand() moved every later draw of the simulation by as many as were drawn.
  std::minstd_rand mTwinkleRandom;

private:
  void _readTeleportKeys(const Orvane::PropertyList& properties);
  float _absorbPeriod() const;
  bool _temperatureRight(float temperature) const;
  bool _swallowedBySponge(int fluid);
  // One particle counted: an absorb report, or the hatch when it was the last.
  void _absorbOne();
  void _hatch();
  void _die();
  void _report(int state, bool particleEvent, float radius, bool cutsRock, const Orvane::Vector2& position,
               const Orvane::Vector2& start);
  void _reportHere(int state, bool particleEvent, float radius, bool cutsRock);
  void _tellStar(bool hatched, bool died);
  void _fadeOut(float k, bool full);
  void _bob();
  void _digest();
  void _lookAtFinger();
  Orvane::Sprite* _filmSprite() const;
  void _scaleSprite(int index, float factor);

  // Drawing, in the order draw runs them.
  void _pulsePrefill(Orvane::SpriteBatch* batch);
  float _targetFillLevel() const;
  void _drawFillQuad(Orvane::SpriteBatch* batch, Orvane::Sprite* fill);
  void _buildFillQuad(const Orvane::Vector2& centre, float angle, const Orvane::Vector2& size,
                      const Orvane::Rect& frameUVs);
  void _drawLightStar(Orvane::SpriteBatch* batch);
  void _twinkle(Orvane::Sprite* star);
  // The sprite count from the end of the foreground list; null when the list is shorter.
  Orvane::Sprite* _fromLast(int count) const;
  float _twinkleRandom01();

  // The teleport steps, in the order they run.
  void _teleport(float dt);
  void _growRadius(const TeleportWaypoint& next);
  void _moveLeg(const TeleportWaypoint& current);
  void _nextWaypoint();
  const TeleportWaypoint& _waypoint(int i) const;

  Orvane::SharedPtr<Orvane::MemberCallback<StarSeed> > mCurveReceiver;
};

}  // namespace Zelvo
