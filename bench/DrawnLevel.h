// A shipped level loaded on the phone screen for the drawing benchmarks, with the textures the
// in-game screen hands its world. Needs tools/level_render/LevelFrame.cpp in the benchmark.
#pragma once

#include <memory>
#include <string>

#include "LevelFrame.h"
#include "PhoneScreen.h"
#include "world/World.h"

namespace ZelvoBench {

// "/Zelvo/Levels/<path>.png" with its meta file; the reason in error when it fails.
inline bool openDrawnLevel(ZelvoPlatform::HeadlessContext& context, std::unique_ptr<Zelvo::World>& world,
                           const std::string& path, const char*& error) {
  error = "no headless GL context";
  if (!openPhoneScreen(context)) return false;
  world.reset(new Zelvo::World(0.8f, 90));
  ZelvoTools::assignScreenTextures(*world);
  world->loadLevel("/Zelvo/Levels/" + path + ".png", "/Zelvo/Levels/" + path + ".xml",
                   Orvane::SharedPtr<Orvane::Callback>());
  error = "level did not load";
  return world->mLevelLoaded;
}

}  // namespace ZelvoBench
