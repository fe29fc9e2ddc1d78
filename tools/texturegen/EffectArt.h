// The level's effect sprites drawn per kind: crumbs of dirt, chips of rock, flames, frost, leaves,
// drops and puffs, each frame of a run its own picture, premultiplied as the world draws them.
#pragma once

#include <string>

#include "Picture.h"

namespace ZelvoTools {

// Draws frame n of `count` of the run whose file names begin with `name` (or the single file
// `name`) into a 32 x 32 picture; false when no painter knows the name.
bool paintEffect(const std::string& name, int n, int count, Picture& out);

}  // namespace ZelvoTools
