// With --flow, where a level's liquids are and how fast they move at a few moments of the run:
// the figures of a dam break against the level's own walls, which the physics record keeps for
// the fixture levels whose water slides down a slope or pours over a weir (a change of gravity,
// of pressure or of how walls keep and return a particle's motion moves them).
#pragma once

#include <string>
#include <vector>

namespace Zelvo {
class World;
}

namespace ZelvoTools {

class FlowFigures {
public:
  // The steps the figures are taken after.
  static const std::vector<long>& moments();
  void afterStep(Zelvo::World& world, long step);
  // One line per moment reached, every figure a whole number of hundredths of a world unit (per
  // second for the speed): "flow step=N x=X y=Y front=F top=T rms=R" (means of x and y, the
  // 99th percentiles of x and y, the rms speed of the liquids, steam left out).
  void print() const;

private:
  std::vector<std::string> mLines;
  std::vector<float> mScratch;
};

}  // namespace ZelvoTools
