// The puppet-show player: what a file gives and what it refuses, cue windows, the Duration, the
// layers from depths, camera moves and camera curves, transitions, choreography, a deferred
// start, and the parallax drawing.
#include "media/ParallaxPuppetShow.h"

#include <GLES/gl.h>

#include <string>

#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Graphics/GraphicsGL.h"
#include "Graphics/Sprite.h"
#include "Screens/ScreenFixture.h"
#include "gl/Image.h"

namespace ZelvoTest {
namespace {

using Zelvo::ParallaxPuppetShow;

const char* const kPath = "/Test/show.ps";

std::string show(const std::string& body) {
  return "<?xml version=\"1.0\"?><PuppetShow>" + body + "</PuppetShow>";
}

std::string sprite(const std::string& name, const std::string& extra) {
  return "<Element type=\"sprite\" name=\"" + name +
         "\" pos=\"0 0\" spriteImage=\"/Zelvo/Textures/white.webp\" " + extra + "/>";
}

class PuppetShowTest : public ScreenTest {
protected:
  // The text has to be in the fake file system before init asks for it. With the default handler
  // the answer comes within init, so callers can look at mLoaded straight away. Each call replaces
  // the previous show, which ends the life of any reference taken from it.
  ParallaxPuppetShow& load(const std::string& file) {
    mFiles->mFiles[kPath] = file;
    mShow.reset(new ParallaxPuppetShow());
    mShow->init(kPath);
    return *mShow;
  }
  // Frames of dt until the show's clock reaches t.
  void runTo(float t, float dt) {
    while (mShow->mTime + dt <= t + 1e-6f) mShow->update(dt);
  }
  // The name must belong to a loaded element, because the result of find is dereferenced without a
  // test for the end.
  const ParallaxPuppetShow::ShowElement& element(const char* name) {
    return mShow->mElements.find(name)->second;
  }
  // For sprite elements that have an object; the cast does not check the type.
  Orvane::Color tint(const char* name) {
    return static_cast<Orvane::Sprite*>(element(name).object)->getTint();
  }

