// The object definition editor in definition mode over definitions served from memory: loading,
// the shape and point buttons and the enabled states they leave, the canvas gestures (tap radius,
// ties, drag with snapping, zoom, scale, snapped rotation), and saving: the written file read back
// by InteractiveObject::init, the exact texts, and where the save button writes and uploads.
#include "screens/editor/Screen_EditorObjectEditor.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/FingerInfo.h"
#include "Graphics/GUI/Widget_Canvas.h"
#include "world/objects/InteractiveObject.h"
#include "ScreenFixture.h"
#include "game/ScreenTypes.h"
#include "Utilities/ScreenCoord.h"

namespace ZelvoTest {
namespace {

using Zelvo::Screen_EditorObjectEditor;
// Lets the tables write shapes as brace lists. Inside the check macros such a list needs
// parentheses around it, as the preprocessor would otherwise split it at its commas.
typedef std::vector<Orvane::Vector2> Points;

const char* const kSquare = "/Test/square.hs";
// Two shapes, so that switching and deleting are possible; a sprite whose attributes must survive
// as text; two defaults; and an element the editor does not know, which shows what saving leaves
// out.
const char* const kSquareXml = R"(<?xml version="1.0"?>
<InteractiveObject>
  <Shapes>
    <Shape><Point pos="-1 -1"/><Point pos="-1 1"/><Point pos="1 1"/><Point pos="1 -1"/></Shape>
    <Shape><Point pos="3 0"/><Point pos="4 1"/><Point pos="5 0"/></Shape>
  </Shapes>
  <Sprites>
    <Sprite filename="/Zelvo/Sprites/Objects/block.xml" pos="0 0" angle="0" gridSize="2 2"/>
  </Sprites>
  <DefaultProperties>
    <Property name="Weight" value="3"/>
    <Property name="Kind" value="stone"/>
  </DefaultProperties>
  <Unknown/>
</InteractiveObject>)";
const char* const kEmpty = "/Test/empty.hs";
// Has neither a Shapes nor a Sprites element, which is how the tests reach the state without a
// current shape.
const char* const kEmptyXml = "<InteractiveObject><DefaultProperties/></InteractiveObject>";

// Opens the editor on definitions held in the fixture's in-memory files and steers it through
// handleEvent, without real touches. Tests read and write the screen's fields directly; select()
// and canvas() keep the selection's buttons and the canvas fingers in step with that.
class EditorObjectEditorTest : public ScreenTest {
protected:
  void SetUp() override {
    ScreenTest::SetUp();
    mFiles->mFiles[kSquare] = kSquareXml;
    mFiles->mFiles[kEmpty] = kEmptyXml;
    // The base path is static and the save test redirects it, so it is remembered here and put
    // back in TearDown.
    mPreviousStore = Zelvo::GameSettings::UserStoreBasePath;
  }
  void TearDown() override {
    Zelvo::GameSettings::UserStoreBasePath = mPreviousStore;
    ScreenTest::TearDown();
  }

