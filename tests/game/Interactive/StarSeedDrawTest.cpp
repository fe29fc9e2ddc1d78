// The star seed's drawing, read back from the headless context: the fill level easing toward the
// count, the glass filling from the side its direction names, the prefill pulse's limits, the
// light star's gate and the GL state it leaves behind.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "Graphics/GraphicsGL.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/PlatformManager.h"
#include "world/objects/StarSeed.h"
#include "ObjectStepFixture.h"

using Orvane::Vector2;
using Zelvo::StarSeed;
using ZelvoTest::props;

namespace {

// The glass is 3 units wide on a 4-unit view: 48 of 64 pixels, from pixel 8 to 56.
constexpr int kGlassFirst = 8;
// One past the last glass pixel, for loops that use "less than": 56 - 8 gives the 48 pixels.
constexpr int kGlassEnd = 56;

class StarSeedDrawTest : public ZelvoTest::ObjectStepTest {
protected:
  void SetUp() override {
    ObjectStepTest::SetUp();
    // A fatal failure in the base SetUp() ends only that function, so it has to be asked for here
    // before the managers are used.
    if (HasFatalFailure()) return;
    Orvane::TextureManager::getManager()->loadTextureSettings("/Zelvo/Data/textureSettings_christmas.xml");
    mSavedMemoryClass = Orvane::PlatformManager::getInstancePtr()->mMemoryClass;
    // At memory class 64 the light star does not twinkle, which keeps it out of the pixels the
    // glass tests read. The tests of the star raise the value themselves.
    Orvane::PlatformManager::getInstancePtr()->mMemoryClass = 64;
  }
  void TearDown() override {
    // The platform manager is a shared instance that outlives the test, so a changed memory class
    // would leak into the tests that run later.
    Orvane::PlatformManager::getInstancePtr()->mMemoryClass = mSavedMemoryClass;
    Orvane::TextureManager::getManager()->clearTexture("/Zelvo/Textures/ducky_water_tile.webp");
    Orvane::TextureManager::getManager()->clearTexture("/Zelvo/Textures/objects_atlas.png");
    ObjectStepTest::TearDown();
  }

  // Without level keys the seed hatches at 5 particles, and the expected fill shares below count
  // in fifths of that. The level list is given to init() beside the object file and can override
  // it.
  StarSeed& seed(const Orvane::PropertyList& level = Orvane::PropertyList()) {
    StarSeed& s = adopt(new StarSeed(Vector2(0, 0), 0, Vector2(1, 1), Zelvo::SS_Filling));
    s.init("/Zelvo/Objects/star.hs", level, Orvane::SharedPtr<Orvane::Callback>());
    return s;
  }

  // Draws one layer of the seed `frames` times on black and reads the last frame back.
  ZelvoTest::Image render(StarSeed& s, int frames, StarSeed::DrawLayer layer = StarSeed::DL_Front) {
    return renderWith(frames, [&](Orvane::SpriteBatch& batch) { s.draw(&batch, layer, false, 0.1f); });
  }

  // `frames` frames of draw on black in a 4-unit view centred on the seed; the last read back.
  ZelvoTest::Image renderWith(int frames, const std::function<void(Orvane::SpriteBatch&)>& draw) {
    Orvane::GraphicsGL::resetState();
    Orvane::GraphicsGL::setViewport(0, 0, kWidth, kHeight);
    Orvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Viewport and blending are set once, before the loop, so from the second frame on the drawing
    // works with the state the previous frame left behind. The clear inside the loop makes the
    // picture that of the last frame alone.
    for (int i = 0; i < frames; ++i) {
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      Orvane::SpriteBatch batch;
      batch.start();
      Vector2 centre(0, 0), size(4, 4);
      batch.setCameraProjectionMatrix(centre, size);
      draw(batch);
      // The batch lives for one pass of the loop, so its sprites have to be flushed before it goes
      // and before the pixels are read back.
      batch.flush();
    }
    return readBack();
  }

  // Fluid (red below 120) among the lit pixels of one glass row.
  static float rowFluidShare(const ZelvoTest::Image& image, int row) {
    int fluid = 0, lit = 0;
    for (int x = kGlassFirst; x < kGlassEnd; ++x) {
      const uint8_t* p = image.at(x, row);
      // A pixel with blue below 100 counts as unlit and is left out of both counts, so the share
      // is taken over what was really drawn. A row without lit pixels gives 0 and not a division
      // by zero.
      if (p[2] < 100) continue;
      ++lit;
      fluid += p[0] < 120 ? 1 : 0;
    }
    return lit ? float(fluid) / float(lit) : 0.0f;
  }

