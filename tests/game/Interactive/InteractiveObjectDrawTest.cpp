// What an object draws in each round and layer, the vacuum's wind strip, the named animations,
// its sounds and the sprite sizes the world reads.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "Graphics/SpriteBatch.h"
#include "ObjectStepFixture.h"
#include "Sound/SoundEffectInstance.h"

using Orvane::Color;
using Orvane::PropertyList;
using Orvane::Vector2;
using Zelvo::InteractiveObject;
using ZelvoTest::props;

namespace {

// Counts its own draws instead of drawing.
class CountingSprite : public Orvane::Sprite {
public:
  CountingSprite() : Orvane::Sprite("IO_Sprite", Vector2(0, 0), 0, Vector2(1, 1), 0) {}
  void draw(Orvane::SpriteBatch*) override { ++mDraws; }
  int mDraws = 0;
};

class InteractiveObjectDrawTest : public ZelvoTest::ObjectStepTest {
protected:
  void SetUp() override {
    ObjectStepTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be looked
    // for here before going on.
    if (HasFatalFailure()) return;
    // Static and so shared by all objects; the reset keeps an earlier test from shifting when rays
    // are cast.
    InteractiveObject::mVacuumOcclusionStagger = 0;
  }
  void TearDown() override {
    // The texture manager is reached through a static getter and can outlast a test, so the
    // textures go before the base fixture is torn down.
    Orvane::TextureManager::getManager()->clearTexture("/Zelvo/Textures/pattern_wind_zone.webp");
    Orvane::TextureManager::getManager()->clearTexture("/Zelvo/Textures/objects_atlas.png");
    ObjectStepTest::TearDown();
  }

  InteractiveObject& vacuum(PropertyList list = PropertyList()) {
    InteractiveObject& o = add();
    // Switched on unless the caller has given the key. The list is a copy, so the caller's own
    // stays unchanged.
    if (!list.keyExists("VacuumOn")) list["VacuumOn"] = Orvane::Property("1");
    o.setProperties(list);
    o._buildVaccuum();
    return o;
  }

  // Draws the back round of layer 0; true when the wind strip was queued, at layer -1.
  bool drawWind(InteractiveObject& o) {
    Orvane::SpriteBatch batch;
    batch.start();
    o.drawBackground(&batch, InteractiveObject::DL_Back, false, 0.1f);
    // Read before the flush, while the strip is still in the queue. find leaves the map alone,
    // where an index would add an empty layer.
    const auto layer = batch.mLayers.find(-1);
    const bool queued = layer != batch.mLayers.end() && !layer->second.empty();
    batch.flush();
    return queued;
  }

  // A sprite with the wood plug's animations (IDLE, TOUCHED, COLLIDE).
  Orvane::Sprite* plugSprite(InteractiveObject& o, Vector2 size = Vector2(1, 1), bool foreground = true) {
    auto* s = new Orvane::Sprite("IO_Sprite", Vector2(0, 0), 0, Vector2(1, 1), 0);
    o.addSprite(s, Vector2(0, 0), 0, size, foreground, InteractiveObject::DL_Back);
    s->loadFromXML("/Zelvo/Sprites/Objects/wood_plug.xml", Orvane::SharedPtr<Orvane::Callback>());
    return s;
  }

