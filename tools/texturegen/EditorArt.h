// The editor screens' art: the object editor's snap and rotation-lock buttons in their on and off
// looks, and the iris blade of the transition from the editor level browser.
#pragma once

#include <string>

#include "GalleryArt.h"

namespace ZelvoTools {

// False when a picture cannot be written into folder (which must exist).
bool writeEditorArt(const std::string& folder);

}  // namespace ZelvoTools
