// A pipe laid along a path of points: a smooth textured strip along cubic Bezier sections, or a
// chain of straight sprites with elbow sprites at the corners, with an optional collision outline
// of the pipe's width. A blast at either end bursts it: small explosions run along it from the
// nearer end while it shortens, then it asks to be removed. The world also makes pipes as the
// visible tracks of objects on motor paths. The pipe owns its sprites (through the base) and its
// strip arrays; the world owns the pipe.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Graphics/Color.h"
#include "Graphics/Textures/Texture.h"
#include "world/objects/InteractiveObject.h"

namespace Zelvo {

class Pipe : public InteractiveObject {
public:
  enum PipeType { PT_Segmented = 0, PT_Smooth = 1 };

  Pipe(Orvane::Vector2 position, float angle, Orvane::Vector2 scale);
  ~Pipe() override;

  void setProperties(const Orvane::PropertyList& properties) override;
  void update(float dt) override;
  void drawBackground(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) override;
  void draw(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) override;
  void _initFinished() override;
  void _updateGlobalShape(bool force) override;

  // Lays collision, visuals and wood-plug markers along points (local space); mPathPoints and
  // the lengths stay as they are.
  void updateByPath(const std::vector<Orvane::Vector2>& points, int segmentCount);
  void updateCollisionByPath(const std::vector<Orvane::Vector2>& points);
  void updateVisualsByPath(const std::vector<Orvane::Vector2>& points);
  void updateNodeExten(const std::vector<Orvane::Vector2>& points, int segmentCount);
  void updatePathColor(bool highlight);
  // The local point at fraction t of the length; the first point for t <= 0 or NaN, (0, 0) past
  // the summed lengths or without points.
  Orvane::Vector2 _interpPosition(float t) const;
  void explode(const Orvane::Vector2& blastPoint);
  void _recalcLength();
  void _trimVisuals(float fraction, bool fromStart);
  void _drawRepeatingSegments(Orvane::SpriteBatch* batch);
  void _drawRepeatingSprite(Orvane::SpriteBatch* batch, Orvane::Sprite* sprite);

  // The point of section k (control points 3k .. 3k + 3) at curve parameter t.
  Orvane::Vector2 _bezierPoint(const std::vector<Orvane::Vector2>& points, size_t k, float t) const;
  static size_t _sectionCount(size_t points) { return points >= 4 ? (points - 1) / 3 : 0; }
  // The name under the corner key nearest to angle (ties keep the smaller key); empty when none.
  std::string _cornerTextureFor(float angle) const;

  // The pipe's own path (PathPoints); it hides the base's motor path of the same name.
  std::vector<Orvane::Vector2> mPathPoints;
  std::vector<float> mSegmentLengths;
  float mTotalLength = 0;
  int mPipeType = PT_Segmented;
  bool mGenerateCollision = true;
  float mPipeWidth = 1.8f;
  int mFirstPipeSprite = 0;
  int mLastPipeSprite = 0;
  Orvane::Color mPipeColour = Orvane::Color(255, 255, 255, 255);
  float mCornerSplitAngle = 45;
  float mFlipMin = 0.78539816f;
  float mFlipMax = 3.92699082f;
  std::string mStraightSpriteName = "/Zelvo/Textures/pipes_texture.png";
  float mStraightRepeatStep = 0;
  std::map<float, std::string> mCornerTextures;
  float mAngleOffset = 0;
  bool mSpritesAreForeground = true;
  bool mAddEndcaps = false;
  float mCornerScaleFactor = 3.5f;
  float mEndSegmentMinDistance = 0;
  int mSegmentsPerCurve = 10;
  Orvane::SharedPtr<Orvane::Texture> mSmoothTexture;
  Orvane::Vector2* mStripLocal = nullptr;
  Orvane::Vector2* mStripWorld = nullptr;
  Orvane::Vector2* mStripUV = nullptr;
  int mStripVertexCount = 0;
  float mSmoothRepeatLength = 6;
  bool mBursting = false;
  std::vector<Orvane::Vector2> mBurstPoints;
  int mBurstTotal = 0;
  int mBurstFromStart = 0;
  float mBurstTimer = 0;
  // The smooth outline of the last lay, down one side and back the other. The strip is built
  // from it; the first collision shape gets a copy only when the pipe has collision.
  std::vector<Orvane::Vector2> mSmoothOutline;

private:
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  void _buildSmoothOutline(const std::vector<Orvane::Vector2>& points);
  void _buildSegmentedOutline(const std::vector<Orvane::Vector2>& points, std::vector<Orvane::Vector2>& out);
  void _setFirstShape(const std::vector<Orvane::Vector2>& outline);
  void _removeCollisionShapes();
  void _buildSmoothStrip();
  void _layStraightSprites(const std::vector<Orvane::Vector2>& points);
  // first and last: the path's ends after the end segments were stretched.
  void _layElbowSprites(const std::vector<Orvane::Vector2>& points, Orvane::Vector2 first,
                        Orvane::Vector2 last);
  // Empties the chosen list of the pipe's earlier sprites. While the definition's own sprites are
  // still loading they stay, and the pipe's sprites are laid after them.
  void _removePipeSprites();
  Orvane::Sprite* _addPipeSprite(const std::string& name, const std::string& texture,
                                 Orvane::Vector2 position, float angle, Orvane::Vector2 size,
                                 DrawLayer layer);
  std::vector<SpriteInfo>& _chosenList() { return mSpritesAreForeground ? mSprites : mBackSprites; }
  void _readPathPoints(const std::string& text);
  void _readCornerTextures(const std::string& text);
};

}  // namespace Zelvo
