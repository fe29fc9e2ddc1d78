// The level-likes cache over a store in a temporary folder: lookups, writes, rows of every shape,
// saves that fail while another connection holds the file, and files that are no store of ours.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "PackageLevelManager/PackageLevelHandler.h"
#include "TemporaryFolder.h"

namespace ZelvoTest {
namespace {

using nlohmann::json;
using ZelvoPlatform::Level;
using ZelvoPlatform::PackageLevelHandler;
typedef PackageLevelHandler::ManagedObjectContext Context;

// Each test works on a store file in its own temporary folder. mCache owns the one handler that
// open() hands out, so a test can close and reopen the store to see what really reached the file.
class PackageLevelHandlerTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(mTemporary.made());
    mFolder = mTemporary.path();
    mPath = mFolder + "/" + PackageLevelHandler::kStoreFile;
  }
  // Closes the store while its folder still exists.
  void TearDown() override { mCache.reset(); }

  // The old handler is destroyed first. Assigning the new one straight away would construct it
  // while the old one still had the file open. A reference from an earlier call dangles after
  // this, so tests go on with the newly returned one.
  PackageLevelHandler& open() {
    mCache.reset();
    mCache = std::make_unique<PackageLevelHandler>(mPath);
    return *mCache;
  }

  // Albums "Pack 1" and "Pack 10"; photos 05, 15 and 050 of the first, and 12 and 4123 elsewhere.
  void fill(PackageLevelHandler& cache) {
    // The larger id is saved first, so a listing that begins with 100 cannot come from the order
    // of saving. The ids also overlap on purpose: 100 is the start of 1000, and 12 lies inside
    // 4123.
    cache.saveLevelPackages(json::parse(R"([{"object_id":"1000","name":"Pack 10"},
                                            {"object_id":"100","name":"Pack 1"}])"));
    for (const char* row : {R"({"object_id":"4123","caption":"Pack 10 - 12","album_object_id":"1000"})",
                            R"({"object_id":"515","caption":"Pack 1 - 15","album_object_id":"100"})",
                            R"({"object_id":"550","caption":"Pack 1 - 050","album_object_id":"100"})",
                            R"({"object_id":"505","caption":"Pack 1 - 05","album_object_id":"100"})",
                            R"({"object_id":"506","caption":"PACK 1 05 bonus","album_object_id":"100"})"})
      cache.saveLevel(json::parse(row));
  }

  ZelvoTest::TemporaryFolder mTemporary{"likes"};
  std::string mFolder;
  std::string mPath;
  std::unique_ptr<PackageLevelHandler> mCache;
};

// Looks for false hits from partial matches. Ids and album names must match as a whole, whereas a
// level name has to be found as a separate word within the caption, and only inside the given
// package.
TEST_F(PackageLevelHandlerTest, IdsAndNamesMatchWholeValuesAndLevelNamesAsWordsOfTheCaption) {
  PackageLevelHandler& cache = open();
  fill(cache);
  const Context* context = nullptr;
  struct PackageCase {
    const char* idOrName;
    const char* found;  // null: none
  };
  // "pack 10" shows that case is ignored. "10" and "Pack" are parts of stored values and must find
  // nothing, and so must the empty text.
  const PackageCase packages[] = {{"Pack 1", "100"}, {"pack 10", "1000"}, {"100", "100"},
                                  {"10", nullptr},   {"Pack", nullptr},   {"", nullptr}};
  for (const PackageCase& c : packages) {
    const std::optional<std::string> id = cache.getLevelPackageIDWithIdOrName(c.idOrName, &context, nullptr);
    EXPECT_EQ(id.has_value(), c.found != nullptr) << c.idOrName;
    // A mismatch was already reported above; the guard keeps an empty optional from being
    // dereferenced.
    if (id && c.found) {
      EXPECT_EQ(*id, c.found) << c.idOrName;
    }
  }
  // The lookups above hand the context back through this pointer.
  EXPECT_NE(context, nullptr);

  struct LevelCase {
    const char* name;
    const char* package;
    const char* found;
  };
  // The names carry a space on both sides, yet the caption "Pack 1 - 05" ends right after 05, so
  // the end of a caption has to count as the end of a word. " 5 " must not match 05, nor " 05 "
  // match 050. Photo 506 also has the word 05 in album 100, but 505 is the expected answer.
  const LevelCase levels[] = {{" 05 ", "100", "505"},   {" 15 ", "100", "515"},   {" 050 ", "100", "550"},
                              {" 12 ", "1000", "4123"}, {" 12 ", "100", nullptr}, {" 5 ", "100", nullptr},
                              {" 05 ", "10", nullptr}};
  for (const LevelCase& c : levels) {
    const std::optional<std::string> id = cache.getLevelIDWithLevelName(c.name, c.package, &context, nullptr);
    EXPECT_EQ(id.has_value(), c.found != nullptr) << c.name << c.package;
    if (id && c.found) {
      EXPECT_EQ(*id, c.found) << c.name << c.package;
    }
  }
  // 12 is a part of the stored id 4123 and a word in its caption, but not an id.
  EXPECT_FALSE(cache.existLevelIDWithLevelId("12", &context, nullptr));
  EXPECT_TRUE(cache.existLevelIDWithLevelId("4123", &context, nullptr));
  EXPECT_TRUE(cache.existLevelsWithLevelPackageId("1000", &context, nullptr));
  EXPECT_FALSE(cache.existLevelsWithLevelPackageId("10", &context, nullptr));
  // Four of the five photos belong to album 100. A match on the beginning of the id would also
  // bring in the photo of album 1000.
  EXPECT_EQ(cache.fetchLevelsWithPackageIdOrName("100", &context, nullptr).size(), 4u);
  ASSERT_EQ(cache.fetchLevelPackagesWithContext(&context, nullptr).size(), 2u);
  EXPECT_EQ(cache.fetchLevelPackagesWithContext(&context, nullptr)[0].packageId, "100");
}

