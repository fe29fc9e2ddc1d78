// Any bytes as a skeleton file: load it, then place, flip, colour, play every animation it made
// and step it. Its sprite and animation files are not found unless they name the input itself.
#include <cstdint>

#include "Animation/SkeletalAnimation/Bone.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Containers/MemberCallback.h"
#include "FuzzMemoryFiles.h"

namespace {

const char* const kPath = "/Fuzz/puppet.skeleton";

struct Loaded {
  Orvane::Skeleton* skeleton = nullptr;
  void on(void* p) {
    skeleton = static_cast<Orvane::Skeleton::SkeletonLoadedCallbackParameters*>(p)->skeleton;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSupport::MemoryFiles& files = FuzzSupport::MemoryFiles::install();
  FuzzSupport::InputScope scope;
  files.mFiles[kPath].assign(reinterpret_cast<const char*>(data), size);
  Loaded loaded;
  Orvane::Skeleton::loadSkeletonWithCallback(
      kPath, Orvane::SharedPtr<Orvane::Callback>(new Orvane::MemberCallback<Loaded>(&loaded, &Loaded::on)),
      Orvane::Vector2(1, 2), 0.5f, Orvane::Vector2(2, 2), "fuzz");
  Orvane::Skeleton* skeleton = loaded.skeleton;
  if (skeleton == nullptr) return 0;
  skeleton->setScreenSpace(true);
  skeleton->setLayer(3);
  skeleton->setColor(Orvane::Color(1, 2, 3, 4));
  for (const auto& entry : skeleton->getAnimationManager()->getAnimations()) {
    skeleton->getAnimationManager()->playAnimation(entry.first, Orvane::APM_Loop, 2);
    for (int i = 0; i < 4; ++i) skeleton->update(0.3f);
  }
  for (const auto& bone : skeleton->getBones()) {
    skeleton->getNode(bone.first);
    bone.second->getWorldPosition();
  }
  delete skeleton;
  return 0;
}
