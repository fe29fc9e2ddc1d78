// The singleton, the writes and the lookups over the context.
#include "PackageLevelManager/PackageLevelHandler.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "Utilities/Logger.h"

namespace ZelvoPlatform {

namespace {

// Answers questions about albums and photos from records held in memory, with a database file as
// their lasting copy. A write checks that the store is open, alters the context and ends in
// changed(), which saves. A lookup passes through readable(), then filters and sorts, and gives
// out either copies or pointers into the context. The static lock covers only the singleton's
// folder and pointer, not the records.
const char* const kNotOpen = "the likes store is not open";

// tolower is undefined for negative values, hence the unsigned step. Folding goes byte by byte, so
// a character of several bytes in UTF-8 is not folded as a whole.
char folded(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool sameFolded(char a, char b) {
  return folded(a) == folded(b);
}

}  // namespace

std::mutex PackageLevelHandler::sLock;
std::string PackageLevelHandler::sStoreFolder;
PackageLevelHandler* PackageLevelHandler::sInstance = nullptr;

void PackageLevelHandler::setStoreFolder(const std::string& folder) {
  std::lock_guard<std::mutex> hold(sLock);
  sStoreFolder = folder;
}

// The folder is read only when the instance is made; setting another one later has no effect until
// releaseInstance. With no folder set the path is empty and the instance runs without a store.
PackageLevelHandler* PackageLevelHandler::getInstance() {
  std::lock_guard<std::mutex> hold(sLock);
  if (sInstance == nullptr)
    sInstance =
        new PackageLevelHandler(sStoreFolder.empty() ? std::string() : sStoreFolder + "/" + kStoreFile);
  return sInstance;
}

// Pointers that getInstance gave out earlier dangle after this; the next getInstance makes a new
// instance from the folder then set.
void PackageLevelHandler::releaseInstance() {
  std::lock_guard<std::mutex> hold(sLock);
  delete sInstance;
  sInstance = nullptr;
}

PackageLevelHandler::PackageLevelHandler(const std::string& storePath) : mStorePath(storePath) {
  if (mStorePath.empty()) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "the likes store has no folder\n");
    return;
  }
  if (openStore()) return;
  // A file that is not our store, or one of a later version, makes room for a fresh one.
  setStoreAside();
  if (!openStore())
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR,
                           "the likes store %s cannot be used: lookups find nothing\n", mStorePath.c_str());
}

PackageLevelHandler::~PackageLevelHandler() {
  closeStore();
}

// Only a JSON flag turns into "1" or "0": true gives "1", while the text "true" stays "true".
std::string PackageLevelHandler::textOf(const nlohmann::json& row, const char* key) {
  if (!row.is_object()) return std::string();
  const auto found = row.find(key);
  if (found == row.end()) return std::string();
  if (found->is_string()) return found->get<std::string>();
  if (found->is_boolean()) return found->get<bool>() ? "1" : "0";
  if (found->is_number()) return found->dump();
  return std::string();
}

std::string PackageLevelHandler::levelNameForNumber(int number) {
  // The longest int takes 11 characters, so with two spaces and the closing zero 14 bytes are
  // enough. Numbers above 99 keep all their digits: 123 gives " 123 ".
  char name[24];
  std::snprintf(name, sizeof name, " %02d ", number);
  return name;
}

bool PackageLevelHandler::sameText(const std::string& a, const std::string& b) {
  // The sizes are compared first because std::equal would otherwise read past the end of a shorter
  // b.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameFolded);
}

bool PackageLevelHandler::containsText(const std::string& text, const std::string& part) {
  // An empty part is found in any text except an empty one, where the search's result equals
  // end().
  return std::search(text.begin(), text.end(), part.begin(), part.end(), sameFolded) != text.end();
}

void PackageLevelHandler::changed() {
  // Set before saving, so that the changes count as unsaved if the save fails.
  mUnsaved = true;
  saveContext();
}

// An empty list, or one without a single map, keeps the packages there are.
void PackageLevelHandler::saveLevelPackages(const nlohmann::json& rows) {
  if (!isStoreOpen() || !rows.is_array()) return;
  std::vector<LevelPackage> packages;
  for (const nlohmann::json& row : rows) {
    if (row.is_object()) packages.push_back(LevelPackage{textOf(row, "object_id"), textOf(row, "name")});
  }
  if (packages.empty()) return;
  // The new list replaces the old one whole; packages missing from it are gone.
  mContext.packages = std::move(packages);
  changed();
}