// The rows are there, so the null context reference alone makes these reads come back empty. They
// have to return normally instead of writing through the null pointer.
TEST_F(PackageLevelHandlerTest, ReadsWithoutAContextReferenceFindNothing) {
  PackageLevelHandler& cache = open();
  fill(cache);
  std::string error;
  EXPECT_FALSE(cache.getLevelPackageIDWithIdOrName("100", nullptr, &error));
  EXPECT_FALSE(cache.existLevelIDWithLevelId("505", nullptr, &error));
  EXPECT_EQ(cache.getLevelObjectWithLevelId("505", nullptr, &error), nullptr);
  EXPECT_EQ(cache.getLevelObjectWithLevelName(" 05 ", "100", nullptr, &error), nullptr);
  EXPECT_TRUE(cache.fetchLevelsWithLevelIdOrName("505", nullptr, &error).empty());
}

// A usable list replaces the stored packages as a set, so a list that yields no package must not
// be taken as an order to delete them.
TEST_F(PackageLevelHandlerTest, AnEmptyOrUnusableAlbumListKeepsThePackages) {
  PackageLevelHandler& cache = open();
  fill(cache);
  cache.saveLevelPackages(json::array());
  // An array, but without a single map in it, so it counts as unusable.
  cache.saveLevelPackages(json::parse(R"(["x", 5, null])"));
  // A map on its own is not a list, even though the same map inside an array is accepted below.
  cache.saveLevelPackages(json::parse(R"({"object_id":"7","name":"Lone"})"));
  const Context* context = nullptr;
  EXPECT_EQ(cache.fetchLevelPackagesWithContext(&context, nullptr).size(), 2u);
  // The first usable list: the two old packages go and the new one stays, so the count falls from
  // 2 to 1.
  cache.saveLevelPackages(json::parse(R"([{"object_id":"7","name":"Lone"}])"));
  EXPECT_EQ(cache.fetchLevelPackagesWithContext(&context, nullptr).size(), 1u);
  // The levels are kept apart from the packages. Album 100 is gone, yet its four photos are still
  // found by its id.
  EXPECT_EQ(cache.fetchLevelsWithPackageIdOrName("100", &context, nullptr).size(), 4u);
}

// Saving an id that is already stored updates the likes, here from 3 to 9 and from true to "0",
// and leaves caption and album alone. The values are read after a reopen, so they come from the
// file.
TEST_F(PackageLevelHandlerTest, AResavedPhotoChangesOnlyItsLikesAndEverythingSurvivesAReopen) {
  PackageLevelHandler& cache = open();
  cache.saveLevel(json::parse(
      R"({"object_id":"505","caption":"Pack 1 - 05","album_object_id":"100","like_info":{"like_count":3,"user_likes":true}})"));
  cache.saveLevel(json::parse(
      R"({"object_id":"505","caption":"changed","album_object_id":"999","like_info":{"like_count":9,"user_likes":false}})"));
  // From here on the earlier reference is dead, since open() destroyed its handler.
  PackageLevelHandler& reopened = open();
  const Context* context = nullptr;
  const Level* level = reopened.getLevelObjectWithLevelId("505", &context, nullptr);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->levelName, "Pack 1 - 05");
  EXPECT_EQ(level->packageId, "100");
  EXPECT_EQ(level->numberOfLikes, "9");
  EXPECT_EQ(level->userLikes, "0");
  // The second save must update the row and not add another with the same id.
  EXPECT_EQ(reopened.fetchLevelsWithLevelIdOrName("505", &context, nullptr).size(), 1u);
}