  // Definition mode; a camera of cw x ch world units when given.
  Screen_EditorObjectEditor* open(const char* definition,
                                  Orvane::Vector2 cameraSize = Orvane::Vector2(0, 0)) {
    Orvane::PropertyList keys;
    keys.setValueForKey("Object", Orvane::Property(std::string(definition)));
    // A zero width means no camera keys are sent, and the screen then picks its own view, 12 units
    // wide.
    if (cameraSize.x > 0) {
      keys.setValueForKey("CamPos", Orvane::Property(Orvane::Vector2(0, 0)));
      keys.setValueForKey("CamSize", Orvane::Property(cameraSize));
    }
    push({Zelvo::ST_EditorObjectEditor}, keys);
    frame();
    return editor();
  }
  Screen_EditorObjectEditor* editor() {
    return screen<Screen_EditorObjectEditor>(Zelvo::ST_EditorObjectEditor);
  }
  bool enabled(int id) {
    Orvane::Widget* widget = editor()->mWidgetMgr->getWidget(id);
    // A missing widget also counts as not enabled, so a false result does not prove that the
    // button exists.
    return widget != nullptr && widget->mEnabled;
  }
  void press(int id) {
    Orvane::Widget::WidgetActionRet ret = {};
    editor()->handleEvent(id, ret, editor()->mWidgetMgr->getWidget(id));
  }
  void select(std::initializer_list<int> indices) {
    editor()->mSelection = std::set<int>(indices);
    // Writing mSelection alone leaves the buttons as they were; this call brings their enabled
    // states up to date.
    editor()->_selectionUpdated();
  }
  // A canvas event of the kind, with the fingers the test moved.
  void canvas(int kind, Orvane::Vector2 value = Orvane::Vector2(0, 0)) {
    Orvane::Widget* widget = editor()->mWidgetMgr->getWidget(Screen_EditorObjectEditor::W_Canvas);
    ASSERT_NE(widget, nullptr);
    ASSERT_EQ(widget->mWidgetType, Orvane::WT_CANVAS);
    auto* canvasWidget = static_cast<Orvane::Widget_Canvas*>(widget);
    // The canvas normally tracks the fingers itself. Here it borrows the fixture's two, the second
    // only for the two-finger gesture.
    canvasWidget->mFinger1 = &mFirst;
    canvasWidget->mFinger2 = kind == Orvane::Widget_Canvas::G_DISTANCE ? &mSecond : nullptr;
    Orvane::Widget::WidgetActionRet ret = {};
    ret.int1 = kind;
    // For a tap these two carry the position in pixels; the drag and distance tests leave them at
    // 0 and describe the movement through the fingers.
    ret.float1 = value.x;
    ret.float2 = value.y;
    editor()->handleEvent(Screen_EditorObjectEditor::W_Canvas, ret, widget);
    // Cleared again so that the widget keeps no pointers into the fixture between events.
    canvasWidget->mFinger1 = nullptr;
    canvasWidget->mFinger2 = nullptr;
  }
  void moveFinger(Orvane::FingerInfo& finger, Orvane::Vector2 from, Orvane::Vector2 to) {
    // Both positions stay until the next call, so sending the same canvas event twice applies the
    // same movement twice.
    finger.previousPosition = from;
    finger.position = to;
  }
  static void expectNear(const Orvane::Vector2& actual, const Orvane::Vector2& expected,
                         float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
  }
  static std::string read(const std::string& path) {
    // A file that cannot be opened gives an empty string, so a failed write shows up in the text
    // checks that follow.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string mPreviousStore;
  Orvane::FingerInfo mFirst = {};
  Orvane::FingerInfo mSecond = {};
};

TEST_F(EditorObjectEditorTest, ADefinitionLoadsItsFirstShapeForEditing) {
  Screen_EditorObjectEditor* screen = open(kSquare);
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->mObject, nullptr);
  EXPECT_EQ(screen->mCurrentShape, 0);
  ASSERT_NE(screen->mPoints, nullptr);
  EXPECT_EQ(screen->mPoints->size(), 4u);
  ASSERT_EQ(screen->mSpriteAttributes.size(), 1u);
  // Sprite attributes are kept as name and text pairs in the order of the file, which lets saving
  // write them back unchanged.
  EXPECT_EQ(screen->mSpriteAttributes[0][0],
            std::make_pair(std::string("filename"), std::string("/Zelvo/Sprites/Objects/block.xml")));
  EXPECT_EQ(screen->mSpriteAttributes[0][3], std::make_pair(std::string("gridSize"), std::string("2 2")));
  EXPECT_FLOAT_EQ(screen->mCameraSize.x, 12.0f);
  EXPECT_FLOAT_EQ(screen->mCameraSize.y, 12.0f * kHeight / kWidth);
  // Two shapes: deleting and switching are offered; nothing is selected yet.
  EXPECT_TRUE(enabled(Screen_EditorObjectEditor::W_DeleteShape));
  EXPECT_FALSE(enabled(Screen_EditorObjectEditor::W_AddPoint));
  EXPECT_FALSE(enabled(Screen_EditorObjectEditor::W_DeletePoints));
}

TEST_F(EditorObjectEditorTest, ShapeButtonsAddSwitchAndDeleteShapes) {
  Screen_EditorObjectEditor* screen = open(kEmpty);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->mCurrentShape, -1);
  EXPECT_EQ(screen->mPoints, nullptr);
  press(Screen_EditorObjectEditor::W_AddShape);
  ASSERT_EQ(screen->mObject->mShapes.size(), 1u);
  EXPECT_EQ(screen->mObject->mShapes[0], (Points{{0, 2}, {2, -2}, {-2, -2}}));
  EXPECT_EQ(screen->mCurrentShape, 0);
  EXPECT_EQ(screen->mObject->mGlobalShapes.size(), 1u) << "the world shapes follow";

