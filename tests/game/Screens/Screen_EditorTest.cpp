/*
 * Tests the editor screen itself: what it loads, how it keeps object records, how it moves to
 * other screens and how its tool pages slide. Most tests open an editor, press widgets and let
 * frames run through settle before looking at the screen stack. Where the timing matters, update
 * is called directly with chosen time steps instead. Tests that open several screens in turn pop
 * the earlier ones first, so that each press or load starts from a known stack.
 */
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "EditorFixture.h"
#include "GLTestSupport.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "world/objects/Spout.h"
#include "world/objects/WaterBalloon.h"
#include "world/World.h"

namespace ZelvoTest {
namespace {

TEST_F(EditorTest, LoadsTheShippedTestLevelWhenNoLevelIsNamed) {
  Orvane::PropertyList list;
  list.setValueForKey("CameraSize", Orvane::Property(Orvane::Vector2(10, 48)));
  list.setValueForKey("CameraPos", Orvane::Property(Orvane::Vector2(7, 7)));
  Screen_Editor* editor = openEditor(list);
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->mLevelLoaded);
  EXPECT_EQ(Zelvo::GameSettings::ContentBasePath + "/Zelvo/Levels/test.png", editor->mLevelPath);
  // The level's own meta file: one record per object, in level order.
  std::vector<std::string> names;
  for (const Screen_Editor::ObjectData& each : editor->mObjects) names.push_back(each.object->getName());
  // The portal brings its door.
  EXPECT_EQ((std::vector<std::string>{"portal", "goal", "star0", "star1", "star2", "PORTAL_DOOR_0"}), names);
  EXPECT_EQ(7, editor->mNextObjectNumber);
  // The position given is undone by enter; the width follows the screen's shape.
  EXPECT_EQ(Orvane::Vector2(0, 0), editor->mCameraPosition);
  // The requested width of 10 is dropped: the height of 48 is kept and the width is worked out
  // from the screen's proportions.
  EXPECT_FLOAT_EQ(48.0f * kWidth / kHeight, editor->mCameraSize.x);
  EXPECT_FLOAT_EQ(48.0f, editor->mCameraSize.y);
  EXPECT_EQ("/Zelvo/Objects/basic_drain.hs", record(*editor, "goal").filename);
  EXPECT_FALSE(record(*editor, "goal").defaults.empty()) << "the definition's defaults reach every record";
}

// Neither name may be used as a file to load. The six records show that the meta file belonging to
// kShort was read instead.
TEST_F(EditorTest, ShortMetaFileNamesLoadTheLevelsOwn) {
  for (const char* meta : {"", "x"}) {
    SCOPED_TRACE(meta);
    Orvane::PropertyList list = levelList(kShort);
    list.setValueForKey("MetaFile", Orvane::Property(std::string(meta)));
    Screen_Editor* editor = openEditor(list);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(6u, editor->mObjects.size());
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

TEST_F(EditorTest, EditorWorldIsWideEnoughAndNeverSteps) {
  EXPECT_EQ(90, Zelvo::World::maxGridWidthForScreen(320, 480, true));
  Screen_Editor* editor = openLinked();
  ASSERT_NE(editor, nullptr);
  const Orvane::Vector2 before = named(*editor, "balloon")->getWorldPosition();
  // Thirty frames give a falling balloon ample time to move. The positions are compared exactly,
  // since even one physics step would be a failure.
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(before, named(*editor, "balloon")->getWorldPosition()) << "a stepped world lets the balloon fall";
}

TEST_F(EditorTest, RecordsTakeTheLinkAndPathKeysOutOfTheProperties) {
  Screen_Editor* editor = openLinked();
  ASSERT_NE(editor, nullptr);
  const Screen_Editor::ObjectData& drain = record(*editor, "drain");
  ASSERT_EQ(3u, drain.spoutConnections.size());
  // In link order. The numbered keys must end up in the record in this order, each with the
  // probability of its own spout.
  const std::pair<const char*, float> expected[] = {{"spoutA", 0.25f}, {"spoutB", 1.0f}, {"spoutC", 1.0f}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(expected[i].first, drain.spoutConnections[i].name);
    EXPECT_FLOAT_EQ(expected[i].second, drain.spoutConnections[i].probability);
  }
  EXPECT_EQ((std::set<std::string>{"door"}), record(*editor, "switch").connectedObjects);
  // Every name is checked against every key, including keys an object has no use for; those pass
  // trivially. The point is that a link is kept in one place, so a stale copy in the properties
  // cannot compete with it when saving.
  for (const char* name : {"drain", "switch", "spoutA", "fan", "balloon", "block"}) {
    const Orvane::PropertyList& p = record(*editor, name).properties;
    for (const char* key : {"ConnectedSpout0", "ConnectedSpoutProbability0", "ConnectedObject0",
                            "ConnectedConverter", "ConnectedSpout", "PathPoints", "PathEditorDefault"})
      EXPECT_FALSE(p.keyExists(key)) << name << " keeps " << key;
  }
  const Screen_Editor::ObjectData& block = record(*editor, "block");
  EXPECT_TRUE(block.pathAsPointList);
  EXPECT_TRUE(block.pathEditorDefault);
  EXPECT_EQ((std::vector<Orvane::Vector2>{Orvane::Vector2(1, 2), Orvane::Vector2(3, 4)}), block.pathPoints);
  // The links that live in the objects stay there.
  EXPECT_EQ(named(*editor, "conv"), static_cast<Zelvo::Spout*>(named(*editor, "spoutA"))->mConverter);
  EXPECT_EQ(named(*editor, "spoutB"),
            static_cast<Zelvo::WaterBalloon*>(named(*editor, "balloon"))->mAttachedSpout);
}

TEST_F(EditorTest, FirstRecordOfANameIsFound) {
  Screen_Editor* editor = openLinked();
  ASSERT_NE(editor, nullptr);
  InteractiveObject* first = named(*editor, "spoutA");
  // Makes two objects share a name. The lookup goes by the object's current name, is
  // case-sensitive, and gives the earlier record when several match.
  named(*editor, "spoutB")->setName("spoutA");
  EXPECT_EQ(first, editor->getObjectByName("spoutA"));
  EXPECT_EQ(nullptr, editor->getObjectByName("spouta"));
  EXPECT_EQ(nullptr, editor->getObjectByName("nothing"));
}

TEST_F(EditorTest, BackOpensTheLevelBrowserOnceWithTheFolders) {
  Orvane::PropertyList list = levelList(kShort);
  list.setValueForKey("FolderSize", Orvane::Property(2));
  list.setValueForKey("Folder0", Orvane::Property(std::string("zelvo")));
  list.setValueForKey("Folder1", Orvane::Property(std::string("..")));
  Screen_Editor* editor = openEditor(list);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ((std::vector<std::string>{"zelvo"}), editor->mFolders) << "a climbing folder cuts the chain";
  editor->backKeyPressed();
  // The second press comes before any frame has run, while the first change of screen is still
  // under way. It must not put a second browser on the stack.
  editor->backKeyPressed();
  settle();
  EXPECT_EQ((std::vector<unsigned int>{Zelvo::ST_EditorLevelSelect}), stackNames());
}

TEST_F(EditorTest, PlayWritesTheTemporaryMetaFileAndPushesTheGame) {
  Screen_Editor* editor = openLinked();
  ASSERT_NE(editor, nullptr);
  const std::string temp = mLibrary + "/metaTemp.xml";
  // Something has to be selected first, or the check that playing clears the selection would prove
  // nothing.
  selectOnly(*editor, {"drain"});
  press(*editor, Screen_Editor::W_Play);
  settle();
  EXPECT_TRUE(editor->mSelection.empty());
  EXPECT_TRUE(editor->mHideWhenCovered);
  ASSERT_TRUE(std::filesystem::exists(temp));
  const std::vector<unsigned int> stack = stackNames();
  ASSERT_EQ(2u, stack.size());
  EXPECT_EQ(Zelvo::ST_Game, stack[1]);
  Screen_Game* game = screen<Screen_Game>(Zelvo::ST_Game);
  EXPECT_TRUE(game->mCameFromEditor);
  // The game loads over several frames. The limit of 200 turns a load that never finishes into a
  // failed assertion instead of a hang.
  for (int i = 0; i < 200 && !game->finishedLoading(); ++i) frame();
  ASSERT_NE(game->mWorld, nullptr);
  // Checked in one direction: each editor object must exist in the game, while the game's world
  // may hold further objects.
  for (const Screen_Editor::ObjectData& each : editor->mObjects) {
    bool found = false;
    for (const InteractiveObject* object : game->mWorld->mObjects)
      found = found || std::string(object->getName()) == each.object->getName();
    EXPECT_TRUE(found) << "the game plays " << each.object->getName();
  }

  // Back in the editor, a second play overwrites the file.
  Orvane::ScreenManager::popScreen(false);
  Orvane::ScreenManager::commitScreenChanges();
  settle();
  editor->removeObject(named(*editor, "block"));
  press(*editor, Screen_Editor::W_Play);
  // Read before any frame runs, so the file has to be written during the press itself. The quotes
  // in the search text restrict it to the exact name.
  EXPECT_EQ(std::string::npos, fileText(temp).find("\"block\""));
  // The stack takes the new game in before the bench empties it.
  settle();
}

TEST_F(EditorTest, PickerAndEditButtonsPushTheirScreens) {
  Screen_Editor* editor = openLinked();
  ASSERT_NE(editor, nullptr);
  press(*editor, Screen_Editor::W_Picker);
  settle();
  EXPECT_EQ((std::vector<unsigned int>{Zelvo::ST_Editor, Zelvo::ST_EditorObjectSelect}), stackNames());
  Orvane::ScreenManager::popScreen(false);
  Orvane::ScreenManager::commitScreenChanges();
  settle();

  // Covers both outcomes: opening the object editor for the spout hides the covered editor, and
  // for the block it stays visible. Running the block second also shows that the flag set for the
  // spout is reset.
  struct Case {
    const char* object;
    bool hideWhenCovered;
  } const cases[] = {{"spoutA", true}, {"block", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    selectOnly(*editor, {c.object});
    press(*editor, Screen_Editor::W_Edit);
    settle();
    EXPECT_EQ((std::vector<unsigned int>{Zelvo::ST_Editor, Zelvo::ST_EditorObjectEditor}), stackNames());
    EXPECT_EQ(c.hideWhenCovered, editor->mHideWhenCovered);
    // The object editor must leave the stack before the next case, which expects exactly one above
    // the level editor.
    Orvane::ScreenManager::popScreen(false);
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

TEST_F(EditorTest, PathEditEndsInTheRecord) {
  Screen_Editor* editor = openLinked();
  ASSERT_NE(editor, nullptr);
  const std::vector<Orvane::Vector2> points = {Orvane::Vector2(0, 0), Orvane::Vector2(5, 1),
                                               Orvane::Vector2(6, 3)};
  editor->overridePointListForObject(named(*editor, "block"), points);
  EXPECT_EQ(points, record(*editor, "block").pathPoints);
  // The block is loaded with this flag set, so replacing its points has to clear it.
  EXPECT_FALSE(record(*editor, "block").pathAsPointList);
  // A null object must be accepted without a crash; there is no result to compare.
  editor->overridePointListForObject(nullptr, points);
}

TEST_F(EditorTest, ToolPagesSlideOnePageStepAndFadeTheirButtons) {
  Screen_Editor* editor = openLinked();
  ASSERT_NE(editor, nullptr);
  // The step may have either sign, so just its size is checked. With a step of zero the position
  // checks below would pass without any sliding.
  ASSERT_GT(std::fabs(editor->mToolPageDistance), 0.0f) << "the layout gives the page step";
  Orvane::Widget* tool = editor->mWidgetMgr->getWidget(Screen_Editor::W_Picker);
  auto* previous =
      static_cast<Orvane::Widget_PushButton*>(editor->mWidgetMgr->getWidget(Screen_Editor::W_PreviousPage));
  const float start = tool->getWorldPosition().y;

  press(*editor, Screen_Editor::W_PreviousPage);
  EXPECT_EQ(0, editor->mToolPage);
  press(*editor, Screen_Editor::W_PreviousPage);  // refused during the slide
  EXPECT_EQ(0, editor->mToolPage);
  // Uneven frames still add up to one page step.
  for (float dt : {0.01f, 0.07f, 0.03f, 0.2f}) editor->update(dt, true);
  EXPECT_NEAR(start - editor->mToolPageDistance, tool->getWorldPosition().y, 1e-3f);
  EXPECT_FALSE(previous->mVisible);
  press(*editor, Screen_Editor::W_PreviousPage);  // nothing before page 0
  EXPECT_EQ(0, editor->mToolPage);

  press(*editor, Screen_Editor::W_NextPage);
  editor->update(0.05f, true);
  EXPECT_TRUE(previous->mVisible) << "visible from the first frame of the slide";
  // A step of 0.05 gives a third of full brightness, 255 / 3 = 85, so the fade takes 0.15 in all.
  // The tolerance of 1 allows for rounding to a whole colour value.
  EXPECT_NEAR(85, int(previous->mColor.r), 1);
  editor->update(0.5f, true);
  EXPECT_EQ(255, int(previous->mColor.r));
  EXPECT_NEAR(start, tool->getWorldPosition().y, 1e-3f);

  // Starts from page 1, where the previous press ended. Each update of 1 outlasts the slide;
  // without it the next press would be refused. Page 3 is the last, so a further press changes
  // nothing and the button is hidden.
  for (int page = 2; page <= 3; ++page) {
    press(*editor, Screen_Editor::W_NextPage);
    editor->update(1, true);
    EXPECT_EQ(page, editor->mToolPage);
  }
  press(*editor, Screen_Editor::W_NextPage);
  EXPECT_EQ(3, editor->mToolPage);
  EXPECT_FALSE(editor->mWidgetMgr->getWidget(Screen_Editor::W_NextPage)->mVisible);
}

}  // namespace
}  // namespace ZelvoTest
