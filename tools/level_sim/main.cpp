// level_sim: loads a level headless. With --load-only it prints what the load made of the
// level's files (LoadDump.h) and stops.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "Containers/Callback.h"
#include "Graphics/GraphicsGL.h"
#include "IO/FileManager.h"
#include "LoadDump.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"
#include "World.h"
#include "gl/HeadlessContext.h"

namespace {

void usage(FILE* out) {
  std::fprintf(out,
               "usage: zelvo_level_sim --load-only LEVEL_IMAGE [--content DIR]\n"
               "  Loads LEVEL_IMAGE (a content path such as /Zelvo/Levels/zelvo/1-1.png) and its\n"
               "  meta file headless and prints the objects, links, doors, regions and the number\n"
               "  of loaded callbacks.\n");
}

class CountCalls : public Orvane::Callback {
public:
  void invoke(void*) override { ++mCalls; }
  int mCalls = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::string level, content = ZELVO_BUILD_CONTENT_DIR;
  bool loadOnly = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      usage(stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--load-only") == 0 && i + 1 < argc) {
      loadOnly = true;
      level = argv[++i];
    } else if (std::strcmp(argv[i], "--content") == 0 && i + 1 < argc) {
      content = argv[++i];
    } else {
      usage(stderr);
      return 2;
    }
  }
  if (!loadOnly) {
    usage(stderr);
    return 2;
  }
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::ERROR;
  ZelvoPlatform::HeadlessContext context;
  if (!context.create(16, 16)) {
    std::fprintf(stderr, "zelvo_level_sim: no headless GL context: %s\n", context.error().c_str());
    return 2;
  }
  Orvane::GraphicsGL::resetState();
  Orvane::FileManager::getInstancePtr()->mDefaultHandler->addBasePath(content, 0);
  {
    auto* count = new CountCalls();
    const Orvane::SharedPtr<Orvane::Callback> done(count);
    Zelvo::World world(0.8f, 90);
    world.loadLevel(level, Orvane::StringHelper::changeExtension(level, ".xml"), done);
    ZelvoTools::writeLoadDump(world, count->mCalls, std::cout);
  }
  context.release();
  return 0;
}
