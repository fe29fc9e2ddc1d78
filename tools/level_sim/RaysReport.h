// With --rays: one line per temperature ray after every report line and at the end,
// "ray NAME kind=K on=0|1 switches=N crossings=N points=X,Y:K X,Y:K ..." with K the beam kind
// (0 cold, 1 hot, 2 matter, 3 sludge, 4 turf) of the ray and of each beam point, switches the
// number of on/off reports the ray made since loading, and crossings the number of sludge
// crossing points in its beam now.
#pragma once

#include <map>
#include <string>

namespace Zelvo {
class World;
}

namespace ZelvoTools {

class RaysReport {
public:
  // Listens to every ray's reports (passing them on to the world) from now on.
  void watch(Zelvo::World& world);
  void print(const Zelvo::World& world) const;

  std::map<std::string, int> mSwitches;
};

}  // namespace ZelvoTools