// A photo already known changes only its likes.
void PackageLevelHandler::saveLevel(const nlohmann::json& row) {
  if (!isStoreOpen() || !row.is_object()) return;
  const std::string levelId = textOf(row, "object_id");
  const auto likeInfo = row.find("like_info");
  // Without "like_info" this is a null value, from which textOf gives "" for both the count and
  // the player's like.
  const nlohmann::json info = likeInfo != row.end() ? *likeInfo : nlohmann::json();
  // Ids match ignoring case, so "AB1" updates a stored "ab1" instead of adding a second record.
  // updateLevelInfo saves by itself, hence the return without changed().
  if (!levelsWhere(nullptr, &levelId, nullptr).empty()) {
    updateLevelInfo(info, levelId);
    return;
  }
  Level level;
  level.levelId = levelId;
  level.levelName = textOf(row, "caption");
  level.packageId = textOf(row, "album_object_id");
  level.numberOfLikes = textOf(info, "like_count");
  level.userLikes = textOf(info, "user_likes");
  mContext.levels.push_back(level);
  changed();
}

// Updates every level with the id, not just the first, and saves even when none matched. A count
// missing from info is stored as "", replacing the old one. Without withUserLikes the player's own
// like stays as it was.
void PackageLevelHandler::setLikes(const std::string& levelId, const nlohmann::json& info,
                                   bool withUserLikes) {
  if (!isStoreOpen()) return;
  for (Level& level : mContext.levels) {
    if (!sameText(level.levelId, levelId)) continue;
    level.numberOfLikes = textOf(info, "like_count");
    if (withUserLikes) level.userLikes = textOf(info, "user_likes");
  }
  changed();
}

void PackageLevelHandler::updateLevelInfo(const nlohmann::json& likeInfo, const std::string& levelId) {
  setLikes(levelId, likeInfo, true);
}

void PackageLevelHandler::updateLevelInfoFromRow(const nlohmann::json& row) {
  if (!row.is_object()) return;
  const auto likeInfo = row.find("like_info");
  updateLevelInfo(likeInfo != row.end() ? *likeInfo : nlohmann::json(), textOf(row, "object_id"));
}

// For information that says nothing of the player's own like, which is kept. The arguments come in
// the opposite order to updateLevelInfo.
void PackageLevelHandler::updateLevelWithLevelID(const std::string& levelId, const nlohmann::json& info) {
  setLikes(levelId, info, false);
}

void PackageLevelHandler::resetUserLikes() {
  if (!isStoreOpen()) return;
  for (Level& level : mContext.levels) {
    // Only a set like is turned off; an empty text, where no like state came with the photo, stays
    // empty.
    if (level.userLikes == "1") level.userLikes = "0";
  }
  changed();
}

// The levels stay, and can still be found by their package id.
void PackageLevelHandler::clearLevelPackages() {
  if (!isStoreOpen()) return;
  mContext.packages.clear();
  changed();
}

void PackageLevelHandler::clearLevels() {
  if (!isStoreOpen()) return;
  mContext.levels.clear();
  changed();
}

// A null context fails without filling error. Otherwise the context is handed out even when the
// store is closed, and it points at the live records, so later writes show through it.
bool PackageLevelHandler::readable(const ManagedObjectContext** context, std::string* error) const {
  if (context == nullptr) return false;
  *context = &mContext;
  if (isStoreOpen()) return true;
  if (error != nullptr) *error = kNotOpen;
  return false;
}

std::vector<const Level*> PackageLevelHandler::levelsWhere(const std::string* packageId,
                                                           const std::string* levelId,
                                                           const std::string* levelName) const {
  std::vector<const Level*> found;
  for (const Level& level : mContext.levels) {
    if (packageId != nullptr && !sameText(level.packageId, *packageId)) continue;
    if (levelId != nullptr && !sameText(level.levelId, *levelId)) continue;
    // The added spaces let a number at either end of the caption match: "Meadow 07" becomes "
    // Meadow 07 ", which holds " 07 ", while "Meadow 107" does not match.
    if (levelName != nullptr && !containsText(" " + level.levelName + " ", *levelName)) continue;
    found.push_back(&level);
  }
  // Ids are compared as text, so "10" comes before "9"; levels with equal ids keep the order they
  // were saved in.
  std::stable_sort(found.begin(), found.end(),
                   [](const Level* a, const Level* b) { return a->levelId < b->levelId; });
  return found;
}