  // The average is over the 48 glass rows with equal weight, however many lit pixels a row has. A
  // glass with 24 rows of fluid and 24 without gives 0.5.
  static float fluidShare(const ZelvoTest::Image& image) {
    float sum = 0;
    for (int y = kGlassFirst; y < kGlassEnd; ++y) sum += rowFluidShare(image, y);
    return sum / float(kGlassEnd - kGlassFirst);
  }

  int mSavedMemoryClass = 64;
};

TEST_F(StarSeedDrawTest, FillLevelEasesHalfwayEachFrameTowardTheCount) {
  struct Case {
    const char* name;
    const char* direction;
    int absorbed;
    int toHatch;
    Zelvo::SeedState state;
    // The sign comes from the direction, negative for up and positive for down. Two of five aims
    // at 0.6, but the full state has a target of its own, 2.0. With nothing to hatch the target is
    // 0, whatever was absorbed, so there is no fraction to work out.
    float target;
  } cases[] = {
      {"2 of 5 rising", "up", 2, 5, Zelvo::SS_Filling, -0.6f},
      {"2 of 5 falling", "down", 2, 5, Zelvo::SS_Filling, 0.6f},
      {"full rising", "up", 5, 5, Zelvo::SS_Full, -2.0f},
      {"full falling", "down", 5, 5, Zelvo::SS_Full, 2.0f},
      {"nothing to hatch", "up", 3, 0, Zelvo::SS_Filling, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StarSeed& s = seed(props({{"FillDirection", c.direction}}));
    s.mAbsorbedCount = c.absorbed;
    s.mParticlesToHatch = c.toHatch;
    s.mState = c.state;
    // The level moves in draw() and not in the step, so each rendered frame halves the gap. Going
    // from 0 toward -0.6, the first frame would land on -0.3. The start is read from the seed so
    // that the check does not depend on where it begins.
    const float start = s.mFillLevel;
    render(s, 1);
    EXPECT_NEAR(start + 0.5f * (c.target - start), s.mFillLevel, 1e-5f);
    // Thirty more halvings shrink a gap of 2 to far below the tolerance.
    render(s, 30);
    EXPECT_NEAR(c.target, s.mFillLevel, 1e-4f);
  }
}

TEST_F(StarSeedDrawTest, TheGlassFillsFromItsDirectionsSideWithTheCount) {
  // One particle of five is worth 48 / 5 = 9.6 rows, so the row three from the filling edge is
  // covered by the first one. At four of five the same 9.6 rows are still free at the far edge, so
  // the row three from there must be empty.
  const struct Direction {
    const char* name;
    int fluidRow;  // a row the first particle already fills
    int emptyRow;  // a row still empty at 4 of 5
  } directions[] = {{"up", kGlassEnd - 3, kGlassFirst + 3}, {"down", kGlassFirst + 3, kGlassEnd - 3}};
  for (const Direction& d : directions) {
    // Starts below any share, so the empty glass at count 0 passes the check for growth too.
    float previous = -1;
    for (int count = 0; count <= 5; ++count) {
      SCOPED_TRACE(std::string(d.name) + " " + std::to_string(count));
      StarSeed& s = seed(props({{"FillDirection", d.name}}));
      s.mAbsorbedCount = count;
      // Thirty frames let the eased level settle, so the picture shows the count and not the way
      // toward it.
      const ZelvoTest::Image image = render(s, 30);
      const float share = fluidShare(image);
      EXPECT_NEAR(float(count) / 5.0f, share, 0.1f) << "less the clear edge rows";
      // Neighbouring counts are 0.2 apart and the tolerance is 0.1 either way, so the closeness
      // check alone could let two counts look alike. This one demands that every particle shows.
      EXPECT_GT(share, previous);
      previous = share;
      if (count >= 1) {
        EXPECT_EQ(1.0f, rowFluidShare(image, d.fluidRow));
      }
      if (count <= 4) {
        EXPECT_EQ(0.0f, rowFluidShare(image, d.emptyRow));
      }
    }
  }
}

// The fluid drains off a hatched seed, leaving its full glass exactly as the sprite draws it.
TEST_F(StarSeedDrawTest, AHatchedSeedShowsItsFullGlass) {
  StarSeed& s = seed();
  s.mAbsorbedCount = 5;
  s.mState = Zelvo::SS_Full;
  Orvane::Sprite* fill = s.mSprites[size_t(s.mFillSpriteIndex)].sprite;
  // The state is set directly here and not reached by absorbing, so the animation that a real
  // hatch starts has to be started by hand.
  fill->playAnimation("FULL");
  const ZelvoTest::Image seedImage = render(s, 30);
  const ZelvoTest::Image glass = renderWith(1, [&](Orvane::SpriteBatch& batch) { fill->draw(&batch); });
  // Two black pictures would match each other as well. This check makes sure there is a glass to
  // compare; with the fluid gone, the share comes from the sprite's own pixels.
  EXPECT_GT(fluidShare(seedImage), 0.7f);
  EXPECT_TRUE(ZelvoTest::imagesMatch(seedImage, glass, ZelvoTest::ImageCompareOptions(), "hatched"));
}

TEST_F(StarSeedDrawTest, PrefillPulseStaysWithinItsLimits) {
  StarSeed& s = seed();
  s.mPrefillPowerup = true;
  // The seed's extra sprites are found by counting from the end of its list, the water fourth from
  // last and the light star second from last. Adding a sprite behind them shifts these positions.
  Orvane::Sprite* water = s.mSprites[s.mSprites.size() - 4].sprite;
  // The lows start above and the highs below the expected limits, so the first frame replaces
  // them.
  float lowAmplitude = 1, highAmplitude = 0, lowScale = 2, highScale = 0;
  int turns = 0;
  bool growing = s.mPulseGrowing;
  for (int frame = 0; frame < 150; ++frame) {
    render(s, 1, StarSeed::DL_Mid);
    lowAmplitude = std::min(lowAmplitude, s.mPulseAmplitude);
    highAmplitude = std::max(highAmplitude, s.mPulseAmplitude);
    lowScale = std::min(lowScale, s.mPulseScale);
    highScale = std::max(highScale, s.mPulseScale);
    // The sprite has a base scale of 0.15, so a pulse between 1.0 and 1.2 takes it from 0.15 to
    // 0.18.
    EXPECT_FLOAT_EQ(0.15f * s.mPulseScale, water->getLocalScale().x);
    // Counts the changes of direction. Reaching both limits once would satisfy the four checks on
    // the extremes, so the turns are needed to show that the pulse does not stop there.
    turns += s.mPulseGrowing != growing ? 1 : 0;
    growing = s.mPulseGrowing;
  }
  EXPECT_FLOAT_EQ(0.3f, highAmplitude);
  EXPECT_FLOAT_EQ(0.0f, lowAmplitude);
  EXPECT_FLOAT_EQ(1.2f, highScale);
  EXPECT_FLOAT_EQ(1.0f, lowScale);
  EXPECT_GE(turns, 4) << "the pulse keeps swinging";
}

TEST_F(StarSeedDrawTest, DrawingPutsBlendingAndTextureUnitsBack) {
  const struct Case {
    bool on;
    GLenum src, dst;
  } cases[] = {
      {true, GL_ONE, GL_ONE}, {true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}, {false, GL_ONE, GL_ZERO}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.on) + " " + std::to_string(c.src));
    StarSeed& s = seed();
    s.mAbsorbedCount = 2;
    Orvane::GraphicsGL::resetState();
    // Blending is switched on with these factors first and then set to the case's own value, so
    // the "off" case starts from a real change to off and not from whatever the reset left.
    Orvane::GraphicsGL::setAlphaBlending(true, c.src, c.dst);
    Orvane::GraphicsGL::setAlphaBlending(c.on, c.src, c.dst);
    Orvane::SpriteBatch batch;
    batch.start();
    s.draw(&batch, StarSeed::DL_Front, false, 0.1f);
    batch.flush();
    // The state is asked from GL itself, so a value cached by the wrapper cannot hide a
    // difference. The factors are compared only with blending on, as they have no effect without
    // it.
    EXPECT_EQ(c.on, glIsEnabled(GL_BLEND) == GL_TRUE);
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    if (c.on) {
      EXPECT_EQ(GLint(c.src), src);
      EXPECT_EQ(GLint(c.dst), dst);
    }
    // The second texture unit must be off and back at GL's default mode, or the next sprite drawn
    // would be mixed with a leftover texture. The test then returns to unit 0, where the next case
    // expects to begin.
    Orvane::GraphicsGL::setActiveTexture(1);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(GL_MODULATE, mode);
    Orvane::GraphicsGL::setActiveTexture(0);
    EXPECT_EQ(GL_NO_ERROR, glGetError());
  }
}