TEST_F(PackageLevelHandlerTest, RowValuesOfEveryShapeBecomeText) {
  PackageLevelHandler& cache = open();
  // One row with a different JSON type in each field. The number 12 becomes "12", true becomes "1"
  // and 3.5 stays "3.5", while a map and a null become empty text.
  cache.saveLevel(json::parse(
      R"({"object_id":12,"caption":{"nested":1},"album_object_id":true,"like_info":{"like_count":3.5,"user_likes":null}})"));
  // Here like_info is a text and not a map, and caption and album are absent. The row is still
  // stored, with empty fields.
  cache.saveLevel(json::parse(R"({"object_id":"13","like_info":"none"})"));
  // An array has no fields to read, so it must leave no row behind.
  cache.saveLevel(json::parse(R"(["not", "a", "map"])"));
  const Context* context = nullptr;
  const Level* numeric = cache.getLevelObjectWithLevelId("12", &context, nullptr);
  ASSERT_NE(numeric, nullptr);
  EXPECT_EQ(numeric->levelName, "");
  EXPECT_EQ(numeric->packageId, "1");
  EXPECT_EQ(numeric->numberOfLikes, "3.5");
  EXPECT_EQ(numeric->userLikes, "");
  const Level* bare = cache.getLevelObjectWithLevelId("13", &context, nullptr);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->numberOfLikes, "");
  // Just row 13 has an empty album, as row 12 got "1". A row made from the array above would raise
  // the count to 2.
  EXPECT_EQ(cache.fetchLevelsWithPackageIdOrName("", &context, nullptr).size(), 1u);
}

// The values 11 and 10 both contain a 1, so a reset that looked for the digit within the text
// would wrongly clear them.
TEST_F(PackageLevelHandlerTest, ResetUserLikesTakesOnlyAnExactOne) {
  PackageLevelHandler& cache = open();
  for (const char* row : {R"({"object_id":"1","like_info":{"user_likes":"1"}})",
                          R"({"object_id":"2","like_info":{"user_likes":"11"}})",
                          R"({"object_id":"3","like_info":{"user_likes":"10"}})"})
    cache.saveLevel(json::parse(row));
  cache.resetUserLikes();
  const Context* context = nullptr;
  EXPECT_EQ(cache.getLevelObjectWithLevelId("1", &context, nullptr)->userLikes, "0");
  EXPECT_EQ(cache.getLevelObjectWithLevelId("2", &context, nullptr)->userLikes, "11");
  EXPECT_EQ(cache.getLevelObjectWithLevelId("3", &context, nullptr)->userLikes, "10");
}

// The name holds both kinds of quotes, a semicolon and a comment mark. It would break a statement
// put together by joining strings, so finding it intact shows that values are kept apart from the
// SQL text.
TEST_F(PackageLevelHandlerTest, QuotesInValuesAreStoredAsTheyAre) {
  PackageLevelHandler& cache = open();
  cache.saveLevelPackages(
      json::parse(R"([{"object_id":"1","name":"O'Hare's \"Pack\"; DROP TABLE Level;--"}])"));
  // Reading through a new handler takes the name from the file and not from memory. The lookup is
  // written in lower case, which must not matter.
  PackageLevelHandler& reopened = open();
  const Context* context = nullptr;
  EXPECT_EQ(
      *reopened.getLevelPackageIDWithIdOrName("o'hare's \"pack\"; drop table level;--", &context, nullptr),
      "1");
}

// Changes are made in memory first and then written. When the write fails, memory keeps the
// changes and the file keeps its old state; the next save that works carries everything still
// waiting.
TEST_F(PackageLevelHandlerTest, ASaveThatFailsKeepsTheFileWholeAndTheChangesForTheNextSave) {
  PackageLevelHandler& cache = open();
  fill(cache);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(mPath.c_str(), &other), SQLITE_OK);
  // Keeps other connections from writing until the rollback. It can succeed only if the cache
  // holds no lock on the file between its own calls.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  // Both changes below meet the locked file, so neither can be saved.
  cache.saveLevelPackages(json::parse(R"([{"object_id":"7","name":"Lone"}])"));
  cache.clearLevels();
  EXPECT_TRUE(cache.hasUnsavedChanges());
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    // A second handler sees just what is on disk: still the two packages and photo 505, with no
    // half of the failed saves. It closes at the end of the block, before the next save.
    PackageLevelHandler onDisk(mPath);
    const Context* context = nullptr;
    EXPECT_EQ(onDisk.fetchLevelPackagesWithContext(&context, nullptr).size(), 2u);
    EXPECT_TRUE(onDisk.existLevelIDWithLevelId("505", &context, nullptr));
  }
  sqlite3_close(other);
  // No levels are left in memory to reset, so what counts is the save this call makes, which now
  // writes the changes that were waiting.
  cache.resetUserLikes();
  EXPECT_FALSE(cache.hasUnsavedChanges());
  PackageLevelHandler& reopened = open();
  const Context* context = nullptr;
  EXPECT_EQ(*reopened.getLevelPackageIDWithIdOrName("Lone", &context, nullptr), "7");
  EXPECT_FALSE(reopened.existLevelIDWithLevelId("505", &context, nullptr));
}

