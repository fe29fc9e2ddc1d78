// The settings screens' art: the big buttons in their two looks (the marked "on" look and the
// plain settings look), normal and pressed, and the language pictures.
#pragma once

#include <string>

namespace ZelvoTools {

// False when a picture cannot be written into folder (which must exist).
bool writeSettingsArt(const std::string& folder);

}  // namespace ZelvoTools
