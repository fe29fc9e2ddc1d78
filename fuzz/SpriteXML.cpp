// Any bytes as a sprite file: load it over a fixed in-memory atlas, then play and step every
// animation it made and place its frames.
#include <cstdint>
#include <cstdio>
#include <string>

#include "Graphics/Sprite.h"
#include "IO/FileManager.h"
#include "Utilities/Logger.h"

namespace {

const char* const kSpritePath = "/Fuzz/sprite.xml";
const char* const kAtlas =
    "<ImageList imgSize=\"32 16\" file=\"/Fuzz/atlas.png\" textureBasePath=\"/Fuzz/\">"
    "<Image name=\"a.png\" rect=\"0 0 16 16\" offset=\"1 1\"/><Image name=\"b.png\" rect=\"16 0 16 16\"/>"
    "</ImageList>";

// Serves the fuzz input and the atlas description; everything else is not found.
class MemoryHandler : public Orvane::FileManager::FileHandler {
public:
  std::string mSprite;

  void fileExists(const std::string& path, Orvane::SharedPtr<Orvane::Callback> callback,
                  const Orvane::PropertyList& userData) override {
    Orvane::FileManager::FileExistsCallbackParameters params = {path, !content(path).empty(), path, getName(),
                                                                &userData};
    callback->invoke(&params);
  }
  void readFile(const std::string& path, Orvane::SharedPtr<Orvane::Callback> callback,
                const Orvane::PropertyList& userData) override {
    const std::string bytes = content(path);
    char* buffer = new char[bytes.size() + 1];
    bytes.copy(buffer, bytes.size());
    Orvane::FileManager::ReadFileCallbackParameters params = {
        bytes.empty() ? 3 : 1, path, buffer, bytes.size(), path, getName(), &userData};
    callback->invoke(&params);
  }
  std::string getName() override { return "FUZZ"; }

private:
  std::string content(const std::string& path) const {
    if (path == kSpritePath) return mSprite;
    if (path == "/Fuzz/atlas.imagelist") return kAtlas;
    return std::string();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MemoryHandler* handler = [] {
    std::freopen("/dev/null", "w", stdout);
    Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::FATAL;
    MemoryHandler* h = new MemoryHandler();
    Orvane::FileManager* files = Orvane::FileManager::getInstancePtr();
    files->removeFileHandler(files->mDefaultHandler);
    files->addFileHandler(0, h);
    return h;
  }();
  handler->mSprite.assign(reinterpret_cast<const char*>(data), size);
  Orvane::Sprite sprite("fuzz", Orvane::Vector2(0, 0), 0, Orvane::Vector2(1, 1), 0);
  sprite.loadFromXML(kSpritePath, Orvane::SharedPtr<Orvane::Callback>());
  for (const auto& entry : sprite.getAnimations()) {
    sprite.playAnimation(entry.first, 0.5f);
    for (int i = 0; i < 8; ++i) sprite.update(0.3f);
    Orvane::Vector2 position, frameSize;
    float angle = 0;
    Orvane::Rect uvs;
    entry.second->projectCurrentFrame(Orvane::Vector2(1, 1), 0.5f, Orvane::Vector2(2, 2), position, angle,
                                      frameSize, uvs, true);
    sprite.getCurrentSize();
  }
  return 0;
}
