// The cut-ins' band and pictures, the pictures of the power-up or hint each cut-in announces.
#pragma once

#include <string>

#include "Draw.h"

namespace ZelvoTools {

// False for a name it has no picture for.
bool paintCutin(const std::string& name, Canvas& canvas);

}  // namespace ZelvoTools
