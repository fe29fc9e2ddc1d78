// The hub's storyline card pictures, 256 x 160.
#pragma once

#include "Picture.h"

namespace ZelvoTools {

Picture heroCardPicture();
Picture villainCardPicture();

}  // namespace ZelvoTools
