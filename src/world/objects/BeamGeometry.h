// The shapes a temperature beam is drawn and collided with, on plain inputs: the drawn radius of
// the switch-off flare, one segment's triangle strip from the beam profile, and the matter bar of
// one segment with its mitred joints and the notch where the last leg crosses an earlier one.
// Free functions: the caller owns every buffer they fill.
#pragma once

#include <utility>
#include <vector>

#include "Math/Vector2.h"

namespace Zelvo {
namespace BeamGeometry {

// Six (along, across) pairs: three for the start cap, three for the end cap.
typedef std::pair<float, float> ProfilePoint;
static constexpr int kProfilePoints = 6;
static constexpr int kStripVertices = 2 * kProfilePoints;

// A segment's unit direction (its raw difference when shorter than 1e-8), left perpendicular
// and length.
struct SegmentFrame {
  Orvane::Vector2 u, n;
  float length;
};
SegmentFrame segmentFrame(const Orvane::Vector2& a, const Orvane::Vector2& b);

// The radius drawn while the beam flares and fades after firing; radius itself when cooldown
// has run out.
float drawnRadius(float radius, float cooldown, float duration);

struct StripLook {
  float widthScale;
  float textureStretch;
  float textureRepeat;
  float cellScaleX;
};

// kStripVertices positions and texture coordinates of the segment a-b drawn at radius r.
void fillStrip(const Orvane::Vector2& a, const Orvane::Vector2& b, float r, const StripLook& look,
               const ProfilePoint* profile, Orvane::Vector2* positions, Orvane::Vector2* uvs);

// The crossing of the infinite lines through p0, p1 and q0, q1; false when either is shorter
// than 1e-8 or they are parallel.
bool lineCross(const Orvane::Vector2& p0, const Orvane::Vector2& p1, const Orvane::Vector2& q0,
               const Orvane::Vector2& q1, Orvane::Vector2& at);

// A bar's edges: the left one from ls to le, the right one from rs to re.
struct BarEdges {
  Orvane::Vector2 ls, rs, re, le;
};

// The mitre corners of a bar end against the neighbouring segment a-b whose offset lines lie w
// to either side; true when they form a true mitre (equal distance from a or from b, within 0.1).
bool matterRayShapePt(const BarEdges& edges, const Orvane::Vector2& a, const Orvane::Vector2& b, float w,
                      Orvane::Vector2& left, Orvane::Vector2& right);

// The four notch points, in outline order, where the bar's edges cross the band of the earlier
// segment a-b; false when they do not cross it.
bool matterRayShapePt(const BarEdges& edges, const Orvane::Vector2& a, const Orvane::Vector2& b, float w,
                      Orvane::Vector2* notch);

// The world outline of segment i's bar of half width w (counter-clockwise: LS, RS, the notch
// points if any, RE, LE) into outline, which is cleared first. points must have i + 2 points.
void buildBar(const std::vector<Orvane::Vector2>& points, size_t i, float w, bool reflected,
              std::vector<Orvane::Vector2>& outline);

}  // namespace BeamGeometry
}  // namespace Zelvo