  std::unique_ptr<ParallaxPuppetShow> mShow;
};

// Four files go through the same checks: a sound one, one whose entries are all unusable, one with
// a wrong root and one that is no XML. The second still counts as loaded, since a bad entry costs
// itself and not the show.
TEST_F(PuppetShowTest, AFileGivesItsEntriesAndRefusesTheBrokenOnes) {
  // The element "bare" names no image, so it counts as an element but has no object: three
  // elements, two objects. The first camera move leaves out its end and its widths on purpose, for
  // the checks on defaults at the bottom of the test.
  const std::string good =
      "<Scene><Camera pos=\"1 2\" height=\"48\"/><Duration value=\"5\"/></Scene>"
      "<Elements>" +
      sprite("a", "") + sprite("b", "depth=\"0.5\"") +
      "<Element type=\"sprite\" name=\"bare\" pos=\"0 0\"/></Elements>"
      "<CameraMoves><CameraMove time=\"1\" startPos=\"0 0\" duration=\"1\"/>"
      "<CameraMove time=\"2\" startPos=\"0 0\" endPos=\"3 3\" duration=\"1\"/></CameraMoves>"
      "<Transitions><Transition time=\"1\" type=\"fade\" duration=\"0.5\"/></Transitions>"
      "<AnimationCues><Cue time=\"1\" element=\"a\" name=\"x\"/></AnimationCues>"
      "<ColorCues><Cue time=\"1\" element=\"a\" color=\"1 2 3\"/><Cue time=\"2\" element=\"b\" color=\"4 5 "
      "6\"/></ColorCues>";
  // A name of exactly NODE_NAME_LENGTH characters is already too long, so this is the shortest one
  // to be refused.
  const std::string longName(Orvane::PCSNode::NODE_NAME_LENGTH, 'n');
  // The entries in the lists each lack one needed attribute or carry one that cannot be read: a
  // position of one number, a colour of two, an infinite time. Keep it to one defect per entry, or
  // a check that stops working could hide behind another. The Duration of "nan" must leave the
  // value at -1.
  const std::string broken =
      "<Scene><Camera size=\"1 1\"/><Duration value=\"nan\"/></Scene>"
      "<Elements><Element type=\"sprite\" pos=\"0 0\"/><Element type=\"sprite\" name=\"one\" pos=\"3\"/>"
      "<Element name=\"typeless\" pos=\"0 0\"/>" +
      sprite(longName, "") +
      "<Element type=\"skeleton\" name=\"fileless\" pos=\"0 0\"/></Elements>"
      "<CameraMoves><CameraMove time=\"1\" startPos=\"0 0\"/><CameraMove startPos=\"0 0\" duration=\"1\"/>"
      "<CameraMove time=\"inf\" startPos=\"0 0\" duration=\"1\"/></CameraMoves>"
      "<Transitions><Transition time=\"1\" duration=\"1\"/><Transition time=\"1\" "
      "type=\"wipe\"/></Transitions>"
      "<AnimationCues><Cue time=\"1\" name=\"x\"/><Cue element=\"a\" name=\"x\"/></AnimationCues>"
      "<ColorCues><Cue time=\"1\" element=\"a\" color=\"1 2\"/><Cue time=\"1\" element=\"a\"/></ColorCues>";
  // Elements and objects are counted apart because an element can exist without an object. A
  // duration of -1 means that the file gave none that was accepted.
  const struct {
    const char* name;
    std::string file;
    bool loaded;
    size_t elements, objects, moves, transitions, animationCues, colorCues;
    float duration;
  } cases[] = {
      {"good", show(good), true, 3, 2, 2, 1, 1, 2, 5},
      {"broken entries", show(broken), true, 0, 0, 0, 0, 0, 0, -1},
      {"wrong root", "<Show>" + good + "</Show>", false, 0, 0, 0, 0, 0, 0, -1},
      {"not XML", "PuppetShow", false, 0, 0, 0, 0, 0, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParallaxPuppetShow& s = load(c.file);
    EXPECT_EQ(s.mLoaded, c.loaded);
    EXPECT_EQ(s.mElements.size(), c.elements);
    size_t objects = 0;
    for (const auto& e : s.mElements) objects += e.second.object != nullptr;
    EXPECT_EQ(objects, c.objects);
    EXPECT_EQ(s.mCameraMoves.size(), c.moves);
    EXPECT_EQ(s.mTransitions.size(), c.transitions);
    EXPECT_EQ(s.mAnimationCues.size(), c.animationCues);
    EXPECT_EQ(s.mColorCues.size(), c.colorCues);
    EXPECT_FLOAT_EQ(s.mDuration, c.duration);
    // An unloaded show keeps reporting that it runs; a loaded one waits for its start.
    EXPECT_EQ(s.update(0.1f), !c.loaded);
  }
  // The loop ended on a file that does not load, so the good one is loaded again before its values
  // are read.
  ParallaxPuppetShow& s = load(show(good));
  EXPECT_EQ(s.mCamera.getPosition(), Orvane::Vector2(1, 2));
  // The file gives just a height; the width follows from the screen's shape. With a 64 x 96
  // screen, height 48 gives width 48 * 64 / 96 = 32.
  EXPECT_EQ(s.mCamera.getSize(), Orvane::Vector2(48.0f * kWidth / kHeight, 48));
  EXPECT_FLOAT_EQ(s.mCameraMoves.find(1.0f)->second.endPos.x, 0) << "the end defaults to the start";
  // A width of -1 marks a move that names no start width.
  EXPECT_FLOAT_EQ(s.mCameraMoves.find(1.0f)->second.startWidth, -1);
}

// A cue belongs to the frame whose step passes or lands on its time, with the frame's starting
// time left out. At 0.25 s a frame, the cue at 0.5 runs in the step from 0.25 to 0.5 and not again
// in the next one. A cue at 0 lies on the open end of the first step, so "a" stays white
// throughout.
TEST_F(PuppetShowTest, ACueFiresOnceInTheFrameThatReachesItsTimeAndNeverAtZero) {
  load(show("<Elements>" + sprite("a", "") + sprite("b", "") +
            "</Elements>"
            "<ColorCues><Cue time=\"0\" element=\"a\" color=\"9 9 9\"/>"
            "<Cue time=\"0.5\" element=\"b\" color=\"10 20 30\"/>"
            "<Cue time=\"1\" element=\"b\" color=\"40 50 60\"/></ColorCues>"));
  mShow->start();
  const struct {
    float to;
    Orvane::Color a, b;
  } steps[] = {
      {0.25f, Orvane::Color::White, Orvane::Color::White},
      {0.5f, Orvane::Color::White, Orvane::Color(10, 20, 30, 255)},
      {0.75f, Orvane::Color::White, Orvane::Color(10, 20, 30, 255)},
      {1.0f, Orvane::Color::White, Orvane::Color(40, 50, 60, 255)},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.to);
    // A step of 0.25 is exact in binary, so the clock lands on 0.5 and 1.0 without rounding and
    // the edges of the cue windows are really tested.
    runTo(s.to, 0.25f);
    EXPECT_EQ(tint("a"), s.a);
    EXPECT_EQ(tint("b"), s.b);
  }
  // A restart runs every cue again.
  static_cast<Orvane::Sprite*>(element("b").object)->setTint(Orvane::Color::White);
  // The start has to set the clock back to zero. If it stayed at 1.0, runTo(0.5) would not run a
  // single frame and "b" would keep the white set above.
  mShow->start();
  runTo(0.5f, 0.25f);
  EXPECT_EQ(tint("b"), Orvane::Color(10, 20, 30, 255));
}

// With a Duration of 2 and frames of 0.5 s, frame 4 brings the clock to 2.0, frame 5 still reports
// a running show and frame 6 is the first to return false. Zero, a negative value and no Duration
// at all each give a show without an end.
TEST_F(PuppetShowTest, OnlyAPositiveDurationEndsTheShow) {
  const struct {
    const char* scene;
    int firstFalse;  // frame (of 0.5 s) from which update says stopped; 0: never within 20
  } cases[] = {
      {"<Scene><Duration value=\"2\"/></Scene>", 6},
      {"<Scene><Duration value=\"0\"/></Scene>", 0},
      {"<Scene><Duration value=\"-3\"/></Scene>", 0},
      {"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    load(show(c.scene));
    // False therefore has two meanings for a loaded show: it has not begun, or it is over. The
    // start must come before the loop, or frame 1 would already count as the end.
    EXPECT_FALSE(mShow->update(0.5f)) << "loaded, not yet started";
    mShow->start();
    int firstFalse = 0;
    // Twenty frames are 10 s, far enough past the longest Duration here to tell an endless show
    // from one that stops late.
    for (int frame = 1; frame <= 20 && firstFalse == 0; ++frame)
      if (!mShow->update(0.5f)) firstFalse = frame;
    EXPECT_EQ(firstFalse, c.firstFalse);
  }
}

// A layer is 100 times the depth, plus the bias, plus a lift of 100 for each whole unit of the
// deepest negative depth. In the first case -2.5 gives a lift of 200, so a gets -250 + 200 = -50,
// b gets 3 + 200 = 203 and c gets 100 + 200 = 300. In the last case -0.5 holds no whole unit, so
// nothing is lifted and b stays at 0.
TEST_F(PuppetShowTest, LayersComeFromTheDepthsLiftedByTheDeepestOne) {
  // The sums have to be made in a type wider than int and pinned at the end. Depth 2.5e7 gives
  // 2.5e9, past 2147483647. With a depth of -3e38 the lift cancels the element's own huge offset,
  // so a ends at 0 while its neighbours go to the top of the range.
  const struct {
    const char* name;
    std::string elements;
    int layers[3];  // of a, b, c
  } cases[] = {
      {"a deep background",
       sprite("a", "depth=\"-2.5\"") + sprite("b", "layer_bias=\"3\"") + sprite("c", "depth=\"1\""),
       {-50, 203, 300}},
      {"no negative depth",
       sprite("a", "") + sprite("b", "depth=\"0.5\"") + sprite("c", "depth=\"2\" layer_bias=\"-1\""),
       {0, 50, 199}},
      // What an int cannot hold is pinned to its ends, not wrapped.
      {"depths far past a layer's range",
       sprite("a", "depth=\"2.5e7\"") + sprite("b", "") +
           sprite("c", "depth=\"1\" layer_bias=\"2147483647\""),
       {2147483647, 0, 2147483647}},
      {"the deepest element lifted by a huge offset",
       sprite("a", "depth=\"-3e38\"") + sprite("b", "layer_bias=\"-7\"") +
           sprite("c", "depth=\"-0.5\" layer_bias=\"-2147483648\""),
       {0, 2147483647, 2147483647}},
      {"a bias at the bottom of the range",
       sprite("a", "depth=\"-0.5\" layer_bias=\"-2147483648\"") + sprite("b", "") +
           sprite("c", "depth=\"0.5\""),
       {-2147483647 - 1, 0, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    load(show("<Elements>" + c.elements + "</Elements>"));
    const char* const names[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(element(names[i]).object->getLayer(), c.layers[i]) << names[i];
  }
}

// The same camera move is loaded twice, first alone and then beside three camera curves, to show
// that the curves win when a file has both.
TEST_F(PuppetShowTest, CameraMovesRunInTurnUnlessCameraCurvesDriveTheCamera) {
  const std::string moves =
      "<CameraMoves><CameraMove time=\"0.5\" startPos=\"0 0\" endPos=\"100 50\" startWidth=\"32\" "
      "endWidth=\"128\" "
      "duration=\"1\"/></CameraMoves>";
  load(show(moves));
  mShow->start();
  runTo(0.25f, 0.25f);
  EXPECT_EQ(mShow->mCamera.getSize(), Orvane::Vector2(kWidth, kHeight)) << "before the move";
  // The move runs from 0.5 to 1.5, so at 3.0 it is long over and the camera must rest at its end.
  // The height follows the width: 128 * 96 / 64 = 192.
  runTo(3.0f, 0.25f);
  EXPECT_NEAR(mShow->mCamera.getPosition().x, 100, 1e-3f);
  EXPECT_NEAR(mShow->mCamera.getPosition().y, 50, 1e-3f);
  EXPECT_NEAR(mShow->mCamera.getSize().x, 128, 1e-3f);
  EXPECT_NEAR(mShow->mCamera.getSize().y, 128.0f * kHeight / kWidth, 1e-3f);

  // A printf pattern for a straight line from the first value at 0 s to the second at 2 s. The
  // filled text must fit the buffer below, since snprintf cuts off what does not.
  const char* const line =
      "<Curve type=\"linear\"><PreLoop value=\"Constant\"/><PostLoop value=\"Constant\"/><Keys>"
      "<Key position=\"0\" value=\"%d\"/><Key position=\"2\" value=\"%d\"/></Keys></Curve>";
  char text[256];
  const struct {
    const char* path;
    int from, to;
  } curves[] = {{"/Test/cx.xml", 0, 20}, {"/Test/cy.xml", 10, 30}, {"/Test/ch.xml", 40, 80}};
  // The curve files have to be registered before the show that names them is loaded.
  for (const auto& curve : curves) {
    std::snprintf(text, sizeof(text), line, curve.from, curve.to);
    mFiles->mFiles[curve.path] = text;
  }
  load(show(
      "<Scene><CameraCurves pos_x=\"/Test/cx.xml\" pos_y=\"/Test/cy.xml\" height=\"/Test/ch.xml\"/></Scene>" +
      moves));
  ASSERT_TRUE(mShow->mLoaded);
  mShow->start();
  // One second is the middle of each curve: x is (0 + 20) / 2 = 10, y is (10 + 30) / 2 = 20 and
  // the height is (40 + 80) / 2 = 60, which makes the width 60 * 64 / 96 = 40. The move's start at
  // 0.5 has passed by then, so it would show if it still had a hold on the camera.
  runTo(1.0f, 0.25f);
  EXPECT_NEAR(mShow->mCamera.getPosition().x, 10, 1e-3f);
  EXPECT_NEAR(mShow->mCamera.getPosition().y, 20, 1e-3f);
  EXPECT_NEAR(mShow->mCamera.getSize().y, 60, 1e-3f);
  EXPECT_NEAR(mShow->mCamera.getSize().x, 60.0f * kWidth / kHeight, 1e-3f);
}

// Names are matched without regard to case. A transition name that is not known, the empty one
// included, gives the same kind as "fade", and an unknown element type gives a sprite. "skeletons"
// shows that the whole word must match, not just its beginning.
TEST_F(PuppetShowTest, TransitionKindsAndTheirTimes) {
  const struct {
    const char* text;
    int type;
  } kinds[] = {{"wipe", 0}, {"WIPE", 0}, {"Block", 2}, {"fade", 1}, {"iris", 1}, {"", 1}};
  for (const auto& k : kinds)
    EXPECT_EQ(ParallaxPuppetShow::_stringToTransitionType(k.text), k.type) << k.text;
  EXPECT_EQ(ParallaxPuppetShow::_stringToElementType("SkeLeTon"), ParallaxPuppetShow::ET_Skeleton);
  EXPECT_EQ(ParallaxPuppetShow::_stringToElementType("skeletons"), ParallaxPuppetShow::ET_Sprite);

  load(show("<Transitions><Transition time=\"0.5\" type=\"block\" duration=\"0.5\"/></Transitions>"));
  mShow->start();
  // The transition is created in the frame that reaches its time, so at 0.25 there is none yet and
  // at 0.5 there is one.
  runTo(0.25f, 0.25f);
  EXPECT_EQ(mShow->mCurrentTransition, nullptr);
  runTo(0.5f, 0.25f);
  EXPECT_NE(mShow->mCurrentTransition, nullptr);
  runTo(5.0f, 0.25f);
  EXPECT_EQ(mShow->mCurrentTransition, nullptr) << "released when done";
}

// Two elements share the name "a", and a second animation "go" is meant for an element that does
// not exist. The file must load regardless, and the animation must go to one of the two namesakes
// and leave the other where it is.
TEST_F(PuppetShowTest, AnElementAnimationMovesItsElementWhenCued) {
  load(show("<Elements>" + sprite("a", "") + sprite("a", "") +
            "</Elements>"
            "<Choreography><ElementAnimation name=\"go\" element=\"a\">"
            "<Movement time=\"0\" startPos=\"0 0\" endPos=\"10 20\" duration=\"1\"/>"
            "<SpriteAnimation time=\"0\" anim=\"IDLE\" loop=\"yes\"/></ElementAnimation>"
            "<ElementAnimation name=\"go\" element=\"ghost\"/></Choreography>"
            "<AnimationCues><Cue time=\"0.25\" element=\"a\" name=\"go\"/></AnimationCues>"));
  // Entries with equal keys stand in the order they were inserted, so these are the first and the
  // second "a" of the file.
  const auto first = mShow->mElements.lower_bound("a");
  const auto second = std::next(first);
  ASSERT_NE(first->second.animations, nullptr);
  EXPECT_EQ(second->second.animations, nullptr) << "the first of a name is the one found";
  mShow->start();
  runTo(0.75f, 0.25f);
  const Orvane::Vector2 at = first->second.object->getLocalPosition();
  // Cued at 0.25 and advanced in that frame too: three quarters into the move.
  EXPECT_NEAR(at.x, 7.5f, 0.01f);
  EXPECT_NEAR(at.y, 15, 0.02f);
  // The move ends at 1.25 on the show's clock, so by 2.0 the element must be holding its end
  // point.
  runTo(2.0f, 0.25f);
  EXPECT_NEAR(first->second.object->getLocalPosition().x, 10, 1e-3f);
  EXPECT_EQ(second->second.object->getLocalPosition(), Orvane::Vector2(0, 0));
}

// "lost" names a skeleton file that is not there: its element stays in the map without an object
// and the show still loads. The colour cue reaches a skeleton through the same kind of entry that
// tints a sprite.
TEST_F(PuppetShowTest, ASkeletonElementGetsItsPuppetAndTakesColourCues) {
  load(show(
      "<Elements><Element type=\"skeleton\" name=\"hero\" pos=\"5 6\" "
      "skeletonFile=\"/Zelvo/Skeletons/KIV_InGame.skeleton\"/>"
      "<Element type=\"skeleton\" name=\"lost\" pos=\"0 0\" skeletonFile=\"/Test/none.skeleton\"/></Elements>"
      "<ColorCues><Cue time=\"0.5\" element=\"hero\" color=\"200 100 50\"/></ColorCues>"));
  ASSERT_TRUE(mShow->mLoaded);
  const ParallaxPuppetShow::ShowElement& hero = element("hero");
  ASSERT_NE(hero.object, nullptr);
  EXPECT_EQ(hero.type, ParallaxPuppetShow::ET_Skeleton);
  EXPECT_EQ(hero.object->getLocalPosition(), Orvane::Vector2(5, 6));
  EXPECT_EQ(element("lost").object, nullptr);
  mShow->start();
  runTo(0.5f, 0.25f);
  // The cue gives three numbers, and the alpha is filled in as 255.
  EXPECT_EQ(static_cast<Orvane::Skeleton*>(hero.object)->getColor(), Orvane::Color(200, 100, 50, 255));
}

// The handler has to be switched to held-back answers before init, so that the file is still
// outstanding when start is called. That start is remembered and carried out once the file
// arrives.
TEST_F(PuppetShowTest, AStartAskedDuringLoadingBeginsWhenLoadingEnds) {
  useHandler(true);
  mFiles->mFiles[kPath] = show("<Scene><Duration value=\"1\"/></Scene>");
  mShow.reset(new ParallaxPuppetShow());
  mShow->init(kPath);
  mShow->start();
  EXPECT_TRUE(mShow->update(0.5f));
  EXPECT_FALSE(mShow->mPlaying);
  mFiles->answerPending();
  ASSERT_TRUE(mShow->mLoaded);
  EXPECT_TRUE(mShow->mPlaying);
  // The half second passed to update while the file was outstanding must not count, or the show
  // would begin in the middle.
  EXPECT_FLOAT_EQ(mShow->mTime, 0);
}

// Camera centre (0, 0), view 64 x 96: world (x, y) lands on pixel (32 + x, 48 - y).
TEST_F(PuppetShowTest, ElementsAreDrawnOffsetByTheirDepth) {
  // The sprite helper puts everything at the origin, where depth moves nothing, so these elements
  // are written out with places of their own.
  load(show("<Elements>" +
            std::string("<Element type=\"sprite\" name=\"near\" pos=\"-8 -20\" depth=\"1\" "
                        "spriteImage=\"/Zelvo/Textures/white.webp\" size=\"8 -8\"/>"
                        "<Element type=\"sprite\" name=\"flat\" pos=\"-16 20\" "
                        "spriteImage=\"/Zelvo/Textures/white.webp\" size=\"8 -8\"/>"
                        "<Element type=\"sprite\" name=\"far\" pos=\"16 0\" depth=\"-0.5\" "
                        "spriteImage=\"/Zelvo/Textures/white.webp\" size=\"8 -8\"/>") +
            "</Elements>"));
  mShow->start();
  mShow->update(0.1f);
  // The blending the show's screen sets.
  Orvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const Image image = drawnFrame(kWidth, kHeight, [this] { mShow->draw(); });
  // A position is scaled from the camera's centre by 1 + depth. "near" at (-8, -20) with depth 1
  // is drawn at (-16, -40), which is pixel (32 - 16, 48 + 40) = (16, 88). "far" at (16, 0) with
  // depth -0.5 is drawn at (8, 0), pixel (40, 48). The unscaled places are probed as well and must
  // stay dark.
  const struct {
    const char* name;
    int x, y;
    bool lit;
  } pixels[] = {
      {"near, twice as far out", 16, 88, true}, {"near's own place", 24, 68, false}, {"flat", 16, 28, true},
      {"far, half as far out", 40, 48, true},   {"far's own place", 48, 48, false},
  };
  for (const auto& p : pixels) EXPECT_EQ(image.at(p.x, p.y)[0] > 128, p.lit) << p.name;
  // Drawing leaves the nodes where they were.
  EXPECT_EQ(element("near").object->getLocalPosition(), Orvane::Vector2(-8, -20));
}

}  // namespace
}  // namespace ZelvoTest
