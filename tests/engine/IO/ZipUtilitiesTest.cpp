// Archive descriptions: what is parsed from one, versioned deletes, SQL scripts, and the
// confinement of every deleted or run file to the pack's own folder in a temporary user store.
#include "IO/ZipUtilities.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DeferredFileHandler.h"
#include "GLTestSupport.h"
#include "Graphics/Textures/TextureTestSupport.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "IO/FileManager.h"
#include "SoundTestSupport.h"
#include "TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;
using Orvane::DatabaseManager;
using Orvane::ZipUtilities;

// The key scripts may use unless a load names another. The descriptions below write it out as
// databaseKey='1000', so those tests depend on this constant having that value.
const int kGameKey = ZipUtilities::DEFAULT_SCRIPT_DATABASE_KEY;
// A second database that scripts reach only when the caller passes this key as the allowed one.
const int kOtherKey = 1001;

// Returns files first and deletes after them, so the indexes used in the tests run through both
// lists. The text is taken by value because the parser is given a writable pointer. Entries are
// returned even when parsing failed, which lets a test check that a refused text left none behind.
std::vector<ZipUtilities::ArchiveEntry> parse(std::string text, bool* parsed = nullptr) {
  ZipUtilities::ArchiveDescription description;
  const bool ok = ZipUtilities::parseArchiveDescription(&text[0], text.size(), description);
  if (parsed != nullptr) *parsed = ok;
  std::vector<ZipUtilities::ArchiveEntry> all = description.files;
  all.insert(all.end(), description.deletes.begin(), description.deletes.end());
  return all;
}

TEST(ArchiveDescriptionParse, EntriesInDocumentOrderWithEachKindsDefaults) {
  const std::vector<ZipUtilities::ArchiveEntry> entries = parse(
      "<ArchiveDescription><Pack><Files>"
      "<Atlases><Atlas path='a1'/><Atlas path='a0' reload='0'/><Atlas reload='1'/></Atlases>"
      "<Unknown><Sound path='ignored'/></Unknown>"
      "<Sounds><Sound path='s0'/><Sound path='s1' reload='2'/><Other path='x'/></Sounds>"
      "<Textures><Texture path='t0'/><Texture path='t1' reload='1'/></Textures>"
      "<StreamedTracks><Track path='/Music/m.ogg'/></StreamedTracks>"
      "<SQLScripts><Script path='up.sql' databaseKey='1000'/><Script path='nokey.sql'/></SQLScripts>"
      "</Files></Pack>"
      "<DeleteFiles><DeleteFile path='d0' relative='no'/><DeleteFile path='d1' version='3'/>"
      "<DeleteFile relative=''/></DeleteFiles></ArchiveDescription>");
  struct Expected {
    ZipUtilities::EntryKind kind;
    const char* path;
    bool reload;
  };
  // Atlases reload unless told not to, the other kinds only when asked, and reload='2' counts as
  // yes. Dropped without an entry are elements with no path, anything in an unknown group, an
  // element that does not fit its group, and a script with no database key.
  const Expected expected[] = {
      {ZipUtilities::AE_Atlas, "a1", true},        {ZipUtilities::AE_Atlas, "a0", false},
      {ZipUtilities::AE_Sound, "s0", false},       {ZipUtilities::AE_Sound, "s1", true},
      {ZipUtilities::AE_Texture, "t0", false},     {ZipUtilities::AE_Texture, "t1", true},
      {ZipUtilities::AE_Track, "/Music/m.ogg", 0}, {ZipUtilities::AE_Script, "up.sql", false},
      {ZipUtilities::AE_DeleteFile, "d0", false},  {ZipUtilities::AE_DeleteFile, "d1", false},
  };
  // Must stop the test on a mismatch, because the loop below indexes expected with the position in
  // entries.
  ASSERT_EQ(entries.size(), sizeof(expected) / sizeof(expected[0]));
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].kind, expected[i].kind) << i;
    EXPECT_EQ(entries[i].path, expected[i].path) << i;
    if (entries[i].kind != ZipUtilities::AE_DeleteFile) {
      EXPECT_EQ(entries[i].reload, expected[i].reload) << i;
    }
  }
  // Index 7 is the script; 8 and 9 are the two deletes, which follow the eight file entries.
  EXPECT_EQ(entries[7].databaseKey, 1000);
  EXPECT_TRUE(entries[8].relative) << "presence alone makes an entry relative";
  EXPECT_FALSE(entries[8].hasVersion);
  EXPECT_FALSE(entries[9].relative);
  EXPECT_TRUE(entries[9].hasVersion);
  EXPECT_EQ(entries[9].version, 3);
}

