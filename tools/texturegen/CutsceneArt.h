// The cut-scenes' pictures: the picture story's panels, the film screen's black backdrop and
// prompt band, and the puppet show's layers.
#pragma once

#include <string>

#include "Picture.h"

namespace ZelvoTools {


// False when a picture cannot be written into folder; webp writes the ".webp" ones.
bool writeCutsceneArt(const std::string& folder);

}  // namespace ZelvoTools
