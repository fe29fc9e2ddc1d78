/*
 * Drives the level editor's object commands on real levels: adding, duplicating, laying tracks,
 * deleting, linking, grouping, hiding and reordering. A test usually selects objects by name,
 * presses a toolbar button and then compares the editor's records with the live objects and the
 * world's own list, which have to stay in step. Duplicating and laying tracks put the editor into
 * a batch mode that lasts until the next update, so those tests run a frame before they expect it
 * to be over. Tests that loop over several levels or layouts close all screens between rounds, so
 * each round starts with a fresh editor.
 */
#include <cmath>

#include <algorithm>
#include <functional>

#include "EditorFixture.h"
#include "world/objects/Bomb.h"
#include "world/objects/Door.h"
#include "world/objects/Fan.h"
#include "world/objects/Generator.h"
#include "world/objects/Spout.h"
#include "world/objects/Switch.h"
#include "world/objects/WaterBalloon.h"
#include "world/World.h"

namespace ZelvoTest {
namespace {

using Zelvo::Spout;

// Absolute slack for positions, lengths and angles in radians that have been through trigonometry
// or transforms.
const float kTolerance = 1e-3f;

TEST_F(EditorTest, NewObjectsAreNamedByKindWithTheNextFreeNumber) {
  Orvane::PropertyList list = levelList(kShort);
  Screen_Editor* editor = openEditor(list);
  ASSERT_NE(editor, nullptr);
  // A name already in the level is skipped.
  // Six records (the portal brings its door): new names count from 7.
  named(*editor, "star2")->setName("Spout8");
  editor->mCameraPosition = Orvane::Vector2(3, 4);
  // Six records make the first number 7. With seven records the second add would take 8, but the
  // renamed star holds that name, so it moves on to 9.
  editor->addObject(kSpoutDef);
  editor->addObject(kSpoutDef);
  // Must hold before the two records are read by index below.
  ASSERT_EQ(8u, editor->mObjects.size());
  const Screen_Editor::ObjectData& first = editor->mObjects[6];
  const Screen_Editor::ObjectData& second = editor->mObjects[7];
  EXPECT_STREQ("Spout7", first.object->getName());
  EXPECT_STREQ("Spout9", second.object->getName());
  EXPECT_EQ(Zelvo::IOT_Spout, first.object->mType) << "\"Spout\" in capitals builds a spout";
  EXPECT_EQ(Orvane::Vector2(3, 4), first.object->getWorldPosition()) << "built at the camera";
  EXPECT_EQ(kSpoutDef, first.filename);
  EXPECT_EQ(kSpoutDef, first.properties["Filename"].asString());
  EXPECT_EQ("water", first.properties["FluidType"].asString()) << "the defaults fill the record";
  // The world lists the new object at the same index as the editor does.
  EXPECT_EQ(first.object, editor->mWorld->mObjects[6]);
  // Only the newest is selected.
  ASSERT_EQ(1u, editor->mSelection.size());
  EXPECT_EQ(second.object, editor->mSelection.begin()->first);
}

TEST_F(EditorTest, UnknownKindsAreBuiltPlainAndUnreadableOnesNotAtAll) {
  Screen_Editor* editor = openEditor(levelList(kShort));
  ASSERT_NE(editor, nullptr);
  // This kind has no class of its own in the editor, so it becomes a plain object, while the
  // record keeps the definition's Type.
  editor->addObject(kMirrorDef);
  ASSERT_EQ(7u, editor->mObjects.size());
  const Screen_Editor::ObjectData& mirror = editor->mObjects.back();
  EXPECT_EQ(Zelvo::IOT_Object, mirror.object->mType);
  EXPECT_STREQ("Object7", mirror.object->getName());
  EXPECT_EQ("mirror", mirror.properties["Type"].asString()) << "the game builds it from its Type";
  // A definition that cannot be read adds no record, and the selection stays on the mirror.
  editor->addObject("/Zelvo/Objects/no_such_object.hs");
  EXPECT_EQ(7u, editor->mObjects.size());
  EXPECT_EQ(mirror.object, editor->mSelection.begin()->first);
}

TEST_F(EditorTest, DuplicateCopiesTheSelectionBesideItself) {
  Screen_Editor* editor = openLinked();
  ASSERT_NE(editor, nullptr);
  // Turns one source, so that a copy made without its angle would be noticed.
  named(*editor, "spoutC")->setLocalAngle(0.5f);
  selectOnly(*editor, {"spoutA", "spoutC", "block"});
  // The source positions are noted before the press, because each copy is later matched to its
  // source by place and not by name or list order.
  std::map<std::string, Orvane::Vector2> sources;
  for (const char* name : {"spoutA", "spoutC", "block"})
    sources[name] = named(*editor, name)->getWorldPosition();
  const size_t before = editor->mObjects.size();
  press(*editor, Screen_Editor::W_Duplicate);
  ASSERT_EQ(before + 3, editor->mObjects.size());
  // The mode is still set right after the press and is cleared only by the update in the next
  // frame.
  EXPECT_EQ(Screen_Editor::BM_Duplicate, editor->mBatchMode);
  frame();
  EXPECT_EQ(Screen_Editor::BM_None, editor->mBatchMode) << "the next update ends the batch";
  ASSERT_EQ(3u, editor->mSelection.size());
  for (size_t i = before; i < editor->mObjects.size(); ++i) {
    const Screen_Editor::ObjectData& copy = editor->mObjects[i];
    EXPECT_EQ(1u, editor->mSelection.count(copy.object)) << "the copies are selected, the sources not";
    // Stays null unless some source lies at the copy's position minus (4, -4). A source at (0, 0),
    // for example, has its copy at (4, -4).
    const Screen_Editor::ObjectData* source = nullptr;
    for (const auto& entry : sources)
      if ((entry.second + Orvane::Vector2(4, -4)).distance(copy.object->getWorldPosition()) < kTolerance)
        source = &record(*editor, entry.first.c_str());
    ASSERT_NE(source, nullptr) << copy.object->getName() << " is 4 right and 4 below no source";
    EXPECT_EQ(source->filename, copy.filename);
    EXPECT_NEAR(source->object->getLocalAngle(), copy.object->getLocalAngle(), kTolerance);
    EXPECT_EQ(source->properties["Filename"].asString(), copy.properties["Filename"].asString());
  }
}

TEST_F(EditorTest, DuplicateWithNothingSelectedDoesNothing) {
  Screen_Editor* editor = openLinked();
  ASSERT_NE(editor, nullptr);
  const size_t before = editor->mObjects.size();
  // With an empty selection the press must not even enter the batch mode.
  press(*editor, Screen_Editor::W_Duplicate);
  EXPECT_EQ(Screen_Editor::BM_None, editor->mBatchMode);
  EXPECT_EQ(before, editor->mObjects.size());
}

TEST_F(EditorTest, TracksLayPiecesBetweenTwoObjects) {
  // Pieces are 2 long, and the expected numbers follow the distance divided by 2, rounded to the
  // nearest whole. 9.4 gives 4.7 and so 5 steps: four pieces, with the finish moved to 10. 8.6
  // gives 4.3 and so 4 steps: three pieces, with the finish at 8. The steep case is 6.3008 long,
  // which makes 3 steps: two pieces and a finish at 6. At 0.9 no step fits, so one piece is laid
  // and the finish stays.
  struct Case {
    const char* label;
    Orvane::Vector2 finish;     // the second end; the first sits at the origin
    std::vector<float> pieces;  // distances of the made pieces from the start
    float finishAt;             // where the finish ends up, from the start
    float angle;                // of the track, degrees
  } const cases[] = {
      {"flat, remainder kept", Orvane::Vector2(9.4f, 0), {2, 4, 6, 8}, 10, 0},
      {"flat, remainder dropped", Orvane::Vector2(8.6f, 0), {2, 4, 6}, 8, 0},
      {"shorter than a piece", Orvane::Vector2(0.9f, 0), {2}, 0.9f, 0},
      {"steep runs upward", Orvane::Vector2(0.1f, -6.3f), {2, 4}, 6, 90 + 0.909f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Screen_Editor* editor = openLinked();
    ASSERT_NE(editor, nullptr);
    InteractiveObject* a = named(*editor, "spoutA");
    InteractiveObject* b = named(*editor, "spoutB");
    a->setLocalPosition(Orvane::Vector2(0, 0));
    b->setLocalPosition(c.finish);
    selectOnly(*editor, {"spoutA", "spoutB"});
    // Two selected objects are enough to enable the track button.
    ASSERT_TRUE(enabled(*editor, Screen_Editor::W_Track));
    const size_t before = editor->mObjects.size();
    press(*editor, Screen_Editor::W_Track);
    ASSERT_EQ(before + c.pieces.size(), editor->mObjects.size());
    // A piece advances the track by 0.1 less than its sprite is wide, so neighbours overlap by
    // that much and leave no gap.
    const float length = editor->mObjects.back().object->getSpriteWorldSizeAt(0).x - 0.1f;
    ASSERT_NEAR(2.0f, length, kTolerance) << "pieces 2.1 wide";
    // The start is the lower end of a steep track.
    InteractiveObject* start = c.finish.y < 0 ? b : a;
    // When the second object lies lower the roles are swapped, and the first object becomes the
    // end that may be moved.
    InteractiveObject* finish = start == a ? b : a;
    // The direction from start to finish. The first object sits at the origin, so this is the
    // table's finish, or its negative when the roles are swapped: (0.1, -6.3) becomes (-0.1, 6.3),
    // which is 90.909 degrees.
    const float theta =
        std::atan2(c.finish.y < 0 ? -c.finish.y : c.finish.y, c.finish.y < 0 ? -c.finish.x : c.finish.x);
    // Ties the degrees in the table to the radians used below; the factor is 180 divided by pi.
    EXPECT_NEAR(c.angle, theta * 57.29578f, 0.01f);
    const Orvane::Vector2 step(std::cos(theta), std::sin(theta));
    // The pieces are the records appended since the press, in order from the start outward.
    for (size_t i = 0; i < c.pieces.size(); ++i) {
      InteractiveObject* piece = editor->mObjects[before + i].object;
      EXPECT_NEAR(0, (start->getWorldPosition() + step * c.pieces[i]).distance(piece->getWorldPosition()),
                  kTolerance)
          << "piece " << i;
      EXPECT_NEAR(theta, piece->getWorldAngle(), kTolerance);
      EXPECT_EQ(1u, editor->mSelection.count(piece));
    }
    // The finish is pulled or pushed along the track to close up with the last piece, except in
    // the short case, where it stays at 0.9.
    EXPECT_NEAR(0, (start->getWorldPosition() + step * c.finishAt).distance(finish->getWorldPosition()),
                kTolerance);
    EXPECT_NEAR(theta, start->getWorldAngle(), kTolerance) << "both ends turned to the track";
    EXPECT_EQ(2u + c.pieces.size(), editor->mSelection.size()) << "pieces and both ends end up selected";
    frame();
    EXPECT_EQ(Screen_Editor::BM_None, editor->mBatchMode);
    // Closes this round's editor and commits the change at once, so the next round opens a new one
    // on untouched objects.
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

TEST_F(EditorTest, TrackWithoutItsPieceDefinitionEndsTheBatch) {
  Screen_Editor* editor = openLinked();
  ASSERT_NE(editor, nullptr);
  // Replaced only after the editor is open, so the failure happens when the track button asks for
  // the piece.
  mFiles->mFiles[kPieceDef] = "not a definition";
  selectOnly(*editor, {"spoutA", "spoutB"});
  press(*editor, Screen_Editor::W_Track);
  frame();
  EXPECT_EQ(Screen_Editor::BM_None, editor->mBatchMode) << "the canvas must not stay deaf";
}

TEST_F(EditorTest, DeletingTakesEveryLinkWithIt) {
  Screen_Editor* editor = openLinked();
  ASSERT_NE(editor, nullptr);
  const float quarterBefore = record(*editor, "drain").spoutConnections[0].probability;
  ASSERT_FLOAT_EQ(0.25f, quarterBefore);
  // One press has to clear several kinds of link: spoutB is among the drain's connections, and
  // door is the switch's only connected object.
  selectOnly(*editor, {"spoutB", "door"});
  press(*editor, Screen_Editor::W_Delete);
  EXPECT_TRUE(editor->mSelection.empty());
  EXPECT_EQ(nullptr, editor->getObjectByName("spoutB"));
  EXPECT_EQ(nullptr, editor->getObjectByName("door"));
  // Looked up again after the deletion, since the records have changed.
  const Screen_Editor::ObjectData& drain = record(*editor, "drain");
  ASSERT_EQ(2u, drain.spoutConnections.size());
  // Two of the three connections are left and share the whole evenly, 1 / 2 = 0.5 each.
  for (const Screen_Editor::SpoutConnection& c : drain.spoutConnections) {
    EXPECT_NE("spoutB", c.name);
    EXPECT_FLOAT_EQ(0.5f, c.probability);
  }
  EXPECT_TRUE(record(*editor, "switch").connectedObjects.empty());
  EXPECT_EQ(nullptr, static_cast<Zelvo::WaterBalloon*>(named(*editor, "balloon"))->mAttachedSpout)
      << "no balloon hangs on a deleted spout";
  // Each deletion must shorten the editor's records and the world's list by the same object.
  EXPECT_EQ(editor->mObjects.size(), editor->mWorld->mObjects.size());

  // A drain that loses nothing keeps its shares; a converter leaves its spouts.
  Screen_Editor::ObjectData& kept = const_cast<Screen_Editor::ObjectData&>(record(*editor, "drain"));
  // 0.9 is not an even share, so a needless redistribution would overwrite it and show up. The
  // cast is needed because record() hands out a const reference.
  kept.spoutConnections[0].probability = 0.9f;
  // Removing the converter must clear the pointer that spoutA holds to it, or the spout would be
  // left with a dangling one.
  editor->removeObject(named(*editor, "conv"));
  EXPECT_FLOAT_EQ(0.9f, record(*editor, "drain").spoutConnections[0].probability);
  EXPECT_EQ(nullptr, static_cast<Spout*>(named(*editor, "spoutA"))->mConverter);
  // The fan points at the drain, so that pointer has to go with it as well.
  editor->removeObject(named(*editor, "drain"));
  EXPECT_EQ(nullptr, static_cast<Zelvo::Fan*>(named(*editor, "fan"))->mDrain);
  // Null is accepted and must simply return; nothing is checked after it.
  editor->removeObject(nullptr);
}

// The world keeps objects in lists of its own beside its object list; a deleted object must
// leave all of them before the next frame draws or steps over them.
TEST_F(EditorTest, DeletingTakesTheObjectOutOfEveryWorldList) {
  using Zelvo::World;
  // Searches by pointer value only, so it can be asked about an object that has already been
  // deleted.
  const auto holds = [](const std::vector<InteractiveObject*>& list, InteractiveObject* o) {
    return std::find(list.begin(), list.end(), o) != list.end();
  };
  // One place where the world refers to an object: the level and the name to load, an optional
  // step that puts the object there, and a check whether the world still refers to it.
  struct Case {
    const char* what;
    const char* level;
    const char* object;
    // Null when loading the level already puts the object in its place, as with the fire wall and
    // the icicle.
    std::function<void(World&, InteractiveObject*)> before;
    std::function<bool(World&, InteractiveObject*)> held;
  };
  const Case cases[] = {
      {"the first level's fire wall", kFirstLevel, "wall", nullptr,
       [](World& w, InteractiveObject* o) { return w.mPortalFireWall == o; }},
      {"an icicle", "/Zelvo/Levels/zelvo/extras-icicle.png", "icicle", nullptr,
       [&](World& w, InteractiveObject* o) { return holds(w.mIcicles, o); }},
      {"a lit bomb", "/Zelvo/Levels/zelvo/extras-bomb.png", "bomb",
       [](World& w, InteractiveObject* o) {
         // Fills in the callback data by hand and calls the world's handler directly, so the bomb
         // counts as lit without having to be ignited in play.
         Zelvo::Bomb::BombCallbackData lit = {static_cast<Zelvo::Bomb*>(o), Zelvo::Bomb::BS_Lit, {}, 0, 0};
         w._bombStateChangeCallback(&lit);
       },
       [&](World& w, InteractiveObject* o) { return holds(w.mLitBombs, o); }},
      {"a switch turned on", "/Zelvo/Levels/zelvo/extras-switch.png", "flip",
       [](World& w, InteractiveObject* o) {
         // Reports the switch as on in the same direct way. Its check covers two containers, the
         // active switches and the switch animations, and the object must leave both.
         Zelvo::Switch::SwitchCallbackData on = {static_cast<Zelvo::Switch*>(o), Zelvo::Switch::SE_On};
         w._switchStateChangeCallback(&on);
       },
       [&](World& w, InteractiveObject* o) { return holds(w.mActiveSwitches, o) || w.mSwitchAnims.count(o); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen_Editor* editor = openEditor(levelList(c.level));
    ASSERT_NE(editor, nullptr);
    // Belongs to this round's editor and must not be used after the screens are popped below.
    World& world = *editor->mWorld;
    InteractiveObject* object = named(*editor, c.object);
    ASSERT_NE(object, nullptr);
    // Calling an empty std::function throws, so cases without a preparation step are skipped.
    if (c.before) c.before(world, object);
    ASSERT_TRUE(c.held(world, object)) << "the case must put the object in its list";
    selectOnly(*editor, {c.object});
    press(*editor, Screen_Editor::W_Delete);
    // The object may be gone by now. The check only compares its address and does not read from
    // it.
    EXPECT_FALSE(c.held(world, object));
    EXPECT_EQ(nullptr, editor->getObjectByName(c.object));
    // Steps and draws the world once without the object. A pointer left behind in one of its lists
    // would be used here.
    frame();
    drawFrame();
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    frame();
  }
}

TEST_F(EditorTest, LinkTogglesByThePairSelected) {
  Screen_Editor* editor = openLinked();
  ASSERT_NE(editor, nullptr);
  // The casts are unchecked and rely on the linked level giving these names to objects of these
  // kinds.
  auto* spoutA = static_cast<Spout*>(named(*editor, "spoutA"));
  auto* spoutB = static_cast<Spout*>(named(*editor, "spoutB"));
  auto* drain = static_cast<Spout*>(named(*editor, "drain"));
  auto* fan = static_cast<Zelvo::Fan*>(named(*editor, "fan"));
  auto* balloon = static_cast<Zelvo::WaterBalloon*>(named(*editor, "balloon"));

  // The drain starts with three connections, spoutA among them. The first press therefore removes
  // that link and leaves two at 0.5, and the second adds it again at the end of the list.
  selectOnly(*editor, {"drain", "spoutA"});
  ASSERT_TRUE(enabled(*editor, Screen_Editor::W_Link));
  press(*editor, Screen_Editor::W_Link);
  EXPECT_EQ(2u, record(*editor, "drain").spoutConnections.size());
  for (const Screen_Editor::SpoutConnection& c : record(*editor, "drain").spoutConnections)
    EXPECT_FLOAT_EQ(0.5f, c.probability);
  press(*editor, Screen_Editor::W_Link);
  EXPECT_EQ(3u, record(*editor, "drain").spoutConnections.size()) << "twice leaves them as before";
  EXPECT_EQ("spoutA", record(*editor, "drain").spoutConnections.back().name);

  // This pair starts out unlinked, so the first press sets the drain's converter and the second
  // clears it.
  selectOnly(*editor, {"drain", "conv"});
  press(*editor, Screen_Editor::W_Link);
  EXPECT_EQ(named(*editor, "conv"), drain->mConverter);
  press(*editor, Screen_Editor::W_Link);
  EXPECT_EQ(nullptr, drain->mConverter);

  // Here the link exists at the start, so the order is reversed: cleared first, then set again.
  selectOnly(*editor, {"drain", "fan"});
  press(*editor, Screen_Editor::W_Link);
  EXPECT_EQ(nullptr, fan->mDrain);
  press(*editor, Screen_Editor::W_Link);
  EXPECT_EQ(drain, fan->mDrain);

  // The switch keeps its links as a set of names, so the new one joins door instead of replacing
  // it.
  selectOnly(*editor, {"switch", "spoutB"});
  press(*editor, Screen_Editor::W_Link);
  EXPECT_EQ((std::set<std::string>{"door", "spoutB"}), record(*editor, "switch").connectedObjects);

  // The first press only releases the balloon, although a spout is selected with it. It takes a
  // second press to hang it on the selected spout.
  selectOnly(*editor, {"balloon", "spoutA"});
  press(*editor, Screen_Editor::W_Link);
  EXPECT_EQ(nullptr, balloon->mAttachedSpout) << "a hanging balloon lets go";
  press(*editor, Screen_Editor::W_Link);
  EXPECT_EQ(spoutA, balloon->mAttachedSpout);
  EXPECT_NE(spoutB, balloon->mAttachedSpout);
}

TEST_F(EditorTest, LinkButtonFollowsThePairRule) {
  Screen_Editor* editor = openLinked();
  ASSERT_NE(editor, nullptr);
  // The kinds of the two objects decide. A drain is a Spout as well, yet drain with spout can be
  // linked while spout with spout cannot. The selection must be exactly two: one object is
  // refused, and so are three, even with a valid pair among them.
  struct Case {
    std::vector<const char*> names;
    bool allowed;
  } const cases[] = {
      {{"drain", "spoutA"}, true},
      {{"switch", "block"}, true},
      {{"spoutA", "conv"}, true},
      {{"drain", "conv"}, true},
      {{"balloon", "spoutB"}, true},
      {{"drain", "fan"}, true},
      {{"spoutA", "spoutB"}, false},
      {{"drain", "block"}, false},
      {{"drain"}, false},
      {{"drain", "spoutA", "spoutB"}, false},
      {{"fan", "spoutA"}, false},
  };
  for (const Case& c : cases) {
    // Selecting null empties the selection, so nothing carries over from the previous case.
    editor->selectObject(nullptr, true);
    std::string label;
    for (const char* name : c.names) {
      editor->selectObject(named(*editor, name), true);
      label += std::string(name) + " ";
    }
    EXPECT_EQ(c.allowed, enabled(*editor, Screen_Editor::W_Link)) << label;
  }
}

TEST_F(EditorTest, GroupsSplitAndDissolve) {
  Screen_Editor* editor = openLinked();
  ASSERT_NE(editor, nullptr);
  InteractiveObject* a = named(*editor, "spoutA");
  InteractiveObject* b = named(*editor, "spoutB");
  InteractiveObject* c = named(*editor, "spoutC");
  // Groups A and B. Selecting B and C afterwards therefore yields three objects, as A comes along
  // with B.
  selectOnly(*editor, {"spoutA", "spoutB"});
  press(*editor, Screen_Editor::W_Group);
  selectOnly(*editor, {"spoutB", "spoutC"});
  EXPECT_EQ(3u, editor->mSelection.size()) << "selecting B brings its group";
  editor->selectObject(nullptr, true);
  editor->selectObject(c, true);
  // Passing false selects B alone, without the rest of its group, so the next press groups only B
  // and C.
  editor->selectObject(b, false);
  press(*editor, Screen_Editor::W_Group);
  // An object belongs to one group at a time: B leaves the first group for the new one, and A
  // stays behind in a group of its own.
  ASSERT_EQ(2u, editor->mGroups.size());
  EXPECT_EQ((std::set<InteractiveObject*>{a}), editor->mGroups[0]);
  EXPECT_EQ((std::set<InteractiveObject*>{b, c}), editor->mGroups[1]);

  editor->selectObject(nullptr, true);
  editor->selectObject(b, true);
  EXPECT_EQ(2u, editor->mSelection.size());
  EXPECT_EQ(1u, editor->mSelection.count(c));
  // The selection is now exactly one existing group, and in that case the button dissolves it
  // instead of making a new one.
  press(*editor, Screen_Editor::W_Group);
  ASSERT_EQ(1u, editor->mGroups.size());
  EXPECT_EQ((std::set<InteractiveObject*>{a}), editor->mGroups[0]);
  // Tapping a selected member narrows the selection to it.
  press(*editor, Screen_Editor::W_Group);
  // With the pair grouped again, the first call brings C along with B. The second finds B already
  // selected and leaves only B.
  editor->selectObject(nullptr, true);
  editor->selectObject(b, true);
  editor->selectObject(b, true);
  EXPECT_EQ(1u, editor->mSelection.size());
}

TEST_F(EditorTest, HideTakesObjectsOutOfSelectionUntilShowAll) {
  Screen_Editor* editor = openLinked();
  ASSERT_NE(editor, nullptr);
  selectOnly(*editor, {"spoutA"});
  press(*editor, Screen_Editor::W_Hide);
  EXPECT_TRUE(editor->mSelection.empty());
  // Hiding also makes the object unselectable, which is why selecting all comes out one short
  // below.
  EXPECT_FALSE(record(*editor, "spoutA").selectable);
  press(*editor, Screen_Editor::W_SelectAll);
  EXPECT_EQ(editor->mObjects.size() - 1, editor->mSelection.size());
  EXPECT_EQ(0u, editor->mSelection.count(named(*editor, "spoutA")));
  editor->selectObject(nullptr, true);
  // With nothing selected the same button works the other way and makes the hidden objects
  // selectable again.
  press(*editor, Screen_Editor::W_Hide);
  EXPECT_TRUE(record(*editor, "spoutA").selectable);
}

TEST_F(EditorTest, FrontAndBackMoveTheOneSelectedObject) {
  Screen_Editor* editor = openLinked();
  ASSERT_NE(editor, nullptr);
  InteractiveObject* spout = named(*editor, "spoutB");
  selectOnly(*editor, {"spoutB"});
  // The end of the list is the front and its beginning the back. The editor's records and the
  // world's objects must be moved together.
  press(*editor, Screen_Editor::W_ToFront);
  EXPECT_EQ(spout, editor->mObjects.back().object);
  EXPECT_EQ(spout, editor->mWorld->mObjects.back());
  press(*editor, Screen_Editor::W_ToBack);
  EXPECT_EQ(spout, editor->mObjects.front().object);
  EXPECT_EQ(spout, editor->mWorld->mObjects.front());
  // spoutB is not part of this selection and sits first in the list from the step before, so it
  // would lose that place if either object were moved there.
  selectOnly(*editor, {"spoutA", "spoutC"});
  press(*editor, Screen_Editor::W_ToFront);
  EXPECT_EQ(spout, editor->mObjects.front().object) << "two selected: nothing moves";
}

}  // namespace
}  // namespace ZelvoTest