TEST(ArchiveDescriptionParse, WrongRootOrBrokenXMLIsRefused) {
  for (const char* text :
       {"<Description><Files/></Description>", "<ArchiveDescription><Files>", "", "\x01\x02"}) {
    // Starts as true, so the check for false cannot pass on the initial value. The texts are a
    // wrong root, an unclosed element, nothing at all and bytes that are no XML.
    bool parsed = true;
    EXPECT_TRUE(parse(text, &parsed).empty()) << text;
    EXPECT_FALSE(parsed) << text;
  }
}

TEST(ArchiveDescriptionPaths, ResolvedOnlyBelowTheFolder) {
  const std::string folder = ZelvoTest::testOutputDir();
  fs::create_directories(folder + "/sub");
  // One link stays below the folder and the other leaves it, so the cases can tell following a
  // link from leaving through one.
  fs::create_directory_symlink(folder + "/sub", folder + "/inner-link");
  fs::create_directory_symlink("/tmp", folder + "/outer-link");
  // The resolved column is appended to the folder. Doubled slashes and single dots are removed, a
  // leading slash still means below the folder, and a link that stays inside keeps its own name in
  // the result. A path that comes out as the folder itself, such as sub/.., is refused. The
  // accepted files need not exist.
  const struct {
    const char* path;
    bool accepted;
    const char* resolved;
  } cases[] = {
      {"a.txt", true, "/a.txt"},
      {"/Zelvo/Data/a.xml", true, "/Zelvo/Data/a.xml"},
      {"sub//./b.txt", true, "/sub/b.txt"},
      {"inner-link/b.txt", true, "/inner-link/b.txt"},
      {"../a.txt", false, ""},
      {"sub/../../a.txt", false, ""},
      {"sub/..", false, ""},
      {"", false, ""},
      {"/", false, ""},
      {"./.", false, ""},
      {"outer-link/x", false, ""},
      {"outer-link", false, ""},
  };
  for (const auto& c : cases) {
    // A marker value that shows the output string is left alone when a path is refused.
    std::string resolved = "untouched";
    EXPECT_EQ(ZipUtilities::resolveInsideFolder(folder, c.path, resolved), c.accepted) << c.path;
    EXPECT_EQ(resolved, c.accepted ? folder + c.resolved : std::string("untouched")) << c.path;
  }
  std::string resolved;
  // The folder has rules too: an empty, a relative or a missing one is refused, whatever the path.
  EXPECT_FALSE(ZipUtilities::resolveInsideFolder("", "a.txt", resolved));
  EXPECT_FALSE(ZipUtilities::resolveInsideFolder("relative/folder", "a.txt", resolved));
  EXPECT_FALSE(ZipUtilities::resolveInsideFolder(folder + "/missing", "a.txt", resolved));
}

