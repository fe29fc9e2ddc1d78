// The parts of the game's start-up that screens run headless need, in the shell's order: the
// content root, the texture pack and settings, the interface atlas, the English texts and fonts,
// then the transitions before the screen loader. Shared by the screen and editor runners.
#pragma once

#include <memory>
#include <string>

#include "IO/FH_ZipFileSystem.h"
#include "gl/HeadlessContext.h"

namespace Zelvo {
class ScreenLoader;
}

namespace ZelvoTools {

// The pack handler is the caller's: it must outlive every read and be removed before it goes.
// A 160 dpi screen of width x height with a current headless context of that size; false, with a
// line on stderr naming the tool, when there is no context.
bool openHeadlessScreen(ZelvoPlatform::HeadlessContext& context, int width, int height, const char* tool);

void setUpGame(const std::string& content, std::unique_ptr<Orvane::FileManager::FH_ZipFileSystem>& pack,
               Zelvo::ScreenLoader& loader);

// The player's data folder of one run: a fresh folder under the temporary folder, the game's user
// store while it lives, removed with what the run wrote into it when it goes. Without it the game
// would write its files (the editor's play file among them) at the file system's root.
class RunDataFolder {
public:
  explicit RunDataFolder(const char* tool);
  ~RunDataFolder();
  RunDataFolder(const RunDataFolder&) = delete;
  RunDataFolder& operator=(const RunDataFolder&) = delete;
  // False, with a line on stderr naming the tool, when no folder could be made.
  bool made() const { return !mPath.empty(); }
  const std::string& path() const { return mPath; }

private:
  std::string mPath;
};

}  // namespace ZelvoTools
