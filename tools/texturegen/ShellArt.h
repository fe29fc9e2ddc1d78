// The shell's own interface art (the microblog post dialog's panel, frames, buttons and character
// head), drawn into the shell's art folder.
#pragma once

#include <string>

namespace ZelvoTools {

// False when a picture cannot be written into folder (which must exist).
bool writeShellArt(const std::string& folder);

}  // namespace ZelvoTools