// A user store in the test's own folder, with the pack's content folder inside it and a game
// database under the game's key.
class ArchiveDescriptionTest : public ::testing::Test {
protected:
  void SetUp() override {
    mStore = ZelvoTest::testOutputDir();
    // Two levels below the store, so ../../elsewhere seen from the pack is exactly mOutside.
    mPack = mStore + "/ZEPT/Content";
    mOutside = mStore + "/elsewhere";
    fs::create_directories(mPack);
    fs::create_directories(mOutside);
    Orvane::FileManager::getInstancePtr()->mDefaultHandler->addUserStore(mStore);
    const std::string db = mStore + "/game.db";
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    // The UNIQUE column gives scripts a simple way to fail: inserting a name a second time is an
    // error.
    ASSERT_EQ(sqlite3_exec(handle, "CREATE TABLE Items (Name TEXT UNIQUE);", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The raw connection is closed before the database manager opens the same file under the
    // game's key.
    sqlite3_close(handle);
    ASSERT_TRUE(DatabaseManager::openDatabase(db, kGameKey));
  }
  void TearDown() override {
    // The file manager was given a bare pointer, so the handler leaves the chain before mHandler
    // destroys it.
    if (mHandler) Orvane::FileManager::getInstancePtr()->removeFileHandler(mHandler.get());
    DatabaseManager::closeDatabase(kGameKey);
    // Only one test opens this key; in the others the call meets a key with nothing open.
    DatabaseManager::closeDatabase(kOtherKey);
  }

  // Replaces an existing file and creates missing parent folders. Binary mode keeps line ends as
  // given, and the temporary stream closes at the end of the statement, so the file is complete
  // for the next read.
  static void write(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // Looks at a link itself and not at its target, so a deleted link counts as gone even while the
  // file it pointed to remains.
  static bool exists(const std::string& path) { return fs::exists(fs::symlink_status(path)); }

  // Writes the description into the pack and applies it.
  std::string apply(const std::string& body, bool deleteDescription = false,
                    int scriptKey = ZipUtilities::DEFAULT_SCRIPT_DATABASE_KEY) {
    // The same file is rewritten on each call. Its path is returned so that a caller can check
    // whether the description itself was deleted.
    const std::string path = mPack + "/description.xml";
    write(path, "<ArchiveDescription>" + body + "</ArchiveDescription>");
    ZipUtilities::LoadArchiveDescription(path, mPack, deleteDescription, scriptKey);
    return path;
  }

  static std::vector<std::string> items() {
    std::vector<std::string> names;
    // Sorted by name, so comparisons do not depend on the order in which rows were inserted.
    Orvane::DatabaseIterator it(kGameKey, "Name", "Items", "", "Name ASC");
    while (it.next()) names.push_back(it.getStringAtIndex(0));
    return names;
  }

  std::string mStore, mPack, mOutside;
  std::unique_ptr<ZelvoTest::DeferredFileHandler> mHandler;
};

TEST_F(ArchiveDescriptionTest, VersionedDeletesKeepOnlyFilesAtLeastAsNew) {
  // The version comes from the .ver file beside the image. With version='3' on the delete entry,
  // number 3 or 4 keeps the image and 2 does not. A version file that is missing, broken, without
  // a number or under another root protects nothing, and a delete without a version ignores the
  // .ver file, even at 9.
  const struct {
    const char* name;
    const char* versionFile;  // null: none
    const char* versionAttribute;
    bool stays;
  } cases[] = {
      {"same", "<Version number='3'/>", "3", true},
      {"newer", "<Version number='4'/>", "3", true},
      {"older", "<Version number='2'/>", "3", false},
      {"missing", nullptr, "3", false},
      {"nonumber", "<Version/>", "3", false},
      {"wrongroot", "<Release number='9'/>", "3", false},
      {"broken", "<Version number='9'", "3", false},
      {"unversioned", "<Version number='9'/>", nullptr, false},
  };
  std::string entries;
  for (const auto& c : cases) {
    write(mPack + "/Zelvo/" + c.name + ".png", "old");
    if (c.versionFile != nullptr) write(mPack + "/Zelvo/" + c.name + ".ver", c.versionFile);
    // All entries go into a single description, so one that keeps its file must not stop those
    // after it.
    entries += std::string("<DeleteFile relative='1' path='/Zelvo/") + c.name + ".png'" +
               (c.versionAttribute ? std::string(" version='") + c.versionAttribute + "'" : "") + "/>";
  }
  apply("<DeleteFiles>" + entries + "</DeleteFiles>");
  for (const auto& c : cases) {
    EXPECT_EQ(exists(mPack + "/Zelvo/" + c.name + ".png"), c.stays) << c.name;
    if (c.versionFile != nullptr) {
      // Deleting the image leaves its version file in place.
      EXPECT_TRUE(exists(mPack + "/Zelvo/" + c.name + ".ver")) << c.name;
    }
  }
}

TEST_F(ArchiveDescriptionTest, TheDescriptionIsDeletedWhenAskedEvenIfItIsNoDescription) {
  const std::string path = mPack + "/description.xml";
  write(path, "<SomethingElse/>");
  // The root is wrong, so there is nothing to apply, yet the request to delete the description
  // still holds.
  ZipUtilities::LoadArchiveDescription(path, mPack, true);
  EXPECT_FALSE(exists(path));

  EXPECT_TRUE(exists(apply("<Files/>", false)));
  EXPECT_FALSE(exists(apply("<Files/>", true)));
  // Nothing was read: nothing is applied or deleted, and nothing breaks.
  ZipUtilities::LoadArchiveDescription(mPack + "/absent.xml", mPack, true);
}

TEST_F(ArchiveDescriptionTest, AHostileDescriptionChangesNothingOutsideThePack) {
  const std::string victim = mOutside + "/victim.txt";
  write(victim, "keep");
  // Makes sub a real folder, so sub/.. below names the pack itself and not a missing path.
  write(mPack + "/sub/keep.txt", "keep");
  // A folder link and a file link, both inside the pack and both leading out. Their names look
  // harmless as text, so refusing them takes a look at the file system.
  fs::create_directory_symlink(mOutside, mPack + "/escape");
  fs::create_symlink(victim, mPack + "/victim-link");
  write(mOutside + "/evil.sql", "INSERT INTO Items VALUES ('evil');");
  // Covers scripts and deletes in one description: absolute paths, paths that climb out with ..,
  // paths through the links, and two that name the pack's own folder.
  apply(
      "<Files><SQLScripts><Script databaseKey='1000' path='../elsewhere/evil.sql'/>"
      "<Script databaseKey='1000' path='escape/evil.sql'/></SQLScripts></Files>"
      "<DeleteFiles>"
      "<DeleteFile path='" +
      victim +
      "'/>"
      "<DeleteFile relative='1' path='" +
      victim +
      "'/>"  // joined below the pack: names nothing
      "<DeleteFile relative='1' path='../../elsewhere/victim.txt'/>"
      "<DeleteFile relative='1' path='sub/../../../elsewhere/victim.txt'/>"
      "<DeleteFile relative='1' path='escape/victim.txt'/>"
      "<DeleteFile relative='1' path='victim-link'/>"
      "<DeleteFile relative='1' path='sub/..'/>"
      "<DeleteFile relative='1' path='.'/>"
      "</DeleteFiles>");
  EXPECT_TRUE(exists(victim));
  // A script that ran without error is deleted, so finding this one still there is a second sign,
  // next to the empty table, that it did not run.
  EXPECT_TRUE(exists(mOutside + "/evil.sql"));
  EXPECT_TRUE(exists(mPack + "/sub/keep.txt"));
  EXPECT_TRUE(exists(mPack + "/escape"));
  // The link is left in place as well: an entry that leads outside is refused whole and not
  // reduced to removing the link.
  EXPECT_TRUE(exists(mPack + "/victim-link"));
  EXPECT_TRUE(items().empty());
}

TEST_F(ArchiveDescriptionTest, DeletionAgainstAnotherPacksRootIsRefused) {
  // The same description applied for a pack whose folder does not hold the file.
  const std::string otherPack = mStore + "/ZEPT/Other";
  fs::create_directories(otherPack);
  write(mPack + "/Zelvo/old.png", "old");
  const std::string path = mPack + "/description.xml";
  // Both entries point at the real file, one by its absolute path and one by climbing from the
  // other pack's folder into this one.
  write(path,
        "<ArchiveDescription><DeleteFiles><DeleteFile path='" + mPack +
            "/Zelvo/old.png'/>"
            "<DeleteFile relative='1' path='../Content/Zelvo/old.png'/></DeleteFiles></ArchiveDescription>");
  ZipUtilities::LoadArchiveDescription(path, otherPack, false);
  EXPECT_TRUE(exists(mPack + "/Zelvo/old.png"));
  // Now the pack is the file's own. The second entry climbs out and comes back in, ending at a
  // file inside the pack, and it is refused too.
  ZipUtilities::LoadArchiveDescription(path, mPack, false);
  EXPECT_TRUE(exists(mPack + "/Zelvo/old.png")) << "an absolute path is refused even inside the pack";
}

TEST_F(ArchiveDescriptionTest, ScriptsRunInOneTransactionAndLeaveOnlyWhenTheyRanClean) {
  write(mPack + "/good.sql", "INSERT INTO Items VALUES ('a');\nINSERT INTO Items VALUES ('b');\n");
  apply("<Files><SQLScripts><Script databaseKey='1000' path='good.sql'/></SQLScripts></Files>");
  // Both rows are in and, as the next check shows, the script file is gone, so it will not run a
  // second time.
  EXPECT_EQ(items(), (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(exists(mPack + "/good.sql"));

  // The second statement fails: the third never runs and the first is rolled back.
  write(
      mPack + "/bad.sql",
      "INSERT INTO Items VALUES ('c');\nINSERT INTO Items VALUES ('a');\nINSERT INTO Items VALUES ('d');\n");
  // The leading slash still means below the pack's folder, not the root of the file system.
  apply("<Files><SQLScripts><Script databaseKey='1000' path='/bad.sql'/></SQLScripts></Files>");
  // The name 'a' is left from the good script, so the second insert breaks the UNIQUE rule and 'c'
  // is undone with it. The script file stays.
  EXPECT_EQ(items(), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(exists(mPack + "/bad.sql"));
}

TEST_F(ArchiveDescriptionTest, ScriptsCannotLeaveTheirTransactionOrTheirDatabase) {
  const std::string other = mStore + "/other.db";
  const struct {
    const char* name;
    std::string text;
  } scripts[] = {
      {"commit.sql", "INSERT INTO Items VALUES ('x');\nCOMMIT;\nINSERT INTO Items VALUES ('a'||'');\n"},
      {"savepoint.sql", "SAVEPOINT s;\nINSERT INTO Items VALUES ('y');\nRELEASE s;\n"},
      {"attach.sql", "ATTACH DATABASE '" + other + "' AS o;\nCREATE TABLE o.T (A);\n"},
      {"rekey.sql", "INSERT INTO Items VALUES ('z');\nPRAGMA rekey = 'lockout';\n"},
      {"hexkey.sql", "INSERT INTO Items VALUES ('z');\nPRAGMA HexKey = \"x'00'\";\n"},
  };
  for (const auto& script : scripts) {
    write(mPack + "/" + script.name, script.text);
    apply(std::string("<Files><SQLScripts><Script databaseKey='1000' path='") + script.name +
          "'/></SQLScripts></Files>");
    // The scripts share one table, so a row that slipped through would also fail the passes after
    // it.
    EXPECT_TRUE(items().empty()) << script.name;
    EXPECT_TRUE(exists(mPack + "/" + script.name)) << script.name;
  }
  // Had the ATTACH been let through, creating a table in it would have left this file on disk.
  EXPECT_FALSE(exists(other));
}

TEST_F(ArchiveDescriptionTest, ScriptsRunOnlyOnTheAllowedKeyAndOnlyFromThePack) {
  const std::string otherDb = mStore + "/second.db";
  sqlite3* handle = nullptr;
  ASSERT_EQ(sqlite3_open_v2(otherDb.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
            SQLITE_OK);
  sqlite3_exec(handle, "CREATE TABLE Items (Name TEXT);", nullptr, nullptr, nullptr);
  sqlite3_close(handle);
  ASSERT_TRUE(DatabaseManager::openDatabase(otherDb, kOtherKey));

  write(mPack + "/up.sql", "INSERT INTO Items VALUES ('up');\n");
  // The description asks for 1001 while the load allows the default key only, so the script
  // neither runs nor is deleted.
  apply("<Files><SQLScripts><Script databaseKey='1001' path='up.sql'/></SQLScripts></Files>");
  EXPECT_EQ(Orvane::DatabaseManager::numResults(kOtherKey, "Name", "Items", ""), 0);
  EXPECT_TRUE(exists(mPack + "/up.sql"));

  // Uses the script that stayed behind above. Only the allowed key differs, and this time the
  // insert reaches the second database and leaves the game's table empty.
  apply("<Files><SQLScripts><Script databaseKey='1001' path='up.sql'/></SQLScripts></Files>", false,
        kOtherKey);
  EXPECT_EQ(Orvane::DatabaseManager::numResults(kOtherKey, "Name", "Items", ""), 1);
  EXPECT_TRUE(items().empty());

  // A handler ahead of the file system offers a script of that name: it is not the pack's.
  mHandler.reset(new ZelvoTest::DeferredFileHandler(false, "MEMORY"));
  // This script exists only in the handler and not in the pack's folder on disk, so running it
  // would mean that scripts are fetched through the handler chain.
  mHandler->mFiles["/Zelvo/Data/served.sql"] = "INSERT INTO Items VALUES ('served');\n";
  Orvane::FileManager::getInstancePtr()->addFileHandler(10, mHandler.get());
  apply("<Files><SQLScripts><Script databaseKey='1000' path='/Zelvo/Data/served.sql'/></SQLScripts></Files>");
  EXPECT_TRUE(items().empty());
}

TEST_F(ArchiveDescriptionTest, TwoDescriptionsInFlightKeepTheirOwnFolders) {
  const std::string first = mStore + "/ZEPT/First";
  const std::string second = mStore + "/ZEPT/Second";
  // Both folders hold both files, so a delete carried out in the wrong folder would show up as a
  // wrong file missing.
  for (const std::string& folder : {first, second}) {
    write(folder + "/a.png", "a");
    write(folder + "/b.png", "b");
  }
  // Created in deferred mode: requests wait until answerPending is called, which keeps both loads
  // open at the same time.
  mHandler.reset(new ZelvoTest::DeferredFileHandler(true, "DEFERRED"));
  mHandler->mFiles["/first.xml"] =
      "<ArchiveDescription><DeleteFiles><DeleteFile relative='1' "
      "path='/a.png'/></DeleteFiles></ArchiveDescription>";
  mHandler->mFiles["/second.xml"] =
      "<ArchiveDescription><DeleteFiles><DeleteFile relative='1' "
      "path='/b.png'/></DeleteFiles></ArchiveDescription>";
  Orvane::FileManager::getInstancePtr()->addFileHandler(10, mHandler.get());
  ZipUtilities::LoadArchiveDescription("/first.xml", first, false);
  ZipUtilities::LoadArchiveDescription("/second.xml", second, false);
  // Confirms that neither load has been answered yet. Without that overlap the checks below would
  // prove nothing about mixed-up folders.
  ASSERT_EQ(mHandler->pendingCount(), 2u);
  mHandler->answerPending();
  // Each load removed only the file its own description names, and only in the folder passed with
  // it.
  EXPECT_FALSE(exists(first + "/a.png"));
  EXPECT_TRUE(exists(first + "/b.png"));
  EXPECT_TRUE(exists(second + "/a.png"));
  EXPECT_FALSE(exists(second + "/b.png"));
}

// Textures reload only when asked to, atlases unless told not to; both by content name.
class ArchiveTextureTest : public TextureTest::TextureGLTest {
protected:
  // An atlas of one 8 x 8 region named after it.
  std::string atlas(const std::string& name) {
    // Image and description are both served from memory. The region is cached under
    // textureBasePath plus its name, so atlas("kept") yields dir() + "kept-region.png", the name
    // the test looks up.
    const std::string image = dir() + name + ".png";
    mFiles->mFiles[image] = TextureTest::encodePNG(TextureTest::gradient(8, 8));
    const std::string description = dir() + name + ".imagelist";
    mFiles->mFiles[description] = "<ImageList imgSize='8 8' file='" + image + "' textureBasePath='" + dir() +
                                  "'><Image name='" + name + "-region.png' rect='0 0 8 8'/></ImageList>";
    manager()->loadTextureAtlas(description, Orvane::SharedPtr<Orvane::Callback>());
    return description;
  }
  Orvane::SharedPtr<Orvane::Texture> texture(const std::string& name) {
    mFiles->mFiles[name] = TextureTest::encodePNG(TextureTest::gradient(2, 2));
    return manager()->getTexture(name, Orvane::SharedPtr<Orvane::Callback>(),
                                 Orvane::FileManager::PP_TryPlatformTags, false);
  }
  // Reads the manager's table directly, so looking at a texture does not itself request a load.
  Orvane::SharedPtr<Orvane::Texture> cached(const std::string& name) { return manager()->mTextures[name]; }
};

TEST_F(ArchiveTextureTest, ReloadFlagsFollowEachKindsDefault) {
  const std::string plain = dir() + "plain.png", flagged = dir() + "flagged.png";
  // Holding the old textures keeps them alive, so a reloaded texture cannot land at the same
  // address and comparing pointers tells reloaded from untouched.
  const Orvane::SharedPtr<Orvane::Texture> plainBefore = texture(plain), flaggedBefore = texture(flagged);
  const std::string byDefault = atlas("bydefault"), kept = atlas("kept");
  const Orvane::SharedPtr<Orvane::Texture> defaultRegion = cached(dir() + "bydefault-region.png");
  const Orvane::SharedPtr<Orvane::Texture> keptRegion = cached(dir() + "kept-region.png");
  // Without both regions the comparisons below could pass or fail on null pointers.
  ASSERT_TRUE(defaultRegion && keptRegion);

  mFiles->mFiles["/pack/description.xml"] =
      "<ArchiveDescription><Files><Textures><Texture path='" + plain + "'/><Texture path='" + flagged +
      "' reload='1'/></Textures><Atlases><Atlas path='" + byDefault + "'/><Atlas path='" + kept +
      "' reload='0'/></Atlases></Files></ArchiveDescription>";
  Orvane::ZipUtilities::LoadArchiveDescription("/pack/description.xml", "/pack", false);

  // The same object means no reload, a different one means it was read again. The entry without a
  // flag stays for a texture and changes for an atlas.
  EXPECT_EQ(cached(plain), plainBefore);
  EXPECT_NE(cached(flagged), flaggedBefore);
  EXPECT_NE(cached(dir() + "bydefault-region.png"), defaultRegion);
  // Being different is not enough: a region dropped from the cache would differ as well, so it
  // also has to be present.
  EXPECT_TRUE(cached(dir() + "bydefault-region.png"));
  EXPECT_EQ(cached(dir() + "kept-region.png"), keptRegion);
}

// Sounds are refreshed by the name the sound list gives them; tracks by their place in the pack.
class ArchiveSoundTest : public ZelvoTest::SoundTest {};

TEST_F(ArchiveSoundTest, ASoundKeepsItsNameAndARelativeTrackLandsInThePack) {
  mFiles->mFiles["/Zelvo/Audio/a.wav"] = ZelvoTest::squareWav(0.05f, 0.5f);
  mFiles->mFiles["/Zelvo/Audio/new.wav"] = ZelvoTest::squareWav(0.05f, 0.5f);
  // Two of the three listed sounds have data. later.wav has none, which is why the group starts
  // with one missing sound.
  ASSERT_TRUE(
      initWith("<SoundList><Group id='1'><Sound filename='/Zelvo/Audio/a.wav'/>"
               "<Sound filename='/Zelvo/Audio/new.wav'/><Sound filename='/Zelvo/Audio/later.wav'/></Group>"
               "<Music><Group id='4'><Track filename='/Zelvo/Audio/theme1.ogg'/>"
               "<Track filename='/Zelvo/Audio/theme2.ogg'/></Group></Music></SoundList>"));
  // A reference, so the checks after the load see the group as the load has changed it.
  Orvane::SoundManager::SoundGroup& group = manager()->mSoundGroups[1];
  ASSERT_EQ(group.mMissingSounds.size(), 1u);

  ZelvoTest::TemporaryFolder store("tracks");
  ASSERT_TRUE(store.made());
  const std::string content = store / "Content";
  std::filesystem::create_directories(content);
  mFiles->mFiles["/pack/description.xml"] =
      "<ArchiveDescription><Files><Sounds><Sound path='/Zelvo/Audio/later.wav'/></Sounds>"
      "<StreamedTracks><Track path='/Zelvo/Audio/theme2.ogg'/></StreamedTracks></Files></ArchiveDescription>";
  ZipUtilities::LoadArchiveDescription("/pack/description.xml", content, false);

  // The refreshed sound moved from the missing list to the end of the group: 2 + 1 = 3. It keeps
  // the name from the sound list, with no pack folder in front.
  ASSERT_EQ(group.mSounds.size(), 3u);
  EXPECT_EQ(group.mSounds[2].fileName, "/Zelvo/Audio/later.wav");
  EXPECT_FALSE(group.mSounds[2].resource) << "without reload the refreshed sound is not read";
  EXPECT_TRUE(group.mMissingSounds.empty());
  const std::vector<std::string>& live = manager()->mMusicGroups[4].mLiveTracks;
  ASSERT_FALSE(live.empty());
  // A track, unlike a sound, is taken with the pack's folder in front of its path and stands last
  // among the live tracks.
  EXPECT_EQ(live.back(), content + "/Zelvo/Audio/theme2.ogg");
}

// A track path is confined to the pack's folder as scripts and deletions are: a name without a
// leading slash still lands inside it, and a link out of it is not followed.
TEST_F(ArchiveSoundTest, ATrackPathStaysInsideThePack) {
  ZelvoTest::TemporaryFolder store("tracks");
  ASSERT_TRUE(store.made());
  const std::string content = store / "Content";
  std::filesystem::create_directories(content + "/Zelvo");
  std::filesystem::create_directories(store / "Outside");
  // A link inside the pack that leads to a folder beside it, used by the second case.
  std::filesystem::create_directory_symlink(store / "Outside", content + "/Zelvo/Linked");
  // The first path has no leading slash and still gets one between folder and name. The third
  // climbs from Content/Zelvo up to the store and into Outside, a folder that exists, so it is
  // refused for where it leads.
  const struct {
    const char* path;
    std::string taken;  // empty: refused
  } cases[] = {{"Zelvo/Audio/theme1.ogg", content + "/Zelvo/Audio/theme1.ogg"},
               {"/Zelvo/Linked/theme1.ogg", ""},
               {"/Zelvo/../../Outside/theme1.ogg", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Runs the fixture's own tear-down and set-up again so that each case starts without the
    // tracks of the one before. The temporary folder is local to the test and stays.
    TearDown();
    SetUp();
    ASSERT_TRUE(initWith("<SoundList><Music><Group id='4'><Track filename='/Zelvo/Audio/theme1.ogg'/>"
                         "</Group></Music></SoundList>"));
    // A copy and not a reference, because it is compared with the list after the load may have
    // changed it.
    const std::vector<std::string> before = manager()->mMusicGroups[4].mLiveTracks;
    mFiles->mFiles["/pack/description.xml"] = std::string("<ArchiveDescription><Files><StreamedTracks><Track path='") +
                                              c.path + "'/></StreamedTracks></Files></ArchiveDescription>";
    ZipUtilities::LoadArchiveDescription("/pack/description.xml", content, false);
    const std::vector<std::string>& live = manager()->mMusicGroups[4].mLiveTracks;
    if (c.taken.empty()) {
      // A refused track leaves the whole list as it was, with nothing added, removed or moved.
      EXPECT_EQ(live, before);
    } else {
      ASSERT_FALSE(live.empty());
      EXPECT_EQ(live.back(), c.taken);
    }
  }
}

}  // namespace
