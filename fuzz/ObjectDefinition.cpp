// Any bytes as a level object's definition file: load an object from it (sprites over a fixed
// in-memory sprite file and atlas), read its default properties, then run every geometry query
// on what it made, moved and scaled. The same bytes then make a floater, whose UVs, vertex
// indices and springs are stepped and drawn into a batch that is never flushed.
#include <cstdint>
#include <string>

#include "FuzzMemoryFiles.h"
#include "Graphics/SpriteBatch.h"
#include "IO/PlatformManager.h"
#include "world/objects/Floater.h"
#include "world/objects/InteractiveObject.h"

namespace {

const char* const kObjectPath = "/Fuzz/object.hs";
const char* const kSprite =
    "<Sprite><Animation name=\"A\" atlas=\"/Fuzz/atlas.imagelist\" textureBasePath=\"/Fuzz/\">"
    "<Frame name=\"a.png\"/></Animation></Sprite>";
const char* const kAtlas =
    "<ImageList imgSize=\"32 16\" file=\"/Fuzz/atlas.png\" textureBasePath=\"/Fuzz/\">"
    "<Image name=\"a.png\" rect=\"0 0 16 16\"/></ImageList>";

void query(Zelvo::InteractiveObject& object) {
  const Orvane::Vector2 probes[] = {Orvane::Vector2(0, 0), Orvane::Vector2(1, 0.5f), Orvane::Vector2(-3, 7)};
  for (const Orvane::Vector2& p : probes) {
    int index = 0;
    object.contains(p, index);
    Orvane::Vector2 point, normal;
    object.getClosestPoint(p, point, normal);
    float t = 0, distance = 0;
    int edge = 0;
    for (int k = -1; k <= int(object.mShapes.size()); ++k) {
      object.getClosestPointOnShape(p, k, point, normal);
      object.getClosestPointOnShape(p, k, point, normal, edge, t);
      object.getClosestPointOnEdge(p, k, edge, point, normal, t);
      object.shapeLineIntersect(p, Orvane::Vector2(5, 5), k);
      object.getShapePointNormal(unsigned(k), 0);
    }
    object.rayIntersect(p, Orvane::Vector2(9, -9), distance, point, normal, true);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSupport::MemoryFiles& files = FuzzSupport::MemoryFiles::install();
  FuzzSupport::InputScope scope;
  static bool added = [&files] {
    // Floaters get their point masses.
    Orvane::PlatformManager::getInstancePtr()->mMemoryClass = 512;
    files.mFiles["/Fuzz/sprite.xml"] = kSprite;
    files.mFiles["/Fuzz/atlas.imagelist"] = kAtlas;
    return true;
  }();
  (void)added;
  files.mFiles[kObjectPath].assign(reinterpret_cast<const char*>(data), size);
  {
    Zelvo::InteractiveObject object(Orvane::Vector2(2, 3), 0.5f, Orvane::Vector2(2, 1.5f), false, true);
    object.init(kObjectPath, Orvane::PropertyList(), Orvane::SharedPtr<Orvane::Callback>());
    query(object);
    object.setLocalPosition(Orvane::Vector2(-1, 4));
    object.updateShapes();
    query(object);
  }
  {
    Zelvo::Floater floater(Orvane::Vector2(1, -2), 0.3f, Orvane::Vector2(0.8f, 1.2f));
    floater.init(kObjectPath, Orvane::PropertyList(), Orvane::SharedPtr<Orvane::Callback>());
    for (int i = 0; i < 3; ++i) floater.update(1.0f / 60.0f);
    floater.addImpulse(Orvane::Vector2(0.1f, 0.2f));
    query(floater);
    Orvane::SpriteBatch batch;
    batch.start();
    for (int layer = 0; layer < 3; ++layer)
      floater.drawBackground(&batch, Zelvo::InteractiveObject::DrawLayer(layer), false, 0.2f);
  }
  Zelvo::InteractiveObject::getDefaultProperties(kObjectPath, Orvane::SharedPtr<Orvane::Callback>());
  Zelvo::InteractiveObject::mPropertiesCallbacks.clear();
  return 0;
}
