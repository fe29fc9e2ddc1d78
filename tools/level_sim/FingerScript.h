// The level simulator's scripted fingers and blasts: taps, strokes and explosions given on
// the command line, each from a given step on, fed to the world between frames as the in-game
// screen feeds touches; and the report of the cells they dug per material and the strokes counted.
// Positions are in cells (column, row from the top; fractions allowed), radii in world units.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "world/World.h"

namespace ZelvoTools {

struct ScriptItem {
  enum Kind { Tap, Stroke, Bomb, Burst };
  Kind kind;
  long step;
  // Tap: x, y. Stroke: x0, y0, x1, y1, frames. Bomb and Burst: x, y, radius, power.
  float values[5];
};

// True for --tap, --stroke, --bomb and --burst (a blast that bursts pipes, as a particlinator's does).
bool isScriptOption(const std::string& option);
// "X,Y[@STEP]", "X0,Y0,X1,Y1,FRAMES[@STEP]", "X,Y,R,P[@STEP]": finite numbers, FRAMES a whole
// number from 1, STEP a whole number from 0. False with a one-line error otherwise.
bool parseScriptItem(const std::string& option, const std::string& text, ScriptItem& item,
                     std::string& error);

class FingerScript {
public:
  explicit FingerScript(const std::vector<ScriptItem>& items) : mItems(items), mFrames(items.size(), -1) {}
  // Everything due in the frame that starts after `steps` fixed steps.
  void beforeFrame(Zelvo::World& world, long steps);

private:
  Orvane::Vector2 _position(const Zelvo::World& world, float x, float y) const;

  std::vector<ScriptItem> mItems;
  // Frames each item has run, -1 before its step.
  std::vector<long> mFrames;
};

// "dug dirt=N wood=N rock=N ice=N algae=N coal=N portal=N strokes=N": the cells of each material
// in `before` that are empty now.
void writeDigReport(const Zelvo::World& world, const std::vector<uint8_t>& before, std::ostream& out);

}  // namespace ZelvoTools
