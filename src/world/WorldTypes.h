// The types the world's concerns share: the per-cell record, the strip walk's rows and nodes, the
// dots drawn on algae and coal, what a raycast finds, and the policies the strip walk and the
// pool search are made from. A base of Zelvo::World, which names them as its own
// (World::MaterialInfo, World::CS_Solid).
#pragma once

#include <cstdint>
#include <vector>

#include "Graphics/Color.h"
#include "Graphics/PositionTwoTextureColorVert.h"
#include "Math/Vector2.h"
#include "game/ZC.h"

namespace Zelvo {

class InteractiveObject;

// Strip-walk region policies: whether a cell of material `cell` belongs to the region of a pass
// over material `pass`. The walk is one template; only this test differs.
struct ConsiderSameDefault {
  static bool belongs(int cell, int pass) { return cell == pass; }
};
struct ConsiderSameRockOutline {
  static bool belongs(int cell, int pass) { return (cell == ZC::MT_ROCK) == (pass == ZC::MT_ROCK); }
};
struct ConsiderSameAll {
  static bool solid(int m) { return m != ZC::MT_EMPTY && m != ZC::MT_ALGAE; }
  static bool belongs(int cell, int pass) { return solid(cell) == solid(pass); }
};

// Pool-search policies: which particles a pool search takes in, by their temperature. The search
// is one template; only this test differs.
struct ConsiderPoolFreezing {
  static bool accepts(float t) { return t <= -ZC::TEMP_THRESHOLD; }
};
struct ConsiderPoolBoiling {
  static bool accepts(float t) { return t >= ZC::TEMP_THRESHOLD; }
};
struct ConsiderPoolAny {
  static bool accepts(float) { return true; }
};

struct WorldTypes {
  // One row of the edge walk, indexed by a cell's four-bit edge mask (1 toward y - 1, 2 toward
  // x + 1, 4 toward y + 1, 8 toward x - 1). Directions and kept masks are edge bits, -1 none;
  // corners are in half-cell units from the cell centre. The walk does not read the closing
  // edges; it has strip-end tables of its own.
  struct EdgeWalkEntry {
    int forward;
    int backward;
    int forwardTurn;
    int backwardTurn;
    Orvane::Vector2 startCorner;
    Orvane::Vector2 endCorner;
    int keepAhead;
    int keepBehind;
    int closingForward;
    int closingBackward;
  };

  // The per-cell record of mCells; also the value of mBurningCells. Edge masks use the edge bits
  // (1 toward y - 1, 2 toward x + 1, 4 toward y + 1, 8 toward x - 1).
  struct MaterialInfo {
    Orvane::Vector2 segmentStart;
    Orvane::Vector2 segmentEnd;
    int closestEdgeCell;
    uint8_t segmentTag;
    uint8_t material;
    // Wood: 0 not burning, 1 lit, counted up while burning. Algae: water absorbed toward growing.
    uint8_t burnAmount;
    // Wood only: 0..100, paces the burning and places the charred-edge sprite.
    int woodValue;
    uint8_t collisionStatus;
    uint8_t smoothingEdges;
    uint8_t outlineEdges;
    uint8_t collisionEdges;
    uint8_t charred;
  };

  // The leaf drawn on an algae cell.
  struct AlgaeDot {
    float x, y;
    int variant;
    float baseSway, sway;
    float baseWidth, baseHeight, width, height;
    float animTime;
    float phaseSpeed;
    bool placedByLevel;
    // Algae dots in the level, this one included, when it was made; the drawing thins out the
    // later ones.
    int ordinal;
    // 0 not burning, 0.1 lit, burnt through at 0.5.
    float burnAmount;
    int fireFrame;
  };

  // The glowing lump drawn on a coal cell.
  struct CoalDot {
    float x, y;
    int image;
    float angle;
    float sizeX, sizeY;
    Orvane::Color color;
    float glowTime;
    bool glowRising;
    bool everyThird;
  };

  // A cell's collision status: open, at the surface with a segment of its own, or inside.
  enum CollisionStatus { CS_Open = 0, CS_Surface = 1, CS_Solid = 2 };

  // What a ray met first. The cell is set only for terrain hits, the perpendicular only for
  // object hits.
  struct RaycastResults {
    InteractiveObject* hitObject;
    int hitMaterial;
    int hitCellX;
    int hitCellY;
    Orvane::Vector2 hitPoint;
    Orvane::Vector2 hitPerpendicular;
    float distance;
  };

  // What a raycast's object filter is given; it sets skip to pass over the object.
  struct RaycastFilterData {
    InteractiveObject* object;
    bool skip;
  };

  // Which of a cell's three edge masks a strip pass walks.
  enum EdgeTypeFlag { ETF_Smoothing = 0, ETF_Outline = 1, ETF_Collision = 2 };

  // What a strip pass emits.
  enum StripOutput { SO_Fill = 1, SO_Outline = 2, SO_Collision = 4 };

  // One recorded cell of a strip walk. Kind: 2 recorded, 1 a step, 0 a single-cell corner. The
  // pivot is the cell whose centre a moved step point is measured from.
  struct StripNode {
    int x, y;
    int pivotX, pivotY;
    int edges;
    int kind;
    uint8_t hasFirst, hasSecond;
    Orvane::Vector2 first, second;
  };
  static constexpr int mStripNodeCapacity = 1 << (2 * ZC::VIS_BLOCK_SHIFT_SIZE);

  // The way a one-cell tunnel runs, as an edge bit.
  enum Direction { D_Up = 1, D_Right = 2, D_Down = 4, D_Left = 8 };

  static constexpr int NUM_MATERIAL_SHADES = 5;  // none, dirt, wood, rock, ice
  static constexpr int NUM_MATERIALS = 8;
  static constexpr int EDGE_WALK_CASES = 16;

  // What the strip passes and the mesh builders append terrain vertices to.
  typedef std::vector<Orvane::PositionTwoTextureColorVert> VertexList;
};

}  // namespace Zelvo
