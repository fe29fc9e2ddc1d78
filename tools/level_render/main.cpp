// Draws one frame of a level headless: loads the level as the in-game screen would (material
// pictures and backdrop first), runs its fixed steps, draws it through the engine camera with
// the whole level in view and writes the frame as a PNG. Prints what the frame cost in GL: draw
// calls and vertex buffer uploads, and what loading uploaded.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "BuildPaths.h"
#include "Containers/Callback.h"
#include "settings/GameSettings.h"
#include "Graphics/GLCalls.h"
#include "Graphics/GraphicsGL.h"
#include "IO/FH_StandardFileSystem.h"
#include "IO/FileManager.h"
#include "IO/PlatformManager.h"
#include "LevelFrame.h"
#include "ToolOptions.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "Utilities/StringHelper.h"
#include "gl/HeadlessContext.h"
#include "gl/Image.h"

namespace {

const char* const kUsage =
    "usage: level_render LEVEL --out FRAME.png [--size WxH] [--steps N] [--memory-class M]\n"
    "Loads a level headless as the in-game screen does (material pictures and backdrop first),\n"
    "runs N fixed steps of 1/60 s (default 0), draws one frame through the engine camera with the\n"
    "whole level in view and writes it as a PNG. Prints the frame's draw calls and buffer uploads\n"
    "(the last step's terrain rebuild and the drawing) and what loading uploaded.\n"
    "  LEVEL             a level image file, or a content path such as /Zelvo/Levels/zelvo/1-1.png\n"
    "                    read from the build's content tree\n"
    "  --out FILE        the PNG to write (required)\n"
    "  --size WxH        the view in pixels (default 320x480)\n"
    "  --steps N         fixed steps before the frame (default 0)\n"
    "  --memory-class M  the device's memory class (default 512; 128 or less shades dirt with two\n"
    "                    texture units and drops the effect particles and bubbles; below 128\n"
    "                    the fluids are drawn straight to the frame, from 128 through a\n"
    "                    half-size target with one refraction pass, from 512 through a\n"
    "                    full-size target with two)\n"
    "A level that does not load gives one error line and exit status 1; bad options status 2.\n";

// An empty level or out means it was not given, and parse() then refuses the command line.
struct Options {
  std::string level;
  std::string out;
  int width = 320;
  int height = 480;
  long steps = 0;
  int memoryClass = 512;
};

// Any false return makes main() print the usage and exit with 2. An option missing its value ends
// in the last else, because a leading dash keeps it from being taken as the level.
bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--out") == 0 && hasValue) {
      o.out = argv[++i];
    } else if (std::strcmp(argv[i], "--size") == 0 && hasValue) {
      if (!ZelvoTools::readSize(argv[++i], 1, 4096, o.width, o.height)) return false;
    } else if (std::strcmp(argv[i], "--steps") == 0 && hasValue) {
      if (!ZelvoTools::readWhole(argv[++i], 0L, LONG_MAX, o.steps)) return false;
    } else if (std::strcmp(argv[i], "--memory-class") == 0 && hasValue) {
      if (!ZelvoTools::readWhole(argv[++i], 0, INT_MAX, o.memoryClass)) return false;
    } else if (o.level.empty() && argv[i][0] != '-') {
      o.level = argv[i];
    } else {
      return false;
    }
  }
  return !o.level.empty() && !o.out.empty();
}

// Lets render() see how often the loader reported back; the argument it passes is ignored.
class CountCalls : public Orvane::Callback {
public:
  void invoke(void*) override { ++mCalls; }
  int mCalls = 0;
};

// A file is served from its folder; anything else is a path of the build's content tree.
std::string serveLevel(const std::string& level) {
  // The content tree is added in both cases, so a level given as a loose file can still find the
  // game's pictures there.
  Orvane::FileManager::FH_StandardFileSystem* files = Orvane::FileManager::getInstancePtr()->mDefaultHandler;
  files->addBasePath(ZelvoBuild::kContentDir, 0);
  if (!std::filesystem::is_regular_file(level)) return level;
  // Made absolute first, because a bare file name has no parent folder to add. A file 1-1.png in
  // the current folder has that folder added and is then asked for as "/1-1.png".
  const std::filesystem::path path = std::filesystem::absolute(level);
  files->addBasePath(path.parent_path().string(), 0);
  return "/" + path.filename().string();
}

