// Level objects are tested as the world makes them: in the headless GL context with the real
// sound manager and the build's content tree (sprites load their atlases), and with an in-memory
// handler ahead of the content for made-up definition files. A recorder stands in for the
// world's load callback and can delete the object it hears about, as the world does with a
// failed object.
#pragma once

#include <memory>
#include <string>

#include "Containers/Callback.h"
#include "IO/FileManager.h"
#include "world/objects/InteractiveObject.h"
#include "WorldFixture.h"

namespace ZelvoTest {

// Counts the overridable steps the base calls while it loads.
class CountingObject : public Zelvo::InteractiveObject {
public:
  CountingObject(Orvane::Vector2 position = Orvane::Vector2(0, 0), float angle = 0,
                 Orvane::Vector2 scale = Orvane::Vector2(1, 1), bool isOn = false, bool interactive = true)
      : Zelvo::InteractiveObject(position, angle, scale, isOn, interactive) {}
  void _initFinished() override { ++mInitFinished; }
  void _initFromXML(xmlDoc*, xmlNode* root) override { mSawRoot = root != nullptr; }
  void _spriteHasLoaded(Orvane::Sprite*) override { ++mSpritesArrived; }
  int mInitFinished = 0;
  int mSpritesArrived = 0;
  bool mSawRoot = false;
};

class LoadRecorder : public Orvane::Callback {
public:
  void invoke(void* data) override {
    const auto* got = static_cast<Zelvo::InteractiveObject::LoadedCallbackData*>(data);
    ++mCalls;
    mResult = got->result;
    mObject = got->object;
    if (mDeleteObject) delete got->object;
  }
  int mCalls = 0;
  int mResult = 0;
  Zelvo::InteractiveObject* mObject = nullptr;
  bool mDeleteObject = false;
};

class InteractiveObjectTest : public WorldTest {
protected:
  void TearDown() override {
    mObject.reset();
    WorldTest::TearDown();
  }

  CountingObject& make(Orvane::Vector2 position = Orvane::Vector2(0, 0),
                       Orvane::Vector2 scale = Orvane::Vector2(1, 1), float angle = 0) {
    mObject.reset(new CountingObject(position, angle, scale));
    return *mObject;
  }

  // Serves text as the definition file "/Test/object.hs" and loads the object from it.
  void load(const std::string& text, const Orvane::PropertyList& level = Orvane::PropertyList()) {
    mFiles->mFiles[kPath] = text;
    start(kPath, level);
  }

  void start(const std::string& path, const Orvane::PropertyList& level = Orvane::PropertyList()) {
    if (!mObject) make();
    mRecorder = new LoadRecorder();
    mRecorderHandle = Orvane::SharedPtr<Orvane::Callback>(mRecorder);
    mObject->init(path, level, mRecorderHandle);
  }

  // A definition file around the given children of the root.
  static std::string object(const std::string& children, const std::string& root = "InteractiveObject") {
    return "<?xml version=\"1.0\"?><" + root + ">" + children + "</" + root + ">";
  }

  static std::string sprite(const std::string& attributes) {
    return "<Sprites><Sprite filename=\"/Zelvo/Sprites/Objects/wood_plug.xml\" " + attributes +
           "/></Sprites>";
  }

  static constexpr const char* kPath = "/Test/object.hs";
  static constexpr const char* kSquare =
      "<Shapes><Shape><Point pos=\"0 0\"/><Point pos=\"0 1\"/><Point pos=\"1 1\"/><Point pos=\"1 "
      "0\"/></Shape>"
      "</Shapes>";

  std::unique_ptr<CountingObject> mObject;
  LoadRecorder* mRecorder = nullptr;
  Orvane::SharedPtr<Orvane::Callback> mRecorderHandle;  // keeps the recorder past the object
};

}  // namespace ZelvoTest
