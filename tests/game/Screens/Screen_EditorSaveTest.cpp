/*
 * Tests saving levels and group metafiles from the editor, and reading both back. A test typically
 * opens an editor on a small linked level, changes objects or records, saves through saveLevel or
 * a button press, then inspects the written text or opens a second editor on the result. Level
 * sources are placed under mDir and saves are expected under mLibrary, so the two locations can be
 * told apart. Text checks go through savedProperties and valueOf, while reload checks compare
 * against objects of the newly opened editor.
 */
#include <filesystem>
#include <fstream>

#include "EditorFixture.h"
#include "game/GameMessages.h"
#include "world/objects/Door.h"
#include "world/objects/Fan.h"
#include "world/objects/Generator.h"
#include "world/objects/Spout.h"
#include "world/objects/WaterBalloon.h"
#include "world/World.h"

namespace ZelvoTest {
namespace {

using Zelvo::Spout;

// Creates the parent folders first, because ofstream does not create them. An existing file is
// replaced, and the temporary stream closes at the end of its statement, so the text can be read
// back as soon as this returns.
void writeFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << text;
}

// The "Properties" of the named object in a written meta file, in file order.
std::vector<std::pair<std::string, std::string>> savedProperties(const std::string& text,
                                                                 const std::string& name) {
  std::vector<std::pair<std::string, std::string>> out;
  // The closing quote is part of the search text, so looking for "spout" does not stop at
  // "spoutA". An object that is not in the text gives an empty list.
  const size_t start = text.find("<Object name=\"" + name + "\"");
  if (start == std::string::npos) return out;
  const size_t end = text.find("</Object>", start);
  // This test also ends the loop when no further property exists: find then returns npos, the
  // largest size_t, which is not below end.
  for (size_t at = text.find("<Property name=\"", start); at < end;
       at = text.find("<Property name=\"", at + 1)) {
    // 16 is the length of the search text up to and including the opening quote, just as the 7
    // below is the length of value=" with its quote. Both offsets must change together with the
    // attribute text they skip.
    const size_t keyStart = at + 16;
    const size_t keyEnd = text.find('"', keyStart);
    const size_t valueStart = text.find("value=\"", keyEnd) + 7;
    out.emplace_back(text.substr(keyStart, keyEnd - keyStart),
                     text.substr(valueStart, text.find('"', valueStart) - valueStart));
  }
  return out;
}

// Returns the first match. The marker keeps a missing key apart from one saved with an empty
// value. An empty list gives the marker too, so callers that expect an absent key should first
// make sure the object was found at all.
std::string valueOf(const std::vector<std::pair<std::string, std::string>>& list, const std::string& key) {
  for (const auto& entry : list)
    if (entry.first == key) return entry.second;
  return "<absent>";
}

TEST_F(EditorTest, SavedMetaFileLoadsBackWithTheSameObjectsAndLinks) {
  Screen_Editor* editor = openLinked();
  ASSERT_NE(editor, nullptr);
  named(*editor, "spoutC")->setLocalPosition(Orvane::Vector2(12.5f, 11));
  const std::string path = mLibrary + "/saved.xml";
  // Starts as true so that the false expected below can only come from saveLevel setting it.
  bool wroteMetafile = true;
  editor->saveLevel(path, wroteMetafile);
  EXPECT_FALSE(wroteMetafile) << "no groups, no metafile";
  EXPECT_FALSE(std::filesystem::exists(mLibrary + "/saved.editordata"));

  Screen_Editor* again = reopenOn(path);
  ASSERT_NE(again, nullptr);
  std::vector<std::string> names;
  // Names are collected in record order and compared as a vector, so a save that reorders the
  // objects fails here as well as one that loses some.
  for (const Screen_Editor::ObjectData& each : again->mObjects) names.push_back(each.object->getName());
  EXPECT_EQ((std::vector<std::string>{"drain", "spoutA", "spoutB", "spoutC", "conv", "switch", "door", "fan",
                                      "balloon", "block"}),
            names);
  EXPECT_NEAR(0, named(*again, "spoutC")->getWorldPosition().distance(Orvane::Vector2(12.5f, 11)), 1e-4f);
  const Screen_Editor::ObjectData& drain = record(*again, "drain");
  ASSERT_EQ(3u, drain.spoutConnections.size());
  EXPECT_EQ("spoutA", drain.spoutConnections[0].name);
  EXPECT_FLOAT_EQ(0.25f, drain.spoutConnections[0].probability);
  EXPECT_EQ((std::set<std::string>{"door"}), record(*again, "switch").connectedObjects);
  // Links are compared by pointer with objects looked up in the reopened editor. A link must
  // therefore resolve to the new level's own object; an equal name alone is not enough.
  EXPECT_EQ(named(*again, "conv"), static_cast<Spout*>(named(*again, "spoutA"))->mConverter);
  EXPECT_EQ(named(*again, "drain"), static_cast<Zelvo::Fan*>(named(*again, "fan"))->mDrain);
  EXPECT_EQ(named(*again, "spoutB"),
            static_cast<Zelvo::WaterBalloon*>(named(*again, "balloon"))->mAttachedSpout);
  EXPECT_EQ((std::vector<Orvane::Vector2>{Orvane::Vector2(1, 2), Orvane::Vector2(3, 4)}),
            record(*again, "block").pathPoints);
  EXPECT_EQ("sewer", again->mWorld->mLevelProperties["LevelTag"].asString());
  ASSERT_EQ(1u, again->mWorld->mRegions.size());
  EXPECT_EQ(31, again->mWorld->mRegions[0].topLeftX);
  EXPECT_EQ(24, again->mWorld->mRegions[0].bottomRightY);
}

TEST_F(EditorTest, SavedPropertiesKeepWhatDiffersAndWhatTheGameNeeds) {
  Screen_Editor* editor = openLinked();
  ASSERT_NE(editor, nullptr);
  // The cast allows the editor's own record to be changed in place, so that saveLevel works from
  // these values. A copy would leave the save unaffected.
  Screen_Editor::ObjectData& spout = const_cast<Screen_Editor::ObjectData&>(record(*editor, "spoutB"));
  spout.defaults.setValueForKey("Angle", Orvane::Property(0.0f));
  // Property and default are given the same value on purpose. By the rule that drops Angle this
  // key would be left out, so finding it in the file proves the exception for fluid types.
  spout.properties.setValueForKey("StartingFluidType", Orvane::Property(std::string("oil")));
  spout.defaults.setValueForKey("StartingFluidType", Orvane::Property(std::string("oil")));
  spout.properties.setValueForKey("ParticleSpeed", Orvane::Property(std::string("9")));
  // Yields obj100 to obj111. With three digits each, the set's text order equals the numeric
  // order, which is why obj100 is expected under ConnectedObject0.
  for (int i = 0; i < 12; ++i) spout.connectedObjects.insert("obj" + std::to_string(100 + i));
  Screen_Editor::ObjectData& block = const_cast<Screen_Editor::ObjectData&>(record(*editor, "block"));
  named(*editor, "block")->setLocalAngle(0.5f);
  // Both renames are made before saving, to give two objects names that must not reach the file.
  // The search at the end covers the whole text, so a link written under either name would fail
  // too.
  named(*editor, "spoutA")->setName("PORTAL_DOOR_3");
  named(*editor, "spoutC")->setName("Lift_autotrack");
  block.pathAsPointList = true;
  const std::string path = mLibrary + "/props.xml";
  bool wroteMetafile = false;
  editor->saveLevel(path, wroteMetafile);
  const std::string text = fileText(path);

  const auto saved = savedProperties(text, "spoutB");
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ("<absent>", valueOf(saved, "Angle")) << "equal to the default";
  EXPECT_EQ("oil", valueOf(saved, "StartingFluidType")) << "fluid types are always written";
  EXPECT_EQ("water", valueOf(saved, "FluidType"));
  EXPECT_EQ("spout", valueOf(saved, "Type"));
  EXPECT_EQ("9", valueOf(saved, "ParticleSpeed"));
  EXPECT_EQ("<absent>", valueOf(saved, "ParticlesPerSecond")) << "a default is not repeated";
  // Keys in ascending byte order: ConnectedObject10 and 11 come before ConnectedObject2.
  std::vector<std::string> keys;
  // rfind with position 0 can match at the very start and nowhere else, which makes it a prefix
  // test.
  for (const auto& entry : saved)
    if (entry.first.rfind("ConnectedObject", 0) == 0) keys.push_back(entry.first);
  ASSERT_EQ(12u, keys.size());
  // The twelve keys sort as 0, 1, 10, 11, 2 and so on, which puts number 10 at index 2 and number
  // 2 at index 4.
  EXPECT_EQ("ConnectedObject10", keys[2]);
  EXPECT_EQ("ConnectedObject2", keys[4]);
  EXPECT_EQ("obj100", valueOf(saved, "ConnectedObject0"));

  const auto drain = savedProperties(text, "drain");
  // Three links are numbered 0 to 2, so number 3 must be missing. The probability of the last link
  // is looked up as well, to show that it is written beside the spout's name.
  for (const char* key :
       {"ConnectedSpout0", "ConnectedSpout1", "ConnectedSpout2", "ConnectedSpoutProbability2"})
    EXPECT_NE("<absent>", valueOf(drain, key)) << key;
  EXPECT_EQ("<absent>", valueOf(drain, "ConnectedSpout3"));
  EXPECT_EQ("1.00000000 2.00000000,3.00000000 4.00000000",
            valueOf(savedProperties(text, "block"), "PathPoints"));
  // Angles are set in radians and saved in degrees: 0.5 * 180 / pi is about 28.64789.
  EXPECT_NEAR(28.64789f, std::stof(valueOf(savedProperties(text, "block"), "Angle")), 1e-3f);
  EXPECT_EQ(std::string::npos, text.find("PORTAL_DOOR_3"));
  EXPECT_EQ(std::string::npos, text.find("Lift_autotrack"));
  // Locations carry six decimals, while the path points above carry eight. The strings are
  // compared exactly, so a change of either format shows up here.
  EXPECT_NE(std::string::npos, text.find("<AbsoluteLocation value=\"20.000000 20.000000\"/>"));
}

TEST_F(EditorTest, BlackOozeSpoutsSaveTheirForcedFluid) {
  const std::pair<const char*, const char*> cases[] = {
      {"/Zelvo/Objects/touch_spout_black_ooze.hs", "toxicwater"},
      {"/Zelvo/Objects/touch_spout_black_ooze_cold.hs", "oil"},
      {"/Zelvo/Objects/touch_spout_black_ooze_hot.hs", "burningoil"},
      {"/Zelvo/Objects/touch_spout.hs", ""},
  };
  // forcedFluidType returns a C string, so the characters have to be compared; EXPECT_EQ would
  // compare the pointers.
  for (const auto& c : cases) EXPECT_STREQ(c.second, Screen_Editor::forcedFluidType(c.first)) << c.first;
}

TEST_F(EditorTest, SaveWritesToTheLibraryAndAsksForUploads) {
  const std::string level = "/Zelvo/Levels/Pack1/level3.png";
  writeFile(mDir + level, fileText(std::string(ZELVO_BUILD_CONTENT_DIR) + kShort));
  writeFile(mDir + "/Zelvo/Levels/Pack1/level3.xml", linkedLevel());
  // An older metafile of the name stays when there are no groups to write.
  writeFile(mLibrary + "/Zelvo/Levels/level3.editordata", "<LevelData/>");
  // Created before the first press so that it catches the messages of both saves.
  Messages uploads(Zelvo::MSG_DEV_SAVE_FILE);
  Orvane::PropertyList list = levelList(level);
  list.setValueForKey("FolderSize", Orvane::Property(1));
  list.setValueForKey("Folder0", Orvane::Property(std::string("Pack1")));
  Screen_Editor* editor = openEditor(list);
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(10u, editor->mObjects.size());

  press(*editor, Screen_Editor::W_Save);
  // Without groups a save asks for one upload, the level's meta file. The local source has no
  // Pack1 folder in its path, while the destination keeps it.
  ASSERT_EQ(1u, uploads.mLists.size());
  EXPECT_EQ(mLibrary + "/Zelvo/Levels/level3.xml", uploads.mLists[0]["src"].asString());
  EXPECT_EQ("Content/Zelvo/Levels/Pack1/level3.xml", uploads.mLists[0]["dest"].asString());
  EXPECT_TRUE(std::filesystem::exists(mLibrary + "/Zelvo/Levels/level3.xml"));
  EXPECT_EQ("<LevelData/>", fileText(mLibrary + "/Zelvo/Levels/level3.editordata"));

  selectOnly(*editor, {"spoutA", "spoutB"});
  press(*editor, Screen_Editor::W_Group);
  press(*editor, Screen_Editor::W_Save);
  // The list runs on across both saves: one entry from the first and two from the second, which
  // leaves the metafile at index 2.
  ASSERT_EQ(3u, uploads.mLists.size());
  EXPECT_EQ(mLibrary + "/Zelvo/Levels/level3.editordata", uploads.mLists[2]["src"].asString());
  EXPECT_EQ("Content/Zelvo/Levels/Pack1/level3.editordata", uploads.mLists[2]["dest"].asString());
}

// Generator links live in the objects: a saved level gives a linked door, one of the level's own,
// and a linked drain the same generator back.
TEST_F(EditorTest, GeneratorLinksSurviveASaveAndAReload) {
  using Zelvo::Door;
  using Zelvo::Generator;
  std::string level = linkedLevel();
  // The generator goes in before the first Region element. The changed text has to be stored in
  // mFiles before openLinked runs, since that is the level each case opens.
  level.insert(level.find("<Region"), levelObject("gen", "-14 -10", kind("generator", "generator.hs")));
  mFiles->mFiles[kLinkedMeta] = level;
  struct Case {
    const char* linked;
    // Doors and drains are asked through their own classes, so each lambda casts to the type that
    // its row names. Pairing a row with the wrong lambda would make the static_cast invalid.
    bool (*holds)(InteractiveObject*, Generator*);
  };
  const Case cases[] = {
      {"door", [](InteractiveObject* o, Generator* g) { return static_cast<Door*>(o)->hasGenerator(g); }},
      {"drain", [](InteractiveObject* o, Generator* g) { return static_cast<Spout*>(o)->hasGenerator(g); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linked);
    Screen_Editor* editor = openLinked();
    ASSERT_NE(editor, nullptr);
    selectOnly(*editor, {c.linked, "gen"});
    ASSERT_TRUE(enabled(*editor, Screen_Editor::W_Link));
    press(*editor, Screen_Editor::W_Link);
    auto* generator = static_cast<Generator*>(named(*editor, "gen"));
    // Checked before saving, so that a failed link is not mistaken for a failed save or reload.
    ASSERT_TRUE(c.holds(named(*editor, c.linked), generator));
    const std::string path = mLibrary + "/generator.xml";
    bool wroteMetafile = false;
    editor->saveLevel(path, wroteMetafile);

    Screen_Editor* again = reopenOn(path);
    ASSERT_NE(again, nullptr);
    auto* reloaded = static_cast<Generator*>(named(*again, "gen"));
    ASSERT_NE(reloaded, nullptr);
    EXPECT_TRUE(c.holds(named(*again, c.linked), reloaded));
    // mDoors counts doors and no drains, hence 1 for the door case and 0 for the drain case. A
    // door registered twice during loading would give 2.
    const size_t doors = std::string(c.linked) == "door" ? 1 : 0;
    EXPECT_EQ(reloaded->mDoors.size(), doors) << "linked once";
    // Clears the stack so that the next case opens its own editor, without the link made in this
    // one.
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

TEST_F(EditorTest, GroupsRoundTripThroughTheMetafile) {
  const std::string level = "/Zelvo/Levels/grouped.png";
  writeFile(mDir + level, fileText(std::string(ZELVO_BUILD_CONTENT_DIR) + kShort));
  writeFile(mDir + "/Zelvo/Levels/grouped.xml", linkedLevel());
  Screen_Editor* editor = openEditor(levelList(level));
  ASSERT_NE(editor, nullptr);
  selectOnly(*editor, {"spoutA", "spoutB", "conv"});
  press(*editor, Screen_Editor::W_Group);
  selectOnly(*editor, {"door", "switch"});
  press(*editor, Screen_Editor::W_Group);
  // Saved beside the level in mDir, under the level's own base name, which is where the reloaded
  // editor looks for it.
  EXPECT_TRUE(editor->saveEditorMetafile(mDir + "/Zelvo/Levels/grouped.editordata"));

  // Counted before the reload, because the screen found afterwards could otherwise be the old
  // editor with its groups still in memory.
  const int editors = mScreensMade[Zelvo::ST_Editor];
  press(*editor, Screen_Editor::W_Reload);
  settle();
  Screen_Editor* again = screen<Screen_Editor>(Zelvo::ST_Editor);
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(mScreensMade[Zelvo::ST_Editor], editors + 1) << "the reload makes a new editor";
  ASSERT_EQ(2u, again->mGroups.size());
  EXPECT_EQ(
      (std::set<InteractiveObject*>{named(*again, "spoutA"), named(*again, "spoutB"), named(*again, "conv")}),
      again->mGroups[0]);
  EXPECT_EQ((std::set<InteractiveObject*>{named(*again, "door"), named(*again, "switch")}),
            again->mGroups[1]);
}

TEST_F(EditorTest, MetafilesAreReadWhereverTheirGroupsSit) {
  struct Case {
    const char* label;
    const char* text;
    // Expected size of each group in file order. An empty vector means no groups at all, while {0,
    // 1} means that a group without a known object is still kept as an empty one.
    std::vector<size_t> groupSizes;
  } const cases[] = {
      {"nested deeper",
       "<LevelData><Wrap><Groups><Group><Object name=\"drain\"/><Object name=\"fan\"/></Group>"
       "</Groups></Wrap></LevelData>",
       {2}},
      {"unknown names and other elements",
       "<LevelData><Groups><Group><Object name=\"ghost\"/><Thing name=\"fan\"/>"
       "<Object/>text</Group><Group><Object name=\"fan\"/></Group></Groups></LevelData>",
       {0, 1}},
      {"another root", "<Other><Groups><Group><Object name=\"fan\"/></Group></Groups></Other>", {}},
      {"no xml", "{\"Groups\": []}", {}},
      {"no groups", "<LevelData/>", {}},
  };
  const std::string level = "/Zelvo/Levels/meta.png";
  writeFile(mDir + level, fileText(std::string(ZELVO_BUILD_CONTENT_DIR) + kShort));
  writeFile(mDir + "/Zelvo/Levels/meta.xml", linkedLevel());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Only the metafile changes between cases. It must be written before the editor opens, as the
    // groups are read while the level loads.
    writeFile(mDir + "/Zelvo/Levels/meta.editordata", c.text);
    Screen_Editor* editor = openEditor(levelList(level));
    ASSERT_NE(editor, nullptr);
    std::vector<size_t> sizes;
    for (const auto& group : editor->mGroups) sizes.push_back(group.size());
    EXPECT_EQ(c.groupSizes, sizes);
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

TEST_F(EditorTest, LevelNamesThatAreNoPlainFileNamesAreNotSaved) {
  Screen_Editor* editor = openLinked();
  ASSERT_NE(editor, nullptr);
  Messages uploads(Zelvo::MSG_DEV_SAVE_FILE);
  // The path is changed after loading, so no such file has to exist. The literal holds a single
  // backslash, which is enough for the save to be refused without an upload request.
  editor->mLevelPath = "/Zelvo/Levels/a\\b.png";
  press(*editor, Screen_Editor::W_Save);
  EXPECT_TRUE(uploads.mLists.empty());
}

}  // namespace
}  // namespace ZelvoTest