void printCounts(const char* what, const Orvane::GLCalls::Counts& counts) {
  std::printf("%s: %u draw calls, %u vertices, %u buffer uploads, %llu bytes uploaded\n", what,
              counts.drawCalls, counts.verticesDrawn, counts.bufferUploads, counts.bytesUploaded);
}

int render(const Options& o) {
  ZelvoPlatform::HeadlessContext context;
  if (!context.create(o.width, o.height)) {
    std::fprintf(stderr, "level_render: no headless GL context: %s\n", context.error().c_str());
    return 1;
  }
  Orvane::GraphicsGL::resetState();
  Orvane::ScreenCoord::setMetrics(Orvane::Vector2(float(o.width), float(o.height)), 160 / 25.4f);
  Orvane::PlatformManager::getInstancePtr()->mMemoryClass = o.memoryClass;
  // Keeps the engine's own messages out of the output, so a level that does not load gives just
  // the one error line the usage promises.
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::FATAL;
  Orvane::GraphicsGL::setViewport(0, 0, o.width, o.height);
  const std::string name = serveLevel(o.level);
  // What the game loads at start-up, before any level: the fluids copy these when they are made.
  Zelvo::GameSettings::loadFluidTextures();
  int result = 0;
  {
    // The inner block ends the lives of the world and the batch before the context is released,
    // since the GL objects they hold belong to it.
    Zelvo::World world(0.8f, 90);
    ZelvoTools::assignScreenTextures(world);
    auto* count = new CountCalls();
    Orvane::GLCalls::beginCounting();
    // The second file is found beside the image by its name: "/1-1.png" goes with "/1-1.xml".
    world.loadLevel(name, Orvane::StringHelper::changeExtension(name, ".xml"),
                    Orvane::SharedPtr<Orvane::Callback>(count));
    // Copied before counting stops and starts again for the frame, so the two sets of numbers stay
    // apart.
    const Orvane::GLCalls::Counts loading = Orvane::GLCalls::counts();
    Orvane::GLCalls::endCounting();
    // The load counts as done only if the world has its cells and the callback ran exactly once.
    // The test comes right after the call, so a load that finished later would be reported as
    // failed.
    if (!world.mCells || count->mCalls != 1) {
      std::fprintf(stderr, "level_render: cannot load level '%s'\n", o.level.c_str());
      result = 1;
    } else {
      const float rate = Zelvo::GameSettings::PhysicsUpdateRate;
      // Runs all steps but the last, which is left for the counted part below. With 3 steps, two
      // run here and one there; with 0 or 1 none run here.
      for (long step = 0; step + 1 < o.steps; ++step) {
        world.preUpdate(rate);
        world.update(rate);
        world.postUpdate(rate);
      }
      // The batch and the camera are made before counting begins, so the frame's numbers hold the
      // last step and the drawing but not their set-up.
      Orvane::SpriteBatch batch;
      const Orvane::Camera camera = ZelvoTools::wholeLevelCamera(world, float(o.width) / float(o.height));
      Orvane::GLCalls::beginCounting();
      // The last step is counted with the frame, because the terrain it changes is rebuilt and
      // uploaded as part of that frame's cost. With 0 steps the level is drawn as loaded.
      if (o.steps > 0) {
        world.preUpdate(rate);
        world.update(rate);
        world.postUpdate(rate);
      }
      ZelvoTools::drawFrame(world, batch, camera, 31);
      const Orvane::GLCalls::Counts frame = Orvane::GLCalls::counts();
      Orvane::GLCalls::endCounting();
      printCounts("loading", loading);
      printCounts("frame", frame);
      // The framebuffer is read after counting has ended, and the counts are already printed, so a
      // path that cannot be written loses only the picture.
      if (!ZelvoPlatform::writePNG(o.out, ZelvoPlatform::readFramebuffer(0, 0, o.width, o.height))) {
        std::fprintf(stderr, "level_render: cannot write %s\n", o.out.c_str());
        result = 1;
      }
    }
  }
  context.release();
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  // Help is looked for before any parsing, so it wins over bad or missing options and exits with
  // 0, with the usage on stdout instead of stderr.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  Options options;
  if (!parse(argc, argv, options)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  return render(options);
}
