// The shell's side of the linked cloud folder: the link's report configures the file handler,
// start-up registers it, and the editor's listing, upload, reload, link query and unlink requests
// reach the folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "CloudFolderFixture.h"
#include "MessageBridgeFixture.h"
#include "TemporaryFolder.h"
#include "foundation/MainThread.h"

namespace ZelvoTest {
namespace {

// Runs the message bridge with a recording service in place of the cloud account. Requests go in
// through send or the controller; what reaches the cloud is read from mService->calls and what
// reaches the screens from mLog. The service's replies are delivered by hand, so a test can look
// at the state between request and answer.
class CloudFolderBridgeTest : public MessageBridgeTest {
protected:
  void SetUp() override {
    ZelvoPlatform::MainThread::markCurrentThreadAsMain();
    // The handler is a shared instance, so settings from an earlier test are dropped before the
    // controller can configure it.
    DropboxFileHandler::resetSharedForTests();
    // Created ahead of the base SetUp because addServices hands this pointer over to the
    // controller's services.
    mService = std::make_shared<RecordingCloudFolder>();
    mService->linked = true;
    MessageBridgeTest::SetUp();
    ASSERT_TRUE(mTemporary.made());
    mBundle = mTemporary.path();
    std::filesystem::create_directories(mBundle / "Content" / "Levels");
    // Two files with an extension the cloud serves and one without, which the listing test relies
    // on.
    for (const char* name : {"a.png", "b.png", "c.hs"})
      std::ofstream(mBundle / "Content" / "Levels" / name) << "x";
    ZelvoPlatform::ZelvoGameViewController::StartupSettings startup;
    startup.contentFolder = (mBundle / "Content").string();
    mViewController->setStartupSettings(startup);
  }
  void TearDown() override {
    MessageBridgeTest::TearDown();
    DropboxFileHandler::resetSharedForTests();
    ZelvoPlatform::MainThread::drain();
  }
  void addServices(ZelvoPlatform::ZelvoGameViewController::Services& services) override {
    services.cloudFolder = mService;
    // This identifier turns up as the first component of every cloud path the tests expect, as in
    // /zelvo.test/Content/Levels.
    services.settings.bundleIdentifier = "zelvo.test";
    services.settings.cloudFolderAppKey = "test-key";
    services.settings.cloudFolderAppSecret = "test-secret";
  }
  // Linked and registered, as start-up leaves it.
  void link() {
    // Linking comes first, since its report configures the handler that the next call registers.
    // Both logs are then emptied so a test sees only what its own requests cause.
    mViewController->linkCloudFolder();
    mViewController->addCloudFolderHandler();
    mService->calls.clear();
    mLog.clear();
  }
  // Matches a whole log line, so the expected text must include every property in the order
  // logged.
  bool logged(const std::string& line) const {
    return std::find(mLog.begin(), mLog.end(), line) != mLog.end();
  }

