// A stepped world whose blank 64 x 64 level lists objects from the game's own definitions: the
// test writes the meta file's objects and finds them by name afterwards.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "WorldStepFixture.h"

namespace ZelvoTest {

class WorldObjectsTest : public WorldStepTest {
protected:
  static std::string prop(const std::string& name, const std::string& value) {
    return "<Property name=\"" + name + "\" value=\"" + value + "\"/>";
  }
  static std::string object(const std::string& name, const std::string& at, const std::string& properties) {
    return "<Object name=\"" + name + "\"><GridLocation value=\"" + at + "\"/><Properties>" + properties +
           "</Properties></Object>";
  }
  static std::string spoutProps(const std::string& file) {
    return prop("Type", "spout") + prop("Filename", file);
  }
  static std::string starProps(const std::string& file) {
    return prop("Type", "star") + prop("Filename", file);
  }
  static std::string switchProps(const std::string& file) {
    return prop("Type", "switch") + prop("Filename", file);
  }
  static std::string fanProps() {
    return prop("Type", "fan") + prop("Filename", "/Zelvo/Objects/vacuum_fan.hs");
  }

  // A fresh world (and sound manager) through the load sequence with these objects.
  Zelvo::World& level(const std::string& objects) {
    mWorld.reset();
    EXPECT_TRUE(startSound(mSoundList));
    mFiles->mFiles["/TestLevels/blank64.xml"] = "<?xml version=\"1.0\"?><Objects>" + objects + "</Objects>";
    std::srand(7);
    Zelvo::World& w = steppedFixture("blank64");
    EXPECT_TRUE(w.mLevelLoaded);
    return w;
  }

  Zelvo::InteractiveObject* find(const std::string& name) {
    for (Zelvo::InteractiveObject* o : world().mObjects)
      if (name == o->getName()) return o;
    ADD_FAILURE() << "no object " << name;
    return nullptr;
  }

  int fans() {
    int n = 0;
    for (Zelvo::InteractiveObject* o : world().mObjects) n += o->mType == Zelvo::IOT_Fan ? 1 : 0;
    return n;
  }

  // The game's sound list with every group loaded on first use, so that groupPlayed tells
  // every group's one-shots apart.
  static std::string soundsLoadedOnDemand() {
    std::ifstream in(std::string(ZELVO_BUILD_CONTENT_DIR) + "/Zelvo/Audio/sounds.xml");
    std::string list((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string always = " alwaysInMemory=\"true\"";
    for (size_t at = list.find(always); at != std::string::npos; at = list.find(always))
      list.erase(at, always.size());
    return list;
  }

  // The sound list level() starts with; the game's own when empty.
  std::string mSoundList;
};

}  // namespace ZelvoTest
