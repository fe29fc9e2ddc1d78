// The temperature rays drawn once per frame as the in-game screen draws them (all three object
// layers), so that matter beams have their bars in the steps that follow; and, with --rays, one
// line per bar: "bar RAY shape=K points=X,Y X,Y ..." in world units.
#pragma once

namespace Orvane {
class SpriteBatch;
}

namespace Zelvo {
class World;
}

namespace ZelvoTools {

void drawRays(Zelvo::World& world, Orvane::SpriteBatch& batch);
void printBars(const Zelvo::World& world);

}  // namespace ZelvoTools
