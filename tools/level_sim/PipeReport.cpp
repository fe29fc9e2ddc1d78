#include "PipeReport.h"

#include <cstdio>

#include "Interactive/Pipe.h"
#include "World.h"

namespace ZelvoTools {

namespace {

int countNamed(const std::vector<Zelvo::InteractiveObject::SpriteInfo>& list, const char* prefix) {
  int n = 0;
  for (const auto& info : list)
    n += info.sprite && std::string(info.sprite->getName()).rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}

}  // namespace

void PipeReport::list(const Zelvo::World& world) {
  for (const Zelvo::InteractiveObject* object : world.mObjects) {
    if (object->mType != Zelvo::IOT_Pipe) continue;
    const auto* pipe = static_cast<const Zelvo::Pipe*>(object);
    mPipes.insert(pipe->getName());
    std::printf("pipe %s", pipe->getName());
    if (const Orvane::Property* of = pipe->mProperties.getValueForKey("ReferenceObject"))
      std::printf(" track of=%s", of->asString().c_str());
    const auto& sprites = pipe->mSpritesAreForeground ? pipe->mSprites : pipe->mBackSprites;
    std::printf(" type=%s sprites=%d markers=%d shapes=%zu length=%g\n",
                pipe->mPipeType == Zelvo::Pipe::PT_Smooth ? "smooth" : "segmented",
                countNamed(sprites, "PipeSprite"), countNamed(sprites, "WoodplugElbowSprite"),
                pipe->mShapes.size(), double(pipe->mTotalLength));
  }
}

void PipeReport::afterStep(const Zelvo::World& world, long step) {
  std::set<std::string> present;
  for (const Zelvo::InteractiveObject* object : world.mObjects) {
    if (object->mType != Zelvo::IOT_Pipe) continue;
    const auto* pipe = static_cast<const Zelvo::Pipe*>(object);
    present.insert(pipe->getName());
    if (!pipe->mBursting || !mBursting.insert(pipe->getName()).second) continue;
    std::printf("step=%ld pipe %s burst from=%s points=%d\n", step, pipe->getName(),
                pipe->mBurstFromStart > 0 ? "start" : "end", pipe->mBurstTotal);
  }
  for (const std::string& name : mPipes)
    if (!present.count(name)) std::printf("step=%ld pipe %s gone\n", step, name.c_str());
  mPipes.swap(present);
}

}  // namespace ZelvoTools
