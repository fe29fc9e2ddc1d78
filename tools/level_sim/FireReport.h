// With --fire: one line per fire ray and fire wall after every report line and at the end,
// "fire ray NAME lit=0|1 units=N max=N impact=D|- a=MATERIAL|- b=MATERIAL|- seed=0|1" and
// "fire wall NAME lit=0|1 flames=N water=N".
#pragma once

namespace Zelvo {
class World;
}

namespace ZelvoTools {

void printFireObjects(const Zelvo::World& world);

}  // namespace ZelvoTools