  static std::string playing(const Orvane::Sprite* s) {
    return s->getCurrentAnimation() ? s->getCurrentAnimation()->getName() : "";
  }
};

TEST_F(InteractiveObjectDrawTest, EachSpriteDrawsInItsOwnRoundAndLayer) {
  InteractiveObject& o = add();
  auto* front = new CountingSprite();
  auto* back = new CountingSprite();
  // The two sprites differ in both round and layer, so a mix-up of either one shows as a draw in
  // the wrong place.
  o.addSprite(front, Vector2(0, 0), 0, Vector2(1, 1), true, InteractiveObject::DL_Mid);
  o.addSprite(back, Vector2(0, 0), 0, Vector2(1, 1), false, InteractiveObject::DL_Front);
  Orvane::SpriteBatch batch;
  batch.start();
  for (int layer = 0; layer < 3; ++layer) {
    SCOPED_TRACE(layer);
    front->mDraws = back->mDraws = 0;
    o.draw(&batch, InteractiveObject::DrawLayer(layer), false, 0.1f);
    EXPECT_EQ(layer == 1 ? 1 : 0, front->mDraws);
    EXPECT_EQ(0, back->mDraws);
    // Cleared between the rounds so that the next check counts the draws of drawBackground alone.
    front->mDraws = 0;
    o.drawBackground(&batch, InteractiveObject::DrawLayer(layer), false, 0.1f);
    EXPECT_EQ(0, front->mDraws);
    EXPECT_EQ(layer == 2 ? 1 : 0, back->mDraws);
  }
  batch.flush();
}

TEST_F(InteractiveObjectDrawTest, WindFadesInAndOutOverHalfASecond) {
  struct Case {
    bool on;
    // Seconds since the switch. The full alpha is 85, so 0.25 s gives half, cut to 42, in both
    // directions. After switching off the strip is still queued at alpha 0 until a full second has
    // passed, and then no longer drawn.
    float stateTime;
    int alpha;  // -1: nothing drawn
  } cases[] = {{true, 0.25f, 42},  {true, 0.5f, 85}, {true, 3.0f, 85},  {true, 0.0f, 0},
               {false, 0.25f, 42}, {false, 0.5f, 0}, {false, 0.99f, 0}, {false, 1.0f, -1}};
  InteractiveObject& o = vacuum(props({{"VacuumCenterOffsetA", "0 -2"}, {"VacuumCenterOffsetB", "0 2"}}));
  ASSERT_EQ(2, o.mVacuumBasePoints);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.on) + " " + std::to_string(c.stateTime));
    o.mVacuumOn = c.on;
    o.mStateTime = c.stateTime;
    // A marker colour: it is overwritten when the strip is built and must survive when nothing is
    // drawn. Entry 2 is the base vertex of the second ray, since the first ray is a side and stays
    // clear.
    o.mWindColors[2] = Color(1, 2, 3, 4);
    EXPECT_EQ(c.alpha >= 0, drawWind(o));
    const Color expected = c.alpha >= 0 ? Color(c.alpha, c.alpha, c.alpha, c.alpha) : Color(1, 2, 3, 4);
    EXPECT_EQ(expected, o.mWindColors[2]);
  }
}

TEST_F(InteractiveObjectDrawTest, WindScrollsWithTheStrengthAndTheDirection) {
  // The speed is 0.8 a second up to a force of 10 and 2 from 100 upwards, rising evenly between:
  // 55 lies halfway and gives 1.4. It is multiplied by the age, and is negative when the vacuum
  // sucks and positive when it blows, so 100 blowing for 0.5 s gives 1.0.
  struct Case {
    const char* force;
    const char* blows;
    float age;
    float scroll;
  } cases[] = {{"10", "0", 1, -0.8f}, {"5", "0", 1, -0.8f}, {"100", "0", 2, -4.0f},  {"250", "0", 1, -2.0f},
               {"55", "0", 1, -1.4f}, {"10", "1", 1, 0.8f}, {"100", "1", 0.5f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.force) + " blows " + c.blows);
    InteractiveObject& o = vacuum(props({{"VacuumForce", c.force}, {"VacuumBlows", c.blows}}));
    o.mAge = c.age;
    // Past the half-second fade-in, so the strip is drawn at full strength.
    o.mStateTime = 1;
    ASSERT_TRUE(drawWind(o));
    // The base vertex's v is the reach (8) times the scale plus the scroll.
    EXPECT_NEAR(8 * 0.0325f + c.scroll, o.mWindTexCoords[0].y, 1e-5f);
    EXPECT_NEAR(c.scroll, o.mWindTexCoords[1].y, 1e-5f) << "a tip on the full reach";
    // The world must forget the object before it is deleted, or its list would keep a pointer to
    // freed memory.
    mWorld->mObjects.clear();
    delete &o;
  }
}

