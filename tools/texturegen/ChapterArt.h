// The chapter select's pictures, one scene per chapter, 144 x 120.
#pragma once

#include <string>

#include "Draw.h"

namespace ZelvoTools {

// False for a name it has no picture for.
bool paintChapter(const std::string& name, Canvas& canvas);

}  // namespace ZelvoTools
