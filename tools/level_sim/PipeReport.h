// Prints the level's pipes as the run starts, one line each:
//   "pipe NAME track of=OBJECT type=segmented sprites=N markers=N shapes=N length=L"
// ("pipe NAME" without "track of=" for a pipe the level places), then each burst as it starts and
// each pipe as it goes: "step=N pipe NAME burst from=start|end points=N", "step=N pipe NAME gone".
#pragma once

#include <set>
#include <string>

namespace Zelvo {
class World;
}

namespace ZelvoTools {

class PipeReport {
public:
  void list(const Zelvo::World& world);
  // After each fixed step.
  void afterStep(const Zelvo::World& world, long step);

private:
  std::set<std::string> mPipes;
  std::set<std::string> mBursting;
};

}  // namespace ZelvoTools