TEST_F(InteractiveObjectDrawTest, WindStripHasClearSidesAndTips) {
  // One vacuum has a base four units wide and the other a single point, because the two fade
  // toward their sides by different rules.
  InteractiveObject& wide = vacuum(props({{"VacuumCenterOffsetA", "0 -2"}, {"VacuumCenterOffsetB", "0 2"}}));
  InteractiveObject& point = vacuum();
  for (InteractiveObject* o : {&wide, &point}) {
    o->mStateTime = 1;
    ASSERT_TRUE(drawWind(*o));
  }
  const Color clear(0, 0, 0, 0);
  const int last = wide.mWindRayCount - 1;
  // Vertices come in pairs, the base of ray i at 2i and its tip at 2i + 1. For the wide base the
  // outermost rays are clear at both ends.
  for (int i = 0; i <= last; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(clear, wide.mWindColors[2 * i + 1]);
    EXPECT_EQ(i == 0 || i == last ? clear : Color(85, 85, 85, 85), wide.mWindColors[2 * i]);
  }
  // A point-like base fades its rays with the sine across the cone; the sides take the strength.
  const int rays = point.mWindRayCount;
  for (int i = 0; i < rays; ++i) {
    SCOPED_TRACE(i);
    const float sine = std::sin(3.14159265f * float(i) / float(rays - 1));
    // On the first ray the sine is exactly 0, so f is 10/90 and b is int(14.1) = 14, the value
    // pinned after the loop. Near the middle the sine reaches about 1 and b about 127.
    const float f = sine > 0 ? std::min(1.0f, sine) : 10.0f / 90.0f;
    const int b = int(127.0f * f);
    EXPECT_EQ(clear, point.mWindColors[2 * i + 1]);
    EXPECT_NEAR(b, point.mWindColors[2 * i].a, 1);
  }
  EXPECT_EQ(14, point.mWindColors[0].a);
}

TEST_F(InteractiveObjectDrawTest, WindZoneRendersInsideTheCone) {
  InteractiveObject& o =
      vacuum(props({{"VacuumMaxD", "12"}, {"VacuumMinAngle", "-30"}, {"VacuumMaxAngle", "30"}}));
  o.mStateTime = 1;
  o.mAge = 0.3f;
  // Clears what earlier tests may have left in the GL state; the viewport and the blending are
  // then set for this picture alone.
  Orvane::GraphicsGL::resetState();
  Orvane::GraphicsGL::setViewport(0, 0, kWidth, kHeight);
  Orvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The background is black, so whatever brightness is read back comes from the wind zone.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  Orvane::SpriteBatch batch;
  batch.start();
  // The view spans x from -2 to 14 and y from -8 to 8, which holds the whole reach of 12 with room
  // behind the base.
  Vector2 centre(6, 0), size(16, 16);
  batch.setCameraProjectionMatrix(centre, size);
  o.drawBackground(&batch, InteractiveObject::DL_Back, false, 0.1f);
  batch.flush();
  const ZelvoTest::Image image = readBack();
  // 4 pixels per unit; x = 0 at column 8, y = 0 at row 32.
  auto brightness = [&](float x0, float x1, float y0, float y1) {
    int sum = 0, n = 0;
    for (int py = int(32 + 4 * y0); py < int(32 + 4 * y1); ++py)
      for (int px = int(8 + 4 * x0); px < int(8 + 4 * x1); ++px, ++n) sum += image.at(px, py)[0];
    // The mean of the red channel over the rectangle; an empty rectangle gives 0 and avoids a
    // division by zero.
    return n ? float(sum) / float(n) : 0.0f;
  };
  EXPECT_EQ(0.0f, brightness(-2, -0.25f, -4, 4)) << "nothing behind the base";
  // At x = 6 a cone of 30 degrees is 6 * tan 30, about 3.5, high on each side, so a strip from 5.5
  // upwards lies well clear of it.
  EXPECT_EQ(0.0f, brightness(2, 6, 5.5f, 7.5f)) << "nothing outside the cone";
  const float middle = brightness(2, 5, -0.75f, 0.75f);
  EXPECT_GT(middle, 2.0f) << "the zone is lit near its base";
  EXPECT_LT(brightness(10.5f, 11.5f, -0.5f, 0.5f), middle) << "and fades toward its tip";
}

