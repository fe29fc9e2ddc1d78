// Temperature rays, mirrors and stoppers in the stepped blank world (64 x 64 cells of 0.8, empty
// unless a test paints it). A ray is made as the world makes it, with the level's fluids and a
// 1 x 1 emitter polygon, its beam starting at its own position; mirrors and stoppers get the
// polygon the test gives. The world owns them all.
#pragma once

#include <string>
#include <vector>

#include "world/objects/Mirror.h"
#include "world/objects/MirrorStopper.h"
#include "world/objects/TemperatureRay.h"
#include "ObjectStepFixture.h"
#include "WorldStepFixture.h"

namespace ZelvoTest {

class RayTest : public WorldStepTest {
protected:
  // A fresh blank world for the next case of a table; the old one takes its objects with it.
  void fresh() {
    std::srand(7);
    steppedFixture("blank64");
  }

  Zelvo::TemperatureRay& ray(const Orvane::PropertyList& extra = Orvane::PropertyList(),
                             Orvane::Vector2 at = Orvane::Vector2(20, 20), const char* name = "ray") {
    auto* r = new Zelvo::TemperatureRay(at, 0, Orvane::Vector2(1, 1), world().mFluids);
    r->setName(name);
    r->addShape(box(-0.5f, -0.5f, 0.5f, 0.5f));
    r->_updateGlobalShape(true);
    r->mWorld = &world();
    world().mObjects.push_back(r);
    Orvane::PropertyList list = props({{"RayStartOffset", "0 0"}, {"RayAngle", "0"}});
    for (const auto& entry : extra) list[entry.first] = entry.second;
    r->setProperties(list);
    return *r;
  }

  template <class Kind = Zelvo::Mirror>
  Kind& mirror(const std::vector<Orvane::Vector2>& shape,
               const Orvane::PropertyList& list = Orvane::PropertyList(),
               Orvane::Vector2 at = Orvane::Vector2(0, 0)) {
    auto* m = new Kind(at, 0, Orvane::Vector2(1, 1));
    m->addShape(shape);
    m->_updateGlobalShape(true);
    m->mWorld = &world();
    world().mObjects.push_back(m);
    m->setProperties(list);
    return *m;
  }

  // A frame of one fixed step, as the in-game screen runs it.
  void frame() {
    world().preUpdate(rate());
    world().update(rate());
    world().postUpdate(rate());
  }

  static std::string kinds(const Zelvo::TemperatureRay& r) {
    std::string out;
    for (Zelvo::TemperatureRay::TemperatureType t : r.mBeamPointTypes) out += char('0' + int(t));
    return out;
  }

  // Restarts sound with only these groups; every one-shot then stays on its channel, so channels
  // count the one-shots played.
  void countSounds(const std::vector<int>& groups) {
    std::string list = "<?xml version=\"1.0\"?><SoundList>";
    for (int g : groups)
      list += "<Group id=\"" + std::to_string(g) +
              "\"><Sound filename=\"/Zelvo/Audio/fire_wall_out.wav\"/></Group>";
    ASSERT_TRUE(startSound(list + "</SoundList>"));
  }
  int soundsPlayed() const {
    auto* system = mAudioKit ? mAudioKit->system() : nullptr;
    return system ? system->activeChannelCount() : -1;
  }
};

}  // namespace ZelvoTest