  // Selection indices belong to one shape. Adding a shape moves to the new one, so a selection
  // left over from the old shape has to be cleared.
  select({1});
  press(Screen_EditorObjectEditor::W_AddShape);
  EXPECT_EQ(screen->mCurrentShape, 1);
  EXPECT_TRUE(screen->mSelection.empty());
  EXPECT_TRUE(enabled(Screen_EditorObjectEditor::W_DeleteShape));
  EXPECT_TRUE(enabled(Screen_EditorObjectEditor::W_NextShape));
  press(Screen_EditorObjectEditor::W_NextShape);
  EXPECT_EQ(screen->mCurrentShape, 0) << "next wraps";
  // mPoints points into mShapes, so it must be set anew whenever the current shape changes or the
  // list of shapes is altered.
  EXPECT_EQ(screen->mPoints, &screen->mObject->mShapes[0]);

  // Marks the second shape. When the mark turns up at index 0 after the delete, the first shape,
  // which was current, is the one that went.
  screen->mObject->mShapes[1][0] = Orvane::Vector2(7, 7);
  press(Screen_EditorObjectEditor::W_DeleteShape);
  ASSERT_EQ(screen->mObject->mShapes.size(), 1u);
  EXPECT_EQ(screen->mObject->mShapes[0][0], Orvane::Vector2(7, 7)) << "the current shape went";
  EXPECT_FALSE(enabled(Screen_EditorObjectEditor::W_DeleteShape));
  EXPECT_FALSE(enabled(Screen_EditorObjectEditor::W_NextShape));
  // The button is disabled by now, but press() goes straight to the handler, so the handler must
  // itself refuse to remove the last shape.
  press(Screen_EditorObjectEditor::W_DeleteShape);
  EXPECT_EQ(screen->mObject->mShapes.size(), 1u) << "the last shape stays";
}

