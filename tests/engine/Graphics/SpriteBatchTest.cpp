#include "Graphics/SpriteBatch.h"

#include <functional>
#include <sstream>
#include <string>

#include "GLTestFixture.h"
#include "SpriteBatchTestSupport.h"
#include "Utilities/ScreenCoord.h"

namespace {

using Orvane::Color;
using Orvane::GLCalls;
using Orvane::PositionTextureColorVert;
using Orvane::Rect;
using Orvane::SharedPtr;
using Orvane::SpriteBatch;
using Orvane::Vector2;
using ZelvoTest::BatchFont;
using ZelvoTest::BatchTexture;
using ZelvoTest::batchTexture;
using ZelvoTest::pixelIs;

const Orvane::VertexColorBlendMode MOD = Orvane::VCBM_MODULATE;
const Orvane::VertexColorBlendMode ADD = Orvane::VCBM_ADD;

// The queue as text: "layer:texture/vertices[/sections]" per action, non-empty layers only.
std::string describe(const SpriteBatch& batch) {
  std::ostringstream out;
  for (const auto& layer : batch.mLayers) {
    for (const SpriteBatch::DrawAction* action : layer.second) {
      // Nothing has been written while tellp is 0, so the separating space comes before the second
      // and later entries only. Untextured shapes are queued under texture name 0 and print as
      // "0:0/16", for example.
      out << (out.tellp() > 0 ? " " : "") << layer.first << ":" << action->textureName << "/"
          << action->verts.size();
      // The section count appears only above one: a quad in a single blend mode reads "0:11/6",
      // while four quads in MOD, ADD, ADD, MOD read "0:11/24/3".
      if (action->blendSections.size() > 1) out << "/" << action->blendSections.size();
    }
  }
  return out.str();
}

class SpriteBatchTest : public ZelvoTest::GraphicsGLTestBase {
protected:
  void SetUp() override {
    GraphicsGLTestBase::SetUp();
    // The rendered-frame test takes draw coordinates as pixels of a kWidth x kHeight image, so the
    // static screen size is set to match before each test.
    Orvane::ScreenCoord::sScreenSize = Vector2(kWidth, kHeight);
  }
  // These are bare names with no image uploaded here. They serve checks of grouping, vertices and
  // call counts, while the rendered test makes a texture of its own.
  SharedPtr<BatchTexture> A = batchTexture(11), B = batchTexture(12);
  SpriteBatch batch;
};

// One row of the grouping table. The draws run between start and flush, and drawCalls can be lower
// than the number of queued actions, when the flush merges them, or higher, when an action has
// several blend sections.
struct GroupingCase {
  const char* name;
  SpriteBatch::BatchMode mode;
  std::function<void(SpriteBatch&, SharedPtr<BatchTexture>, SharedPtr<BatchTexture>)> draws;
  const char* queue;  // before the flush
  unsigned drawCalls;
};

// A quad counts as 6 vertices, a strip of 4 with its first and last doubled, so two quads in one
// action read as 12. All rows share one batch, which also shows that it can change mode from one
// start to the next.
TEST_F(SpriteBatchTest, GroupsByLayerTextureAndBlendSectionInEveryMode) {
  const Vector2 p(8, 8), s(4, 4);
  const GroupingCase cases[] = {
      {"optimal layered, unlayered: a layer each", SpriteBatch::BM_OPTIMAL_LAYERED,
       [&](SpriteBatch& b, SharedPtr<BatchTexture> a, SharedPtr<BatchTexture> t) {
         // Without a layer argument each quad opens the next layer, 0, 1 and 2. The third is
         // therefore not merged with the first, although both use the same texture, and the call
         // order survives.
         b.drawQuad(a, p, 0, s, Color::White, MOD);
         b.drawQuad(t, p, 0, s, Color::White, MOD);
         b.drawQuad(a, p, 0, s, Color::White, MOD);
       },
       "0:11/6 1:12/6 2:11/6", 3},
      {"optimal layered, one layer: per texture in order of first use", SpriteBatch::BM_OPTIMAL_LAYERED,
       [&](SpriteBatch& b, SharedPtr<BatchTexture> a, SharedPtr<BatchTexture> t) {
         // Inside one layer the third quad joins the first one's action and so is drawn before the
         // second quad. Sprites of different textures that overlap need different layers if their
         // order matters.
         b.drawQuad(5, a, p, 0, s, Color::White, MOD);
         b.drawQuad(5, t, p, 0, s, Color::White, MOD);
         b.drawQuad(5, a, p, 0, s, Color::White, MOD);
       },
       "5:11/12 5:12/6", 2},
      {"optimal layered, unlayered after layer 7 lands on 8; negative first", SpriteBatch::BM_OPTIMAL_LAYERED,
       [&](SpriteBatch& b, SharedPtr<BatchTexture> a, SharedPtr<BatchTexture> t) {
         // The unlayered quad has to land above the explicit layer 7, hence 8. In layer -3 the two
         // coloured quads share an action of 12 vertices, even though a textured quad was queued
         // between them.
         b.drawQuad(7, a, p, 0, s, Color::White, MOD);
         b.drawQuad(t, p, 0, s, Color::White, MOD);
         b.drawQuadColored(-3, p, 0, s, Color::Red);
         b.drawQuad(-3, a, p, 0, s, Color::White, MOD);
         b.drawQuadColored(-3, p, 0, s, Color::Red);
       },
       "-3:0/12 -3:11/6 7:11/6 8:12/6", 4},
      {"optimal layered, mixed blend sections of one texture", SpriteBatch::BM_OPTIMAL_LAYERED,
       [&](SpriteBatch& b, SharedPtr<BatchTexture> a, SharedPtr<BatchTexture>) {
         // One texture gives one action of 24 vertices. The two ADD quads are neighbours and share
         // a section, so the sections hold 6, 12 and 6 vertices and cost three draw calls. The two
         // MOD sections stay apart, which keeps the order of the quads.
         b.drawQuad(0, a, p, 0, s, Color::White, MOD);
         b.drawQuad(0, a, p, 0, s, Color::White, ADD);
         b.drawQuad(0, a, p, 0, s, Color::White, ADD);
         b.drawQuad(0, a, p, 0, s, Color::White, MOD);
       },
       "0:11/24/3", 3},
      {"immediate: runs of one texture merge at the flush", SpriteBatch::BM_IMMEDIATE,
       [&](SpriteBatch& b, SharedPtr<BatchTexture> a, SharedPtr<BatchTexture> t) {
         // The layer arguments 4 and -2 have no effect here, as all four actions print under layer
         // 0. They stay separate in the queue, and the flush then draws the first two as one; the
         // last quad cannot join them because texture 12 comes in between.
         b.drawQuad(a, p, 0, s, Color::White, MOD);
         b.drawQuad(4, a, p, 0, s, Color::White, MOD);
         b.drawQuad(t, p, 0, s, Color::White, MOD);
         b.drawQuad(-2, a, p, 0, s, Color::White, MOD);
       },
       "0:11/6 0:11/6 0:12/6 0:11/6", 3},
      {"immediate layered: no merging across layers", SpriteBatch::BM_IMMEDIATE_LAYERED,
       [&](SpriteBatch& b, SharedPtr<BatchTexture> a, SharedPtr<BatchTexture>) {
         // The first two quads get layers 0 and 1. The three on layer 4 share a texture, but
         // neighbours differ in blend mode, so nothing is merged and 5 actions cost 5 draw calls.
         b.drawQuad(a, p, 0, s, Color::White, MOD);
         b.drawQuad(a, p, 0, s, Color::White, MOD);
         b.drawQuad(4, a, p, 0, s, Color::White, MOD);
         b.drawQuad(4, a, p, 0, s, Color::White, ADD);
         b.drawQuad(4, a, p, 0, s, Color::White, MOD);
       },
       "0:11/6 1:11/6 4:11/6 4:11/6 4:11/6", 5},
      {"optimal: layers ignored, one action per texture", SpriteBatch::BM_OPTIMAL,
       [&](SpriteBatch& b, SharedPtr<BatchTexture> a, SharedPtr<BatchTexture> t) {
         // Both quads of the first texture meet in one action despite layer 3 on one of them. The
         // circle adds 10 vertices and the coloured quad 6 to the untextured action, which gives
         // its 16.
         b.drawQuad(3, a, p, 0, s, Color::White, MOD);
         b.drawQuad(-2, t, p, 0, s, Color::White, MOD);
         b.drawCircleColored(p, 2, Color::Red);
         b.drawQuad(a, p, 0, s, Color::White, MOD);
         b.drawQuadColored(9, p, 0, s, Color::Red);
       },
       "0:11/12 0:12/6 0:0/16", 3},
  };
  for (const GroupingCase& c : cases) {
    batch.start(c.mode);
    c.draws(batch, A, B);
    EXPECT_EQ(describe(batch), c.queue) << c.name;
    // Counting starts after the draws have been queued, so the expected number covers the flush
    // alone.
    GLCalls::beginCounting(false);
    batch.flush();
    EXPECT_EQ(GLCalls::counts().drawCalls, c.drawCalls) << c.name;
    GLCalls::endCounting();
    EXPECT_EQ(describe(batch), "") << c.name;
  }
}

TEST_F(SpriteBatchTest, AnAdditiveSectionSwitchesTheBlendFunctionAndRestoresIt) {
  // GL_ONE as the source factor differs from the common GL_SRC_ALPHA, so a flush that put back a
  // fixed default instead of the caller's setting would fail the checks at the end.
  Orvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  batch.start();
  batch.drawQuad(0, A, Vector2(8, 8), 0, Vector2(4, 4), Color::White, MOD);
  batch.drawQuad(0, A, Vector2(8, 8), 0, Vector2(4, 4), Color::White, ADD);
  batch.drawQuad(0, A, Vector2(8, 8), 0, Vector2(4, 4), Color::White, MOD);
  GLCalls::beginCounting();
  batch.flush();
  // The three quads form one action with three sections. Each section needs its own draw call, but
  // the texture they share is bound once.
  EXPECT_EQ(GLCalls::counts().drawCalls, 3u);
  // One change goes into the additive section and one comes back out of it; the opening modulate
  // section needs none.
  EXPECT_EQ(GLCalls::counts().blendFuncs, 2u);
  EXPECT_EQ(GLCalls::counts().texEnvs, 12u);  // additive once, modulate again once
  EXPECT_EQ(GLCalls::counts().textureBinds, 1u);
  // The factors are read back from GL itself, because a call count alone would not show which
  // values were restored.
  GLint src = 0, dst = 0;
  glGetIntegerv(GL_BLEND_SRC, &src);
  glGetIntegerv(GL_BLEND_DST, &dst);
  EXPECT_EQ(src, GL_ONE);
  EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
}

TEST_F(SpriteBatchTest, QuadCornersFollowTheAngleUVRectAndCornerColours) {
  // The colours follow the strip's corner order: (-hx, +hy), (+hx, +hy), (-hx, -hy), (+hx, -hy),
  // where hx and hy are half the size. The first and last corner are doubled, so Red and White
  // appear twice among the expected vertices.
  const Color corners[4] = {Color::Red, Color::Green, Color::Blue, Color::White};
  batch.start(SpriteBatch::BM_OPTIMAL);
  batch.drawQuad(A, Vector2(10, 20), 1.5707963f, Vector2(4, 2), Rect(0.25f, 0.5f, 0.5f, 0.25f), corners, ADD);
  // This reference points into a queued action, which the flush takes back for reuse, so the
  // checks have to come before it.
  const std::vector<PositionTextureColorVert>& v = batch.mLayers.at(0).front()->verts;
  ASSERT_EQ(v.size(), 6u);
  // Quarter turn: corner (dx, dy) lands at centre + (-dy, dx).
  const struct {
    // Half the size is (2, 1), so the first corner (-2, 1) turns into (-1, -2) and lands at (9,
    // 18). The UV rectangle runs from (0.25, 0.5) to (0.75, 0.75), and that corner takes its
    // smallest U and largest V.
    float x, y, u, vv;
    Color color;
  } expected[6] = {{9, 18, 0.25f, 0.75f, Color::Red},   {9, 18, 0.25f, 0.75f, Color::Red},
                   {9, 22, 0.75f, 0.75f, Color::Green}, {11, 18, 0.25f, 0.5f, Color::Blue},
                   {11, 22, 0.75f, 0.5f, Color::White}, {11, 22, 0.75f, 0.5f, Color::White}};
  for (int i = 0; i < 6; ++i) {
    // The angle is a rounded quarter turn, so positions get a tolerance.
    EXPECT_NEAR(v[i].x, expected[i].x, 1e-4) << i;
    EXPECT_NEAR(v[i].y, expected[i].y, 1e-4) << i;
    EXPECT_FLOAT_EQ(v[i].u, expected[i].u) << i;
    EXPECT_FLOAT_EQ(v[i].v, expected[i].vv) << i;
    EXPECT_EQ(v[i].color, expected[i].color) << i;
  }
  EXPECT_EQ(batch.mLayers.at(0).front()->blendSections.front().mode, ADD);
  batch.flush();
}

TEST_F(SpriteBatchTest, TheOwnUVRectRunsFromMinimumToMaximumUV) {
  // The draw below passes no UV rectangle, so the texture's own range of (0.5, 0.25) to (0.75, 1)
  // has to be used instead of the full 0 to 1.
  SharedPtr<BatchTexture> sub(new BatchTexture(3, Vector2(0.5f, 0.25f), Vector2(0.75f, 1)));
  batch.start();
  batch.drawQuad(sub, Vector2(0, 0), 0, Vector2(2, 2), Color::White, MOD);
  const std::vector<PositionTextureColorVert>& v = batch.mLayers.at(0).front()->verts;
  // Vertex 0 is the corner with the smallest U and largest V. Vertex 4 is the opposite one, the
  // last corner before its doubled copy.
  EXPECT_FLOAT_EQ(v[0].u, 0.5f);
  EXPECT_FLOAT_EQ(v[0].v, 1);
  EXPECT_FLOAT_EQ(v[4].u, 0.75f);
  EXPECT_FLOAT_EQ(v[4].v, 0.25f);
  batch.flush();
}

TEST_F(SpriteBatchTest, CircleAndLineShapes) {
  batch.start(SpriteBatch::BM_OPTIMAL);
  batch.drawCircleColored(Vector2(10, 10), 2, Color::Red);
  batch.drawLineColored(Vector2(0, 0), Vector2(0, 6), 2, Color::Blue);
  const std::vector<PositionTextureColorVert>& v = batch.mLayers.at(0).front()->verts;
  // The circle has 8 points plus two doubled ends, 10 in all, and the line is a quad of 6. Both
  // are untextured and therefore share one action. The diagonal points lie 2 * 0.7071 = 1.4142
  // from the centre on each axis.
  ASSERT_EQ(v.size(), 16u);
  // Zig-zag from the top direction (0, 1) through 45 and -45 degrees to (0, -1).
  const float expected[10][2] = {{10, 12}, {10, 12}, {8.5858f, 11.4142f}, {11.4142f, 11.4142f},
                                 {8, 10},  {12, 10}, {8.5858f, 8.5858f},  {11.4142f, 8.5858f},
                                 {10, 8},  {10, 8}};
  for (int i = 0; i < 10; ++i) {
    EXPECT_NEAR(v[i].x, expected[i][0], 1e-3) << i;
    EXPECT_NEAR(v[i].y, expected[i][1], 1e-3) << i;
  }
  // Vertex 4 is the leftmost point, (8, 10), and takes the middle of the left edge of the UV
  // square.
  EXPECT_NEAR(v[4].u, 0, 1e-6);
  EXPECT_NEAR(v[4].v, 0.5f, 1e-6);
  // The line is a quad of length 6 and width 2 turned to point along +y, centred at (0, 3).
  EXPECT_NEAR(v[10].x, -1, 1e-4);
  // The line's vertices start at index 10, behind the circle's. Indices 10 and 14 are opposite
  // corners, so together they fix the extent: x from -1 to 1 and y from 0 to 6.
  EXPECT_NEAR(v[10].y, 0, 1e-4);
  EXPECT_NEAR(v[14].x, 1, 1e-4);
  EXPECT_NEAR(v[14].y, 6, 1e-4);
  EXPECT_EQ(v[14].color, Color::Blue);
  batch.flush();
}

// Separate strips can share one draw call because triangles with a repeated vertex have no area,
// so nothing shows between one strip and the next.
TEST_F(SpriteBatchTest, StripsAreJoinedByDoublingTheirEnds) {
  const Vector2 positions[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  const Vector2 uvs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  const Color colors[4] = {Color::Red, Color::Green, Color::Blue, Color::Yellow};
  // Joining adds two vertices: 4 become 6, and a single vertex ends up three times. With a count
  // of 0 there is no end to double, and the result stays 0.
  const struct {
    unsigned count;
    bool join;
    size_t vertices;
  } cases[] = {{4, true, 6}, {4, false, 4}, {1, true, 3}, {0, true, 0}};
  for (const auto& c : cases) {
    batch.start(SpriteBatch::BM_OPTIMAL);
    batch.drawVerts(A, c.count, c.join, positions, uvs, colors, MOD);
    // Even a draw of 0 vertices has to leave an action in layer 0, since front() is taken without
    // checking for one.
    const SpriteBatch::DrawAction* action = batch.mLayers.at(0).front();
    EXPECT_EQ(action->verts.size(), c.vertices) << c.count << c.join;
    int sectionTotal = 0;
    // The sections divide up the action's vertex list, so their counts have to include the doubled
    // ends as well.
    for (const SpriteBatch::BlendSection& s : action->blendSections) sectionTotal += s.vertexCount;
    EXPECT_EQ(size_t(sectionTotal), c.vertices) << c.count << c.join;
    batch.flush();
  }
  // Two joined strips share one action and one draw; the seam repeats the first's last and the second's
  // first.
  batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
  // Null colours stand for white. The second strip starts with Red, which lets the colours at
  // indices 4 to 7 show where one strip ends and the other begins.
  batch.drawVerts(2, A, 4, true, positions, uvs, nullptr, MOD);
  batch.drawVerts(2, A, 4, true, positions, uvs, colors, MOD);
  const SpriteBatch::DrawAction* action = batch.mLayers.at(2).front();
  ASSERT_EQ(action->verts.size(), 12u);
  EXPECT_EQ(action->verts[4].color, Color::White);
  EXPECT_EQ(action->verts[5].color, Color::White);
  EXPECT_EQ(action->verts[6].color, Color::Red);
  EXPECT_EQ(action->verts[7].color, Color::Red);
  GLCalls::beginCounting(false);
  batch.flush();
  EXPECT_EQ(GLCalls::counts().drawCalls, 1u);
  EXPECT_EQ(GLCalls::counts().verticesDrawn, 12u);
}

TEST_F(SpriteBatchTest, ActionsAreRecycledAndStartEmpty) {
  for (int frame = 0; frame < 3; ++frame) {
    batch.start();
    for (int i = 0; i < 4; ++i)
      batch.drawQuad(i, frame == 1 ? B : A, Vector2(1, 1), 0, Vector2(1, 1), Color::White, MOD);
    // The middle frame uses the other texture, so a recycled action that kept its old name or
    // vertices would show up in this text.
    EXPECT_EQ(describe(batch), frame == 1 ? "0:12/6 1:12/6 2:12/6 3:12/6" : "0:11/6 1:11/6 2:11/6 3:11/6");
    batch.flush();
    // The free list holds 4 actions after each of the three frames, not 4, 8 and 12, so later
    // frames reuse what the first one allocated.
    EXPECT_EQ(batch.mFreeActions.size(), 4u);
    EXPECT_TRUE(batch.mUsedActions.empty());
  }
}

class SpriteBatchTextTest : public SpriteBatchTest {
protected:
  void SetUp() override {
    SpriteBatchTest::SetUp();
    // A glyph's page number is its index in this list, so 'a' draws with texture 11 and 'b' with
    // texture 12.
    font.mPageTextures = {A, B};
    // 'a' on page 0, 'b' on page 1; 4 x 6 glyphs, advance 5, offset (0, 1).
    font.addGlyph('a', Rect(0, 0, 0.5f, 0.5f), Vector2(4, 6), Vector2(0, 1), 5, 0);
    font.addGlyph('b', Rect(0.5f, 0, 0.5f, 0.5f), Vector2(4, 6), Vector2(0, 1), 5, 1);
  }
  // Centre x of every queued glyph quad, in queue order.
  std::vector<Vector2> glyphCentres() const {
    // Vertices i and i + 4 of a glyph are opposite corners, so their mean is the centre at any
    // angle. Glyphs come out action by action, which means by page first and by place in the
    // string second.
    std::vector<Vector2> centres;
    for (const auto& layer : batch.mLayers)
      for (const SpriteBatch::DrawAction* action : layer.second)
        for (size_t i = 0; i + 5 < action->verts.size(); i += 6)
          centres.push_back(Vector2((action->verts[i].x + action->verts[i + 4].x) / 2,
                                    (action->verts[i].y + action->verts[i + 4].y) / 2));
    return centres;
  }
  BatchFont font;
};

// Text does not keep the call order even in immediate mode. The first string queues one action per
// page and the quad a third; the last 'a' then brings page 0 to 12 vertices and will be drawn
// before the quad that was queued ahead of it.
TEST_F(SpriteBatchTextTest, GlyphsGoToTheirPageActionInEveryMode) {
  batch.start(SpriteBatch::BM_IMMEDIATE);
  batch.drawString(&font, "ab", Vector2(0, 0), 0, 1, Color::White, SpriteBatch::SJ_LEFT);
  batch.drawQuad(A, Vector2(1, 1), 0, Vector2(1, 1), Color::White, MOD);
  batch.drawString(&font, "a", Vector2(0, 0), 0, 1, Color::White, SpriteBatch::SJ_LEFT);
  // The second string's 'a' joins the first action of page 0, not the end of the queue.
  EXPECT_EQ(describe(batch), "0:11/12 0:12/6 0:11/6");
  batch.flush();
}

TEST_F(SpriteBatchTextTest, JustificationAndLineBreaks) {
  batch.start(SpriteBatch::BM_OPTIMAL);
  batch.drawString(&font, "ab", Vector2(20, 0), 0, 2, Color::White, SpriteBatch::SJ_RIGHT);
  std::vector<Vector2> c = glyphCentres();
  ASSERT_EQ(c.size(), 2u);
  // Width 2 x 10 at scale 2: starts at x 0; centre = pen + offset*2 + size*2/2.
  EXPECT_FLOAT_EQ(c[0].x, 4);
  // The y value is 0 + 1 * 2 + 6 * 2 / 2 = 8. The second glyph starts one scaled advance later, at
  // x 10, so its centre is 10 + 4 = 14.
  EXPECT_FLOAT_EQ(c[0].y, 8);
  EXPECT_FLOAT_EQ(c[1].x, 14);
  batch.flush();

  // Centred lines are centred one by one and stacked by their measured heights.
  batch.start(SpriteBatch::BM_OPTIMAL);
  batch.drawString(&font, "aa\na", Vector2(20, 0), 0, 1, Color::White, SpriteBatch::SJ_CENTER);
  c = glyphCentres();
  ASSERT_EQ(c.size(), 3u);
  // The first line is 10 wide and starts at 15, so its first centre is 17. The second is 5 wide
  // and starts at 17.5, which gives 19.5, and its y is one line height down: 10 + 1 + 3 = 14.
  EXPECT_FLOAT_EQ(c[0].x, 17);
  EXPECT_FLOAT_EQ(c[2].x, 19.5f);
  EXPECT_FLOAT_EQ(c[2].y, 14);
  batch.flush();

  // A left-aligned break steps one line height along the turned down direction.
  batch.start(SpriteBatch::BM_OPTIMAL);
  batch.drawString(&font, "a\nb", Vector2(0, 0), 1.5707963f, 1, Color::White, SpriteBatch::SJ_LEFT);
  c = glyphCentres();
  ASSERT_EQ(c.size(), 2u);
  // A quarter turn takes the down direction (0, 1) to (-1, 0), so a line height of 10 becomes a
  // step of -10 in x. Both glyphs have the same size and offset, which cancel out in the
  // difference.
  EXPECT_NEAR(c[1].x - c[0].x, -10, 1e-4);
  EXPECT_NEAR(c[1].y - c[0].y, 0, 1e-4);
  batch.flush();
}

TEST_F(SpriteBatchTextTest, ClippedGlyphsAreCutWithTheirUVs) {
  const Rect clip(10, 10, 20, 20);  // right edge 30 (29 with the margin), bottom 30
  // At position (x, y) the glyph covers x to x + 4 and y + 1 to y + 7, because its offset is (0,
  // 1) and its size 4 x 6.
  struct Case {
    const char* name;
    Vector2 pos;
    bool drawn;
    Rect quad;  // x, y, w, h of the visible part
    Rect uv;
  };
  // Cutting a side cuts the UVs in the same proportion. At (12, 6) the glyph spans y 7 to 13 and
  // loses the 3 units above 10, so V starts at 0.25, halfway through its range. At x 27 it spans
  // 27 to 31 and is cut at 29, so U ends at 0.25.
  const Case cases[] = {
      {"inside", Vector2(12, 12), true, Rect(12, 13, 4, 6), Rect(0, 0, 0.5f, 0.5f)},
      {"above", Vector2(12, 0), false, Rect(), Rect()},
      {"below", Vector2(12, 30), false, Rect(), Rect()},
      {"left of it", Vector2(4, 12), false, Rect(), Rect()},
      {"cut by the top", Vector2(12, 6), true, Rect(12, 10, 4, 3), Rect(0, 0.25f, 0.5f, 0.25f)},
      {"cut by the bottom", Vector2(12, 26), true, Rect(12, 27, 4, 3), Rect(0, 0, 0.5f, 0.25f)},
      {"cut by the left", Vector2(8, 12), true, Rect(10, 13, 2, 6), Rect(0.25f, 0, 0.25f, 0.5f)},
      {"cut by the right, one unit short", Vector2(27, 12), true, Rect(27, 13, 2, 6),
       Rect(0, 0, 0.25f, 0.5f)},
  };
  for (const Case& c : cases) {
    batch.start(SpriteBatch::BM_OPTIMAL);
    batch.drawStringClipped(0, &font, "a", c.pos, clip, 0, 1, Color::White, SpriteBatch::SJ_LEFT);
    const std::vector<PositionTextureColorVert>& v = batch.mLayers.at(0).front()->verts;
    // A hidden glyph still leaves its page's action in the queue, with no vertices, which is why
    // front() works for those rows too.
    ASSERT_EQ(v.size(), c.drawn ? 6u : 0u) << c.name;
    if (c.drawn) {
      // Vertex 3 is the quad's (minU, minV) corner, vertex 4 the (maxU, maxV)... of the screen's top left and
      // bottom right: (-hx, -hy) and (+hx, +hy).
      EXPECT_FLOAT_EQ(v[3].x, c.quad.upperLeft.x) << c.name;
      EXPECT_FLOAT_EQ(v[3].y, c.quad.upperLeft.y) << c.name;
      // Vertex 2 is the (+hx, +hy) corner, so together with vertex 3 it gives the whole visible
      // rectangle.
      EXPECT_FLOAT_EQ(v[2].x, c.quad.upperLeft.x + c.quad.size.x) << c.name;
      EXPECT_FLOAT_EQ(v[2].y, c.quad.upperLeft.y + c.quad.size.y) << c.name;
      EXPECT_FLOAT_EQ(v[3].u, c.uv.upperLeft.x) << c.name;
      EXPECT_FLOAT_EQ(v[3].v, c.uv.upperLeft.y) << c.name;
      EXPECT_FLOAT_EQ(v[2].u, c.uv.upperLeft.x + c.uv.size.x) << c.name;
      EXPECT_FLOAT_EQ(v[2].v, c.uv.upperLeft.y + c.uv.size.y) << c.name;
    }
    batch.flush();
  }
  // The pen advances over a hidden glyph, and breaks step by the base.
  batch.start(SpriteBatch::BM_OPTIMAL);
  batch.drawStringClipped(0, &font, "aa\na", Vector2(4, 12), clip, 0, 1, Color::White, SpriteBatch::SJ_LEFT);
  const std::vector<Vector2> c = glyphCentres();
  // The first 'a' covers x 4 to 8 and is hidden, and the second covers 9 to 13. The third returns
  // to x 4 on the next line and is hidden like the first.
  ASSERT_EQ(c.size(), 1u);  // the second 'a', cut by the left edge to 10..13
  EXPECT_FLOAT_EQ(c[0].x, 11.5f);
  batch.flush();
  batch.start(SpriteBatch::BM_OPTIMAL);
  batch.drawStringClipped(0, &font, "a\na", Vector2(12, 12), clip, 0, 1, Color::White, SpriteBatch::SJ_LEFT);
  const std::vector<Vector2> broken = glyphCentres();
  ASSERT_EQ(broken.size(), 2u);
  EXPECT_FLOAT_EQ(broken[1].y - broken[0].y, 8);
  EXPECT_FLOAT_EQ(broken[1].x, broken[0].x);
  batch.flush();
}

TEST_F(SpriteBatchTest, MisuseStopsWithItsMessage) {
  // Mesa's driver threads are running; re-executing the binary keeps the child clean.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    // Each function builds its own batch and captures nothing, so no row depends on the fixture's
    // batch or on another row.
    std::function<void()> misuse;
    const char* message;
  } cases[] = {
      {[] {
         SpriteBatch b;
         b.start();
         b.start(SpriteBatch::BM_OPTIMAL);
       },
       "ERROR: start has been called before calling flush after the last call to start"},
      {[] {
         SpriteBatch b;
         b.flush();
       },
       "ERROR: flush has been called before a call to start"},
      {[] {
         SpriteBatch b;
         b.drawCircleColored(Vector2(), 1, Color::Red);
       },
       "ERROR: draw has been called before a call to start"},
      {[] {
         SpriteBatch b;
         b.start();
         // The batch has been started here, so it is the empty texture pointer that stops the
         // draw.
         b.drawQuad(SharedPtr<BatchTexture>(), Vector2(), 0, Vector2(), Color::Red, MOD);
       },
       "mResource != 0"},
  };
  // EXPECT_DEATH runs the call in a child process and searches its error output for the message,
  // read as a regular expression.
  for (const auto& c : cases) EXPECT_DEATH(c.misuse(), c.message);
}

// A frame of coloured, textured, additive and layered quads through the default projection.
TEST_F(SpriteBatchTest, RenderedFrameMatchesThePaintedExpectation) {
  // Each of the four texels fills an 8 x 8 block of a 16 x 16 quad, and the half-transparent white
  // one brings blending into the picture.
  const GLuint checker =
      makeTexture(2, 2, {Color::Red, Color::Green, Color::Blue, Color(255, 255, 255, 128)});
  SharedPtr<BatchTexture> tex = batchTexture(checker);
  Orvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  batch.setDefaultProjectionMatrix();
  batch.start();
  // The grey backdrop is submitted after this square but on layer -1. Drawn in call order, it
  // would cover the blue.
  batch.drawQuadColored(2, Vector2(16, 16), 0, Vector2(32, 32), Color(0, 0, 255, 255));
  batch.drawQuadColored(-1, Vector2(32, 32), 0, Vector2(64, 64), Color(40, 40, 40, 255));
  batch.drawQuad(3, tex, Vector2(48, 16), 0, Vector2(16, 16), Color::White, MOD);
  batch.drawQuad(3, tex, Vector2(16, 48), 0, Vector2(16, 16), Color(100, 0, 0, 255), ADD);
  batch.flush();
  ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));

  ZelvoTest::Image expected = ZelvoTest::solidImage(kWidth, kHeight, 40, 40, 40);
  auto paint = [&](int x0, int y0, int w, int h, Color c) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        // The colour is written as it is, alpha included, so callers have to pass the finished
        // result of any blending.
        uint8_t* p = expected.at(x, y);
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
      }
  };
  paint(0, 0, 32, 32, Color(0, 0, 255, 255));
  // In screen space the strip's maximum V is at the bottom: the texture shows upright.
  const Color halfWhiteOverGrey(148, 148, 148, 191);
  paint(40, 8, 8, 8, Color::Red);
  paint(48, 8, 8, 8, Color::Green);
  paint(40, 16, 8, 8, Color::Blue);
  // White at alpha 128 over grey 40 gives 255 * 128/255 + 40 * 127/255, about 148. Alpha goes
  // through the same factors: 128 * 128/255 + 255 * 127/255, about 191.
  paint(48, 16, 8, 8, halfWhiteOverGrey);
  // Additive tint: texture + (100, 0, 0), alpha as the texture's, straight alpha blending.
  paint(8, 40, 8, 8, Color::Red);
  // Adding (100, 0, 0) changes green and blue, but the red and white texels already have red at
  // 255 and stay there.
  paint(16, 40, 8, 8, Color(100, 255, 0, 255));
  paint(8, 48, 8, 8, Color(100, 0, 255, 255));
  paint(16, 48, 8, 8, halfWhiteOverGrey);
  ZelvoTest::ImageCompareOptions options;
  options.channelTolerance = 3;
  EXPECT_TRUE(ZelvoTest::imagesMatch(readBack(), expected, options));
  glDeleteTextures(1, &checker);
}

}  // namespace