TEST_F(InteractiveObjectDrawTest, TouchSpritesPlayOnlyTheListedSpritesThatExist) {
  InteractiveObject& o = add();
  Orvane::Sprite* sprites[3] = {plugSprite(o), plugSprite(o), plugSprite(o)};
  InteractiveObject& child = add();
  Orvane::Sprite* childSprite = plugSprite(child);
  child.setName("child");
  // The child lists its own sprite 0, so its animation shows that the touch is passed on from the
  // parent.
  child.setProperties(props({{"WoodPlug", "1"}, {"TouchSprites", "0"}}));
  InteractiveObject* childPointer = &child;
  o.addChildObject(childPointer);
  // Index 7 has no sprite and must be skipped without harm, while the sprites left out of the list
  // stay as they are.
  o.setProperties(props({{"TouchSprites", "0 7"}, {"Draggable", "1"}}));
  o.handleTouchDown(Vector2(0, 0));
  EXPECT_EQ("TOUCHED", playing(sprites[0]));
  EXPECT_NE("TOUCHED", playing(sprites[1]));
  EXPECT_NE("TOUCHED", playing(sprites[2]));
  EXPECT_EQ("TOUCHED", playing(childSprite));
  o.handleTouchUp(Vector2(0, 0));
  EXPECT_EQ("IDLE", playing(sprites[0]));
  EXPECT_EQ("IDLE", playing(childSprite));
  o.playCollideAnimation();
  EXPECT_EQ("COLLIDE", playing(sprites[0]));
  // A long step carries the collision animation well on, so that the second call has something to
  // restart.
  sprites[0]->update(10.0f);
  const Orvane::SpriteAnimation* first = sprites[0]->getCurrentAnimation().get();
  o.playCollideAnimation();
  // The same animation object plays again; it is not replaced by a new one.
  EXPECT_EQ(first, sprites[0]->getCurrentAnimation().get());
  EXPECT_TRUE(first->isPlaying()) << "a collision always restarts its animation";
}

TEST_F(InteractiveObjectDrawTest, StopSoundsLeavesAMutedLoopAlone) {
  struct Case {
    const char* mute;
    // The loop is paused and the second sound stopped. Muting spares the loop but not the second
    // sound.
    int loopState;
  } cases[] = {{"0", Orvane::SoundEffectInstance::SES_Paused},
               {"1", Orvane::SoundEffectInstance::SES_Playing}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mute);
    InteractiveObject& o = add();
    ASSERT_TRUE(o.mLoopSound);
    ASSERT_TRUE(o.mSecondSound);
    o.mLoopSound->play(1.0f);
    o.mSecondSound->play(1.0f);
    // Set after both sounds have started, so that stopSounds meets them playing in either row.
    o.setProperties(props({{"Mute", c.mute}}));
    o.stopSounds();
    EXPECT_EQ(c.loopState, o.mLoopSound->getState());
    EXPECT_EQ(Orvane::SoundEffectInstance::SES_Stopped, o.mSecondSound->getState());
    mWorld->mObjects.clear();
    delete &o;
  }
}

TEST_F(InteractiveObjectDrawTest, SpriteSizesCountBackgroundThenForegroundWithoutShifting) {
  InteractiveObject& o = add();
  plugSprite(o, Vector2(1, 1), false);
  plugSprite(o, Vector2(2, 2));
  plugSprite(o, Vector2(3, 3));
  // An index is tried among the background sprites and then, unchanged, among the foreground ones.
  // Index 1 is past the single background sprite, so it finds the second foreground sprite, three
  // times 64 by 32, and the one of size 2 cannot be reached. Where neither list has the index the
  // size is zero.
  const struct {
    int index;
    Vector2 size;
  } cases[] = {{0, Vector2(64, 32)},
               {1, Vector2(192, 96)},
               {2, Vector2(0, 0)},
               {-1, Vector2(0, 0)},
               {9, Vector2(0, 0)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(c.size, o.getSpriteWorldSizeAt(c.index));
  }
}

TEST_F(InteractiveObjectDrawTest, DebugOutlinesOnlyInTheFrontLayer) {
  InteractiveObject& o = add();
  o.addShape(ZelvoTest::box(0, 0, 1, 1));
  // A shape and a two-point path give the debug drawing something to outline; the object has no
  // sprites that could fill the queue instead.
  o.setProperties(props({{"PathIsGlobal", "1"}, {"PathPos0", "0 0"}, {"PathPos1", "5 0"}}));
  o.updateShapes();
  for (int layer = 0; layer < 3; ++layer) {
    SCOPED_TRACE(layer);
    Orvane::SpriteBatch batch;
    batch.start();
    o.draw(&batch, InteractiveObject::DrawLayer(layer), true, 0.1f);
    // Adds up all batch layers, wherever the outlines go, and does so before the flush.
    size_t queued = 0;
    for (const auto& l : batch.mLayers) queued += l.second.size();
    EXPECT_EQ(layer == 2, queued > 0);
    batch.flush();
  }
}

}  // namespace