// A new point normally halves the edge after the selected one, and the last point's edge closes
// back to the first: (4, 4) and (0, 0) give (2, 2). With one or two points the expected place is
// that midpoint plus (5, 5), so (2, 0) becomes (7, 5). A curve grows by three points in steps of
// (5, 2), outwards from whichever end is selected, and the outermost new point becomes the
// selection.
TEST_F(EditorObjectEditorTest, AddPointInsertsWhereTheSelectionIs) {
  struct Case {
    const char* name;
    Points points;
    bool curve;
    int selected;
    Points expected;
    int nowSelected;
  };
  const Case cases[] = {
      {"midpoint after the selected point",
       {{0, 0}, {4, 0}, {4, 4}},
       false,
       0,
       {{0, 0}, {2, 0}, {4, 0}, {4, 4}},
       1},
      {"closing edge of the last point",
       {{0, 0}, {4, 0}, {4, 4}},
       false,
       2,
       {{0, 0}, {4, 0}, {4, 4}, {2, 2}},
       3},
      {"second of two points", {{0, 0}, {4, 0}}, false, 1, {{0, 0}, {4, 0}, {7, 5}}, 2},
      {"one point", {{1, 1}}, false, 0, {{1, 1}, {6, 6}}, 1},
      {"curve from the last point",
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
       true,
       3,
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {8, 2}, {13, 4}, {18, 6}},
       6},
      {"curve from the first point",
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
       true,
       0,
       {{15, 6}, {10, 4}, {5, 2}, {0, 0}, {1, 0}, {2, 0}, {3, 0}},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case loads the definition afresh and then replaces the points of its first shape, so
    // nothing carries over from the case before.
    Screen_EditorObjectEditor* screen = open(kSquare);
    ASSERT_NE(screen, nullptr);
    *screen->mPoints = c.points;
    screen->mCurve = c.curve;
    select({c.selected});
    EXPECT_TRUE(enabled(Screen_EditorObjectEditor::W_AddPoint));
    press(Screen_EditorObjectEditor::W_AddPoint);
    EXPECT_EQ(*screen->mPoints, c.expected);
    EXPECT_EQ(screen->mSelection, std::set<int>{c.nowSelected});
    // The global shapes are derived from the edited ones, so their size shows whether they were
    // rebuilt after the insertion.
    EXPECT_EQ(screen->mObject->mGlobalShapes[0].size(), c.expected.size()) << "shapes rebuilt";
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
}

// Adding needs exactly one selected point, and on a curve that point must be an end: of four
// points 0 and 3 qualify and 1 does not. Deleting needs a selection that leaves at least one
// point, so {0} of 1 and all 4 of 4 are refused.
TEST_F(EditorObjectEditorTest, SelectionDecidesWhichPointButtonsAreOffered) {
  struct Case {
    std::set<int> selection;
    size_t points;
    bool curve;
    bool add;
    bool remove;
  };
  const Case cases[] = {
      {{}, 4, false, false, false},
      {{2}, 4, false, true, true},
      {{0}, 1, false, true, false},
      {{0, 1}, 4, false, false, true},
      {{0, 1, 2, 3}, 4, false, false, false},
      {{1}, 4, true, false, true},
      {{3}, 4, true, true, true},
      {{0}, 4, true, true, true},
  };
  Screen_EditorObjectEditor* screen = open(kSquare);
  ASSERT_NE(screen, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.selection.size() << " of " << c.points << (c.curve ? " curve" : ""));
    // Goes down to one point and back up to four between cases. Only the number of points matters
    // to these checks, not where they lie.
    screen->mPoints->resize(c.points);
    screen->mCurve = c.curve;
    screen->mSelection = c.selection;
    screen->_selectionUpdated();
    EXPECT_EQ(enabled(Screen_EditorObjectEditor::W_AddPoint), c.add);
    EXPECT_EQ(enabled(Screen_EditorObjectEditor::W_DeletePoints), c.remove);
  }
}

TEST_F(EditorObjectEditorTest, DeletePointsErasesTheSelectionButNeverEveryPoint) {
  Screen_EditorObjectEditor* screen = open(kSquare);
  ASSERT_NE(screen, nullptr);
  // With every point selected the button is disabled, but the handler is called all the same and
  // must leave the shape as it is.
  select({0, 1, 2, 3});
  press(Screen_EditorObjectEditor::W_DeletePoints);
  EXPECT_EQ(screen->mPoints->size(), 4u);
  // Two separate indices, because erasing point 1 moves point 3 to index 2. Deleting by unadjusted
  // indices would miss it; points 0 and 2 have to remain.
  select({1, 3});
  press(Screen_EditorObjectEditor::W_DeletePoints);
  EXPECT_EQ(*screen->mPoints, (Points{{-1, -1}, {1, 1}}));
  EXPECT_TRUE(screen->mSelection.empty());
  EXPECT_FALSE(enabled(Screen_EditorObjectEditor::W_DeletePoints));
  press(Screen_EditorObjectEditor::W_SelectAll);
  EXPECT_EQ(screen->mSelection, (std::set<int>{0, 1}));
  // With everything already selected, the same button clears the selection.
  press(Screen_EditorObjectEditor::W_SelectAll);
  EXPECT_TRUE(screen->mSelection.empty());
}

