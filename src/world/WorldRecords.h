// The records the world's stages hand each other and its users: what loading reads from the meta
// file, the fingers' queue, a switch's animation, an explosion's strength, the objects' reports
// and the temperature pools. A base of Zelvo::World, which names them as its own
// (World::TouchEvent, World::TC_Heat).
#pragma once

#include <string>
#include <vector>

#include "Graphics/Color.h"
#include "Math/Vector2.h"
#include "Utilities/PropertyList.h"

namespace Zelvo {

class InteractiveObject;
class World;

struct WorldRecords {
  // ---- Loading (WorldLoading*, WorldMetaFile, WorldLoadedObjects) ----
  struct RegionInfo {
    int topLeftX, topLeftY;
    int bottomRightX, bottomRightY;
    Orvane::PropertyList properties;
  };
  // One per star seed; this stage fills in only the seed.
  struct powerupInfo {
    InteractiveObject* seed;
    float rate;
    float timer;
    bool started;
    int count;
    bool active;
    InteractiveObject* fan;
    bool done;
  };
  // A row of the keyword table: what a level's "Type" (lower-cased) creates. A kind brings its
  // row with its class; a keyword without a row is a plain object.
  struct ObjectKeyword {
    const char* keyword;
    int code;
    InteractiveObject* (*create)(World& world, const Orvane::Vector2& position, float angle);
  };

  // ---- Objects (WorldStep.cpp) ----
  struct SwitchAnimInfo {
    float time;
    int pulses;
  };

  // ---- Fingers (WorldTouches.cpp) ----
  enum TouchEventKind { TE_Down = 0, TE_Moved = 1, TE_Up = 2 };
  enum TouchOwnerKind { TO_Digging = 0, TO_Object = 1 };
  struct TouchEvent {
    int kind;
    int finger;
    Orvane::Vector2 position;
    Orvane::Vector2 previous;
  };
  // The object is not owned; null for a digging finger.
  struct TouchOwner {
    int kind;
    InteractiveObject* object;
  };

  // ---- Explosions (WorldExplosions.cpp) ----
  struct ExplosionStrength {
    float radius;
    float power;
  };

  // ---- Object reports (WorldObjectReports.cpp) ----
  // Which receiver a report comes to; each receives the record of its object's kind.
  enum ObjectReport {
    OR_Spout = 0,
    OR_StarSeed,
    OR_Bomb,
    OR_Switch,
    OR_Collectible,
    OR_IcyHot,
    OR_Fan,
    OR_FanParticle,
    OR_BloatleVacuum,
    OR_WaterBalloon,
    NUM_OBJECT_REPORTS
  };
  // What the in-game screen's collectible callback receives.
  struct CollectibleCallbackData {
    std::string id;
    Orvane::Vector2 position;
    Orvane::Vector2 size;
    Orvane::Color color;
  };

  // ---- Temperature pools (WorldPoolSearch.cpp, WorldTemperature.cpp) ----
  // Heat or cold; a pool is the body of same-fluid particles connected to a touched one.
  enum TempChange { TC_Heat = 0, TC_Cool = 1, TC_Neutral = 3 };
  // How the decoration spawned over a pool moves: the turned ones swirl round the centre.
  enum PoolParticleMovement {
    PPM_Random = 0,
    PPM_AwayFromCentre = 1,
    PPM_TowardCentre = 2,
    PPM_TurnedLeft = 3,
    PPM_TurnedRight = 4,
    PPM_WithParticle = 5
  };
  // A pool's particle slots, ascending.
  typedef std::vector<unsigned> Pool;
  // One kind of decoration over a pool: images first..last of mEffectTextures, the chance per
  // pool particle, the motion, and the ranges of lifetime, spin and of start and end size as
  // multiples of the fluid particle's size.
  struct PoolDecoration {
    int firstImage, lastImage;
    float chance;
    PoolParticleMovement movement;
    float speed;
    float lifeMin, lifeMax;
    float spinMin, spinMax;
    float startMin, startMax;
    float endMin, endMax;
  };
};

}  // namespace Zelvo
