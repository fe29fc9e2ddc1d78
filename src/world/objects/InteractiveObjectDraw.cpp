/*
 * Draws the object's sprites one layer per call, the scrolling wind over its vacuum polygon, and
 * outlines for debugging and the editor. The extras are tied to one layer so that they don't
 * repeat for each: the wind goes with DL_Back in the background pass, outlines with DL_Front. The
 * wind arrays hold two vertices per ray and are refilled from the current world polygon on every
 * draw, so that polygon must be up to date first.
 */
#include <algorithm>
#include <cmath>

#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/TextureManager.h"
#include "world/objects/InteractiveObject.h"
#include "Math/VectorTools.h"
#include "world/World.h"

namespace Zelvo {

namespace {

const char* const kWindTexture = "/Zelvo/Textures/pattern_wind_zone.webp";
const Orvane::Color kRed(255, 0, 0, 255);
const Orvane::Color kYellow(255, 255, 0, 255);
const Orvane::Color kGreen(0, 255, 0, 255);
const Orvane::Color kBlue(0, 0, 255, 255);
const Orvane::Color kClear(0, 0, 0, 0);
const float kPi = 3.14159265f;

// White scaled by a in all four channels, so one number fades colour and alpha together.
Orvane::Color grey(int a) {
  return Orvane::Color(a, a, a, a);
}

}  // namespace

void InteractiveObject::_drawSprites(const std::vector<SpriteInfo>& list, DrawLayer layer,
                                     Orvane::SpriteBatch* batch) {
  for (const SpriteInfo& info : list)
    if (info.sprite && info.layer == layer) info.sprite->draw(batch);
}

void InteractiveObject::draw(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) {
  _drawSprites(mSprites, layer, batch);
  if (layer != DL_Front || !debug) return;
  debugDrawShapes(batch, kRed, lineWidth);
  debugDrawConstraints(batch, lineWidth);
}

void InteractiveObject::drawBackground(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug,
                                       float lineWidth) {
  _drawSprites(mBackSprites, layer, batch);
  // A single ray would make _fillWindStrip divide by zero. After switching off, the zone is still
  // drawn while mStateTime is below 1, which leaves room for the fade-out.
  if (layer == DL_Back && _hasVacuumShape() && mWindRayCount > 1 && (mVacuumOn || mStateTime < 1))
    _drawWindZone(batch);
  if (layer != DL_Front) return;
  if (debug) {
    debugDrawShapes(batch, kRed, lineWidth);
    debugDrawConstraints(batch, lineWidth);
  } else if (mWorld && mWorld->mEditorMode && _hasVacuumShape()) {
    debugDrawShape(unsigned(mVacuumShapeIndex), batch, kRed, lineWidth, Orvane::Vector2());
  }
}

// The wind scrolls faster the stronger the vacuum and fades over half a second when switched.
void InteractiveObject::_drawWindZone(Orvane::SpriteBatch* batch) {
  // Requested by the first draw that needs it and then kept; while it is null nothing is drawn and
  // the next draw asks again.
  if (!mWindTexture)
    mWindTexture = Orvane::TextureManager::getManager()->getTexture(
        kWindTexture, Orvane::SharedPtr<Orvane::Callback>(), Orvane::FileManager::PP_TryPlatformTags, false);
  if (!mWindTexture || !mWindPositions) return;
  // Force 10 or less gives 0, 55 gives 0.5 and 100 or more gives 1. With the default scroll limits
  // 0.8 and 2.0, force 55 scrolls at 1.4 per unit of mAge.
  const float k = std::max(0.0f, std::min(1.0f, (mVacuumForce - 10.0f) / 90.0f));
  float scroll = (mWindMinScroll + k * (mWindMaxScroll - mWindMinScroll)) * mAge;
  if (!mVacuumBlows) scroll = -scroll;
  // At mStateTime 0.1 this is 0.2; a vacuum that is on uses it as it stands, one that is off uses
  // 0.8.
  float fade = mStateTime <= 0 ? 0.0f : std::min(1.0f, 2 * mStateTime);
  if (!mVacuumOn) fade = 1 - fade;
  _fillWindStrip(scroll, int(float(ZC::FAN_OPACITY_BASE) * fade), k);
  batch->drawVerts(ZC::WORLD_LAYER_BG - 1, mWindTexture, unsigned(2 * mWindRayCount), true, mWindPositions,
                   mWindTexCoords, mWindColors, Orvane::VCBM_MODULATE);
}

// Writes a pair of vertices per ray, the even one on the vacuum's base and the odd one on the
// polygon's far outline. The caller must ensure a vacuum shape, allocated arrays and at least two
// rays.
void InteractiveObject::_fillWindStrip(float scroll, int alpha, float k) {
  const std::vector<Orvane::Vector2>& w = mGlobalShapes[size_t(mVacuumShapeIndex)];
  Orvane::Vector2 s, e;
  _vacuumBase(s, e);
  // mVacuumMaxD is a local length, while the polygon is in world space, so it is transformed
  // before the two are compared.
  const float reach = transformVector(Orvane::Vector2(mVacuumMaxD, 0)).length();
  const float across = w.back().distance(w[0]);
  const bool pointBase = e.distance(s) < 2.0f;
  const int last = mWindRayCount - 1;
  for (int i = 0; i < mWindRayCount; ++i) {
    const float t = float(i) / float(last);
    // The far points come after the mVacuumBasePoints base points; the minimum keeps the index
    // inside a polygon that has fewer points than expected.
    const size_t j = std::min(w.size() - 1, size_t(mVacuumBasePoints + i));
    const Orvane::Vector2 a = w[j];
    // Runs from the base's end at t = 0 back to its start at t = 1, following the order of the far
    // points.
    const Orvane::Vector2 b = e + (s - e) * t;
    const float r = reach > 0 ? a.distance(b) / reach : 0.0f;
    const float u = across * t * mWindTexScaleU;
    mWindPositions[2 * i] = b;
    mWindPositions[2 * i + 1] = a;
    mWindTexCoords[2 * i] = Orvane::Vector2(u, reach * mWindTexScaleV + scroll);
    // Keeps the pattern unstretched on shortened rays. With reach 8, a ray of length 6 and scale
    // 0.0325, r is 0.75, the base gets 0.26 and the far end 0.065: a span of 6 * 0.0325, before
    // scrolling.
    mWindTexCoords[2 * i + 1] = Orvane::Vector2(u, reach * (1 - r) * mWindTexScaleV + scroll);
    mWindColors[2 * i + 1] = kClear;
    if (pointBase) {
      const float sine = std::sin(kPi * t);
      // On a narrow base the sine makes the middle brightest: with alpha 100, t = 0.5 gives 150
      // and t = 1/6 gives 75.
      const float f = sine > 0 ? std::min(1.0f, sine) : k;
      mWindColors[2 * i] = grey(int(float(int(1.5f * float(alpha))) * f));
    } else {
      // On a wide base the two outermost rays are clear, so the strip's sides blend into the
      // background.
      mWindColors[2 * i] = i == 0 || i == last ? kClear : grey(alpha);
    }
  }
}

void InteractiveObject::debugDrawShapes(Orvane::SpriteBatch* batch, Orvane::Color color, float lineWidth) {
  for (size_t k = 0; k < mGlobalShapes.size(); ++k)
    debugDrawShape(unsigned(k), batch, color, lineWidth, Orvane::Vector2());
}

// The offset shows the shape elsewhere, as the object editor's ghosts at path points.
void InteractiveObject::debugDrawShape(unsigned k, Orvane::SpriteBatch* batch, Orvane::Color color,
                                       float lineWidth, Orvane::Vector2 offset) {
  if (k >= mGlobalShapes.size()) return;
  const std::vector<Orvane::Vector2>& polygon = mGlobalShapes[k];
  for (size_t i = 0; i < polygon.size(); ++i)
    batch->drawLineColored(polygon[i] + offset, polygon[(i + 1) % polygon.size()] + offset, lineWidth, color);
}

// A frame one quarter larger than the box.
void InteractiveObject::debugDrawAABB(Orvane::SpriteBatch* batch, Orvane::Color color, float lineWidth) {
  // The bars sit at 0.625 of the size from the centre, half of 1.25: a box 8 wide gets horizontal
  // bars 10 long and vertical ones 5 to either side.
  const Orvane::Vector2 c = (mAABB.min + mAABB.max) * 0.5f;
  const Orvane::Vector2 size = mAABB.max - mAABB.min;
  const Orvane::Vector2 across(1.25f * size.x, lineWidth), down(lineWidth, 1.25f * size.y);
  batch->drawQuadColored(c + Orvane::Vector2(0, 0.625f * size.y), 0, across, color);
  batch->drawQuadColored(c - Orvane::Vector2(0, 0.625f * size.y), 0, across, color);
  batch->drawQuadColored(c + Orvane::Vector2(0.625f * size.x, 0), 0, down, color);
  batch->drawQuadColored(c - Orvane::Vector2(0.625f * size.x, 0), 0, down, color);
}

// Yellow arms show the pin's two limits and the green arm the clamped angle last stored by
// _applyPin; the path is blue.
void InteractiveObject::debugDrawConstraints(Orvane::SpriteBatch* batch, float lineWidth) {
  if (mConstraintType == 2) {
    batch->drawLineColored(mPinPoint, mPinPoint + Orvane::VectorTools::rotate(mPinArm, mPinMinAngle),
                           lineWidth, kYellow);
    batch->drawLineColored(mPinPoint, mPinPoint + Orvane::VectorTools::rotate(mPinArm, mPinMaxAngle),
                           lineWidth, kYellow);
    batch->drawLineColored(mPinPoint, mPinPoint + Orvane::VectorTools::rotate(mPinArm, mPinAngle), lineWidth,
                           kGreen);
  }
  if (mConstraintType != 1 || mPathPoints.empty()) return;
  const size_t n = mPathPoints.size();
  for (int s = 0; s <= _lastMotorSegment(); ++s)
    batch->drawLineColored(mPathPoints[size_t(s)], mPathPoints[(size_t(s) + 1) % n], lineWidth, kBlue);
}

}  // namespace Zelvo
