// A bone of a skeleton: a plain transform node that carries sprites and further bones. It draws
// nothing; the skeleton owns it.
#pragma once

#include <string>

#include "SceneGraph/Node.h"

namespace Orvane {

class Skeleton;

class Bone : public Node {
public:
  // Kind 2.
  explicit Bone(const std::string& name);
  ~Bone() override;

  void setSkeleton(Skeleton* skeleton) { mSkeleton = skeleton; }
  Skeleton* getSkeleton() const { return mSkeleton; }

private:
  Bone(const Bone&) = delete;
  Bone& operator=(const Bone&) = delete;

  Skeleton* mSkeleton;
};

}  // namespace Orvane