// Such a file is renamed and not deleted, so its contents are kept, and a new store takes its
// place. Two of the cases are valid databases with a table called Level, so neither opening the
// file nor finding that name is enough to accept it.
TEST_F(PackageLevelHandlerTest, AFileThatIsNoStoreOfOursIsMovedAsideForAFreshOne) {
  struct Case {
    // Writes the unsuitable file at the given path.
    const char* name;
    std::function<void(const std::string&)> make;
  };
  const Case cases[] = {
      {"not a database", [](const std::string& path) { std::ofstream(path) << std::string(4096, 'x'); }},
      {"a later version",
       [](const std::string& path) {
         sqlite3* db = nullptr;
         sqlite3_open(path.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE Level (x); PRAGMA user_version = 9", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
      {"other tables",
       [](const std::string& path) {
         sqlite3* db = nullptr;
         sqlite3_open(path.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE Level (x)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
  };
  const std::string aside = mPath + PackageLevelHandler::kSetAsideSuffix;
  for (const Case& c : cases) {
    // The handler of the previous case must let go of the file before it is removed.
    mCache.reset();
    std::filesystem::remove(mPath);
    // A leftover from the previous case would make the check for the moved file pass without
    // proof.
    std::filesystem::remove(aside);
    c.make(mPath);
    // Taken before open(), since afterwards the path belongs to the new store. The same size under
    // the other name shows that the old file was moved as it was.
    const auto size = std::filesystem::file_size(mPath);
    PackageLevelHandler& cache = open();
    EXPECT_TRUE(cache.isStoreOpen()) << c.name;
    ASSERT_TRUE(std::filesystem::exists(aside)) << c.name;
    EXPECT_EQ(std::filesystem::file_size(aside), size) << c.name;
    // Shows that the replacement can be written and read, beyond merely being open.
    fill(cache);
    const Context* context = nullptr;
    EXPECT_TRUE(cache.existLevelIDWithLevelId("505", &context, nullptr)) << c.name;
  }
}

TEST_F(PackageLevelHandlerTest, AStoreThatCannotBeMadeFindsNothingAndTheProcessGoesOn) {
  // SQLite creates a missing file but not missing folders, so this store cannot be opened.
  mPath = mFolder + "/missing/folder/" + PackageLevelHandler::kStoreFile;
  PackageLevelHandler& cache = open();
  EXPECT_FALSE(cache.isStoreOpen());
  // Saving without a store must do nothing harmful; the reads below then find none of these rows.
  fill(cache);
  const Context* context = nullptr;
  std::string error;
  EXPECT_FALSE(cache.getLevelPackageIDWithIdOrName("100", &context, &error));
  // Tells this failure apart from a plain miss, which an empty result alone could not do.
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(cache.existLevelIDWithLevelId("505", &context, nullptr));
}

// The folder is set before the first getInstance(), because the path of the store is built from
// it.
TEST(PackageLevelHandlerSingleton, IsMadeOnceOverTheStoreFolder) {
  TemporaryFolder temporary("likes-singleton");
  ASSERT_TRUE(temporary.made());
  const std::string folder = temporary.path();
  PackageLevelHandler::setStoreFolder(folder);
  PackageLevelHandler* first = PackageLevelHandler::getInstance();
  EXPECT_EQ(PackageLevelHandler::getInstance(), first);
  EXPECT_EQ(first->storePath(), folder + "/" + PackageLevelHandler::kStoreFile);
  EXPECT_TRUE(first->isStoreOpen());
  // The instance is static and would outlive the temporary folder, which goes at the end of this
  // test. It is released first, and the folder setting is put back for whatever runs next in the
  // process.
  PackageLevelHandler::releaseInstance();
  PackageLevelHandler::setStoreFolder("");
}

}  // namespace
}  // namespace ZelvoTest
