// Shared by the sprite tests: an atlas of four 16 x 16 cells (red, green, blue, white; the white
// one carries an atlas offset) served from memory, sprite files written per test, and recorders for
// the sprite's load and event callbacks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Graphics/Sprite.h"
#include "Textures/TextureTestSupport.h"

namespace SpriteTest {

using Orvane::SharedPtr;
using Orvane::Sprite;
using Orvane::SpriteAnimation;

struct SpriteRecorder {
  struct Event {
    int event;
    int value;
    std::string animation;
  };
  std::vector<int> loads;
  std::vector<Event> events;

  void onLoad(void* p) { loads.push_back(static_cast<Sprite::SpriteLoadedCallbackParameters*>(p)->result); }
  void onEvent(void* p) {
    auto* e = static_cast<Sprite::SpriteEventCallbackParameters*>(p);
    events.push_back({e->event, e->value, e->animation ? e->animation->getName() : std::string()});
  }
  SharedPtr<Orvane::Callback> load() {
    return SharedPtr<Orvane::Callback>(
        new Orvane::MemberCallback<SpriteRecorder>(this, &SpriteRecorder::onLoad));
  }
  SharedPtr<Orvane::Callback> event() {
    return SharedPtr<Orvane::Callback>(
        new Orvane::MemberCallback<SpriteRecorder>(this, &SpriteRecorder::onEvent));
  }
};

class SpriteGLTest : public TextureTest::TextureGLTest {
protected:
  void SetUp() override {
    TextureGLTest::SetUp();
    if (HasFatalFailure()) return;
    addAtlasFiles();
  }

  // Serves the atlas from a handler that answers only when told to.
  void useDeferredFiles() {
    useHandler(true);
    addAtlasFiles();
  }

  void addAtlasFiles() {
    TextureTest::RGBA sheet(64, 16);
    const unsigned char colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 64; ++x) {
        unsigned char* p = sheet.at(x, y);
        for (int c = 0; c < 3; ++c) p[c] = colours[x / 16][c];
        p[3] = 255;
      }
    mFiles->mFiles[dir() + "frames.png"] = TextureTest::encodePNG(sheet);
    std::string list =
        "<ImageList imgSize=\"64 16\" file=\"" + dir() + "frames.png\" textureBasePath=\"" + dir() + "\">";
    for (int i = 0; i < 4; ++i)
      list += "<Image name=\"f" + std::to_string(i) + ".png\" rect=\"" + std::to_string(16 * i) +
              " 0 16 16\" offset=\"" + (i == 3 ? "2 3" : "0 0") + "\"/>";
    mFiles->mFiles[atlas()] = list + "</ImageList>";
  }

  static std::string atlas() { return dir() + "frames.imagelist"; }

  // An Animation element over the test atlas; frames are "Frame" elements as text.
  static std::string animation(const std::string& name, const std::string& mode, float fps,
                               const std::string& frames, const std::string& atlasPath = atlas()) {
    return "<Animation name=\"" + name + "\" playbackMode=\"" + mode + "\" fps=\"" + std::to_string(fps) +
           "\" loopCount=\"3\" textureBasePath=\"" + dir() + "\" atlas=\"" + atlasPath + "\">" + frames +
           "</Animation>";
  }
  // n plain frames cycling through the four cells.
  static std::string frames(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "<Frame name=\"f" + std::to_string(i % 4) + ".png\"/>";
    return out;
  }

  // A sprite loaded from a file of these animations; the load result is in mRecorder.loads.
  std::unique_ptr<Sprite> loadSprite(const std::string& animations, const std::string& root = "Sprite") {
    const std::string path = dir() + "sprite.xml";
    mFiles->mFiles[path] = "<" + root + ">" + animations + "</" + root + ">";
    std::unique_ptr<Sprite> sprite(new Sprite("sprite", Orvane::Vector2(0, 0), 0, Orvane::Vector2(1, 1), 0));
    sprite->loadFromXML(path, mSprites.load());
    return sprite;
  }
  // The one animation of a freshly loaded sprite.
  SharedPtr<SpriteAnimation> loadAnimation(const std::string& mode, float fps, const std::string& frameText) {
    mSprite = loadSprite(animation("A", mode, fps, frameText));
    return mSprite->getAnimation("A");
  }

  SpriteRecorder mSprites;
  std::unique_ptr<Sprite> mSprite;
};

}  // namespace SpriteTest
