// Prints the level's pipes as the run starts, one line each:
//   "pipe NAME track of=OBJECT type=segmented sprites=N markers=N shapes=N length=L"
// ("pipe NAME" without "track of=" for a pipe the level places), then each burst as it starts and
// each pipe as it goes: "step=N pipe NAME burst from=start|end points=N", "step=N pipe NAME gone".
// At the end each pipe with a collision outline says how many fluid particles ran along it:
// "pipe NAME carried=N" (particle slots seen within 0.6 of its outline; a freed slot that comes
// back counts again).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Math/Vector2.h"

namespace Zelvo {
class World;
}

namespace ZelvoTools {

class PipeReport {
public:
  void list(const Zelvo::World& world);
  // After each fixed step.
  void afterStep(const Zelvo::World& world, long step);
  void printCarried() const;

private:
  void _countCarried(const Zelvo::World& world, const std::string& name,
                     const std::vector<Orvane::Vector2>& outline);

  std::set<std::string> mPipes;
  std::set<std::string> mBursting;
  std::map<std::string, std::set<long>> mCarried;
};

}  // namespace ZelvoTools
