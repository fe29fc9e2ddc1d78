// Any bytes as a widget layout file over a fixed base layout with prototypes: load it into a
// manager, then route a finger through what it built, update and tear down.
#include <cstdint>
#include <cstdio>
#include <string>

#include "Graphics/GUI/WidgetHelper.h"
#include "Graphics/GUI/WidgetManager.h"
#include "IO/FileManager.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"

namespace {

const char* const kLayoutPath = "/Fuzz/layout.xml";
const char* const kBase =
    "<Widgets texturePath=\"/Fuzz/\">"
    "<WidgetPrototype name=\"b\" type=\"WT_PUSH_BUTTON\" size=\"0.2 0.1\" textNT=\"B\"/>"
    "<WidgetPrototype name=\"l\" type=\"WT_LABEL\" size=\"0.5 0.1\" paddingH=\"0.1\"/>"
    "<Widget type=\"WT_GROUP\" id=\"1\" size=\"1 1\" pos=\"0.5 0.5\"/>"
    "<Widget type=\"WT_LABEL\" id=\"2\" prototype=\"l\" parent=\"1\"/>"
    "</Widgets>";

// Serves the fuzz input and the base layout; everything else is not found.
class MemoryHandler : public Orvane::FileManager::FileHandler {
public:
  std::string mLayout;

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
    if (path == kLayoutPath) return mLayout;
    if (path == "/Fuzz/base.xml") return kBase;
    return std::string();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MemoryHandler* handler = [] {
    std::freopen("/dev/null", "w", stdout);
    Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::FATAL;
    Orvane::ScreenCoord::sScreenSize = Orvane::Vector2(320, 480);
    Orvane::ScreenCoord::sRealScreenConvert = Orvane::Vector2(6.3f, 6.3f);
    MemoryHandler* h = new MemoryHandler();
    Orvane::FileManager* files = Orvane::FileManager::getInstancePtr();
    files->removeFileHandler(files->mDefaultHandler);
    files->addFileHandler(0, h);
    return h;
  }();
  handler->mLayout.assign(reinterpret_cast<const char*>(data), size);
  Orvane::WidgetManager manager(nullptr, Orvane::ScreenCoord::sScreenSize);
  manager.mMultiTouch = true;
  Orvane::WidgetHelper::loadWidgetsXML(kLayoutPath, &manager, Orvane::SharedPtr<Orvane::Callback>());
  manager.touchDown(1, Orvane::Vector2(160, 240));
  manager.update(0.1f);
  manager.touchMoved(1, Orvane::Vector2(10, 20), Orvane::Vector2(160, 240));
  manager.update(0.1f);
  manager.touchUp(1, Orvane::Vector2(10, 20));
  manager.update(0.1f);
  manager.clearAndDestroyAllWidgets();
  return 0;
}
