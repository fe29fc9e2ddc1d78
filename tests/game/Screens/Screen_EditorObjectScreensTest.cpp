// The object picker and the object editor on top of a real level editor with a linked level: a
// picked thumbnail becomes a new object of the editor, and a path edit comes back into the
// editor's record of the object, with its centre and angle kept as the push keys ask; a path of an
// object the editor does not know is drawn and handed back without touching any record.
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "game/GameMessages.h"
#include "ScreenManagement/BroadcastManager.h"
#include "screens/editor/Screen_EditorObjectEditor.h"
#include "screens/editor/Screen_EditorObjectSelect.h"

namespace ZelvoTest {
namespace {

using Zelvo::Screen_EditorObjectEditor;
using Zelvo::Screen_EditorObjectSelect;
typedef std::vector<Orvane::Vector2> Points;

// Lists the one definition the editor bench serves, inside the request.
class SpoutListing : public Orvane::MessageReceiver {
public:
  SpoutListing() : MessageReceiver(16) {}
  bool messageRx(const Orvane::Message& message) override {
    if (message.mId != Zelvo::MSG_DEV_LIST_FILES) return false;
    ZelvoTest::answerFilesListed({"test_spout.hs"});
    return true;
  }
};

class EditorObjectScreensTest : public EditorTest {
protected:
  // Opens the object editor over the level editor and runs one frame before looking it up. The
  // result can be null, so callers assert on it before use.
  Screen_EditorObjectEditor* editPath(const Orvane::PropertyList& keys) {
    push({Zelvo::ST_EditorObjectEditor}, keys);
    frame();
    return screen<Screen_EditorObjectEditor>(Zelvo::ST_EditorObjectEditor);
  }
  // Builds the push keys for path mode. Each point gets its own key, numbered from 0 in path
  // order: two points become PathPoint0 and PathPoint1.
  static Orvane::PropertyList pathKeys(const char* name, const Points& points) {
    Orvane::PropertyList keys;
    keys.setValueForKey("PathMode", Orvane::Property(1));
    keys.setValueForKey("ObjectName", Orvane::Property(std::string(name)));
    for (size_t i = 0; i < points.size(); ++i)
      keys.setValueForKey("PathPoint" + std::to_string(i), Orvane::Property(points[i]));
    return keys;
  }
  // Compares each axis with a small absolute slack, because these positions come out of camera or
  // object transforms and carry float rounding.
  static void expectNear(const Orvane::Vector2& actual, const Orvane::Vector2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  }
};

TEST_F(EditorObjectScreensTest, APickedThumbnailBecomesANewObjectOfTheEditorAndThePickerCloses) {
  Screen_Editor* editor = openLinked();
  ASSERT_NE(editor, nullptr);
  const size_t before = editor->mObjects.size();
  // Has to exist before the push, since the picker asks for its list of files while it is being
  // opened.
  SpoutListing listing;
  push({Zelvo::ST_EditorObjectSelect});
  auto* picker = screen<Screen_EditorObjectSelect>(Zelvo::ST_EditorObjectSelect);
  ASSERT_NE(picker, nullptr);
  ASSERT_EQ(picker->mThumbnails.size(), 1u);
  const Orvane::AABB box = picker->mThumbnails.begin()->second->mAABB;
  const Orvane::Vector2 centre = (box.min + box.max) * 0.5f;
  const Orvane::Vector2 screenSize = Orvane::ScreenCoord::sScreenSize;
  // The inverse of the picker's _worldPoint. Pixel x grows from the left edge of the view, but
  // pixel y grows downward from the top edge while world y grows upward, hence the swapped
  // subtraction. A box centred on the camera would give half the screen size on both axes.
  const Orvane::Vector2 pixel((centre.x - (picker->mCameraPosition.x - picker->mCameraSize.x / 2)) /
                                  picker->mCameraSize.x * screenSize.x,
                              ((picker->mCameraPosition.y + picker->mCameraSize.y / 2) - centre.y) /
                                  picker->mCameraSize.y * screenSize.y);
  // Checks the conversion by itself first, so that a failure further down points to the hit test
  // or the new object and not to the pixel.
  expectNear(picker->_worldPoint(pixel), centre);
  Orvane::Widget::WidgetActionRet tap = {};
  // int1 carries the kind of canvas event, 3 for the tap here, and the two floats carry its
  // position in pixels.
  tap.int1 = 3;
  tap.float1 = pixel.x;
  tap.float2 = pixel.y;
  picker->handleEvent(Screen_EditorObjectSelect::W_Canvas, tap, nullptr);
  // The pop of the picker takes effect in the frame, so the stack is read only after it.
  frame();
  ASSERT_EQ(editor->mObjects.size(), before + 1);
  EXPECT_EQ(editor->mObjects.back().filename, kSpoutDef);
  EXPECT_EQ(stackNames().back(), Zelvo::ST_Editor);
}

TEST_F(EditorObjectScreensTest, APathEditComesBackIntoTheEditorsRecord) {
  Screen_Editor* editor = openLinked();
  ASSERT_NE(editor, nullptr);
  InteractiveObject* block = named(*editor, "block");
  ASSERT_NE(block, nullptr);
  Screen_EditorObjectEditor* pathEditor = editPath(pathKeys("block", {{1, 2}, {3, 4}}));
  ASSERT_NE(pathEditor, nullptr);
  // The name in the keys is resolved to the live object of the level editor, not to a copy.
  EXPECT_EQ(pathEditor->mObject, block);
  EXPECT_EQ(*pathEditor->mPoints, (Points{{1, 2}, {3, 4}}));
  // The keys ask for neither a grid nor a curve, so this and the next check pin the defaults.
  EXPECT_EQ(pathEditor->mSnapGrid, Orvane::Vector2(1, 1));
  EXPECT_FALSE(pathEditor->mCurve);
  // A path is handed back on leaving, and the buttons for adding a shape and for saving stay
  // hidden in this mode.
  for (const int id : {Screen_EditorObjectEditor::W_AddShape, Screen_EditorObjectEditor::W_Save})
    EXPECT_FALSE(pathEditor->mWidgetMgr->getWidget(id)->mVisible) << id;
  (*pathEditor->mPoints)[1] = Orvane::Vector2(5, 6);
  // The second press arrives before the frame commits the first one. It must not pop another
  // screen, or the level editor below would go too.
  pathEditor->backKeyPressed();
  pathEditor->backKeyPressed();
  frame();
  EXPECT_EQ(stackNames().back(), Zelvo::ST_Editor);
  // The untouched first point comes back as it went in, and the second one with its edited value.
  EXPECT_EQ(record(*editor, "block").pathPoints, (Points{{1, 2}, {5, 6}}));
}

TEST_F(EditorObjectScreensTest, RecentringMovesTheObjectToThePointsAndAnglesComeBack) {
  Screen_Editor* editor = openLinked();
  ASSERT_NE(editor, nullptr);
  InteractiveObject* block = named(*editor, "block");
  ASSERT_NE(block, nullptr);
  // Any angle other than 0 will do: it makes both the reset during the edit and the restored value
  // visible.
  block->setLocalAngle(0.5f);
  const Orvane::Vector2 start = block->getWorldPosition();
  Orvane::PropertyList keys = pathKeys("block", {{2, 0}, {4, 2}});
  keys.setValueForKey("RecalculateCenter", Orvane::Property(1));
  keys.setValueForKey("PositionOnlyPath", Orvane::Property(1));
  Screen_EditorObjectEditor* pathEditor = editPath(keys);
  ASSERT_NE(pathEditor, nullptr);
  EXPECT_FLOAT_EQ(block->getLocalAngle(), 0.0f) << "a position-only path is edited unturned";
  // The points' mean in the world, through the object's own scale.
  const Orvane::Vector2 shift = block->transformPoint(Orvane::Vector2(3, 1)) - start;
  // The shift is measured before this press, while the object still stands unturned at its old
  // position. Leaving the editor changes both, and the same point would then map elsewhere.
  pathEditor->backKeyPressed();
  frame();
  EXPECT_FLOAT_EQ(block->getLocalAngle(), 0.5f);
  expectNear(block->getWorldPosition(), start + shift);
  // The points are stored relative to the new centre. Their mean is (3, 1), so (2, 0) becomes (-1,
  // -1) and (4, 2) becomes (1, 1).
  EXPECT_EQ(record(*editor, "block").pathPoints, (Points{{-1, -1}, {1, 1}}));
}

TEST_F(EditorObjectScreensTest, AnUnknownObjectLeavesThePointsInWorldUnits) {
  Screen_Editor* editor = openLinked();
  ASSERT_NE(editor, nullptr);
  Orvane::PropertyList keys = pathKeys("nobody", {{1, 1}, {2, 2}, {3, 3}, {4, 4}});
  keys.setValueForKey("PathIsCurve", Orvane::Property(1));
  // Asks for recentring although there is no object to move, so leaving has to cope with that as
  // well.
  keys.setValueForKey("RecalculateCenter", Orvane::Property(1));
  Screen_EditorObjectEditor* pathEditor = editPath(keys);
  ASSERT_NE(pathEditor, nullptr);
  EXPECT_EQ(pathEditor->mObject, nullptr);
  EXPECT_TRUE(pathEditor->mCurve);
  // Without an object there is no transform to apply, and a point maps to itself.
  EXPECT_EQ(pathEditor->_toWorld(Orvane::Vector2(3, 3)), Orvane::Vector2(3, 3));
  std::vector<Points> pathsBefore;
  for (const Screen_Editor::ObjectData& each : editor->mObjects) pathsBefore.push_back(each.pathPoints);
  // Draws the four-point curve while mObject is null, so the drawing must not depend on the
  // object.
  drawFrame();
  pathEditor->backKeyPressed();
  frame();
  EXPECT_EQ(stackNames().back(), Zelvo::ST_Editor);
  // Compares by index with the paths taken before the edit, which also relies on the records
  // keeping their order.
  for (size_t i = 0; i < editor->mObjects.size(); ++i)
    EXPECT_EQ(editor->mObjects[i].pathPoints, pathsBefore[i]) << "a path of no object changes no record";
}

}  // namespace
}  // namespace ZelvoTest