  std::shared_ptr<RecordingCloudFolder> mService;
  ZelvoTest::TemporaryFolder mTemporary{"cloud-bridge"};
  std::filesystem::path mBundle;
};

TEST_F(CloudFolderBridgeTest, TheLinksReportConfiguresTheHandlerAndStartUpRegistersIt) {
  link();
  DropboxFileHandler* handler = DropboxFileHandler::getInstancePtr();
  EXPECT_EQ(handler->mResources, mViewController->dropboxResource.get());
  EXPECT_EQ(handler->mBasePaths, std::vector<std::string>{"Content"});
  EXPECT_EQ(handler->mAllowedExtensions, (std::set<std::string>{".editordata", ".png", ".ps", ".xml"}));
  EXPECT_EQ(handler->mIgnoredFiles.size(), 3u);
  EXPECT_EQ(handler->mIgnoredFolders,
            (std::set<std::string>{"/Zelvo/Audio/", "/Zelvo/Curves/", "/Zelvo/Textures/"}));
  EXPECT_TRUE(mViewController->cloudFolderHandlerAdded);
  std::vector<FileAnswer> answers;
  // The request path is extended on its way to the cloud: identifier, then base path, then the
  // path asked for, giving /zelvo.test/Content/Zelvo/Data/level.xml.
  Orvane::FileManager::getInstancePtr()->readFile(
      "/Zelvo/Data/level.xml", Orvane::SharedPtr<Orvane::Callback>(new AnswerRecorder(answers, true)),
      Orvane::PropertyList(), Orvane::FileManager::PP_ExactName);
  ASSERT_FALSE(mService->calls.empty());
  // Searching backwards from position 0 makes this a prefix test, leaving the rest of the recorded
  // call unchecked.
  EXPECT_EQ(mService->calls.back().rfind("loadFile /zelvo.test/Content/Zelvo/Data/level.xml ", 0), 0u);
  // A second link after an unlink keeps one base path.
  send(Zelvo::MSG_DEV_UNLINK);
  EXPECT_FALSE(logged("screen 1009"));
  EXPECT_FALSE(mViewController->cloudFolderHandlerAdded);
  // The service now recognises the link address below as its own, which lets handleURL complete a
  // second link.
  mService->ownLinkPrefix = "db-test://";
  EXPECT_TRUE(mViewController->handleURL("db-test://1/connect"));
  // A second configuration that appended instead of replacing would show up here as Content listed
  // twice.
  EXPECT_EQ(handler->mBasePaths, std::vector<std::string>{"Content"});
}

TEST_F(CloudFolderBridgeTest, ListingsMergeTheCloudsNamesWithTheBundlesWhenTheFolderAnswers) {
  link();
  send(Zelvo::MSG_DEV_LIST_FILES, props({{"dir", "/Content/Levels"}, {"extension", "png"}}));
  // Only the metadata request has gone out; the screen must get no listing until the folder's
  // contents arrive.
  EXPECT_EQ(mService->calls, std::vector<std::string>{"loadMetadata /zelvo.test/Content/Levels"});
  EXPECT_FALSE(std::any_of(mLog.begin(), mLog.end(),
                           [](const std::string& l) { return l.rfind("screen 1004", 0) == 0; }));
  CloudFolderClient::Metadata folder;
  folder.path = "/zelvo.test/Content/Levels";
  folder.isDirectory = true;
  // b.png is in both places, Z.png only in the cloud, and x.hs has the wrong extension. The merged
  // answer is therefore the cloud's two png files with full paths, then the bundle's a.png by bare
  // name, a count of 3.
  for (const char* name : {"b.png", "Z.png", "x.hs"}) {
    CloudFolderClient::Metadata child;
    child.path = folder.path + "/" + name;
    folder.contents.push_back(child);
  }
  // Stands in for the service's reply, which is what releases the waiting listing.
  mViewController->dropboxResource->loadedMetadata(folder);
  EXPECT_TRUE(
      logged("screen 1004 0=/zelvo.test/Content/Levels/b.png 1=/zelvo.test/Content/Levels/Z.png "
             "2=a.png count=3"));
  // An extension the cloud does not serve is answered at once from the bundle.
  mLog.clear();
  mService->calls.clear();
  send(Zelvo::MSG_DEV_LIST_FILES, props({{"dir", "/Content/Levels"}, {"extension", "hs"}}));
  EXPECT_TRUE(mService->calls.empty());
  EXPECT_TRUE(logged("screen 1004 0=c.hs count=1"));
}

TEST_F(CloudFolderBridgeTest, UploadReloadQueryAndUnlinkReachTheFolder) {
  link();
  // The destination is split for the upload into the file name level.xml and its folder, which
  // gets the identifier in front.
  send(Zelvo::MSG_DEV_SAVE_FILE,
       props({{"src", "/tmp/level.xml"}, {"dest", "Content/Zelvo/Levels/level.xml"}}));
  EXPECT_EQ(mService->calls,
            std::vector<std::string>{"uploadFile level.xml /zelvo.test/Content/Zelvo/Levels /tmp/level.xml"});
  // The save is not confirmed at the moment the upload is merely requested.
  EXPECT_FALSE(logged("screen 1005 dest=Content/Zelvo/Levels/level.xml src=/tmp/level.xml"));
  // Plants a failed path so that the reload has something to forget; otherwise the empty check
  // below would prove nothing.
  mViewController->dropboxResource->loadMetadataFailed({"gone", "/zelvo.test/Content/Zelvo", ""});
  send(Zelvo::MSG_DEV_RELOAD_FILES);
  EXPECT_TRUE(mViewController->dropboxResource->failedPaths().empty());
  EXPECT_TRUE(logged("screen 1006"));
  send(Zelvo::MSG_DEV_QUERY_LINKED);
  EXPECT_TRUE(logged("screen 1008 loggedIn=1"));
  mLog.clear();
  send(Zelvo::MSG_DEV_UNLINK);
  EXPECT_EQ(mService->calls.back(), "unlinkAll");
  send(Zelvo::MSG_DEV_QUERY_LINKED);
  EXPECT_TRUE(logged("screen 1008 loggedIn=0"));
  mService->calls.clear();
  std::vector<FileAnswer> answers;
  // The same read that reaches the cloud while linked must make no service call once unlinked.
  Orvane::FileManager::getInstancePtr()->readFile(
      "/Zelvo/Data/level.xml", Orvane::SharedPtr<Orvane::Callback>(new AnswerRecorder(answers, true)),
      Orvane::PropertyList(), Orvane::FileManager::PP_ExactName);
  EXPECT_TRUE(mService->calls.empty());
}

// The service itself reports being linked here, but neither linkCloudFolder nor
// addCloudFolderHandler has run. The link query must therefore answer 0 and nothing may reach the
// service.
TEST_F(CloudFolderBridgeTest, WithoutAFolderTheRequestsDoNothingButAnswer) {
  send(Zelvo::MSG_DEV_SAVE_FILE, props({{"src", "/tmp/level.xml"}, {"dest", "Content/level.xml"}}));
  send(Zelvo::MSG_DEV_RELOAD_FILES);
  send(Zelvo::MSG_DEV_UNLINK);
  send(Zelvo::MSG_DEV_QUERY_LINKED);
  EXPECT_TRUE(mService->calls.empty());
  EXPECT_TRUE(logged("screen 1008 loggedIn=0"));
  EXPECT_FALSE(mViewController->handleURL("db-test://1/connect"));
}

TEST_F(CloudFolderBridgeTest, AFolderLinkedLaterAnswersTheLinkThroughHandleURL) {
  // An account not yet linked makes linkCloudFolder go on from starting the session to asking for
  // a link, and the handler stays unwanted until the link address comes back.
  mService->linked = false;
  mViewController->linkCloudFolder();
  EXPECT_EQ(mService->calls, (std::vector<std::string>{"start", "link"}));
  EXPECT_FALSE(mViewController->shouldAddDropboxHandler);
  // A foreign address must be declined before the genuine one is tried, so the flag checked last
  // can only come from the latter.
  EXPECT_FALSE(mViewController->handleURL("https://elsewhere.example/"));
  EXPECT_TRUE(mViewController->handleURL("db-test://1/connect"));
  EXPECT_TRUE(mViewController->shouldAddDropboxHandler);
}

}  // namespace
}  // namespace ZelvoTest
