// Developer program: the shell's level-likes cache, headless. "import" stores rows as the social
// network returns them; "package" and "level" make the lookups of a like request.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PackageLevelManager/PackageLevelHandler.h"
#include "Utilities/Logger.h"
#include "shell/Shell.h"

namespace {

using ZelvoPlatform::PackageLevelHandler;
typedef PackageLevelHandler::ManagedObjectContext Context;

const char* const kUsage =
    "usage: zelvo_likescache [--store FILE] COMMAND\n"
    "\n"
    "commands:\n"
    "  dump                        every package and level in the store\n"
    "  import albums|photos|likes ROWS.json\n"
    "                              stores the rows of a query result (a list of maps, or one map) as\n"
    "                              the shell does with the answers of the albums, photos and like\n"
    "                              information queries\n"
    "  package ID_OR_NAME          the id of the package with that id or name\n"
    "  level PACKAGE NUMBER        the id of level NUMBER's photo in the package with that id or name\n"
    "  --help                      this text\n"
    "\n"
    "FILE defaults to the game's store, DATA/Documents/Rillmoor.sqlite. Exit status 0 when done or\n"
    "found, 1 when nothing was found or the input was unusable, 2 for a usage error.\n";

// The limit is 16,777,216 bytes; a file of exactly that size still passes, since import rejects
// only larger ones.
const std::streamsize kMaxRowsBytes = 16 * 1024 * 1024;

// Returns the usage status 2 so that a caller can write the message and leave with a single return
// statement.
int usageError(const char* what) {
  std::fprintf(stderr, "zelvo_likescache: %s\n%s", what, kUsage);
  return 2;
}

int dump(const PackageLevelHandler& cache) {
  const Context* context = nullptr;
  std::string error;
  // The call also sets context, which starts null and is dereferenced below for the level count,
  // so the error return has to stay ahead of that use.
  const std::vector<ZelvoPlatform::LevelPackage> packages =
      cache.fetchLevelPackagesWithContext(&context, &error);
  if (!error.empty()) {
    std::fprintf(stderr, "zelvo_likescache: %s\n", error.c_str());
    return 1;
  }
  std::printf("packages: %zu\n", packages.size());
  for (const auto& package : packages)
    std::printf("  %s \"%s\"\n", package.packageId.c_str(), package.packageName.c_str());
  std::printf("levels: %zu\n", context->levels.size());
  // Levels are looked up package by package, so they print grouped in package order. The count
  // above comes from the context instead, so a level whose package is not in the list is counted
  // but gets no line here.
  for (const auto& package : packages) {
    for (const auto& level : cache.fetchLevelsWithPackageIdOrName(package.packageId, &context, nullptr))
      std::printf("  %s in %s \"%s\" likes=%s user=%s\n", level.levelId.c_str(), level.packageId.c_str(),
                  level.levelName.c_str(), level.numberOfLikes.c_str(), level.userLikes.c_str());
  }
  return 0;
}

int import(PackageLevelHandler& cache, const std::string& kind, const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  // A failed open leaves the stream in a failed state and is caught here. An empty file is not: it
  // goes on to the parser and ends at the "neither a list nor a map" message.
  if (!file || static_cast<std::streamsize>(text.str().size()) > kMaxRowsBytes) {
    std::fprintf(stderr, "zelvo_likescache: cannot read %s\n", path.c_str());
    return 1;
  }
  // With exceptions turned off, malformed text gives a discarded value, which is neither object
  // nor array and so is refused below.
  nlohmann::json rows = nlohmann::json::parse(text.str(), nullptr, false);
  // A lone map becomes a list of one, so {"id": 1} is handled as [{"id": 1}] and counts as one
  // row.
  if (rows.is_object()) {
    nlohmann::json list = nlohmann::json::array();
    list.push_back(rows);
    rows = list;
  }
  if (!rows.is_array()) {
    std::fprintf(stderr, "zelvo_likescache: %s holds neither a list nor a map\n", path.c_str());
    return 1;
  }
  // Albums go to the cache as a whole list, photos and likes row by row. The kind is checked only
  // here, so an unreadable file is reported before a wrong kind.
  if (kind == "albums") {
    cache.saveLevelPackages(rows);
  } else if (kind == "photos") {
    for (const nlohmann::json& row : rows) cache.saveLevel(row);
  } else if (kind == "likes") {
    for (const nlohmann::json& row : rows) cache.updateLevelInfoFromRow(row);
  } else {
    return usageError("import takes albums, photos or likes");
  }
  // The number is that of the rows read from the file, not of those the cache took. Changes still
  // unsaved at this point turn the exit status to 1.
  std::printf("imported %zu rows as %s%s\n", rows.size(), kind.c_str(),
              cache.hasUnsavedChanges() ? " (not yet saved)" : "");
  return cache.hasUnsavedChanges() ? 1 : 0;
}

int printFound(const std::optional<std::string>& id) {
  if (!id) {
    std::printf("not found\n");
    return 1;
  }
  std::printf("%s\n", id->c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string store =
      ZelvoPlatform::Shell::defaultDataDir() + "/Documents/" + PackageLevelHandler::kStoreFile;
  if (!args.empty() && args[0] == "--help") {
    std::printf("%s", kUsage);
    return 0;
  }
  // The option counts only ahead of the command. A lone "--store" has no value, so it stays in
  // place and is refused as an unknown command.
  if (args.size() >= 2 && args[0] == "--store") {
    store = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty()) return usageError("no command");
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::WARN;
  // The reference points into args, so args must not change from here on.
  const std::string& command = args[0];
  // The counts include the command itself: "level PACKAGE 3" makes 3. Zero marks an unknown
  // command, and the exact match makes args[1] and args[2] valid below.
  const size_t expected = command == "dump"                           ? 1
                          : command == "package"                      ? 2
                          : command == "import" || command == "level" ? 3
                                                                      : 0;
  if (expected == 0) return usageError("unknown command");
  if (args.size() != expected) return usageError("wrong number of arguments");
  PackageLevelHandler cache(store);
  const Context* context = nullptr;
  if (command == "dump") return dump(cache);
  if (command == "import") return import(cache, args[1], args[2]);
  if (command == "package")
    return printFound(cache.getLevelPackageIDWithIdOrName(args[1], &context, nullptr));
  // A level is found in two steps: the id or name is resolved to a package id, then the level name
  // is looked up within that package.
  const std::optional<std::string> package = cache.getLevelPackageIDWithIdOrName(args[1], &context, nullptr);
  if (!package) return printFound(package);
  // Base 0 lets the prefix choose the radix: "12" is 12, "0x10" is 16 and "010" is 8.
  const int number = static_cast<int>(std::strtol(args[2].c_str(), nullptr, 0));
  return printFound(cache.getLevelIDWithLevelName(PackageLevelHandler::levelNameForNumber(number), *package,
                                                  &context, nullptr));
}
