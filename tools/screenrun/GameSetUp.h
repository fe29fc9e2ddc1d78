// The parts of the game's start-up that screens run headless need, in the shell's order: the
// content root, the texture pack and settings, the interface atlas, the English texts and fonts,
// then the transitions before the screen loader. Shared by the screen and editor runners.
#pragma once

#include <memory>
#include <string>

#include "IO/FH_ZipFileSystem.h"

namespace Zelvo {
class ScreenLoader;
}

namespace ZelvoTools {

// The pack handler is the caller's: it must outlive every read and be removed before it goes.
void setUpGame(const std::string& content, std::unique_ptr<Orvane::FileManager::FH_ZipFileSystem>& pack,
               Zelvo::ScreenLoader& loader);

}  // namespace ZelvoTools
