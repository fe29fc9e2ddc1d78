// The level simulator's replay of a level's hint file: each stroke is a finger of its own, put
// down where its first sample starts and moved through its samples at their recorded frames, as
// the player's finger would, then lifted.
#pragma once

#include <string>
#include <vector>

#include "screens/ingame/Screen_Game.h"
#include "world/World.h"

namespace ZelvoTools {

class HintPlayer {
public:
  // False, with a one-line error, when the file cannot be read or is no hint file.
  bool load(const std::string& path, std::string& error);
  bool empty() const { return mStrokes.empty(); }
  // Everything recorded for display frame `frame` (0 is the first frame of the run).
  void beforeFrame(Zelvo::World& world, long frame) const;

private:
  std::vector<Zelvo::Screen_Game::StrokeInfo> mStrokes;
};

}  // namespace ZelvoTools
