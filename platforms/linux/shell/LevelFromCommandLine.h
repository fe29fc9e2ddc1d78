// `zelvo --level IMAGE [--meta FILE]`: a level played straight from the command line, the way the
// level editor's test play starts it, with no title or menu under it. The image is built once
// first, so a file that gives no level stops the start; then the player's database is opened and
// the shared art, sounds and fonts are loaded as the title and the main menu's first load would,
// so that the level's results are counted; the level's pack and place are looked up as the level
// select would set them, and the level screen is pushed as coming from the editor. The run ends
// when it pops.
#pragma once

#include <string>

namespace ZelvoPlatform {

class GameDatabaseOperations;

class LevelFromCommandLine {
public:
  // False, with the reason in error, when the image is no file of the content folder (a content
  // path, "/" first, that stays inside it).
  static bool exists(const std::string& contentFolder, const std::string& image, std::string& error);
  // The same for a --meta file, which must also hold something.
  static bool metaExists(const std::string& contentFolder, const std::string& meta, std::string& error);
  // False, with the reason in error, when the image gives no level grid.
  static bool check(const std::string& contentFolder, const std::string& image, std::string& error);
  // The player's database (copied and upgraded as the main menu's first load has it done, then
  // opened under the game's key) and what the title and that load bring up for every level.
  static void prepareGame(GameDatabaseOperations& database, const std::string& libraryFolder,
                          const std::string& contentFolder);
  // Sets the game's current-level statics and queues the level screen's push.
  static void push(const std::string& image, const std::string& meta);
  // The sound list the title reads, waited for: the level asks for its sounds at once.
  static bool soundListAnswered();
  // Queues the level editor's level browser at its top folder, as a developer opens it.
  static void pushEditor();
  // True once the level screen has been on the stack and is gone again.
  bool ended();

private:
  static bool isContentFile(const std::string& contentFolder, const char* option, const std::string& file,
                            const char* example, std::string& error);
  bool mSeen = false;
};

}  // namespace ZelvoPlatform