TEST_F(StarSeedDrawTest, LightStarTwinklesOnlyAboveTheSmallestMemoryClassAndFiveTimes) {
  const struct Case {
    int memoryClass;
    int twinkles;
    bool twinkle;
  } cases[] = {{64, 0, false}, {128, 0, true}, {512, 4, true}, {512, 5, false}};
  // Class 64 shows no twinkle and 128 does. At 512, four finished twinkles still allow a fifth,
  // but five do not allow a sixth.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.memoryClass) + " after " + std::to_string(c.twinkles));
    Orvane::PlatformManager::getInstancePtr()->mMemoryClass = c.memoryClass;
    StarSeed& s = seed();
    Orvane::Sprite* star = s.mSprites[s.mSprites.size() - 2].sprite;
    s.mLightStarActive = true;
    s.mTwinkleCount = c.twinkles;
    render(s, 1);
    EXPECT_EQ(c.twinkle, s.mTwinkleTime > 0);
    EXPECT_EQ(c.twinkle, star->isVisible());
    if (c.twinkle) {
      EXPECT_FLOAT_EQ(0.15f * 1.3f, star->getLocalScale().x);
    }
  }
}

TEST_F(StarSeedDrawTest, AFinishedTwinkleHidesTheStarAndMovesItAtMostOncePerStep) {
  Orvane::PlatformManager::getInstancePtr()->mMemoryClass = 512;
  StarSeed& s = seed();
  Orvane::Sprite* star = s.mSprites[s.mSprites.size() - 2].sprite;
  auto twinkle = [&] {
    s.mLightStarActive = true;
    // The limit of 20 frames turns a twinkle that does not end into a failed check and not an
    // endless loop.
    for (int frame = 0; frame < 20 && s.mLightStarActive; ++frame) render(s, 1);
  };
  twinkle();
  EXPECT_FALSE(s.mLightStarActive);
  EXPECT_FALSE(star->isVisible());
  EXPECT_EQ(1, s.mTwinkleCount);
  EXPECT_FLOAT_EQ(1.0f, s.mStarSizeFactor);
  // The first twinkle has used up the permission to move, and only a simulation step gives it
  // back. The second twinkle therefore still counts but has to stay at the same offset.
  EXPECT_FALSE(s.mLightStarMayMove);
  const Vector2 offset = s.mStarOffset;
  twinkle();
  EXPECT_EQ(2, s.mTwinkleCount);
  EXPECT_FLOAT_EQ(offset.x, s.mStarOffset.x) << "no step between, no move";
  EXPECT_FLOAT_EQ(offset.y, s.mStarOffset.y);
  step(1);
  EXPECT_TRUE(s.mLightStarMayMove);
}

