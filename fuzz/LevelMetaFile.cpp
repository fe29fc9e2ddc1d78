// Any bytes as a level's meta file, read into a world whose small grid holds water, oil and
// dirt, so that objects, links, parents and region velocities all meet real cells and particles.
#include <cstdint>
#include <vector>

#include "FuzzMemoryFiles.h"
#include "Graphics/Textures/Texture.h"
#include "world/World.h"
#include "game/ZC.h"

namespace {

const char* const kMetaPath = "/Fuzz/level.xml";
const int kSide = 12;

// Water on the top rows, oil below, dirt at the bottom: every region form finds particles.
Orvane::SharedPtr<std::vector<Orvane::Color> > levelPixels() {
  Orvane::SharedPtr<std::vector<Orvane::Color> > pixels(new std::vector<Orvane::Color>(kSide * kSide));
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const int code = y < 4 ? 8 : y < 8 ? 13 : 1;
      (*pixels)[size_t(y * kSide + x)] = ZC::LevelEditorPalette[code];
    }
  return pixels;
}

const char* const kBlock =
    "<InteractiveObject><Shapes><Shape><Point pos=\"-1 -1\"/><Point pos=\"-1 1\"/><Point pos=\"1 1\"/>"
    "<Point pos=\"1 -1\"/></Shape></Shapes></InteractiveObject>";

// The curves the world, stars and evil objects ask for. The game ships them; a missing one would be
// read again at every request, a path no level takes.
const char* const kCurve =
    "<Curve type=\"linear\"><Keys><Key position=\"0\" value=\"0\"/><Key position=\"1\" value=\"1\"/>"
    "</Keys></Curve>";
const char* const kCurvePaths[] = {"/Zelvo/Curves/zero_to_one_with_bounce.xml",
                                   "/Zelvo/Curves/rocking_curve.xml", "/Zelvo/Curves/test_curve_1.xml",
                                   "/Zelvo/Curves/StarScaleCurve.xml"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSupport::MemoryFiles& files = FuzzSupport::MemoryFiles::install();
  FuzzSupport::InputScope scope;
  files.mFiles["/Zelvo/Objects/block.hs"] = kBlock;
  files.mFiles["/Zelvo/Objects/star.hs"] = kBlock;
  for (const char* path : kCurvePaths) files.mFiles[path] = kCurve;
  files.mFiles[kMetaPath].assign(reinterpret_cast<const char*>(data), size);
  Zelvo::World world(0.8f, 90);
  Orvane::Texture texture("fuzz", Orvane::TT_PROGRAMMATIC);
  texture.mSize = Orvane::Vector2(float(kSide), float(kSide));
  texture.mTextureSize[0] = kSide;
  Orvane::TextureDataCallbackParameters image = {&texture, levelPixels()};
  world.createGridFromFileDataCallback(&image);
  world.mMetaPath = kMetaPath;
  world.loadLevelMetaFile();
  return 0;
}
