// Any bytes as an animation list for a fixed skeleton: load an actor with it, place it in every
// scene the list names, play every entry and every group, and step it through its events.
#include <libxml/parser.h>

#include <cstdint>
#include <cstring>

#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "FuzzMemoryFiles.h"

namespace {

const char* const kList = "/Fuzz/list.xml";

// The fixed skeleton and its animations, parsed once: each input's actor gets skeletons built
// afresh from these documents, so nothing an input does to one carries over, and only the list is
// read and parsed per input.
const char* const kSkeleton =
    "<Skeleton name=\"puppet\"><Bone name=\"root\"><Bone name=\"arm\"/>"
    "<Sprite name=\"hand\" relativePath=\"/Fuzz/none.xml\" localLayer=\"1\"/></Bone></Skeleton>";
const char* const kAnimations =
    "<Animations><Animation name=\"a\"><NodeAnimationTrack node=\"arm\" "
    "angleRelCurvePath=\"/Fuzz/curve.xml\"/>"
    "</Animation><Animation name=\"b\"><NodeAnimationTrack node=\"hand\" "
    "posXRelCurvePath=\"/Fuzz/curve.xml\"/>"
    "</Animation></Animations>";

struct FixedSkeleton {
  xmlDoc* skeleton;
  xmlDoc* animations;

  explicit FixedSkeleton(FuzzSupport::MemoryFiles& files)
      : skeleton(parse(kSkeleton)), animations(parse(kAnimations)) {
    files.mFiles["/Fuzz/curve.xml"] =
        "<Curve type=\"linear\"><Keys><Key position=\"0\" value=\"0\"/><Key position=\"1\" "
        "value=\"1\"/></Keys></Curve>";
    files.mFiles["/Fuzz/e.emitter"] =
        "<Emitter maxParticles=\"16\" active=\"1\"><Particles><ParticlesPerSecond "
        "min=\"20\"/></Particles></Emitter>";
  }
  static xmlDoc* parse(const char* text) {
    return xmlReadMemory(text, int(std::strlen(text)), nullptr, nullptr, XML_PARSE_NONET);
  }
  Orvane::Skeleton* build() const {
    return Orvane::Skeleton::createFromXmlNodes(xmlDocGetRootElement(skeleton),
                                                xmlDocGetRootElement(animations));
  }
};

void stepThrough(Orvane::SkeletonActor& actor) {
  for (int i = 0; i < 5; ++i) actor.update(0.3f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSupport::MemoryFiles& files = FuzzSupport::MemoryFiles::install();
  FuzzSupport::InputScope scope;
  static const FixedSkeleton* fixed = new FixedSkeleton(files);
  files.mFiles[kList].assign(reinterpret_cast<const char*>(data), size);
  Orvane::SkeletonActor actor;
  actor.takeSkeletonWithAnimationDescriptions("fuzz", fixed->build(), kList);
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
  actor.takeSkeletonWithAnimationDescriptions("fuzz", fixed->build(), kList);
  stepThrough(actor);
  return 0;
}
