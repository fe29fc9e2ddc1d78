// Any bytes as an animation list for a fixed skeleton: load an actor with it, place it in every
// scene the list names, play every entry and every group, and step it through its events.
#include <cstdint>

#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "FuzzMemoryFiles.h"

namespace {

const char* const kList = "/Fuzz/list.xml";
const char* const kSkeleton = "/Fuzz/puppet.skeleton";

void addSkeletonFiles(FuzzSupport::MemoryFiles& files) {
  files.mFiles[kSkeleton] =
      "<Skeleton name=\"puppet\" animations=\"/Fuzz/animations.xml\"><Bone name=\"root\"><Bone name=\"arm\"/>"
      "<Sprite name=\"hand\" relativePath=\"/Fuzz/none.xml\" localLayer=\"1\"/></Bone></Skeleton>";
  files.mFiles["/Fuzz/curve.xml"] =
      "<Curve type=\"linear\"><Keys><Key position=\"0\" value=\"0\"/><Key position=\"1\" "
      "value=\"1\"/></Keys></Curve>";
  files.mFiles["/Fuzz/animations.xml"] =
      "<Animations><Animation name=\"a\"><NodeAnimationTrack node=\"arm\" "
      "angleRelCurvePath=\"/Fuzz/curve.xml\"/>"
      "</Animation><Animation name=\"b\"><NodeAnimationTrack node=\"hand\" "
      "posXRelCurvePath=\"/Fuzz/curve.xml\"/>"
      "</Animation></Animations>";
  files.mFiles["/Fuzz/e.emitter"] =
      "<Emitter maxParticles=\"16\" active=\"1\"><Particles><ParticlesPerSecond "
      "min=\"20\"/></Particles></Emitter>";
}

void stepThrough(Orvane::SkeletonActor& actor) {
  for (int i = 0; i < 5; ++i) actor.update(0.3f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSupport::MemoryFiles& files = FuzzSupport::MemoryFiles::install();
  FuzzSupport::InputScope scope;
  static bool added = (addSkeletonFiles(files), true);
  (void)added;
  files.mFiles[kList].assign(reinterpret_cast<const char*>(data), size);
  Orvane::SkeletonActor actor;
  actor.loadSkeletonWithAnimationDescriptions("fuzz", kSkeleton, kList);
  actor.init(Orvane::Vector2(0, 0), "", Orvane::Vector2(1, 1), true);
  for (const auto& scene : actor.getSceneBits())
    actor.init(Orvane::Vector2(1, 1), scene.first, Orvane::Vector2(1, 1), false);
  for (const std::string& name : actor.getAnimationNames()) {
    actor.playAnimation(name, 0.1f, Orvane::APM_PlayOnce, 0, true);
    stepThrough(actor);
  }
  for (const auto& group : actor.getGroupBits()) {
    actor.playAnimationFromGroup(group.first, Orvane::APM_Loop, 1, false);
    stepThrough(actor);
    actor.isCurrentAnimationMemberOfGroup(group.first);
  }
  actor.playNextAnimation(false, Orvane::APM_PlayOnce, false);
  stepThrough(actor);
  // A reload puts the same list on a fresh skeleton.
  actor.loadSkeletonWithAnimationDescriptions("fuzz", kSkeleton, kList);
  stepThrough(actor);
  return 0;
}
