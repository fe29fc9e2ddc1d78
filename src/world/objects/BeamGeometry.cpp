/*
 * Computes beam shapes from a polyline of points, keeping no state between calls. For drawing,
 * fillStrip lays a capped profile along one segment at a radius that drawnRadius can supply. For
 * collision, buildBar makes a rectangle around one segment, then reshapes it against the other
 * legs of a reflected beam. Both matterRayShapePt overloads intersect the bar's edges with another
 * leg's offset lines, and isMitre decides which of them accepts the result: corners for a joint,
 * or a notch for a crossing.
 */
#include "world/objects/BeamGeometry.h"

#include <algorithm>
#include <cmath>

namespace Zelvo {
namespace BeamGeometry {

namespace {

const float kTiny = 1e-8f;
const float kStartBack = 3.0f;
const float kEndForward = 1.1f;
const float kMitreSlack = 0.1f;
const float kPi = 3.14159265f;

float cross(const Orvane::Vector2& a, const Orvane::Vector2& b) {
  return a.x * b.y - a.y * b.x;
}

// The offset lines of segment a-b, w to its left and to its right, each as two points.
struct OffsetLines {
  Orvane::Vector2 leftA, leftB, rightA, rightB;
  float length;
};

// The negated comparison also rejects a NaN length, so bad points end here instead of spreading
// into the offset lines.
bool offsetLines(const Orvane::Vector2& a, const Orvane::Vector2& b, float w, OffsetLines& out) {
  const SegmentFrame f = segmentFrame(a, b);
  if (!(f.length > kTiny)) return false;
  out.leftA = a + f.n * w;
  out.leftB = b + f.n * w;
  out.rightA = a - f.n * w;
  out.rightB = b - f.n * w;
  out.length = f.length;
  return true;
}

bool sameDistance(const Orvane::Vector2& p, const Orvane::Vector2& q, const Orvane::Vector2& from) {
  return std::fabs(p.distance(from) - q.distance(from)) <= kMitreSlack;
}

// At a true joint both corners are equally far from the shared point. For two legs of half width 1
// meeting at a right angle, each corner is about 1.41 from the joint. When a leg crosses
// elsewhere, the distances generally differ by more than the slack.
bool isMitre(const Orvane::Vector2& left, const Orvane::Vector2& right, const Orvane::Vector2& a,
             const Orvane::Vector2& b) {
  return sameDistance(left, right, a) || sameDistance(left, right, b);
}

// The crossings of the bar's left and right edges with the same-side offset lines.
bool sameSideCrossings(const BarEdges& e, const OffsetLines& o, Orvane::Vector2& left,
                       Orvane::Vector2& right) {
  return lineCross(e.ls, e.le, o.leftA, o.leftB, left) && lineCross(e.rs, e.re, o.rightA, o.rightB, right);
}

// When the crossings form no mitre, the end keeps the corners it had, so a failed attempt costs
// nothing.
void mitre(BarEdges& e, const Orvane::Vector2& a, const Orvane::Vector2& b, float w, bool atStart) {
  Orvane::Vector2 left, right;
  if (!matterRayShapePt(e, a, b, w, left, right)) return;
  (atStart ? e.ls : e.le) = left;
  (atStart ? e.rs : e.re) = right;
}

}  // namespace

SegmentFrame segmentFrame(const Orvane::Vector2& a, const Orvane::Vector2& b) {
  SegmentFrame f;
  f.u = b - a;
  f.length = f.u.length();
  if (f.length > kTiny) f.u /= f.length;
  f.n = Orvane::Vector2(-f.u.y, f.u.x);
  return f;
}

// Cooldown runs down from duration to 0. With radius 1 and duration 1, a cooldown of 1 gives 1,
// 0.5 gives 2 from either formula, so the curve has no jump at the middle, and values near 0
// shrink the radius toward 0.
float drawnRadius(float radius, float cooldown, float duration) {
  if (!(cooldown > 0)) return radius;
  const float t = std::min(1.0f, std::max(0.0f, (duration - cooldown) / duration));
  const float s = std::sin(kPi * t);
  return t <= 0.5f ? radius * (1 + s) : 2 * radius * s;
}

void fillStrip(const Orvane::Vector2& a, const Orvane::Vector2& b, float r, const StripLook& look,
               const ProfilePoint* profile, Orvane::Vector2* positions, Orvane::Vector2* uvs) {
  const SegmentFrame f = segmentFrame(a, b);
  for (int k = 0; k < kProfilePoints; ++k) {
    // The first three profile points are measured from a and the last three from b. Their offsets
    // scale with r alone, so the caps keep their shape on a segment of any length.
    const float along = r * profile[k].first + (k >= kProfilePoints / 2 ? f.length : 0.0f);
    const Orvane::Vector2 c = a + f.u * along;
    const float h = look.widthScale * r * profile[k].second;
    positions[2 * k] = c + f.n * h;
    positions[2 * k + 1] = c - f.n * h;
    // The texture coordinate follows distance along the beam rather than a 0 to 1 span, so a
    // longer segment repeats the texture instead of stretching it.
    const float s = look.textureStretch * (-(look.cellScaleX * along) / look.textureRepeat);
    uvs[2 * k] = Orvane::Vector2(s, 0);
    uvs[2 * k + 1] = Orvane::Vector2(s, 1);
  }
}

bool lineCross(const Orvane::Vector2& p0, const Orvane::Vector2& p1, const Orvane::Vector2& q0,
               const Orvane::Vector2& q1, Orvane::Vector2& at) {
  const Orvane::Vector2 d = p1 - p0, e = q1 - q0;
  const float dl = d.length(), el = e.length();
  if (!(dl > kTiny) || !(el > kTiny)) return false;
  const float denominator = cross(d, e);
  // Lines within 1e-5 radians of parallel would cross hundreds of thousands of widths out.
  if (!(std::fabs(denominator) > 1e-5f * dl * el)) return false;
  // For the line (0,0)-(2,0) and the line (1,-1)-(1,1) the denominator is 4 and the numerator 2,
  // so t is 0.5 and the crossing is (1,0). A t outside 0..1 is accepted, because mitre corners
  // often lie beyond the ends of an edge.
  const float t = cross(q0 - p0, e) / denominator;
  at = p0 + d * t;
  return std::isfinite(at.x) && std::isfinite(at.y);
}

bool matterRayShapePt(const BarEdges& edges, const Orvane::Vector2& a, const Orvane::Vector2& b, float w,
                      Orvane::Vector2& left, Orvane::Vector2& right) {
  OffsetLines o;
  return offsetLines(a, b, w, o) && sameSideCrossings(edges, o, left, right) && isMitre(left, right, a, b);
}

bool matterRayShapePt(const BarEdges& edges, const Orvane::Vector2& a, const Orvane::Vector2& b, float w,
                      Orvane::Vector2* notch) {
  OffsetLines o;
  Orvane::Vector2 p1, p2, p3, p4;
  if (!offsetLines(a, b, w, o) || !sameSideCrossings(edges, o, p1, p2) || isMitre(p1, p2, a, b)) return false;
  // p1 lies on the left offset line, so being within one length of both its ends puts it between
  // them. A crossing on the line's extension makes no notch.
  if (p1.distance(o.leftB) > o.length || p1.distance(o.leftA) > o.length) return false;
  if (!lineCross(edges.ls, edges.le, o.rightA, o.rightB, p3) ||
      !lineCross(edges.rs, edges.re, o.leftA, o.leftB, p4))
    return false;
  // Whichever offset line the left edge meets first is the near side of the band. The outline goes
  // up the right edge to the near side, crosses to the left edge, follows it to the far side and
  // crosses back, which cuts the band out of the bar.
  const bool leftFarther = p1.distance(edges.ls) > p3.distance(edges.ls);
  notch[0] = leftFarther ? p2 : p4;
  notch[1] = leftFarther ? p3 : p1;
  notch[2] = leftFarther ? p1 : p3;
  notch[3] = leftFarther ? p4 : p2;
  return true;
}

void buildBar(const std::vector<Orvane::Vector2>& points, size_t i, float w, bool reflected,
              std::vector<Orvane::Vector2>& outline) {
  outline.clear();
  if (i + 1 >= points.size()) return;
  // The check above guarantees at least two points, so this unsigned subtraction cannot wrap.
  const size_t last = points.size() - 2;
  const SegmentFrame f = segmentFrame(points[i], points[i + 1]);
  // A reflected beam keeps the ends that touch a mirror; a one-leg beam counts as a first leg.
  const bool back = !reflected || i == 0 || i != last;
  const bool forward = !reflected || i != 0;
  // In a reflected beam of three legs, the first is lengthened behind, the middle at both ends and
  // the last ahead.
  const Orvane::Vector2 a = points[i] - f.u * (back ? kStartBack : 0.0f);
  const Orvane::Vector2 b = points[i + 1] + f.u * (forward ? kEndForward : 0.0f);
  BarEdges e{a + f.n * w, a - f.n * w, b - f.n * w, b + f.n * w};
  Orvane::Vector2 notch[4];
  bool notched = false;
  if (reflected) {
    if (i > 0) mitre(e, points[i - 1], points[i], w, true);
    if (i < last) mitre(e, points[i + 1], points[i + 2], w, false);
    // Runs for the last leg alone and stops short of the leg before it, whose joint is mitred
    // above. With last equal to 3 it tries legs 0 and 1. The first notch ends the search, since
    // the outline has room for one; until then an earlier leg may still mitre the far end.
    for (size_t j = 0; i == last && last >= 2 && j + 2 <= last && !notched; ++j) {
      notched = matterRayShapePt(e, points[j], points[j + 1], w, notch);
      if (!notched) mitre(e, points[j], points[j + 1], w, false);
    }
  }
  outline.push_back(e.ls);
  outline.push_back(e.rs);
  if (notched) outline.insert(outline.end(), notch, notch + 4);
  outline.push_back(e.re);
  outline.push_back(e.le);
}

}  // namespace BeamGeometry
}  // namespace Zelvo
