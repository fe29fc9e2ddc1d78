/*
 * Constructs a named node that belongs to no skeleton yet.
 */
#include "Animation/SkeletalAnimation/Bone.h"

namespace Orvane {

Bone::Bone(const std::string& name) : Node(name, 2), mSkeleton(nullptr) {}

Bone::~Bone() {}

}  // namespace Orvane
