// The pipe: its outline, straight and elbow sprites, corner textures, lengths and positions along
// it, highlighting, the smooth strip, and bursting from the end a blast reaches. Blasts are seen
// through what they do: level objects standing in for spouts (type 11) are flagged within reach.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Graphics/GraphicsGL.h"
#include "Graphics/Sprite.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/TextureManager.h"
#include "Graphics/Textures/TextureSettings.h"
#include "world/objects/Pipe.h"
#include "InteractiveObjectFixture.h"
#include "Math/VectorTools.h"
#include "ObjectStepFixture.h"

using Orvane::Vector2;
using Zelvo::Pipe;
using ZelvoTest::props;

namespace {

const float kPipePi = 3.14159265f;
const float kPipeDegrees = kPipePi / 180;
// Names used as pictures in the SegmentedCorners tables. SetUp serves them and TearDown clears
// them from the texture manager, so a new picture in a table has to be added here as well.
const char* const kCornerPictures[] = {"a90.png", "b180.png", "c80.png", "d100.png"};

// Writes points as PathPoints text, "x y" pairs joined by commas. std::to_string gives six
// decimals, so computed coordinates arrive slightly rounded. No points give an empty string.
std::string path(const std::vector<Vector2>& points) {
  std::string text;
  for (const Vector2& p : points)
    text += (text.empty() ? "" : ",") + std::to_string(p.x) + " " + std::to_string(p.y);
  return text;
}

// A path from (-10, 0) through the origin, turning left by degrees.
std::vector<Vector2> turn(float degrees) {
  // Both legs are 10 long and meet at the origin. 80 degrees ends at about (1.74, 9.85), 0 goes
  // straight on to (10, 0), and a negative angle turns right.
  const float a = degrees * kPipeDegrees;
  return {Vector2(-10, 0), Vector2(0, 0), Vector2(10 * std::cos(a), 10 * std::sin(a))};
}

// Finds the first sprite with exactly this name. Entries without a sprite are skipped, and null
// means there was no match, so callers assert on the result before using it.
Orvane::Sprite* spriteNamed(const std::vector<Zelvo::InteractiveObject::SpriteInfo>& list,
                            const std::string& name) {
  for (const auto& info : list)
    if (info.sprite && name == info.sprite->getName()) return info.sprite;
  return nullptr;
}

// Counts names that begin with part, not those that merely contain it: "ElbowSprite" does not
// count "WoodplugElbowSprite1", but "ElbowSprite1" would also count "ElbowSprite10".
int countNamed(const std::vector<Zelvo::InteractiveObject::SpriteInfo>& list, const std::string& part) {
  int n = 0;
  for (const auto& info : list) n += info.sprite && std::string(info.sprite->getName()).find(part) == 0;
  return n;
}

// Follows the sprite to its animation and atlas without checking for null, so the sprite must
// exist and have a picture.
std::string textureOf(const Orvane::Sprite* sprite) {
  return sprite->getCurrentAnimation()->getAtlasTexture()->getFileName();
}

bool sameColour(const Orvane::Color& a, const Orvane::Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

class PipeTest : public ZelvoTest::ObjectStepTest {
protected:
  // The corner names of the tables are served from memory with the marker's picture.
  void SetUp() override {
    ObjectStepTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so the failure has to
    // be checked before mFiles is used.
    if (HasFatalFailure()) return;
    std::ifstream in(std::string(ZELVO_BUILD_CONTENT_DIR) + "/Zelvo/Textures/pipe_marker.png",
                     std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Without the marker picture the corner names would be served empty data. Failing here keeps
    // the test body from running.
    ASSERT_FALSE(png.empty());
    // All corner names share the same bytes, so tests tell the textures apart by file name and not
    // by how they look.
    for (const char* name : kCornerPictures) mFiles->mFiles[name] = png;
  }
  void TearDown() override {
    // The world goes first because it deletes the pipes, whose sprites use the textures cleared
    // below. The texture manager outlives the test, so clearing keeps one test's pictures out of
    // the next.
    mWorld.reset();
    for (const char* name : {"/Zelvo/Textures/pipes_texture.png", "/Zelvo/Textures/pipe_smooth.png"})
      Orvane::TextureManager::getManager()->clearTexture(name);
    for (const char* name : kCornerPictures) Orvane::TextureManager::getManager()->clearTexture(name);
    ObjectStepTest::TearDown();
  }

  // Builds a pipe without a definition file. It is adopted first so that its world is set, then
  // given its properties, and only then told that loading has finished. Tests that lay a path
  // later call setProperties again on the finished pipe.
  Pipe& pipe(const Orvane::PropertyList& list, Vector2 position = Vector2(0, 0),
             Vector2 scale = Vector2(1, 1)) {
    Pipe& p = adopt(new Pipe(position, 0, scale));
    p.setProperties(list);
    p._initFinished();
    return p;
  }

  // A stand-in for a spout at p: blasts that may destroy spouts flag it when they reach it.
  Zelvo::InteractiveObject& probe(Vector2 p) {
    Zelvo::InteractiveObject& o = add(p);
    o.mType = Zelvo::IOT_Spout;
    return o;
  }
};

TEST_F(PipeTest, AStraightPipeIsOneSpriteInsideAnOutlineOfItsWidth) {
  Pipe& p = pipe(props({{"PathPoints", "0 0, 10 0"}}));
  Orvane::Sprite* straight = spriteNamed(p.mSprites, "PipeSprite1");
  ASSERT_NE(nullptr, straight);
  // The sprite is centred on the piece and scaled to its length and width: a run from 0 to 10 has
  // its middle at 5 and a scale of 10 by 1.8.
  EXPECT_EQ(Vector2(5, 0), straight->getLocalPosition());
  EXPECT_NEAR(10, straight->getLocalScale().x, 1e-5);
  EXPECT_NEAR(1.8, straight->getLocalScale().y, 1e-5);
  EXPECT_EQ(0, countNamed(p.mSprites, "ElbowSprite"));
  ASSERT_EQ(1u, p.mShapes.size());
  ASSERT_EQ(4u, p.mShapes[0].size());
  for (const Vector2& v : p.mShapes[0]) {
    EXPECT_TRUE(v.x == 0 || v.x == 10) << v.x;
    // Half the width is 0.9, but the outline lies slightly inside it: 0.898 give or take 0.001
    // leaves 0.9 out.
    EXPECT_NEAR(0.898, std::fabs(v.y), 0.001);
  }
  EXPECT_FLOAT_EQ(10, p.mTotalLength);
}

TEST_F(PipeTest, CornersAreMiteredOrBevelledByHowSharplyTheyTurn) {
  // The outline runs forward along the right side of the path and back along the left. Three path
  // points give 6 outline points, so the middle one owns indices 1 and 4. A sharp turn adds a
  // second point on the outer side, giving 7: a left turn then has 1 and 2 outside and 5 inside, a
  // right turn 4 and 5 outside and 1 inside.
  struct Case {
    float turn;
    size_t outline;
    // Indices of the corner's points on the outer side, and the one on the inner side.
    std::vector<size_t> outer;
    size_t inner;
    // Distance from the corner, which is the origin. A turn of 80 is mitred at half its angle: 0.9
    // / cos 40 is about 1.17. At 120 the same rule would give 0.9 / cos 60 = 1.8, but the bevel
    // holds the points at 0.9 / cos 30, about 1.04, on the inner side too.
    float distance;
  } cases[] = {
      {0, 6, {1}, 4, 0.9f},
      {80, 6, {1}, 4, 0.9f / std::cos(40 * kPipeDegrees)},
      {120, 7, {1, 2}, 5, 0.9f / std::cos(30 * kPipeDegrees)},
      {-120, 7, {4, 5}, 1, 0.9f / std::cos(30 * kPipeDegrees)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turn);
    Pipe& p = pipe(props({{"PathPoints", path(turn(c.turn))}}));
    ASSERT_EQ(1u, p.mShapes.size());
    const std::vector<Vector2>& outline = p.mShapes[0];
    ASSERT_EQ(c.outline, outline.size());
    for (const Vector2& v : outline) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    for (size_t i : c.outer) EXPECT_NEAR(c.distance, outline[i].length(), 0.01f) << i;
    EXPECT_NEAR(c.distance, outline[c.inner].length(), 0.01f);
    // The outer side is the one away from the turn.
    const Vector2 away = -(Orvane::VectorTools::unitOrSelf(turn(c.turn)[0]) +
                           Orvane::VectorTools::unitOrSelf(turn(c.turn)[2]));
    // Going straight on, the two legs cancel out and there is no outer side to test.
    if (c.turn == 0) continue;
    for (size_t i : c.outer) EXPECT_GT(outline[i].x * away.x + outline[i].y * away.y, 0) << i;
  }
}

TEST_F(PipeTest, ElbowsTakeTheCornerTextureNearestTheirBend) {
  // A table is a comma-separated list of angle:picture. The angle is the one between the two legs
  // at the point, so a right angle looks for 90 and a straight run for 180. In the tie, 90 is 10
  // away from both 80 and 100, and 80 wins although it is written second.
  struct Case {
    const char* what;
    const char* corners;
    std::vector<Vector2> points;
    const char* texture;  // null: no elbow
  } cases[] = {
      {"a right angle", "90:a90,180:b180", {Vector2(0, 0), Vector2(10, 0), Vector2(10, 10)}, "a90.png"},
      {"straight through", "90:a90,180:b180", {Vector2(0, 0), Vector2(10, 0), Vector2(20, 0)}, "b180.png"},
      {"a tie keeps the smaller key",
       "100:d100,80:c80",
       {Vector2(0, 0), Vector2(10, 0), Vector2(10, 10)},
       "c80.png"},
      {"a one-letter name", "90:x", {Vector2(0, 0), Vector2(10, 0), Vector2(10, 10)}, nullptr},
      {"no corners at all", "", {Vector2(0, 0), Vector2(10, 0), Vector2(10, 10)}, nullptr},
      {"stray commas and colons",
       ",,90:a90:extra,:,90:a90,",
       {Vector2(0, 0), Vector2(10, 0), Vector2(10, 10)},
       "a90.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pipe& p = pipe(props({{"SegmentedCorners", c.corners}}));
    p.updateVisualsByPath(c.points);
    Orvane::Sprite* elbow = spriteNamed(p.mSprites, "ElbowSprite2");
    // Elbows are numbered by path point, counted from 1. Without end caps the first point gets
    // none, so the middle point of three is ElbowSprite2.
    EXPECT_EQ(0, countNamed(p.mSprites, "ElbowSprite1"));
    if (!c.texture) {
      EXPECT_EQ(nullptr, elbow);
      continue;
    }
    ASSERT_NE(nullptr, elbow);
    EXPECT_EQ(c.texture, textureOf(elbow));
    EXPECT_EQ(Vector2(10, 0), elbow->getLocalPosition());
  }
}

TEST_F(PipeTest, EndCapsPutAStraightElbowAtEveryPointAtTheAngleOffset) {
  // With end caps the middle point takes the 180 picture as well, although its right angle would
  // otherwise choose a90.png. The offset is given in degrees and reaches the sprite in radians, 30
  // becoming about 0.524.
  Pipe& p = pipe(props({{"SegmentedCorners", "90:a90,180:b180"},
                        {"SegmentedSprite_AngleOffset", "30"},
                        {"SegmentedSpritesAddEndcaps", "1"}}));
  p.updateVisualsByPath({Vector2(0, 0), Vector2(10, 0), Vector2(10, 10)});
  ASSERT_EQ(3, countNamed(p.mSprites, "ElbowSprite"));
  for (const char* name : {"ElbowSprite1", "ElbowSprite2", "ElbowSprite3"}) {
    SCOPED_TRACE(name);
    Orvane::Sprite* elbow = spriteNamed(p.mSprites, name);
    ASSERT_NE(nullptr, elbow);
    EXPECT_NEAR(30 * kPipeDegrees, elbow->getLocalAngle(), 1e-5);
    EXPECT_EQ("b180.png", textureOf(elbow));
  }
}

TEST_F(PipeTest, PositionsAlongThePath) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // On a segmented pipe t is a fraction of the whole length. The path here is 20 long, so 0.25 is
  // 5 along the first leg and 0.75 is 15, which is 5 up the second. Values outside 0 to 1 stop at
  // the ends, and NaN gives the start. The doubled point "3 4, 3 4" makes a first piece of no
  // length, which must still give a finite position.
  struct Case {
    const char* type;
    const char* points;
    float t;
    Vector2 expected;
  } cases[] = {
      {"segmented", "0 0, 10 0, 10 10", -1, Vector2(0, 0)},
      {"segmented", "0 0, 10 0, 10 10", 0, Vector2(0, 0)},
      {"segmented", "0 0, 10 0, 10 10", 0.25f, Vector2(5, 0)},
      {"segmented", "0 0, 10 0, 10 10", 0.75f, Vector2(10, 5)},
      {"segmented", "0 0, 10 0, 10 10", 2, Vector2(10, 10)},
      {"segmented", "0 0, 10 0, 10 10", nan, Vector2(0, 0)},
      {"segmented", "3 4, 3 4, 7 4", 0, Vector2(3, 4)},
      {"segmented", "", 0.5f, Vector2(0, 0)},
      {"smooth", "0 0, 1 2, 3 2, 4 0, 9 9", 2, Vector2(4, 0)},
      {"smooth", "0 0, 1 2, 3 2, 4 0, 9 9", -1, Vector2(0, 0)},
      {"smooth", "5 5, 6 6, 7 7", 0, Vector2(0, 0)},
  };
  // A smooth path is read as curves of four points, so the fifth point "9 9" belongs to no curve
  // and t = 2 ends at (4, 0). Three points make no curve at all, and the position is then (0, 0)
  // and not the first point.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.points + " t=" + std::to_string(c.t));
    Pipe& p = pipe(props({{"PipeType", c.type}, {"GenerateCollision", "0"}, {"PathPoints", c.points}}));
    const Vector2 at = p._interpPosition(c.t);
    EXPECT_NEAR(c.expected.x, at.x, 1e-4);
    EXPECT_NEAR(c.expected.y, at.y, 1e-4);
  }
}

TEST_F(PipeTest, BadPathTextLaysWhatItCanAndNothingNonFinite) {
  // An empty piece and a piece with one number still count as points, so "1 2,,3" gives three.
  // Points with non-finite numbers are kept in the count as well, but with finite coordinates.
  struct Case {
    const char* points;
    size_t count;
  } cases[] = {{"nan nan", 1}, {"1 2,,3", 3}, {"", 0}, {"inf 4, 1 -inf, 2 2", 3}, {"0 0", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    Pipe& p = pipe(props({{"PathPoints", c.points}}));
    EXPECT_EQ(c.count, p.mPathPoints.size());
    for (const Vector2& v : p.mPathPoints) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    EXPECT_TRUE(std::isfinite(p.mTotalLength));
    for (const auto& shape : p.mShapes)
      for (const Vector2& v : shape) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
  }
  // Coordinates cycle through small values, and x changes at every step, so no two neighbouring
  // points coincide. The checks below fix only a range for the cut, above 1000 and below 100000
  // points, not its exact place.
  std::string many;
  for (int i = 0; i < 100000; ++i)
    many += (i ? "," : "") + std::to_string(i % 7) + " " + std::to_string(i % 5);
  Pipe& huge = pipe(props({{"PathPoints", many}}));
  EXPECT_LT(huge.mPathPoints.size(), 100000u) << "a path that long is cut";
  EXPECT_GT(huge.mPathPoints.size(), 1000u);
}

TEST_F(PipeTest, SmoothSettingsAreKeptInRange) {
  // Segments per curve are held between 2 and 64: 1, 0 and -5 become 2, 100000 becomes 64 and 12
  // stays as it is. One curve then gives two outline points for each segment, so 12 segments make
  // 24.
  for (const auto& c : {std::make_pair("1", 2), std::make_pair("0", 2), std::make_pair("-5", 2),
                        std::make_pair("12", 12), std::make_pair("100000", 64)}) {
    SCOPED_TRACE(c.first);
    Pipe& p = pipe(props({{"PipeType", "smooth"},
                          {"Smooth_SegmentsPerCurve", c.first},
                          {"PathPoints", "0 0, 1 2, 3 2, 4 0"}}));
    EXPECT_EQ(c.second, p.mSegmentsPerCurve);
    EXPECT_EQ(size_t(2 * c.second), p.mSmoothOutline.size());
    for (const Vector2& v : p.mSmoothOutline) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
  }
  // Non-finite settings leave the defaults in place, a width of 1.8 and an offset of 0.
  Pipe& keep = pipe(props({{"PipeWidth", "nan"}, {"SegmentedSprite_AngleOffset", "inf"}}));
  EXPECT_FLOAT_EQ(1.8f, keep.mPipeWidth);
  EXPECT_FLOAT_EQ(0, keep.mAngleOffset);
}

TEST_F(PipeTest, TheSmoothOutlineIsThePipesOwnAndCollisionOnlyWhenAsked) {
  const std::string bend = "0 0, 2 4, 6 4, 8 0, 10 -4, 14 -4, 16 0";
  for (const char* collision : {"0", "1"}) {
    SCOPED_TRACE(collision);
    Pipe& p = pipe(props({{"PipeType", "smooth"}, {"GenerateCollision", collision}}));
    // The path is laid by a second setProperties call, after loading has finished.
    p.setProperties(props({{"PathPoints", bend}}));
    // Neighbouring curves share an end point, so seven points make two curves. At the default of
    // 10 segments, two sides by two curves by 10 segments make 40 points.
    ASSERT_EQ(size_t(2 * 2 * 10), p.mSmoothOutline.size());
    EXPECT_EQ(int(p.mSmoothOutline.size()), p.mStripVertexCount);
    // The outline goes out along one side and back along the other, so its first and last points
    // face each other across the pipe's start. The strip takes its vertices in such pairs, which
    // is why its second vertex is the outline's last point.
    EXPECT_EQ(p.mSmoothOutline[0], p.mStripLocal[0]);
    EXPECT_EQ(p.mSmoothOutline.back(), p.mStripLocal[1]);
    if (std::string(collision) == "1") {
      ASSERT_EQ(1u, p.mShapes.size()) << "the first shape is made when the definition has none";
      EXPECT_EQ(p.mSmoothOutline, p.mShapes[0]);
    } else {
      EXPECT_TRUE(p.mShapes.empty());
    }
    // Trimmed, the strip follows the trimmed outline, not the one before it.
    const Vector2 before = p.mStripLocal[0];
    // This trim has to move the start of the strip. A strip left over from before the trim would
    // still begin at the old vertex.
    p._trimVisuals(0.5f, true);
    EXPECT_EQ(int(p.mSmoothOutline.size()), p.mStripVertexCount);
    ASSERT_FALSE(p.mSmoothOutline.empty());
    EXPECT_EQ(p.mSmoothOutline[0], p.mStripLocal[0]);
    EXPECT_NE(before, p.mStripLocal[0]);
  }
}

TEST_F(PipeTest, TheStripFollowsTheNode) {
  Pipe& p =
      pipe(props({{"PipeType", "smooth"}, {"GenerateCollision", "0"}, {"PathPoints", "0 0, 1 2, 3 2, 4 0"}}));
  ASSERT_GT(p.mStripVertexCount, 0);
  p.setLocalPosition(Vector2(5, -3));
  // The move alone is followed by this explicit update because no step runs here. The pipe has no
  // rotation and a scale of 1, so world vertices are exactly the local ones plus the position.
  p._updateGlobalShape(false);
  for (int i = 0; i < p.mStripVertexCount; ++i)
    EXPECT_EQ(p.mStripLocal[i] + Vector2(5, -3), p.mStripWorld[i]);
}

TEST_F(PipeTest, HighlightTintsThePipesOwnSprites) {
  const Orvane::Color white(255, 255, 255, 255);
  // Touched foreground sprites turn nearly transparent, alpha 39, while background ones stay
  // opaque and lose some blue. Letting go brings both back to plain white.
  struct Case {
    const char* foreground;
    Orvane::Color touched;
  } cases[] = {{"1", Orvane::Color(255, 255, 255, 39)}, {"0", Orvane::Color(255, 255, 180, 255)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.foreground);
    Pipe& p = pipe(props({{"SegmentedSpritesAreForeground", c.foreground}, {"SegmentedCorners", "90:a90"}}));
    p.setProperties(props({{"PathPoints", "0 0, 10 0, 10 10"}}));
    const auto& list = c.foreground[0] == '1' ? p.mSprites : p.mBackSprites;
    // Two straight pieces and the elbow at the right angle, all in the one list that the
    // foreground setting selects.
    ASSERT_EQ(3u, list.size());
    // mFirstPipeSprite is the index just before the pipe's first sprite, and mLastPipeSprite that
    // of its last one. With no other sprites in the list they are -1 and 2.
    EXPECT_EQ(-1, p.mFirstPipeSprite);
    EXPECT_EQ(2, p.mLastPipeSprite);
    p.updatePathColor(true);
    for (const auto& info : list) EXPECT_TRUE(sameColour(c.touched, info.sprite->getTint()));
    p.updatePathColor(false);
    for (const auto& info : list) EXPECT_TRUE(sameColour(white, info.sprite->getTint()));
  }
}

TEST_F(PipeTest, MarkersAlongTheFirstSegment) {
  // Cutting the first segment into n parts leaves n - 1 inner points for markers, up to a limit of
  // 64. Four parts of a segment of 8 put them at 2, 4 and 6.
  struct Case {
    int segments;
    int markers;
  } cases[] = {{1, 0}, {2, 1}, {4, 3}, {1000, 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.segments);
    Pipe& p = pipe(props({{"SegmentedCorners", "180:b180"}, {"SegmentedSpritesAreForeground", "0"}}));
    p.updateByPath({Vector2(0, 0), Vector2(8, 0)}, c.segments);
    EXPECT_EQ(c.markers, countNamed(p.mBackSprites, "WoodplugElbowSprite"));
    // The markers count among the pipe's own sprites, so the last index has to cover them too.
    EXPECT_EQ(int(p.mBackSprites.size()) - 1, p.mLastPipeSprite);
    if (c.markers != 3) continue;
    for (int i = 1; i <= 3; ++i) {
      Orvane::Sprite* marker = spriteNamed(p.mBackSprites, "WoodplugElbowSprite" + std::to_string(i));
      ASSERT_NE(nullptr, marker);
      EXPECT_EQ(Vector2(2.0f * float(i), 0), marker->getLocalPosition());
      EXPECT_TRUE(sameColour(Orvane::Color(255, 0, 255, 255), marker->getTint()));
    }
  }
}

TEST_F(PipeTest, BurstPointCountFromLengthScaleAndWidth) {
  // Burst points are spaced 7.2 apart at the default width of 1.8, and the total is the number of
  // whole spacings plus one: 14.4 gives 3 and 5 gives 1. A negative scale counts by its size. A
  // width or scale of 0 gives a single point, and a very long pipe stops at 1000 spacings.
  struct Case {
    const char* what;
    const char* points;
    const char* width;
    Vector2 scale;
    int total;
  } cases[] = {
      {"two spacings", "0 0, 14.4 0", "1.8", Vector2(1, 1), 3},
      {"mirrored scale", "0 0, 14.4 0", "1.8", Vector2(-1, 1), 3},
      {"shorter than one spacing", "0 0, 5 0", "1.8", Vector2(1, 1), 1},
      {"no width", "0 0, 14.4 0", "0", Vector2(1, 1), 1},
      {"no scale", "0 0, 14.4 0", "1.8", Vector2(0, 1), 1},
      {"very long", "0 0, 100000 0", "1.8", Vector2(1, 1), 1001},
      {"no path", "", "1.8", Vector2(1, 1), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pipe& p = pipe(props({{"PipeWidth", c.width}, {"PathPoints", c.points}}), Vector2(0, 0), c.scale);
    p.explode(Vector2(0, 0));
    EXPECT_TRUE(p.mBursting);
    EXPECT_EQ(c.total, p.mBurstTotal);
    for (const Vector2& v : p.mBurstPoints) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
  }
}

// A blast at the last point of a pipe of 15: explosions of radius 1.8 x 3 at the last point, the middle and
// the first, one per 0.1 s, the drawn pipe cut back from the end; then the pipe goes. Spouts within reach are
// destroyed; other pipes are not burst.
TEST_F(PipeTest, ABurstRunsFromTheEndTheBlastReached) {
  Pipe& p = pipe(props({{"PathPoints", "0 0, 15 0"}}));
  // This pipe starts 5 away from the first explosion, inside its radius of 5.4, so it would burst
  // if pipes were included.
  Pipe& other = pipe(props({{"PathPoints", "15 5, 30 5"}}));
  // The probes stand 0.05 inside or outside the radius of 5.4 around one burst point. The three
  // points are 7.5 apart, so each probe within reach is touched by just one explosion: (7.5,
  // -5.35) is about 9.2 from both ends.
  struct Probe {
    Vector2 at;
    int burst;  // which explosion reaches it: 1, 2, 3, or 0 none
  } probes[] = {{Vector2(15, 5.35f), 1},
                {Vector2(15, 5.45f), 0},
                {Vector2(7.5f, -5.35f), 2},
                {Vector2(0, 5.35f), 3},
                {Vector2(-5.45f, 0), 0}};
  std::vector<Zelvo::InteractiveObject*> stands;
  for (const Probe& pr : probes) stands.push_back(&probe(pr.at));
  p.explode(Vector2(15, 0));
  EXPECT_EQ(-1, p.mBurstFromStart);
  int explosions = 0;
  std::vector<int> steps;
  // The limit of one second ends the loop even if the pipe never finishes.
  for (int s = 1; s <= 60 && !p.mFlaggedForRemoval; ++s) {
    const size_t left = p.mBurstPoints.size();
    p.update(kDt);
    // An explosion shows as a burst point used up or as the pipe being flagged at the end. Steps
    // with neither are skipped.
    if (p.mBurstPoints.size() == left && !p.mFlaggedForRemoval) continue;
    ++explosions;
    steps.push_back(s);
    for (size_t i = 0; i < stands.size(); ++i) {
      EXPECT_EQ(probes[i].burst == explosions, stands[i]->mFlaggedForRemoval) << "probe " << i;
      // Nothing here removes flagged objects, so the flag is cleared to judge the next explosion
      // on its own.
      stands[i]->mFlaggedForRemoval = false;
    }
    if (explosions == 1) {
      Orvane::Sprite* rest = spriteNamed(p.mSprites, "PipeSprite1");
      ASSERT_NE(nullptr, rest);
      // One of three burst points is used up, so two thirds of 15 remain: a piece of 10 centred at
      // 5.
      EXPECT_NEAR(5, rest->getLocalPosition().x, 1e-4) << "10 of the pipe are left, from its start";
      EXPECT_NEAR(10, rest->getLocalScale().x, 1e-4);
    }
  }
  EXPECT_EQ(3, explosions);
  EXPECT_TRUE(p.mFlaggedForRemoval);
  EXPECT_FALSE(p.mBursting);
  ASSERT_EQ(3u, steps.size());
  EXPECT_EQ(steps[1] - steps[0], steps[2] - steps[1]);
  EXPECT_EQ(6, steps[1] - steps[0]) << "0.1 s at 60 steps a second";
  EXPECT_FALSE(other.mBursting) << "a burst does not set off other pipes";
  EXPECT_EQ(Vector2(15, 0), p.mPathPoints.back()) << "the path itself stays";
}

TEST_F(PipeTest, AShortPipeBurstsOnceAtItsStart) {
  Pipe& p = pipe(props({{"PathPoints", "0 0, 5 0"}}));
  // The probe is 5.3 from the pipe's start but about 7.3 from the end the blast struck, so its
  // flag shows that the single explosion happened at the start.
  Zelvo::InteractiveObject& start = probe(Vector2(0, 5.3f));
  Zelvo::InteractiveObject& end = probe(Vector2(5, 5.5f));
  p.explode(Vector2(5, 0));
  // The wait of 0.1 s is six steps; the seventh leaves room for rounding.
  step(7);
  EXPECT_TRUE(p.mFlaggedForRemoval);
  EXPECT_TRUE(start.mFlaggedForRemoval);
  EXPECT_FALSE(end.mFlaggedForRemoval);
}

TEST_F(PipeTest, ABlastThatBurstsPipesReachesTheirEnds) {
  // A blast bursts a pipe through its ends and not its middle: radius 4 at (5, 0) covers the
  // pipe's centre and does nothing. An end exactly at the radius counts. Radius 5 reaches both
  // ends, and each adds its 2 points, so the total becomes 4.
  struct Case {
    Vector2 blast;
    float radius;
    bool pipes;
    int bursts;
  } cases[] = {{Vector2(0, 3), 3, true, 1}, {Vector2(10, -3), 3, true, 1}, {Vector2(0, 3.1f), 3, true, 0},
               {Vector2(5, 0), 4, true, 0}, {Vector2(5, 0), 5, true, 2},   {Vector2(0, 0), 3, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.blast.x) + "," + std::to_string(c.blast.y));
    Pipe& p = pipe(props({{"PathPoints", "0 0, 10 0"}}));
    mWorld->goExplosion(c.blast, c.radius, 1000, c.pipes, false);
    EXPECT_EQ(c.bursts > 0, p.mBursting);
    EXPECT_EQ(c.bursts * 2, p.mBurstTotal) << "a pipe of 10 bursts at 2 points";
    p.mFlaggedForRemoval = true;
    // The world deletes what is in its list, so the pipe leaves the list before being deleted
    // here. The next row then starts without it.
    mWorld->mObjects.erase(std::find(mWorld->mObjects.begin(), mWorld->mObjects.end(), &p));
    delete &p;
  }
}

}  // namespace

namespace ZelvoTest {

// Laid by a definition whose own sprites are still on their way: they stay, and the pipe's come
// after them.
TEST_F(InteractiveObjectTest, APathInTheDefinitionIsLaidAfterItsSprites) {
  for (bool deferred : {false, true}) {
    SCOPED_TRACE(deferred);
    useFiles(deferred);
    auto* p = new Pipe(Vector2(0, 0), 0, Vector2(1, 1));
    // This pipe is not added to a world's list, so the pointer deletes it.
    std::unique_ptr<Pipe> owner(p);
    mFiles->mFiles[kPath] = object(sprite("pos=\"0 0\" gridSize=\"2 2\"") +
                                   "<DefaultProperties><Property name=\"PathPoints\" value=\"0 0, 10 0\"/>"
                                   "</DefaultProperties>");
    mRecorder = new LoadRecorder();
    mRecorderHandle = Orvane::SharedPtr<Orvane::Callback>(mRecorder);
    p->init(kPath, Orvane::PropertyList(), mRecorderHandle);
    // In the deferred round the definition is delivered only now, after init() has returned. Both
    // rounds must end in the same sprite order.
    if (deferred) mFiles->answerPending();
    EXPECT_EQ(1, mRecorder->mCalls);
    EXPECT_EQ(1, mRecorder->mResult);
    ASSERT_EQ(2u, p->mSprites.size());
    EXPECT_STREQ("IO_Sprite", p->mSprites[0].sprite->getName());
    EXPECT_STREQ("PipeSprite1", p->mSprites[1].sprite->getName());
    // The definition's sprite sits at index 0, so the pipe's own begin after it: the first index
    // is 0 and the last is 1.
    EXPECT_EQ(0, p->mFirstPipeSprite);
    EXPECT_EQ(1, p->mLastPipeSprite);
  }
}

}  // namespace ZelvoTest

namespace {

// Pipes drawn for real: the smooth strip in the middle layer, and straight pieces whose texture
// repeats along them (the pipe texture has a dark joint across its first quarter).
class PipeDrawTest : public PipeTest {
protected:
  void SetUp() override {
    PipeTest::SetUp();
    if (HasFatalFailure()) return;
    Orvane::TextureManager* textures = Orvane::TextureManager::getManager();
    // The textures are cleared along with the change of settings, so that they are loaded again as
    // repeating ones.
    textures->clearTexture("/Zelvo/Textures/pipes_texture.png");
    textures->clearTexture("/Zelvo/Textures/pipe_smooth.png");
    for (const char* stem : {"/Zelvo/Textures/pipes_texture", "/Zelvo/Textures/pipe_smooth"})
      textures->setTextureSettings(stem, Orvane::TextureSettings(kLinearRepeat));
  }
  void TearDown() override {
    // The settings live in the shared texture manager, so they are set to clamping before the base
    // TearDown clears the textures.
    for (const char* stem : {"/Zelvo/Textures/pipes_texture", "/Zelvo/Textures/pipe_smooth"})
      Orvane::TextureManager::getManager()->setTextureSettings(stem, Orvane::TextureSettings(kLinearClamp));
    PipeTest::TearDown();
  }

  // One frame of both rounds of layer on black, in a 4-unit view centred on the origin.
  ZelvoTest::Image render(Pipe& p, Zelvo::InteractiveObject::DrawLayer layer) {
    Orvane::GraphicsGL::resetState();
    Orvane::GraphicsGL::setViewport(0, 0, kWidth, kHeight);
    Orvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    Orvane::SpriteBatch batch;
    batch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
    Vector2 centre(0, 0), size(4, 4);
    batch.setCameraProjectionMatrix(centre, size);
    // Both draw calls are made so that a piece shows up whichever of the two sprite lists holds
    // it. The batch has to be flushed before the pixels are read back.
    p.drawBackground(&batch, layer, false, 0.2f);
    p.draw(&batch, layer, false, 0.2f);
    batch.flush();
    return readBack();
  }

  static bool lit(const uint8_t* p) { return p[0] > 40 || p[1] > 40; }

  // Runs of dark joint pixels (lit, little blue) along the middle row.
  static int joints(const ZelvoTest::Image& image) {
    // A joint several pixels wide counts once, because a run is added only where a joint pixel
    // follows one that is not.
    int runs = 0;
    bool inside = false;
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t* p = image.at(x, kHeight / 2);
      const bool joint = lit(p) && p[2] < 90;
      runs += joint && !inside;
      inside = joint;
    }
    return runs;
  }

  static constexpr unsigned kLinearRepeat = 2;
  static constexpr unsigned kLinearClamp = 6;
};

TEST_F(PipeDrawTest, TheSmoothStripDrawsInTheMiddleLayerAlongThePipe) {
  Pipe& p = pipe(props({{"PipeType", "smooth"},
                        {"GenerateCollision", "0"},
                        {"PipeWidth", "1"},
                        {"Smooth_Texture", "/Zelvo/Textures/pipe_smooth.png"},
                        {"PathPoints", "-1.5 0, -0.5 0, 0.5 0, 1.5 0"}}));
  // The strip runs from -1.5 to 1.5 in a view from -2 to 2, which leaves an eighth of the image
  // bare at each end. At a width of 1 it fills the middle quarter of the rows.
  const ZelvoTest::Image back = render(p, Zelvo::InteractiveObject::DL_Back);
  EXPECT_FALSE(lit(back.at(kWidth / 2, kHeight / 2)));
  const ZelvoTest::Image mid = render(p, Zelvo::InteractiveObject::DL_Mid);
  for (int x : {12, 32, 50}) EXPECT_TRUE(lit(mid.at(x, kHeight / 2))) << x;
  for (int y : {4, 60}) EXPECT_FALSE(lit(mid.at(kWidth / 2, y))) << "outside the width, row " << y;
  EXPECT_FALSE(lit(mid.at(2, kHeight / 2))) << "before the start";
}

TEST_F(PipeDrawTest, StraightPiecesRepeatTheirTextureEveryStep) {
  // The piece is 3 long, so a step of 1 repeats the texture three times and 0.75 four times, with
  // one joint per repeat. A step of 0 stretches a single copy over the piece. The middle layer
  // shows none of it.
  struct Case {
    const char* step;
    Zelvo::InteractiveObject::DrawLayer layer;
    const char* foreground;
    int joints;
  } cases[] = {{"1", Zelvo::InteractiveObject::DL_Back, "1", 3},
               {"0.75", Zelvo::InteractiveObject::DL_Back, "0", 4},
               {"1", Zelvo::InteractiveObject::DL_Mid, "1", 0},
               {"0", Zelvo::InteractiveObject::DL_Back, "1", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.step) + (c.foreground[0] == '1' ? " front" : " back"));
    Pipe& p = pipe(props({{"SegmentedSprite_StraightRepeatStep", c.step},
                          {"SegmentedSpritesAreForeground", c.foreground},
                          {"PipeWidth", "1"}}));
    p.updateVisualsByPath({Vector2(-1.5f, 0), Vector2(1.5f, 0)});
    Orvane::Sprite* straight =
        spriteNamed(c.foreground[0] == '1' ? p.mSprites : p.mBackSprites, "PipeSprite1");
    ASSERT_NE(nullptr, straight);
    // The plain sprite is visible only when the texture does not repeat. With a step set it is
    // hidden, yet the joints counted below still appear in the back layer.
    EXPECT_EQ(std::string(c.step) == "0", straight->isVisible());
    EXPECT_EQ(c.joints, joints(render(p, c.layer)));
  }
}

}  // namespace
