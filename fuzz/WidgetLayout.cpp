// Any bytes as a widget layout file over a fixed base layout with prototypes: load it into a
// manager, then route a finger through what it built, update and tear down.
#include <cstdint>
#include <string>

#include "FuzzMemoryFiles.h"

#include "Graphics/GUI/WidgetHelper.h"
#include "Graphics/GUI/WidgetManager.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSupport::MemoryFiles& files = FuzzSupport::MemoryFiles::install();
  FuzzSupport::InputScope scope;
  Orvane::ScreenCoord::sScreenSize = Orvane::Vector2(320, 480);
  Orvane::ScreenCoord::sRealScreenConvert = Orvane::Vector2(6.3f, 6.3f);
  files.mFiles["/Fuzz/base.xml"] = kBase;
  files.mFiles[kLayoutPath].assign(reinterpret_cast<const char*>(data), size);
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