// Gives the match with the lowest id, not the one saved first. Null means either no match or
// nothing readable; error is filled only when the store is closed.
const Level* PackageLevelHandler::firstLevel(const std::string* packageId, const std::string* levelId,
                                             const std::string* levelName,
                                             const ManagedObjectContext** context, std::string* error) const {
  if (!readable(context, error)) return nullptr;
  const std::vector<const Level*> found = levelsWhere(packageId, levelId, levelName);
  return found.empty() ? nullptr : found.front();
}

std::vector<LevelPackage> PackageLevelHandler::fetchLevelPackagesWithContext(
    const ManagedObjectContext** context, std::string* error) const {
  if (!readable(context, error)) return std::vector<LevelPackage>();
  // Sorts a copy, as the context keeps its own order.
  std::vector<LevelPackage> packages = mContext.packages;
  std::stable_sort(packages.begin(), packages.end(),
                   [](const LevelPackage& a, const LevelPackage& b) { return a.packageId < b.packageId; });
  return packages;
}

std::optional<std::string> PackageLevelHandler::getLevelPackageIDWithIdOrName(
    const std::string& idOrName, const ManagedObjectContext** context, std::string* error) const {
  for (const LevelPackage& package : fetchLevelPackagesWithContext(context, error)) {
    // Id and name are tried together on each package in id order, so the lowest id wins: for "20",
    // a package with id "10" named "20" is taken before the one whose id is "20".
    if (sameText(package.packageId, idOrName) || sameText(package.packageName, idOrName))
      return package.packageId;
  }
  return std::nullopt;
}

namespace {

// Copies stay valid after later writes, which may move or remove the records in the context.
std::vector<Level> copied(const std::vector<const Level*>& levels) {
  std::vector<Level> copies;
  for (const Level* level : levels) copies.push_back(*level);
  return copies;
}

}  // namespace

// Compares the package id alone; a package's name has to go through getLevelPackageIDWithIdOrName
// first.
std::vector<Level> PackageLevelHandler::fetchLevelsWithPackageIdOrName(const std::string& packageId,
                                                                       const ManagedObjectContext** context,
                                                                       std::string* error) const {
  if (!readable(context, error)) return std::vector<Level>();
  return copied(levelsWhere(&packageId, nullptr, nullptr));
}

// Compares the level id alone, not the caption.
std::vector<Level> PackageLevelHandler::fetchLevelsWithLevelIdOrName(const std::string& levelId,
                                                                     const ManagedObjectContext** context,
                                                                     std::string* error) const {
  if (!readable(context, error)) return std::vector<Level>();
  return copied(levelsWhere(nullptr, &levelId, nullptr));
}

bool PackageLevelHandler::existLevelsWithLevelPackageId(const std::string& packageId,
                                                        const ManagedObjectContext** context,
                                                        std::string* error) const {
  return firstLevel(&packageId, nullptr, nullptr, context, error) != nullptr;
}

bool PackageLevelHandler::existLevelIDWithLevelId(const std::string& levelId,
                                                  const ManagedObjectContext** context,
                                                  std::string* error) const {
  return firstLevel(nullptr, &levelId, nullptr, context, error) != nullptr;
}

// levelName is sought as a part of the caption, so a number should come in the form
// levelNameForNumber gives; a bare "7" would also match "17".
std::optional<std::string> PackageLevelHandler::getLevelIDWithLevelName(const std::string& levelName,
                                                                        const std::string& packageId,
                                                                        const ManagedObjectContext** context,
                                                                        std::string* error) const {
  const Level* level = firstLevel(&packageId, nullptr, &levelName, context, error);
  if (level == nullptr) return std::nullopt;
  return level->levelId;
}

const Level* PackageLevelHandler::getLevelObjectWithLevelName(const std::string& levelName,
                                                              const std::string& packageId,
                                                              const ManagedObjectContext** context,
                                                              std::string* error) const {
  return firstLevel(&packageId, nullptr, &levelName, context, error);
}

const Level* PackageLevelHandler::getLevelObjectWithLevelId(const std::string& levelId,
                                                            const ManagedObjectContext** context,
                                                            std::string* error) const {
  return firstLevel(nullptr, &levelId, nullptr, context, error);
}

}  // namespace ZelvoPlatform