// A 12-unit view over the 64-pixel screen: 1 unit is 16/3 pixels.
TEST_F(EditorObjectEditorTest, ATapTogglesTheNearestPointWithinFiftyPixels) {
  struct Case {
    const char* name;
    Points points;
    float pixelsRight;
    std::set<int> before;
    std::set<int> after;
  };
  const float unit = kWidth / 12.0f;
  const Case cases[] = {
      {"49 pixels away", {{0, 0}}, 49, {}, {0}},
      {"50 pixels away", {{0, 0}}, 50, {}, {}},
      {"a tie goes to the lower index", {{1, 0}, {-1, 0}, {1, 0}}, 0, {}, {0}},
      {"the nearest of several", {{5, 0}, {2, 0}, {-1, 0}}, 2.2f * unit, {}, {1}},
      {"a second tap deselects", {{0, 0}, {3, 0}}, 0, {0, 1}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen_EditorObjectEditor* screen = open(kSquare, Orvane::Vector2(12, 18));
    ASSERT_NE(screen, nullptr);
    *screen->mPoints = c.points;
    screen->mSelection = c.before;
    // Set as if a move were under way, so that the check for GM_Idle shows the tap ending it.
    screen->mGestureMode = Screen_EditorObjectEditor::GM_Move;
    // The camera looks at (0, 0), so the middle of the screen is the world's origin and
    // pixelsRight is the distance from it.
    canvas(Orvane::Widget_Canvas::G_TAP, Orvane::Vector2(kWidth / 2.0f + c.pixelsRight, kHeight / 2.0f));
    EXPECT_EQ(screen->mSelection, c.after);
    EXPECT_EQ(screen->mGestureMode, Screen_EditorObjectEditor::GM_Idle);
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
}

// The camera is as wide in units as the screen in pixels, so a pixel of drag is a unit.
TEST_F(EditorObjectEditorTest, DraggingMovesTheSelectionFromTheSecondEventOnToTheSnapGrid) {
  Screen_EditorObjectEditor* screen = open(kSquare, Orvane::Vector2(kWidth, kHeight));
  ASSERT_NE(screen, nullptr);
  *screen->mPoints = Points{{0, 0}, {1, 1}};
  select({0});
  press(Screen_EditorObjectEditor::W_Snap);
  ASSERT_TRUE(screen->mSnap);
  // The finger moves by (0.149, 0.26) pixels, which is (0.149, -0.26) in the world and snaps to
  // tenths as (0.1, -0.3).
  moveFinger(mFirst, {10, 10}, {10.149f, 10.26f});
  canvas(Orvane::Widget_Canvas::G_DRAG);
  EXPECT_EQ(screen->mPoints->at(0), Orvane::Vector2(0, 0)) << "the first drag event only starts the move";
  EXPECT_EQ(screen->mGestureMode, Screen_EditorObjectEditor::GM_Move);
  canvas(Orvane::Widget_Canvas::G_DRAG);
  expectNear(screen->mPoints->at(0), Orvane::Vector2(0.1f, -0.3f));
  EXPECT_EQ(screen->mPoints->at(1), Orvane::Vector2(1, 1)) << "unselected points stay";
  expectNear(screen->mObject->mGlobalShapes[0][0], Orvane::Vector2(0.1f, -0.3f));

  // The movement adds up unsnapped, and snapping affects only the result. With it off, two counted
  // events give 2 x 0.149 = 0.298 and -0.52; continuing from the snapped point would give 0.249
  // and -0.56.
  press(Screen_EditorObjectEditor::W_Snap);
  canvas(Orvane::Widget_Canvas::G_DRAG);
  expectNear(screen->mPoints->at(0), Orvane::Vector2(0.298f, -0.52f));

  // Ends the move, so that the next drag starts as a new gesture, this time with nothing selected.
  canvas(Orvane::Widget_Canvas::G_RELEASE);
  select({});
  const Orvane::Vector2 camera = screen->mCameraPosition;
  // The finger goes 4 right and 3 up on the screen, (4, 3) in world units. The camera moves the
  // opposite way, and unlike the move of points this already happens on the first event.
  moveFinger(mFirst, {10, 10}, {14, 7});
  canvas(Orvane::Widget_Canvas::G_DRAG);
  // Without a selection the view pans.
  expectNear(screen->mCameraPosition, camera - Orvane::Vector2(4, 3));
}

TEST_F(EditorObjectEditorTest, TwoFingersZoomOrScaleTheSelection) {
  Screen_EditorObjectEditor* screen = open(kSquare, Orvane::Vector2(12, 18));
  ASSERT_NE(screen, nullptr);
  Orvane::ScreenCoord::sScreenSize = Orvane::Vector2(320, 480);
  // The gap grows from 100 to 132 pixels. At 12 units across 320 pixels those 32 pixels are 1.2
  // units, so the view narrows from 12 to 10.8.
  moveFinger(mFirst, {100, 100}, {84, 100});
  moveFinger(mSecond, {200, 100}, {216, 100});
  canvas(Orvane::Widget_Canvas::G_DISTANCE);
  EXPECT_NEAR(screen->mCameraSize.x, 10.8f, 1e-4f);
  EXPECT_NEAR(screen->mCameraSize.y, 10.8f * 480 / 320, 1e-4f);

  // Puts back the view that the zoom changed, so that the scaling below and the last check start
  // from 12 units.
  screen->mCameraSize = Orvane::Vector2(12, 18);
  *screen->mPoints = Points{{1, 2}, {-3, 1}};
  select({0, 1});
  // Locks rotation, leaving scaling as the only effect on the points.
  press(Screen_EditorObjectEditor::W_RotationLock);
  canvas(Orvane::Widget_Canvas::G_DISTANCE);
  EXPECT_EQ(screen->mPoints->at(0), Orvane::Vector2(1, 2)) << "the first event only starts the gesture";
  canvas(Orvane::Widget_Canvas::G_DISTANCE);
  EXPECT_NEAR(screen->mAccumulatedScale, 1.12f, 1e-5f);
  // Scaling is about the origin of the object, not the centre of the selection: each coordinate is
  // multiplied by 1.12, so (1, 2) becomes (1.12, 2.24).
  expectNear(screen->mPoints->at(0), Orvane::Vector2(1.12f, 2.24f));
  expectNear(screen->mPoints->at(1), Orvane::Vector2(-3.36f, 1.12f));
  EXPECT_FLOAT_EQ(screen->mCameraSize.x, 12.0f) << "no zoom while points are selected";
}

TEST_F(EditorObjectEditorTest, ATwistRotatesTheSelectionAboutItsCentreInFiveDegreeSteps) {
  struct Case {
    float twistDegrees;
    bool snap;
    float appliedDegrees;
  };
  // Snapping goes to the nearest multiple of five: 7 is 1.4 steps and becomes 5, 8 is 1.6 steps
  // and becomes 10, and -8 mirrors that.
  const Case cases[] = {{7, true, 5}, {8, true, 10}, {7, false, 7}, {-8, true, -10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.twistDegrees << (c.snap ? " snapped" : ""));
    Screen_EditorObjectEditor* screen = open(kSquare, Orvane::Vector2(12, 18));
    ASSERT_NE(screen, nullptr);
    *screen->mPoints = Points{{3, 1}, {1, 1}, {9, 9}};
    select({0, 1});
    if (c.snap) press(Screen_EditorObjectEditor::W_Snap);
    // The first two-finger event only starts the gesture, so it is sent with both fingers at rest.
    moveFinger(mFirst, {0, 0}, {0, 0});
    moveFinger(mSecond, {10, 0}, {10, 0});
    canvas(Orvane::Widget_Canvas::G_DISTANCE);
    // Screen y grows downwards: a positive pixel twist turns the world clockwise.
    const float twist = c.twistDegrees * 3.14159265f / 180;
    // The second finger stays 100 pixels from the first throughout, so the gesture is a pure turn
    // and does not scale the points.
    moveFinger(mSecond, {100, 0}, {100 * std::cos(twist), 100 * std::sin(twist)});
    canvas(Orvane::Widget_Canvas::G_DISTANCE);
    const float applied = -c.appliedDegrees * 3.14159265f / 180;
    expectNear(screen->mPivot, Orvane::Vector2(2, 1));
    // The centre of (3, 1) and (1, 1) is (2, 1). The points lie one unit to either side of it, so
    // they end at the centre plus and minus (cos, sin) of the applied angle.
    expectNear(screen->mPoints->at(0), Orvane::Vector2(2 + std::cos(applied), 1 + std::sin(applied)));
    expectNear(screen->mPoints->at(1), Orvane::Vector2(2 - std::cos(applied), 1 - std::sin(applied)));
    EXPECT_EQ(screen->mPoints->at(2), Orvane::Vector2(9, 9));
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
}

TEST_F(EditorObjectEditorTest, ASavedDefinitionReadsBackWithTheSameShapesSpritesAndDefaults) {
  Screen_EditorObjectEditor* screen = open(kSquare);
  ASSERT_NE(screen, nullptr);
  (*screen->mPoints)[0] = Orvane::Vector2(1.5f, -2);
  const std::string path = mDir + "/saved.hs";
  ASSERT_TRUE(screen->_save(path));
  const std::string text = read(path);
  // Coordinates are written with six decimals. The values in this shape survive that exactly,
  // which is why the shapes can be compared below without a tolerance.
  EXPECT_NE(text.find("<Point pos=\"1.500000 -2.000000\"/>"), std::string::npos) << text;
  EXPECT_NE(text.find("<Sprite filename=\"/Zelvo/Sprites/Objects/block.xml\" pos=\"0 0\" angle=\"0\" "
                      "gridSize=\"2 2\"/>"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("Unknown"), std::string::npos) << "elements the writer does not know are dropped";
  EXPECT_EQ(screen->_definitionText(), text) << "what is read back from memory is what the file holds";

  Zelvo::InteractiveObject copy(Orvane::Vector2(0, 0), 0, Orvane::Vector2(1, 1), true, false);
  // Reads the saved file through the object's own loader, so the test covers whether the game can
  // use the result and not just how the text looks.
  copy.init(path, Orvane::PropertyList(), Orvane::SharedPtr<Orvane::Callback>());
  EXPECT_EQ(copy.mShapes, screen->mObject->mShapes);
  EXPECT_EQ(copy.mSprites.size(), screen->mObject->mSprites.size());
  for (const char* key : {"Weight", "Kind"}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(copy.mProperties.keyExists(key));
    EXPECT_EQ(copy.mProperties[key].asString(), screen->mObject->mProperties[key].asString());
  }
}

TEST_F(EditorObjectEditorTest, ADefinitionWithoutShapesOrSpritesStillWritesItsShapes) {
  Screen_EditorObjectEditor* screen = open(kEmpty);
  ASSERT_NE(screen, nullptr);
  const std::string path = mDir + "/empty.hs";
  ASSERT_TRUE(screen->_save(path));
  const std::string text = read(path);
  // The source has no Shapes element, yet an empty one is written, while Sprites is left out
  // altogether when there are none.
  EXPECT_NE(text.find("<Shapes/>"), std::string::npos) << text;
  EXPECT_EQ(text.find("Sprites"), std::string::npos) << text;
  EXPECT_NE(text.find("<DefaultProperties/>"), std::string::npos) << text;
  // Saving does not create missing folders; it reports the failure by returning false.
  EXPECT_FALSE(screen->_save(mDir + "/no/such/folder/x.hs"));
}

TEST_F(EditorObjectEditorTest, SaveWritesBelowTheUserStoreAndAsksForTheUpload) {
  struct Case {
    const char* definition;
    bool written;
  };
  const std::string store = mDir + "/store";
  // The folder is made beforehand because saving would fail without it. It also means store/Zelvo
  // exists, so the second path could be reached on disk and its missing file shows a refusal.
  std::filesystem::create_directories(store + "/Zelvo/Objects");
  Zelvo::GameSettings::UserStoreBasePath = store;
  // The second name climbs two levels from store/Zelvo, to a place beside the store. It must be
  // neither written nor uploaded.
  for (const Case c : {Case{"/Zelvo/Objects/mine.hs", true}, Case{"/Zelvo/../../escape.hs", false}}) {
    SCOPED_TRACE(c.definition);
    mFiles->mFiles[c.definition] = kSquareXml;
    // Created anew for each case, so its count starts at zero and covers only this save.
    MessageLog uploads(Zelvo::MSG_DEV_SAVE_FILE);
    ASSERT_NE(open(c.definition), nullptr);
    press(Screen_EditorObjectEditor::W_Save);
    const std::string local = store + c.definition;
    EXPECT_EQ(std::filesystem::exists(local), c.written);
    ASSERT_EQ(uploads.mCount, c.written ? 1 : 0);
    if (c.written) {
      EXPECT_EQ(uploads.mLists[0]["src"].asString(), local);
      // The definition's name starts with a slash, so the destination becomes
      // Content/Zelvo/Objects/mine.hs, a path relative to wherever the upload goes.
      EXPECT_EQ(uploads.mLists[0]["dest"].asString(), std::string("Content") + c.definition);
    }
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
}

}  // namespace
}  // namespace ZelvoTest
