/*
 * Turns a list of local points into a pipe's collision outline and its visuals, and later eats
 * that pipe up from one end. A smooth pipe derives one outline that feeds both the collision shape
 * and the textured strip; a segmented one builds its outline and its sprites separately.
 * mPathPoints stays whole during a burst: explode queues points along it, update fires them one by
 * one, and _trimVisuals lays the remaining part again through the same path methods. _recalcLength
 * must run after mPathPoints or the pipe type changes, because interpolation, burst and trimming
 * all measure by its lengths.
 */
#include "world/objects/Pipe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "fluids/Fluids.h"
#include "Graphics/Sprite.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/TextureManager.h"
#include "Math/VectorTools.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"
#include "world/World.h"

namespace Zelvo {

namespace {

using Orvane::Vector2;

const float kPi = 3.14159265f;
const float kTwoPi = 6.28318531f;
const float kDegreesToRadians = 0.017453292f;
const float kRadiansToDegrees = 57.2957795f;
// With one sample, the step 1 / (samples - 1) in _buildSmoothOutline would divide by zero.
const int kMinSegmentsPerCurve = 2;
const int kMaxSegmentsPerCurve = 64;
const int kMaxMarkers = 64;
// A path is drawn with a sprite or two per point; beyond this a level is broken, not big.
const size_t kMaxPathPoints = 4096;
// Counts the gaps between burst points; explode lays one point more than this at most.
const int kMaxBurstPoints = 1000;
const int kChordsPerSection = 24;
const float kBurstInterval = 0.1f;
const float kElapsed = 1e-5f;
const float kBurstPower = 1000;
const float kBurstRadiusPerWidth = 3;
const float kBurstSpacingPerWidth = 4;
const float kHighlightShare = 0.85f;
const float kMarkerScale = 0.5f;
const Orvane::Color kMarkerTint(255, 0, 255, 255);
const Orvane::Color kBackHighlight(255, 255, 180, 255);

// v over its length by the bit-level inverse root; a zero vector stays zero.
Vector2 fastUnit(const Vector2& v) {
  const float s = v.x * v.x + v.y * v.y;
  // The negated test also catches a NaN sum, which gives (0, 0) as well.
  if (!(s > 0.0f)) return Vector2(0, 0);
  return v * Fluids::approximateInverseSqrt(s);
}

// The normal of the two backward directions' mean, scaled to about unit length.
Vector2 meanNormal(const Vector2& u1, const Vector2& u2) {
  // For a path running along +x both backward directions are (-1, 0) and the result is (0, -1).
  // That is the side both outlines list first.
  return fastUnit(Vector2(-(u1.y + u2.y) / 2, (u1.x + u2.x) / 2));
}

float fastLength(const Vector2& v) {
  return Fluids::approximateSqrt(v.x * v.x + v.y * v.y);
}

// The bit-level roots are a little off, so a straight line can give a cosine past 1.
float clampedAcos(float c) {
  return std::acos(std::max(-1.0f, std::min(1.0f, c)));
}

Vector2 exactUnit(const Vector2& v) {
  return Orvane::VectorTools::unitOrSelf(v);
}

float finiteOrZero(float v) {
  return std::isfinite(v) ? v : 0.0f;
}

// Brings an angle into one positive turn, so -90 degrees becomes 270; fmod keeps the sign of its
// input, hence the correction.
float wrapAngle(float a) {
  a = std::fmod(a, kTwoPi);
  return a < 0 ? a + kTwoPi : a;
}

// Moves a channel 85% of the way, truncating the step: from 100 to 255 the step is 131.75, and the
// result 231.
uint8_t towards(uint8_t from, uint8_t to) {
  const int v = int(from) + int((float(to) - float(from)) * kHighlightShare);
  return uint8_t(std::max(0, std::min(255, v)));
}

// Matches parts of names, so the markers called WoodplugElbowSprite count as pipe sprites too.
bool isPipeSpriteName(const char* name) {
  const std::string text(name);
  return Orvane::StringHelper::stringContains(text, "PipeSprite") ||
         Orvane::StringHelper::stringContains(text, "ElbowSprite");
}

}  // namespace

Pipe::Pipe(Orvane::Vector2 position, float angle, Orvane::Vector2 scale)
    : InteractiveObject(position, angle, scale, true, false) {
  mType = IOT_Pipe;
}

Pipe::~Pipe() {
  delete[] mStripLocal;
  delete[] mStripWorld;
  delete[] mStripUV;
  mStripLocal = mStripWorld = mStripUV = nullptr;
}

void Pipe::setProperties(const Orvane::PropertyList& list) {
  InteractiveObject::setProperties(list);
  if (const Orvane::Property* type = list.getValueForKey("PipeType")) {
    const std::string text = Orvane::StringHelper::toLower(type->asString());
    if (text == "smooth") mPipeType = PT_Smooth;
    if (text == "segmented") mPipeType = PT_Segmented;
  }
  _readFiniteFloat(list, "PipeWidth", mPipeWidth);
  if (const Orvane::Property* name = list.getValueForKey("SegmentedSprite_StraightName"))
    mStraightSpriteName = name->asString();
  _readFiniteFloat(list, "SegmentedSprite_AngleOffset", mAngleOffset, kDegreesToRadians);
  if (const Orvane::Property* samples = list.getValueForKey("Smooth_SegmentsPerCurve")) {
    const int n = samples->asInt();
    mSegmentsPerCurve = std::max(kMinSegmentsPerCurve, std::min(kMaxSegmentsPerCurve, n));
    if (n != mSegmentsPerCurve)
      Orvane::Logger::printf("ZDL", Orvane::Logger::WARN, "pipe '%s': Smooth_SegmentsPerCurve %d; %d used\n",
                             getName(), n, mSegmentsPerCurve);
  }
  if (const Orvane::Property* texture = list.getValueForKey("Smooth_Texture"))
    mSmoothTexture = Orvane::TextureManager::getManager()->getTexture(
        texture->asString(), Orvane::SharedPtr<Orvane::Callback>(), Orvane::FileManager::PP_TryPlatformTags,
        false);
  // The path is laid at once with the members as they stand, so type, width, straight sprite,
  // sample count and smooth texture have to be read above this block. The lengths come last
  // because they depend on the points and the type.
  if (const Orvane::Property* points = list.getValueForKey("PathPoints")) {
    _readPathPoints(points->asString());
    updateCollisionByPath(mPathPoints);
    updateVisualsByPath(mPathPoints);
    _recalcLength();
  }
  if (const Orvane::Property* p = list.getValueForKey("GenerateCollision"))
    mGenerateCollision = p->asInt() == 1;
  if (const Orvane::Property* corners = list.getValueForKey("SegmentedCorners"))
    _readCornerTextures(corners->asString());
  if (const Orvane::Property* p = list.getValueForKey("SegmentedSpritesAreForeground"))
    mSpritesAreForeground = p->asInt() == 1;
  if (const Orvane::Property* p = list.getValueForKey("SegmentedSpritesAddEndcaps"))
    mAddEndcaps = p->asInt() == 1;
  _readFiniteFloat(list, "SegmentedSprite_StraightRepeatStep", mStraightRepeatStep);
  _readFiniteFloat(list, "SegmentedSprite_CornerScaleFactor", mCornerScaleFactor);
  _readFiniteFloat(list, "SegmentedSprite_EndSegmentMinDistance", mEndSegmentMinDistance);
}

// "x y" pairs between commas; a missing number reads 0, and so does one that is not finite. An
// empty text is no path.
void Pipe::_readPathPoints(const std::string& text) {
  mPathPoints.clear();
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return;
  bool warned = false;
  for (const std::string& piece : Orvane::StringHelper::split(text, ',')) {
    if (mPathPoints.size() >= kMaxPathPoints) {
      Orvane::Logger::printf("ZDL", Orvane::Logger::WARN, "pipe '%s': PathPoints past %zu points ignored\n",
                             getName(), kMaxPathPoints);
      break;
    }
    float x = 0, y = 0;
    std::sscanf(piece.c_str(), "%f %f", &x, &y);
    if ((!std::isfinite(x) || !std::isfinite(y)) && !warned) {
      warned = true;
      Orvane::Logger::printf("ZDL", Orvane::Logger::WARN, "pipe '%s': a path point is not finite; 0 used\n",
                             getName());
    }
    mPathPoints.push_back(Vector2(finiteOrZero(x), finiteOrZero(y)));
  }
}

// Each entry is an angle in degrees, a colon and a texture name without its extension, which the
// callers add. Entries that do not split into two parts are skipped, a key that is no number reads
// 0, and a repeated key replaces the earlier name. The map is not cleared first, so a second
// reading adds to it.
void Pipe::_readCornerTextures(const std::string& text) {
  for (const std::string& entry : Orvane::StringHelper::split(text, ',')) {
    const std::vector<std::string> parts = Orvane::StringHelper::split(entry, ':');
    if (parts.size() != 2) continue;
    float key = 0;
    std::sscanf(parts[0].c_str(), "%f", &key);
    mCornerTextures[finiteOrZero(key)] = parts[1];
  }
}

std::string Pipe::_cornerTextureFor(float angle) const {
  const std::string* best = nullptr;
  float bestDistance = 0;
  // The map runs in ascending order and only a strictly smaller distance wins: with keys 90 and
  // 180, an angle of 135 is 45 from both and takes 90.
  for (const auto& entry : mCornerTextures) {
    const float d = std::fabs(entry.first - angle);
    if (best && !(d < bestDistance)) continue;
    best = &entry.second;
    bestDistance = d;
  }
  return best ? *best : std::string();
}

// Visuals go before the markers: laying a segmented pipe removes its old sprites and restarts the
// sprite range, which updateNodeExten then extends.
void Pipe::updateByPath(const std::vector<Orvane::Vector2>& points, int segmentCount) {
  updateCollisionByPath(points);
  updateVisualsByPath(points);
  updateNodeExten(points, segmentCount);
}

// Builds the smooth outline itself, as updateVisualsByPath does, so either of the two can be
// called alone and in any order.
void Pipe::updateCollisionByPath(const std::vector<Orvane::Vector2>& points) {
  if (mPipeType == PT_Smooth) {
    _buildSmoothOutline(points);
    if (mGenerateCollision) _setFirstShape(mSmoothOutline);
  } else if (mPipeType == PT_Segmented) {
    if (!mGenerateCollision) {
      _removeCollisionShapes();
      return;
    }
    std::vector<Vector2> outline;
    _buildSegmentedOutline(points, outline);
    _setFirstShape(outline);
  }
}

void Pipe::updateVisualsByPath(const std::vector<Orvane::Vector2>& points) {
  if (mPipeType == PT_Smooth) {
    _buildSmoothOutline(points);
    _buildSmoothStrip();
  } else if (mPipeType == PT_Segmented) {
    _removePipeSprites();
    // With nothing laid the range is empty, so a highlight touches no other sprite.
    mFirstPipeSprite = mLastPipeSprite = int(_chosenList().size()) - 1;
    if (points.size() < 2) return;
    _layStraightSprites(points);
    // The range excludes its first index and includes its last. With two sprites already in the
    // list and three laid now, it is 1 to 4 and covers indices 2, 3 and 4.
    mLastPipeSprite = int(_chosenList().size()) - 1;
  }
}

// Neighbouring sections share a point: section 0 uses points 0 to 3, section 1 points 3 to 6. The
// end point is passed ahead of the second control point. k must be below _sectionCount, since no
// bounds are checked here.
Vector2 Pipe::_bezierPoint(const std::vector<Orvane::Vector2>& p, size_t k, float t) const {
  return Orvane::VectorTools::bezierInterp(p[3 * k], p[3 * k + 1], p[3 * k + 3], p[3 * k + 2], t);
}

// Gives 2 * sections * samples points, so seven path points with ten samples make 40. The second
// side is appended in reverse, which makes point i and point m - 1 - i face each other across the
// pipe; _buildSmoothStrip depends on that pairing.
void Pipe::_buildSmoothOutline(const std::vector<Orvane::Vector2>& points) {
  mSmoothOutline.clear();
  const size_t sections = _sectionCount(points.size());
  const int samples = mSegmentsPerCurve;
  const float step = 1.0f / float(samples - 1);
  const float h = mPipeWidth / 2;
  std::vector<Vector2> right;
  for (size_t k = 0; k < sections; ++k) {
    for (int i = 0; i < samples; ++i) {
      // At a section's ends the neighbours lie at a parameter just below 0 or above 1. The curve
      // is extended there, so the end normals are found in the same way as the inner ones.
      const Vector2 prev = _bezierPoint(points, k, float(i - 1) * step);
      const Vector2 cur = _bezierPoint(points, k, float(i) * step);
      const Vector2 next = _bezierPoint(points, k, float(i + 1) * step);
      const Vector2 n = meanNormal(fastUnit(prev - cur), fastUnit(cur - next));
      mSmoothOutline.push_back(cur + n * h);
      right.push_back(cur - n * h);
    }
  }
  mSmoothOutline.insert(mSmoothOutline.end(), right.rbegin(), right.rend());
}

// Offsets each point to both sides along the mean normal of its two segments. The sides are
// collected separately and joined with the second reversed, so the result runs round the pipe as
// one closed outline.
void Pipe::_buildSegmentedOutline(const std::vector<Orvane::Vector2>& p, std::vector<Orvane::Vector2>& out) {
  out.clear();
  const size_t n = p.size();
  if (n < 2) return;
  const float h = mPipeWidth / 2;
  const float split = mCornerSplitAngle * kDegreesToRadians;
  std::vector<Vector2> right;
  for (size_t i = 0; i < n; ++i) {
    const bool inner = i > 0 && i + 1 < n;
    // At either end one of the two directions runs from a point to itself and comes out zero, so
    // the mean normal is that of the only segment there.
    const Vector2 a = i == 0 ? p[0] : p[i - 1];
    const Vector2 b = i == 0 ? p[1] : (i + 1 == n ? p[n - 2] : p[i]);
    const Vector2 c = i + 1 == n ? p[n - 1] : p[i + 1];
    const Vector2 u1 = fastUnit(a - b), u2 = fastUnit(b - c);
    const Vector2 normal = meanNormal(u1, u2);
    float distance = h;
    bool bevelLeft = false, bevelRight = false;
    if (inner) {
      // theta is half the turn at this corner. Dividing by its cosine keeps the edges half a width
      // from the centre line: width 1.8 and a 60 degree turn give theta 30 and 0.9 / 0.866, about
      // 1.04.
      const float theta =
          clampedAcos((u2.x * normal.y - u2.y * normal.x) / (fastLength(normal) * fastLength(u2)));
      distance = h / std::cos(theta);
      const float turn = u2.x * u1.y - u2.y * u1.x;
      Orvane::Logger::printf("KTB", Orvane::Logger::DEBUG, "i: %i angle: %f distance: %f dot: %f", int(i),
                             double(theta * kRadiansToDegrees), double(distance), double(turn));
      if (theta > split) {
        // A sharp corner would push a single point far out: at a 120 degree turn theta is 60 and
        // the distance 1.8. Two points at 0.9 / cos 30, about 1.04, cut the tip off instead. Only
        // the outer side of the turn is split, and the sign of turn tells which side that is.
        distance = h / std::cos(theta / 2);
        bevelLeft = turn <= 0;
        bevelRight = turn > 0;
      }
    }
    // Each lies midway between the mean normal and one segment's own normal, theta / 2 from both,
    // which is why the split distance uses half of theta.
    const Vector2 m1 = exactUnit(normal + Vector2(-u1.y, u1.x));
    const Vector2 m2 = exactUnit(normal + Vector2(-u2.y, u2.x));
    if (bevelLeft) {
      out.push_back(p[i] + m1 * distance);
      out.push_back(p[i] + m2 * distance);
    } else {
      out.push_back(p[i] + normal * distance);
    }
    // The right side is built back to front.
    if (bevelRight) {
      right.push_back(p[i] - m1 * distance);
      right.push_back(p[i] - m2 * distance);
    } else {
      right.push_back(p[i] - normal * distance);
    }
  }
  out.insert(out.end(), right.rbegin(), right.rend());
}

// Laying again overwrites slot 0 instead of adding a shape, so repeated trims do not pile up
// outlines, and shapes after the first stay.
void Pipe::_setFirstShape(const std::vector<Orvane::Vector2>& outline) {
  if (mShapes.empty()) {
    addShape(outline);
    return;
  }
  mShapes[0] = outline;
  updateShapes();
}

void Pipe::_removeCollisionShapes() {
  mShapes.clear();
  mGlobalShapes.clear();
  mExpandedShapes.clear();
}

// Turns the paired outline into vertices that alternate between the two sides, with a texture
// coordinate that grows with the distance covered. The three arrays share one size and are
// allocated again only when the count changes.
void Pipe::_buildSmoothStrip() {
  // The strip is counted in an int; an outline past that is no strip to draw.
  const size_t count = std::min(mSmoothOutline.size(), size_t(std::numeric_limits<int>::max()));
  const int m = int(count);
  if (m != mStripVertexCount) {
    delete[] mStripLocal;
    delete[] mStripWorld;
    delete[] mStripUV;
    mStripLocal = new Vector2[count]();
    mStripWorld = new Vector2[count]();
    mStripUV = new Vector2[count]();
  }
  const Vector2 minUV = mSmoothTexture ? mSmoothTexture->mMinUV : Vector2(0, 0);
  const Vector2 maxUV = mSmoothTexture ? mSmoothTexture->mMaxUV : Vector2(1, 1);
  float s = 0;
  for (int i = 0; m >= 2 && i < m / 2; ++i) {
    const Vector2& left = mSmoothOutline[size_t(i)];
    const Vector2& right = mSmoothOutline[size_t(m - 1 - i)];
    if (i > 0) {
      // The previous pair was already rewritten in this pass, so the distance belongs to the new
      // outline. The mean of both sides is used: 3 units at a repeat length of 6 advance the
      // texture by half.
      const float moved =
          (left.distance(mStripLocal[2 * i - 2]) + right.distance(mStripLocal[2 * i - 1])) / 2;
      s += moved / mSmoothRepeatLength;
    }
    mStripLocal[2 * i] = left;
    mStripLocal[2 * i + 1] = right;
    mStripWorld[2 * i] = transformPoint(left);
    mStripWorld[2 * i + 1] = transformPoint(right);
    mStripUV[2 * i] = Vector2(minUV.x + s, minUV.y);
    mStripUV[2 * i + 1] = Vector2(minUV.x + s, maxUV.y);
  }
  mStripVertexCount = m;
}

// Once no loads are pending the whole lists can go. Before that, only sprites with the pipe's
// names are taken out, from both lists, because the foreground flag may have changed since they
// were laid.
void Pipe::_removePipeSprites() {
  if (mPendingLoads <= 0) {
    removeAllSprites();
    return;
  }
  for (std::vector<SpriteInfo>* list : {&mSprites, &mBackSprites}) {
    for (auto it = list->begin(); it != list->end();) {
      Orvane::Sprite* sprite = it->sprite;
      if (!sprite || !isPipeSpriteName(sprite->getName())) {
        ++it;
        continue;
      }
      it = list->erase(it);
      // Detached before the delete, so that the parent is not left pointing at a dead child.
      if (sprite->getParent()) sprite->getParent()->removeChild(sprite);
      delete sprite;
    }
  }
}

Orvane::Sprite* Pipe::_addPipeSprite(const std::string& name, const std::string& texture, Vector2 position,
                                     float angle, Vector2 size, DrawLayer layer) {
  const Orvane::SharedPtr<Orvane::Texture> picture = Orvane::TextureManager::getManager()->getTexture(
      texture, Orvane::SharedPtr<Orvane::Callback>(), Orvane::FileManager::PP_TryPlatformTags, false);
  auto* sprite = new Orvane::Sprite(name, picture, Vector2(0, 0), Vector2(1, 1), 0, "IDLE", 0);
  // The flag given here is the one _chosenList() goes by; the line below relies on the new entry
  // being the last of that list.
  addSprite(sprite, position, angle, size, mSpritesAreForeground, layer);
  // Made whole here: nothing is left to arrive for it.
  _chosenList().back().loaded = true;
  return sprite;
}

// Lays one sprite per segment, centred on its midpoint, as long as the segment and as wide as the
// pipe. Needs at least two points, which updateVisualsByPath checks.
void Pipe::_layStraightSprites(const std::vector<Orvane::Vector2>& p) {
  const size_t n = p.size();
  Vector2 first = p[0], last = p[n - 1];
  const float worldAngle = getWorldAngle();
  for (size_t i = 0; i + 1 < n; ++i) {
    Vector2 a = p[i], b = p[i + 1], d = b - a;
    const bool end = i == 0 || i + 2 == n;
    // A short end segment grows outwards and keeps its inner point. With a minimum of 5, a first
    // segment from (0, 0) to (3, 0) now starts at (-2, 0). The moved end is passed on so that an
    // end cap sits on it.
    if (end && d.length() < mEndSegmentMinDistance) {
      d = exactUnit(d) * mEndSegmentMinDistance;
      if (i == 0) {
        a = b - d;
        first = a;
      } else {
        b = a + d;
        last = b;
      }
    }
    float angle = std::atan2(d.y, d.x);
    // Segments running opposite ways get the same orientation, so the texture keeps one side up.
    // With the default limits of 45 and 225 degrees, angle 0 gives phi 270 and is turned to 180,
    // while angle 180 gives phi 90 and stays. The world angle counts as it is at laying time.
    const float phi = wrapAngle(angle + worldAngle - kPi / 2);
    if (phi < mFlipMin || phi > mFlipMax) angle += kPi;
    Orvane::Sprite* sprite =
        _addPipeSprite("PipeSprite" + Orvane::StringHelper::intToStr(int(i + 1)), mStraightSpriteName,
                       (a + b) * 0.5f, angle, Vector2(d.length(), mPipeWidth), DL_Back);
    // With a repeat step the sprite stays hidden and only supplies place, size and texture to
    // _drawRepeatingSprite.
    sprite->setVisible(mStraightRepeatStep == 0);
    // Kept as the base colour that updatePathColor starts from and returns to.
    mPipeColour = sprite->getTint();
  }
  _layElbowSprites(p, first, last);
}

void Pipe::_layElbowSprites(const std::vector<Orvane::Vector2>& p, Vector2 first, Vector2 last) {
  const size_t n = p.size();
  // Without end caps only inner points get an elbow, so both neighbours of p[j] exist. With them
  // the loop includes the ends, where a neighbour is missing, and the directions stay (1, 0): the
  // bend is 0 and the 180 degree texture is used.
  const size_t from = mAddEndcaps ? 0 : 1, to = mAddEndcaps ? n : n - 1;
  const float side = mPipeWidth * mCornerScaleFactor;
  for (size_t j = from; j < to; ++j) {
    const Vector2 at = j == 0 ? first : (j + 1 == n ? last : p[j]);
    Vector2 in(1, 0), out(1, 0);
    if (!mAddEndcaps) {
      in = exactUnit(p[j] - p[j - 1]);
      out = exactUnit(p[j + 1] - p[j]);
    }
    Vector2 size(side, side);
    // Mirrors the picture for one turning direction, so a single texture serves both: going from
    // (1, 0) to (0, -1) is mirrored, to (0, 1) is not.
    if (in.y * out.x - in.x * out.y > 0) size.x = -size.x;
    const float bend =
        clampedAcos((in.x * out.x + in.y * out.y) / (fastLength(in) * fastLength(out))) * kRadiansToDegrees;
    // Keys hold the angle between the two arms, not the turn: straight on looks for 180, a turn of
    // 60 degrees for 120.
    const std::string name = _cornerTextureFor(180 - bend);
    if (name.size() < 2) continue;
    _addPipeSprite("ElbowSprite" + Orvane::StringHelper::intToStr(int(j + 1)), name + ".png", at,
                   std::atan2(out.y, out.x) + mAngleOffset, size, DL_Mid);
  }
}

// Places markers evenly between the first two points only: a count of 4 from (0, 0) to (8, 0) puts
// them at x = 2, 4 and 6. It only appends; a segmented pipe loses its old markers when its visuals
// are laid again.
void Pipe::updateNodeExten(const std::vector<Orvane::Vector2>& p, int segmentCount) {
  if (segmentCount < 2 || p.size() < 2) return;
  const std::string name = _cornerTextureFor(180);
  // Without a corner texture there is nothing to show a marker with.
  if (name.size() < 2) return;
  const int markers = std::min(segmentCount - 1, kMaxMarkers);
  const float side = mPipeWidth * mCornerScaleFactor * kMarkerScale;
  for (int i = 1; i <= markers; ++i) {
    const Vector2 at = p[0] + (p[1] - p[0]) * (float(i) / float(segmentCount));
    Orvane::Sprite* sprite = _addPipeSprite("WoodplugElbowSprite" + Orvane::StringHelper::intToStr(i),
                                            name + ".png", at, mAngleOffset, Vector2(side, side), DL_Mid);
    sprite->setTint(kMarkerTint);
  }
  // Takes the markers into the pipe's range, so a later updatePathColor tints them as well.
  mLastPipeSprite = int(_chosenList().size()) - 1;
}

void Pipe::updatePathColor(bool highlight) {
  if (mFirstPipeSprite == mLastPipeSprite) return;
  std::vector<SpriteInfo>& list = _chosenList();
  // The target has full green and no alpha, so a foreground highlight also fades: a white pipe
  // ends with alpha 39. Each tint starts from mPipeColour, not from the current tint, so repeated
  // calls do not add up.
  const Orvane::Color target(mPipeColour.r, 255, mPipeColour.b, 0);
  Orvane::Color tint = mPipeColour;
  if (highlight && mSpritesAreForeground)
    tint = Orvane::Color(towards(mPipeColour.r, target.r), towards(mPipeColour.g, target.g),
                         towards(mPipeColour.b, target.b), towards(mPipeColour.a, target.a));
  else if (highlight)
    tint = kBackHighlight;
  for (int i = std::max(0, mFirstPipeSprite + 1); i <= mLastPipeSprite && i < int(list.size()); ++i)
    if (list[size_t(i)].sprite) list[size_t(i)].sprite->setTint(tint);
}

// Stores one length per section or segment, in path order, which lets _interpPosition use the same
// index for both. A curve is measured as 24 straight chords.
void Pipe::_recalcLength() {
  mSegmentLengths.clear();
  mTotalLength = 0;
  const std::vector<Vector2>& p = mPathPoints;
  if (mPipeType == PT_Smooth) {
    for (size_t k = 0; k < _sectionCount(p.size()); ++k) {
      float length = 0;
      for (int j = 0; j < kChordsPerSection; ++j)
        length += _bezierPoint(p, k, float(j + 1) / kChordsPerSection)
                      .distance(_bezierPoint(p, k, float(j) / kChordsPerSection));
      mSegmentLengths.push_back(length);
    }
  } else {
    for (size_t i = 1; i < p.size(); ++i) mSegmentLengths.push_back(p[i].distance(p[i - 1]));
  }
  for (float length : mSegmentLengths) mTotalLength += length;
}

Orvane::Vector2 Pipe::_interpPosition(float t) const {
  if (mPathPoints.empty()) return Vector2(0, 0);
  const float d = t > 0 ? mTotalLength * std::min(1.0f, t) : 0.0f;
  float before = 0;
  for (size_t i = 0; i < mSegmentLengths.size(); ++i) {
    const float entry = mSegmentLengths[i];
    // With lengths 3 and 5 and t = 0.5, d is 4: the first entry is passed and u = (4 - 3) / 5 =
    // 0.2 in the second. The strict test keeps a distance that ends exactly on an entry inside it,
    // with u = 1.
    if (before + entry < d) {
      before += entry;
      continue;
    }
    const float u = entry > 0 ? (d - before) / entry : 0.0f;
    if (mPipeType == PT_Smooth) return _bezierPoint(mPathPoints, i, u);
    if (mPipeType == PT_Segmented) return mPathPoints[i] + (mPathPoints[i + 1] - mPathPoints[i]) * u;
    return Vector2(0, 0);
  }
  return Vector2(0, 0);
}

void Pipe::explode(const Orvane::Vector2& blast) {
  const Vector2 first = mPathPoints.empty() ? Vector2(0, 0) : transformPoint(mPathPoints.front());
  const Vector2 last = mPathPoints.empty() ? Vector2(0, 0) : transformPoint(mPathPoints.back());
  const bool fromStart = first.distanceSquared(blast) < last.distanceSquared(blast);
  // A bad scale or width gives one point, not a division by zero or an endless run.
  const float spacing = std::fabs(getWorldScale().x) * mPipeWidth * kBurstSpacingPerWidth;
  const float count = mTotalLength / spacing;
  // Length 100, width 1.8 and scale 1 give a spacing of 7.2 and 13.9 gaps, cut to 13, so 14 points
  // are laid.
  const int n = std::isfinite(count) && count > 0 ? int(std::min(count, float(kMaxBurstPoints))) : 0;
  if (n == 0) mBurstPoints.push_back(_interpPosition(0));
  for (int i = 0; n > 0 && i <= n; ++i) {
    const float t = float(i) / float(n);
    // update takes points from the back, so the far end is queued first and the end nearer the
    // blast goes off first. The points stay local and are transformed when fired, so they follow a
    // moving pipe.
    mBurstPoints.push_back(_interpPosition(fromStart ? 1 - t : t));
  }
  mBursting = true;
  mBurstTimer = kBurstInterval;
  mBurstTotal = int(mBurstPoints.size());
  mBurstFromStart = fromStart ? 1 : -1;
}

void Pipe::update(float dt) {
  InteractiveObject::update(dt);
  if (!mBursting) return;
  mBurstTimer -= dt;
  // Six steps of 1/60 s leave 0.1 a rounding error above 0; it has run out all the same.
  if (mBurstTimer > kElapsed) return;
  // Set afresh instead of carrying the remainder over, so one update fires one explosion at most,
  // however long dt is.
  mBurstTimer = kBurstInterval;
  if (!mBurstPoints.empty()) {
    const Vector2 at = transformPoint(mBurstPoints.back());
    mBurstPoints.pop_back();
    if (mWorld)
      mWorld->goExplosion(at, std::fabs(getWorldScale().x) * mPipeWidth * kBurstRadiusPerWidth, kBurstPower,
                          false, true);
    // The share counts the points already fired: the first of 14 trims 1/14 of the path, the last
    // trims all of it. explode queues at least one point, so the total is not zero.
    _trimVisuals(float(mBurstTotal - int(mBurstPoints.size())) / float(mBurstTotal), mBurstFromStart > 0);
    if (!mBurstPoints.empty()) return;
  }
  mBursting = false;
  mFlaggedForRemoval = true;
}

// The path is walked as a polyline from the burst's side; what lies beyond the fraction is kept.
void Pipe::_trimVisuals(float fraction, bool fromStart) {
  const float d = fraction > 0 ? std::min(fraction, 1.0f) * mTotalLength : 0.0f;
  const std::vector<Vector2>& p = mPathPoints;
  const size_t n = p.size();
  std::vector<Vector2> kept;
  float walked = 0;
  for (size_t s = 1; s < n; ++s) {
    const Vector2& from = fromStart ? p[s - 1] : p[n - s];
    const Vector2& to = fromStart ? p[s] : p[n - 1 - s];
    const float length = from.distance(to);
    // With points at x = 0, 4 and 10 and half of the path gone from the start, d is 5: the cut
    // falls in the second segment, and x = 5 and 10 are kept. From the other end the kept points
    // come out in reverse order.
    if (walked < d && d < walked + length) {
      kept.push_back(from + (to - from) * ((d - walked) / length));
      kept.push_back(to);
    } else if (walked >= d) {
      kept.push_back(to);
    }
    walked += length;
  }
  updateVisualsByPath(kept);
  updateCollisionByPath(kept);
}

void Pipe::drawBackground(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) {
  // Drawn ahead of the base call so that the elbows land on top of the tiled segments, and in one
  // layer only, so that they are not drawn again in the others.
  if (mStraightRepeatStep > 0 && !mSpritesAreForeground && layer == DL_Back) _drawRepeatingSegments(batch);
  InteractiveObject::drawBackground(batch, layer, debug, lineWidth);
}

void Pipe::draw(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) {
  if (mPipeType == PT_Smooth && layer == DL_Mid) {
    if (mStripVertexCount >= 1 && mSmoothTexture)
      batch->drawVerts(mSmoothTexture, unsigned(mStripVertexCount), true, mStripWorld, mStripUV, nullptr,
                       Orvane::VCBM_MODULATE);
  } else if (mStraightRepeatStep > 0 && mSpritesAreForeground && layer == DL_Back) {
    _drawRepeatingSegments(batch);
  }
  InteractiveObject::draw(batch, layer, debug, lineWidth);
}

void Pipe::_drawRepeatingSegments(Orvane::SpriteBatch* batch) {
  // What is already batched goes out first, which keeps the drawing order. The start at the end
  // leaves the batch open for the base drawing that follows.
  batch->flush();
  batch->start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  for (const std::vector<SpriteInfo>* list : {&mSprites, &mBackSprites})
    for (const SpriteInfo& info : *list)
      if (info.sprite && Orvane::StringHelper::stringContains(info.sprite->getName(), "PipeSprite"))
        _drawRepeatingSprite(batch, info.sprite);
  batch->flush();
  batch->start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
}

// The straight texture repeats along the quad once every mStraightRepeatStep units, so it must wrap.
void Pipe::_drawRepeatingSprite(Orvane::SpriteBatch* batch, Orvane::Sprite* sprite) {
  const Orvane::SharedPtr<Orvane::SpriteAnimation>& animation = sprite->getCurrentAnimation();
  if (!animation || !animation->getAtlasTexture()) return;
  const Orvane::SharedPtr<Orvane::Texture>& texture = animation->getAtlasTexture();
  const Vector2 size = sprite->getCurrentSize() * sprite->getWorldScale();
  // A quad 12 long with a step of 4 spans three times the texture's width in u and its height once
  // in v.
  const Orvane::Rect uv(0, 0, size.x / mStraightRepeatStep * (texture->mMaxUV.x - texture->mMinUV.x),
                        texture->mMaxUV.y - texture->mMinUV.y);
  batch->drawQuad(0, texture, sprite->getWorldPosition(), sprite->getWorldAngle(), size, uv,
                  sprite->getTint(), Orvane::VCBM_MODULATE);
}

void Pipe::_initFinished() {
  // The path may have been laid, and its outline added, before GenerateCollision was read, so the
  // shapes are dropped here.
  if (!mGenerateCollision) _removeCollisionShapes();
  _recalcLength();
}

void Pipe::_updateGlobalShape(bool force) {
  // Read before the base call, so that a move is still noticed if that call clears the flags. The
  // strip's world copy needs this refresh because draw hands it over as it is.
  const bool moved = force || mWorldPosDirty || mWorldAngleDirty || mWorldScaleDirty;
  InteractiveObject::_updateGlobalShape(force);
  if (!moved || mPipeType != PT_Smooth) return;
  for (int i = 0; i < mStripVertexCount; ++i) mStripWorld[i] = transformPoint(mStripLocal[i]);
}

}  // namespace Zelvo
