/*
 * Drives a cloud folder that is really a directory on disk. A test makes calls on mClient, the
 * answers are queued for the main thread, a drain delivers them to ReportLog, and the text lines
 * are compared with the expected ones, often along with the files on disk. The thread must be
 * marked as main before the first call. The last test takes a longer way: the folder becomes the
 * session of a resource loader, which chooses between cloud and bundle files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "CloudFolderFixture.h"
#include "LocalCloudFolder.h"
#include "TemporaryFolder.h"

namespace ZelvoTest {
namespace {

// Turns each callback into one line of text, so a whole exchange, order included, is checked with
// a single comparison.
class ReportLog : public CloudFolderClient::Receiver {
public:
  void loadedMetadata(const CloudFolderClient::Metadata& metadata) override {
    // A folder /a holding folder b and file c gives "metadata /a folder: /a/b/ /a/c"; the slash
    // behind a child marks a folder.
    std::string line = "metadata " + metadata.path + (metadata.isDirectory ? " folder:" : " file");
    for (const auto& child : metadata.contents) line += " " + child.path + (child.isDirectory ? "/" : "");
    lines.push_back(line);
  }
  void loadMetadataFailed(const CloudFolderClient::Error& error) override {
    lines.push_back("metadata failed " + error.path);
  }
  void loadedFile(const std::string& localPath) override { lines.push_back("downloaded " + localPath); }
  void loadFileFailed(const CloudFolderClient::Error& error) override {
    lines.push_back("download failed " + error.path + " " + error.destinationPath);
  }
  void uploadedFile(const std::string& destination, const std::string& source) override {
    lines.push_back("uploaded " + destination + " " + source);
  }
  void uploadFileFailed(const CloudFolderClient::Error& error) override {
    lines.push_back("upload failed " + error.path);
  }
  std::vector<std::string> lines;
};

class LocalCloudFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    ZelvoPlatform::MainThread::markCurrentThreadAsMain();
    ASSERT_TRUE(mTemporary.made());
    mBase = mTemporary.path();
    // level.xml is the one file in the account at the start. secret.txt lies beside the account,
    // exactly where /../secret.txt would lead if dots could climb out.
    write(mBase / "account" / "app" / "Content" / "Zelvo" / "Data" / "level.xml", "cloud level");
    std::filesystem::create_directories(mBase / "account" / "app" / "Content" / "Zelvo" / "Levels");
    write(mBase / "secret.txt", "outside");
    mFolder = std::make_shared<LocalCloudFolder>((mBase / "account").string());
    mClient = mFolder->createClient(&mReports);
  }
  // Runs whatever is still queued while mReports is alive, so no report is left over for the next
  // test.
  void TearDown() override { ZelvoPlatform::MainThread::drain(); }
  static void write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // Reports come on a later turn of the main thread, never inside the call.
  std::vector<std::string> afterTheCall() {
    // Catches a report delivered inside the call itself. The clear below keeps this check valid
    // when a test goes through several rounds.
    EXPECT_TRUE(mReports.lines.empty());
    ZelvoPlatform::MainThread::drain();
    std::vector<std::string> lines = mReports.lines;
    mReports.lines.clear();
    return lines;
  }

  ZelvoTest::TemporaryFolder mTemporary{"local-cloud"};
  std::filesystem::path mBase;
  std::shared_ptr<LocalCloudFolder> mFolder;
  std::shared_ptr<CloudFolderClient> mClient;
  ReportLog mReports;
};

// Dots and doubled slashes are worked out before the verdict: /app/x/../Content is accepted though
// no folder x exists, while /app/../../secret.txt goes one level down and two up and is refused.
// So are paths without a leading slash.
TEST_F(LocalCloudFolderTest, ServicePathsStayInsideTheFolder) {
  struct Case {
    const char* path;
    bool inside;
    const char* relative;
  };
  const Case cases[] = {
      {"/", true, ""},
      {"/app/Content", true, "app/Content"},
      {"/app/./Content//Zelvo", true, "app/Content/Zelvo"},
      {"/app/x/../Content", true, "app/Content"},
      {"/../secret.txt", false, ""},
      {"/app/../../secret.txt", false, ""},
      {"app/Content", false, ""},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::filesystem::path local;
    ASSERT_EQ(mFolder->resolve(c.path, local), c.inside);
    if (c.inside) {
      // For "/" the result is the account folder itself, whose path relative to itself is "." and
      // not empty, hence the substitution in the expected value.
      EXPECT_EQ(local.lexically_relative(mBase / "account").lexically_normal(),
                std::filesystem::path(c.relative).empty() ? std::filesystem::path(".")
                                                          : std::filesystem::path(c.relative));
    }
  }
}

// Queues four requests and drains once, which shows that reports keep the order of the calls.
// Failures carry the path as it was asked for, with its dots.
TEST_F(LocalCloudFolderTest, MetadataListsAFoldersChildrenByName) {
  mClient->loadMetadata("/app/Content/Zelvo");
  mClient->loadMetadata("/app/Content/Zelvo/Data/level.xml");
  mClient->loadMetadata("/app/Content/Zelvo/none.xml");
  mClient->loadMetadata("/../secret.txt");
  EXPECT_EQ(afterTheCall(),
            (std::vector<std::string>{
                "metadata /app/Content/Zelvo folder: /app/Content/Zelvo/Data/ /app/Content/Zelvo/Levels/",
                "metadata /app/Content/Zelvo/Data/level.xml file",
                "metadata failed /app/Content/Zelvo/none.xml",
                "metadata failed /../secret.txt",
            }));
}

TEST_F(LocalCloudFolderTest, DownloadsAndUploadsCopyFilesAndNeverLeaveTheFolder) {
  const std::string copy = (mBase / "copy.xml").string();
  mClient->loadFile("/app/Content/Zelvo/Data/level.xml", copy);
  mClient->loadFile("/app/Content/Zelvo/Data/none.xml", copy + "2");
  const std::string source = (mBase / "saved.xml").string();
  write(source, "edited level");
  mClient->uploadFile("new.xml", "/app/Content/Zelvo/Levels/Pack", source);
  // Folder and name count together: ".." in /app names the account folder itself, and x.xml in /..
  // a file beside it. The errors keep the joined path unsimplified.
  mClient->uploadFile("..", "/app", source);
  mClient->uploadFile("x.xml", "/..", source);
  EXPECT_EQ(afterTheCall(), (std::vector<std::string>{
                                "downloaded " + copy,
                                "download failed /app/Content/Zelvo/Data/none.xml " + copy + "2",
                                "uploaded /app/Content/Zelvo/Levels/Pack/new.xml " + source,
                                "upload failed /app/..",
                                "upload failed /../x.xml",
                            }));
  std::ifstream downloaded(copy);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(downloaded), {}), "cloud level");
  std::ifstream uploaded(mBase / "account" / "app" / "Content" / "Zelvo" / "Levels" / "Pack" / "new.xml");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(uploaded), {}), "edited level");
  std::ifstream outside(mBase / "secret.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(outside), {}), "outside");
}

// A link in the synced folder could point at any file of the player's: no download reads through
// one, no upload writes through one, no listing shows one, and a file the game is handed or an
// upload is replaced whole, never written through a link in its place.
TEST_F(LocalCloudFolderTest, LinksInTheFolderAreNeitherReadNorWrittenThrough) {
  namespace fs = std::filesystem;
  const fs::path zelvo = mBase / "account" / "app" / "Content" / "Zelvo";
  write(mBase / "profile", "the player's profile");
  // Data gets a link to a file and one to a whole folder for the reading cases, Levels the same
  // pair for uploads and the listing. The targets lie outside the account.
  fs::create_symlink(mBase / "secret.txt", zelvo / "Data" / "private.xml");
  fs::create_directory_symlink(mBase, zelvo / "Data" / "Everything");
  fs::create_symlink(mBase / "profile", zelvo / "Levels" / "mine.xml");
  fs::create_directory_symlink(mBase, zelvo / "Levels" / "Out");
  const std::string source = (mBase / "saved.xml").string();
  write(source, "edited level");
  const std::string into = (mBase / "into.xml").string();
  // This link sits outside the account, at the place where a download is to be saved. Writing
  // through it would overwrite the profile.
  fs::create_symlink(mBase / "profile", into);

  struct Case {
    const char* name;
    std::function<void()> call;
    std::string report;
  };
  // The order matters near the end: the plain upload puts new.xml into Levels, and the listing
  // after it expects that file alone, although mine.xml and Out are still there.
  const Case cases[] = {
      {"a file that is a link", [&] { mClient->loadFile("/app/Content/Zelvo/Data/private.xml", into + "1"); },
       "download failed /app/Content/Zelvo/Data/private.xml " + into + "1"},
      {"a folder that is a link",
       [&] { mClient->loadFile("/app/Content/Zelvo/Data/Everything/secret.txt", into + "2"); },
       "download failed /app/Content/Zelvo/Data/Everything/secret.txt " + into + "2"},
      {"a link in the game's place", [&] { mClient->loadFile("/app/Content/Zelvo/Data/level.xml", into); },
       "downloaded " + into},
      {"an upload over a link", [&] { mClient->uploadFile("mine.xml", "/app/Content/Zelvo/Levels", source); },
       "upload failed /app/Content/Zelvo/Levels/mine.xml"},
      {"an upload into a linked folder",
       [&] { mClient->uploadFile("x.xml", "/app/Content/Zelvo/Levels/Out", source); },
       "upload failed /app/Content/Zelvo/Levels/Out/x.xml"},
      {"an upload below a linked folder",
       [&] { mClient->uploadFile("x.xml", "/app/Content/Zelvo/Levels/Out/New", source); },
       "upload failed /app/Content/Zelvo/Levels/Out/New/x.xml"},
      {"a plain upload", [&] { mClient->uploadFile("new.xml", "/app/Content/Zelvo/Levels", source); },
       "uploaded /app/Content/Zelvo/Levels/new.xml " + source},
      {"a listing", [&] { mClient->loadMetadata("/app/Content/Zelvo/Levels"); },
       "metadata /app/Content/Zelvo/Levels folder: /app/Content/Zelvo/Levels/new.xml"},
      {"the metadata of a link", [&] { mClient->loadMetadata("/app/Content/Zelvo/Data/private.xml"); },
       "metadata failed /app/Content/Zelvo/Data/private.xml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.call();
    EXPECT_EQ(afterTheCall(), std::vector<std::string>{c.report});
  }
  auto text = [](const fs::path& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), {});
  };
  EXPECT_EQ(text(mBase / "profile"), "the player's profile");
  EXPECT_EQ(text(mBase / "secret.txt"), "outside");
  EXPECT_FALSE(fs::exists(mBase / "x.xml"));
  EXPECT_FALSE(fs::exists(mBase / "New"));
  EXPECT_FALSE(fs::exists(into + "1"));
  EXPECT_FALSE(fs::exists(into + "2"));
  // The successful download put a regular file where the link was; with the unchanged profile,
  // this shows that the link was replaced and not followed.
  EXPECT_FALSE(fs::is_symlink(into));
  EXPECT_EQ(text(into), "cloud level");
  EXPECT_EQ(text(zelvo / "Levels" / "new.xml"), "edited level");
  std::vector<std::string> left;
  // Directory iteration has no set order, hence the sort. The links are expected here too, since a
  // refusal must not delete them.
  for (const auto& entry : fs::directory_iterator(zelvo / "Levels")) left.push_back(entry.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"Out", "mine.xml", "new.xml"})) << "no temporary file is left";
}

// A folder of more entries than any folder of levels is refused rather than listed whole.
TEST_F(LocalCloudFolderTest, AFolderOfTooManyEntriesIsNotListed) {
  const std::filesystem::path crowded = mBase / "account" / "app" / "Crowded";
  std::filesystem::create_directories(crowded);
  // Constructing the stream is enough to create an empty file, and the names 0 to 4095 give
  // exactly 4096 entries, the largest count still listed.
  for (int i = 0; i < 4096; ++i) std::ofstream(crowded / std::to_string(i)).flush();
  mClient->loadMetadata("/app/Crowded");
  std::vector<std::string> lines = afterTheCall();
  ASSERT_EQ(lines.size(), 1u);
  // Compares the first 28 characters, 9 for "metadata ", 12 for the path and 7 for " folder", and
  // leaves out the 4096 children behind them.
  EXPECT_EQ(lines[0].compare(0, 28, "metadata /app/Crowded folder"), 0);
  std::ofstream(crowded / "one more").flush();
  mClient->loadMetadata("/app/Crowded");
  EXPECT_EQ(afterTheCall(), std::vector<std::string>{"metadata failed /app/Crowded"});
}

TEST_F(LocalCloudFolderTest, UnlinkingAndLinkingGoThroughItsOwnLinks) {
  EXPECT_TRUE(mFolder->isLinked());
  mFolder->unlinkAll();
  EXPECT_FALSE(mFolder->isLinked());
  // The return value says whether the address was one of its own, not whether the folder is now
  // linked: cancel returns true and leaves it unlinked, connect returns true and links it.
  EXPECT_FALSE(mFolder->handleOpenURL("zelvocloud://other"));
  EXPECT_FALSE(mFolder->handleOpenURL("https://example.com/connect"));
  EXPECT_TRUE(mFolder->handleOpenURL("zelvocloud://cancel"));
  EXPECT_FALSE(mFolder->isLinked());
  EXPECT_TRUE(mFolder->handleOpenURL("zelvocloud://connect"));
  EXPECT_TRUE(mFolder->isLinked());
  LocalCloudFolder missing((mBase / "nowhere").string());
  EXPECT_FALSE(missing.isLinked());
}

TEST_F(LocalCloudFolderTest, ReportsForAClientThatWentAreDropped) {
  mClient->loadMetadata("/app");
  // The report is already queued when the client goes. mReports lives on, so a report that still
  // got through would be seen.
  mClient.reset();
  mFolder.reset();
  ZelvoPlatform::MainThread::drain();
  EXPECT_TRUE(mReports.lines.empty());
}

// The whole chain: a linked local folder shadows the bundle's files of allowed extensions only.
TEST_F(CloudFolderTest, ALinkedLocalFolderShadowsTheBundleForAllowedExtensionsOnly) {
  const std::filesystem::path account = mFolder / "account";
  // The loader looks under the bundle identifier and then Content: with zelvo.test,
  // /Zelvo/Data/level.xml is found at zelvo.test/Content/Zelvo/Data/level.xml in the account.
  writeFile(account / "zelvo.test" / "Content" / "Zelvo" / "Data" / "level.xml", "cloud level");
  writeFile(account / "zelvo.test" / "Content" / "Zelvo" / "Data" / "crate.hs", "cloud object");
  writeFile(mFolder / "bundle" / "Zelvo" / "Data" / "level.xml", "bundle level");
  writeFile(mFolder / "bundle" / "Zelvo" / "Data" / "crate.hs", "bundle object");
  // The account has no menu.xml, so the bundle answers despite the allowed extension. crate.hs is
  // in both places and comes from the bundle because of its extension.
  writeFile(mFolder / "bundle" / "Zelvo" / "Data" / "menu.xml", "bundle menu");
  auto folder = std::make_shared<LocalCloudFolder>(account.string());
  DropboxResources::Environment environment;
  environment.session = folder;
  environment.bundleIdentifier = "zelvo.test";
  environment.temporaryFolder = (mFolder / "tmp").string();
  mResources = std::make_unique<DropboxResources>(nullptr, "key", "secret", &mDelegate, environment);
  DropboxFileHandler::getInstancePtr()->init(mResources.get());
  for (const char* path : {"/Zelvo/Data/level.xml", "/Zelvo/Data/crate.hs", "/Zelvo/Data/menu.xml"})
    read(path);
  // Keeps the main thread running until the three answers are in. Stopping here on a timeout
  // matters, because the map lookups below would quietly create empty entries.
  ASSERT_TRUE(ZelvoPlatform::MainThread::runUntil([this]() { return mAnswers.size() == 3; }, 60));
  std::map<std::string, std::string> contents;
  for (const FileAnswer& answer : mAnswers) contents[answer.path] = answer.handler + ":" + answer.content;
  EXPECT_EQ(contents["/Zelvo/Data/level.xml"], "DROPBOX:cloud level");
  EXPECT_EQ(contents["/Zelvo/Data/crate.hs"], "FILE_SYSTEM:bundle object");
  EXPECT_EQ(contents["/Zelvo/Data/menu.xml"], "FILE_SYSTEM:bundle menu");
}

}  // namespace
}  // namespace ZelvoTest
