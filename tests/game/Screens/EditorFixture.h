// The level editor's bench: the level screen bench with a library folder of its own, a level of
// linked objects served from memory over the shipped test level's picture, object definitions
// that name their kind, and helpers that open the editor, find objects and press its buttons.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameScreenFixture.h"
#include "Graphics/GUI/WidgetManager.h"
#include "world/objects/FluidConverter.h"
#include "world/objects/InteractiveObject.h"
#include "screens/editor/Screen_Editor.h"

namespace ZelvoTest {

using Zelvo::InteractiveObject;
using Zelvo::Screen_Editor;

inline constexpr const char* kLinkedMeta = "/Test/linked.xml";
inline constexpr const char* kSpoutDef = "/Zelvo/Objects/test_spout.hs";
inline constexpr const char* kMirrorDef = "/Zelvo/Objects/test_mirror.hs";
inline constexpr const char* kPieceDef = "/Zelvo/Objects/path_locking_mid.hs";

inline std::string property(const std::string& name, const std::string& value) {
  return "<Property name=\"" + name + "\" value=\"" + value + "\"/>";
}

inline std::string levelObject(const std::string& name, const std::string& at,
                               const std::string& properties) {
  return "<Object name=\"" + name + "\"><AbsoluteLocation value=\"" + at + "\"/><Properties>" + properties +
         "</Properties></Object>";
}

inline std::string kind(const char* type, const char* file) {
  return property("Type", type) + property("Filename", std::string("/Zelvo/Objects/") + file);
}

// A drain fed by three spouts (a quarter, then the defaults), a converter on the first spout, a
// switch driving the door, a vacuum fan draining into the drain, a balloon on the second spout
// and a block with a path of two points.
inline std::string linkedLevel() {
  return "<Objects><Properties>" + property("LevelTag", "sewer") + "</Properties>" +
         levelObject("drain", "0 0",
                     kind("spout", "basic_drain.hs") + property("ConnectedSpout0", "spoutA") +
                         property("ConnectedSpoutProbability0", "0.25") +
                         property("ConnectedSpout1", "spoutB") + property("ConnectedSpout2", "spoutC")) +
         levelObject("spoutA", "-8 10",
                     kind("spout", "open_spout.hs") + property("ConnectedConverter", "conv")) +
         levelObject("spoutB", "0 10", kind("spout", "open_spout.hs")) +
         levelObject("spoutC", "8 10", kind("spout", "open_spout.hs")) +
         levelObject("conv", "-8 20", kind("fluidconverter", "converter_static.hs")) +
         levelObject("switch", "10 -10",
                     kind("switch", "switch_flip.hs") + property("ConnectedObject0", "door")) +
         levelObject("door", "14 -10", kind("door", "door.hs")) +
         levelObject("fan", "-10 -10", kind("fan", "vacuum_fan.hs") + property("ConnectedSpout", "drain")) +
         levelObject("balloon", "0 5",
                     kind("waterballoon", "waterballoon.hs") + property("ConnectedSpout", "spoutB")) +
         levelObject("block", "20 20",
                     kind("block", "block.hs") + property("PathPoints", "1 2,3 4") +
                         property("PathEditorDefault", "1")) +
         "<Region tlCell=\"31,12\" brCell=\"59,24\"><Properties>" + property("FluidType", "water") +
         "</Properties></Region></Objects>";
}

class EditorTest : public GameScreenTest {
protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    mLibrary = mDir + "/library";
    std::filesystem::create_directories(mLibrary);
    mStoreBefore = Zelvo::GameSettings::UserStoreBasePath;
    Zelvo::GameSettings::UserStoreBasePath = mLibrary;
    mFiles->mFiles[kLinkedMeta] = linkedLevel();
    mFiles->mFiles[kSpoutDef] = definitionWithType("open_spout.hs", "Spout");
    mFiles->mFiles[kMirrorDef] = definitionWithType("block.hs", "mirror");
  }

  void TearDown() override {
    Zelvo::GameSettings::UserStoreBasePath = mStoreBefore;
    GameScreenTest::TearDown();
  }

  // A shipped definition whose "Type" default is type.
  static std::string definitionWithType(const std::string& file, const std::string& type) {
    std::string text = fileText(std::string(ZELVO_BUILD_CONTENT_DIR) + "/Zelvo/Objects/" + file);
    const size_t shipped = text.find("<Property name=\"Type\"");
    if (shipped != std::string::npos) text.erase(shipped, text.find("/>", shipped) + 2 - shipped);
    const std::string defaults = "<DefaultProperties>";
    const size_t at = text.find(defaults);
    if (at != std::string::npos) return text.insert(at + defaults.size(), property("Type", type));
    return text.insert(text.rfind("</InteractiveObject>"),
                       "<DefaultProperties>" + property("Type", type) + "</DefaultProperties>");
  }

  // Pushes the editor with the list and lets its level load.
  Screen_Editor* openEditor(const Orvane::PropertyList& list) {
    push({Zelvo::ST_Editor}, list);
    Screen_Editor* editor = screen<Screen_Editor>(Zelvo::ST_Editor);
    for (int i = 0; i < 10 && editor != nullptr && !editor->mLevelLoaded; ++i) frame();
    return editor;
  }

  // The short level's editor opened afresh on a saved metafile, the screens before it gone.
  Screen_Editor* reopenOn(const std::string& metaFile) {
    Orvane::PropertyList list = levelList(kShort);
    list.setValueForKey("MetaFile", Orvane::Property(metaFile));
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
    return openEditor(list);
  }

  Screen_Editor* openLinked() {
    Orvane::PropertyList list = levelList(kShort);
    list.setValueForKey("MetaFile", Orvane::Property(std::string(kLinkedMeta)));
    return openEditor(list);
  }

  static InteractiveObject* named(Screen_Editor& editor, const char* name) {
    return editor.getObjectByName(name);
  }

  static const Screen_Editor::ObjectData& record(const Screen_Editor& editor, const char* name) {
    for (const Screen_Editor::ObjectData& each : editor.mObjects)
      if (each.object != nullptr && std::string(each.object->getName()) == name) return each;
    static const Screen_Editor::ObjectData none;
    ADD_FAILURE() << "no record " << name;
    return none;
  }

  // Selects exactly these objects, as taps one after another do.
  static void selectOnly(Screen_Editor& editor, const std::vector<const char*>& names) {
    editor.selectObject(nullptr, true);
    for (const char* name : names) editor.selectObject(named(editor, name), true);
  }

  static void press(Screen_Editor& editor, int id) {
    Orvane::Widget::WidgetActionRet ret = {};
    editor.handleEvent(id, ret, editor.mWidgetMgr->getWidget(id));
  }

  static bool enabled(const Screen_Editor& editor, int id) {
    const Orvane::Widget* widget = editor.mWidgetMgr->getWidget(id);
    return widget != nullptr && widget->mEnabled;
  }

  // Where a world point shows on the screen, in pixels.
  static Orvane::Vector2 pixelOf(const Screen_Editor& editor, const Orvane::Vector2& p) {
    const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
    return Orvane::Vector2(
        (p.x - (editor.mCameraPosition.x - editor.mCameraSize.x / 2)) / editor.mCameraSize.x * screen.x,
        ((editor.mCameraPosition.y + editor.mCameraSize.y / 2) - p.y) / editor.mCameraSize.y * screen.y);
  }

  std::string mLibrary;
  std::string mStoreBefore;
};

}  // namespace ZelvoTest