// The walks and a loaded machine leave frames undrawn: a level stepped with every frame drawn and
// one stepped with none go on with the same random numbers, while the light star twinkled in the
// drawn one.
TEST_F(StarSeedDrawTest, DrawingLeavesTheSimulationsRandomNumbersAlone) {
  Orvane::PlatformManager::getInstancePtr()->mMemoryClass = 512;
  struct Run {
    std::vector<int> next;
    Vector2 position;
    int twinkles;
  };
  auto run = [&](int drawEvery) {
    // Each run starts from the same seed, so a single rand() call made while drawing would shift
    // the eight numbers taken at the end.
    std::srand(11);
    StarSeed& s = seed();
    for (int frame = 1; frame <= 240; ++frame) {
      step(1);
      // The first condition also guards the remainder, since 0 stands for no drawing and must not
      // become a divisor.
      if (drawEvery > 0 && frame % drawEvery == 0) render(s, 1);
    }
    Run result{{}, s.getWorldPosition(), s.mTwinkleCount};
    for (int i = 0; i < 8; ++i) result.next.push_back(std::rand());
    return result;
  };
  const Run undrawn = run(0);
  EXPECT_EQ(0, undrawn.twinkles);
  for (int drawEvery : {1, 3}) {
    SCOPED_TRACE("drawn every " + std::to_string(drawEvery));
    const Run drawn = run(drawEvery);
    // Without a twinkle in the drawn run the comparison would prove nothing, because the star's
    // code would not have been at work.
    EXPECT_GT(drawn.twinkles, 0);
    EXPECT_EQ(undrawn.next, drawn.next);
    EXPECT_FLOAT_EQ(undrawn.position.x, drawn.position.x);
    EXPECT_FLOAT_EQ(undrawn.position.y, drawn.position.y);
  }
}

}  // namespace
