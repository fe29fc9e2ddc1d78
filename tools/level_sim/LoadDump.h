// The level simulator's --load-only report: what loading a level made of its files (objects with
// their kind, file, place and fate, the links they name, the portal doors, the regions) and how
// often the loaded callback ran. Plain text, one item a line, in creation order.
#pragma once

#include <ostream>

#include "world/World.h"

namespace ZelvoTools {

void writeLoadDump(const Zelvo::World& world, int callbackCount, std::ostream& out);

}  // namespace ZelvoTools
