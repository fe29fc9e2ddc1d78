// Prints the level's soft bodies once per simulated second, one line each: "t=Ns body NAME
// x=X y=Y angle=A buoyancy=B in_solid=K removed=0", or "removed=1" once the world has removed it.
// Buoyancy is the fluid contact the body's last step lifted it by; in_solid counts its point
// masses lying in cells inside solid terrain.
#pragma once

#include <string>
#include <vector>

namespace Zelvo {
class World;
}

namespace ZelvoTools {

class SoftBodies {
public:
  // The soft bodies the world holds now.
  void watch(const Zelvo::World& world);
  void print(const Zelvo::World& world, long steps) const;

private:
  std::vector<std::string> mNames;
};

}  // namespace ZelvoTools
