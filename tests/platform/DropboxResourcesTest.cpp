/*
 * Exercises the session, cache and listing logic behind the cloud folder against a recording
 * service. The tests start requests through mResources or the fixture's read and exists, deliver
 * the service's answers by hand, and compare the recorded calls with the delegate's reports and
 * mAnswers. Tests of start-up replace mService first and then call makeResources, because the
 * session begins while the resources are created.
 */
#include <gtest/gtest.h>

#include "CloudFolderFixture.h"

namespace ZelvoTest {
namespace {

typedef CloudFolderTest DropboxResourcesTest;

// Remote folder that the fixture's paths below /Zelvo/Data map to.
const std::string kData = "/zelvo.test/Content/Zelvo/Data";

TEST_F(DropboxResourcesTest, ALinkedSessionStartsAtCreationWithTheRootAndThePump) {
  mService = std::make_shared<RecordingCloudFolder>();
  // Has to be set before makeResources, which starts the session and looks at the link.
  mService->linked = true;
  mDelegate.reports.clear();
  makeResources();
  EXPECT_EQ(mService->calls, (std::vector<std::string>{"start", "createClient", "loadMetadata /zelvo.test"}));
  EXPECT_EQ(mDelegate.reports, std::vector<std::string>{"InitSuccess"});
  EXPECT_TRUE(mResources->pumpRunning());
  EXPECT_EQ(mResources->getRootPath(), "/zelvo.test");
  // "NONE" stands until a tweaker download has been started.
  EXPECT_EQ(mResources->getTweakerDestPath(), "NONE");
}

TEST_F(DropboxResourcesTest, LinkingCompletesOnlyThroughTheSessionsOwnLink) {
  struct Case {
    const char* url;
    bool linkOnOpen;
    bool taken;
    const char* report;  // null: none
  };
  // In the first row the service would link, yet the foreign address is not taken, so no client
  // appears. The cancel link is taken but reports a failure.
  const Case cases[] = {
      {"https://elsewhere.example/x", true, false, nullptr},
      {"db-test://1/connect", true, true, "InitSuccess"},
      {"db-test://1/cancel", false, true, "InitFailOrCancel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    mService = std::make_shared<RecordingCloudFolder>();
    mService->linkOnOpen = c.linkOnOpen;
    mDelegate.reports.clear();
    makeResources();
    EXPECT_EQ(mService->calls, (std::vector<std::string>{"start", "link"}));
    EXPECT_FALSE(mResources->hasClient());
    mResources->saveFile("/tmp/x.xml", "Content/x.xml");  // before start-up: nothing
    EXPECT_EQ(mResources->handleOpenURL(c.url), c.taken);
    EXPECT_EQ(mDelegate.reports.empty(), c.report == nullptr);
    if (c.report != nullptr) {
      EXPECT_EQ(mDelegate.reports, std::vector<std::string>{c.report});
    }
    EXPECT_EQ(mResources->hasClient(), c.linkOnOpen && c.taken);
    EXPECT_EQ(mResources->pumpRunning(), c.linkOnOpen && c.taken);
    // Two calls were recorded at creation and one more follows for the opened address, which makes
    // 3. A completed link adds two start-up calls, which makes 5.
    EXPECT_EQ(mService->calls.size(), c.linkOnOpen && c.taken ? 5u : 3u);
  }
}

TEST_F(DropboxResourcesTest, AnExistsQueryInAnUnknownFolderAsksForTheFolderThenTheFile) {
  struct Case {
    bool fileArrives;
    bool exists;
  };
  // The second pass expects the same two requests again, so an answer about the single file does
  // not stand in for the folder's listing.
  for (const Case& c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.fileArrives);
    mService->calls.clear();
    mAnswers.clear();
    exists("/Zelvo/Data/level.xml");
    EXPECT_EQ(mService->calls,
              (std::vector<std::string>{"loadMetadata " + kData, "loadMetadata " + kData + "/level.xml"}));
    CloudFolderClient::Metadata file;
    file.path = kData + "/level.xml";
    // The folder's own answer is not played here; the answer about the file is enough to finish
    // the query.
    c.fileArrives ? mResources->loadedMetadata(file)
                  : mResources->loadMetadataFailed({"gone", file.path, ""});
    ASSERT_EQ(mAnswers.size(), 1u);
    EXPECT_EQ(mAnswers[0].exists, c.exists);
  }
}

// A folder whose listing failed is remembered, so neither query reaches the service and both end
// as not found. Emptying the cache forgets the failure, and the next query asks for the folder and
// the file again.
TEST_F(DropboxResourcesTest, AFailedFolderAnswersFromTheListsUntilTheCacheIsEmptied) {
  mResources->loadMetadataFailed({"no folder", kData, ""});
  exists("/Zelvo/Data/level.xml");
  read("/Zelvo/Data/level.xml");
  EXPECT_TRUE(mService->calls.empty());
  ASSERT_EQ(mAnswers.size(), 2u);
  EXPECT_FALSE(mAnswers[0].exists);
  EXPECT_FALSE(mAnswers[1].exists);
  mResources->invalidateCache();
  EXPECT_TRUE(mResources->failedPaths().empty());
  exists("/Zelvo/Data/level.xml");
  EXPECT_EQ(mService->calls.size(), 2u);
}

// Emptying the cache must not drop the requests still under way, or their callers would wait
// without an answer.
TEST_F(DropboxResourcesTest, InvalidatingKeepsPendingRequestsWhoseAnswersStillArrive) {
  exists("/Zelvo/Data/level.xml");
  mResources->invalidateCache();
  CloudFolderClient::Metadata file;
  file.path = kData + "/level.xml";
  mResources->loadedMetadata(file);
  ASSERT_EQ(mAnswers.size(), 1u);
  EXPECT_TRUE(mAnswers[0].exists);
}

TEST_F(DropboxResourcesTest, ListingsComeFromTheCacheExceptBelowLevels) {
  const std::string levels = std::string(kRoot) + "/Content/Zelvo/Levels";
  folderArrives(levels, {"a.png", "b.xml", "Pack/", "c.png"});
  mService->calls.clear();
  // The answer lists the folder itself, its subfolder and the two png files; b.xml is filtered
  // out.
  mResources->getFilesInDirectory("/Content/Zelvo/Levels", "png");
  ASSERT_EQ(mDelegate.reports.size(), 2u);
  EXPECT_EQ(mDelegate.reports.back(), "GotFiles /Content/Zelvo/Levels png: " + levels + " " + levels +
                                          "/Pack " + levels + "/a.png " + levels + "/c.png");
  EXPECT_TRUE(mService->calls.empty());
  // Pack is known from its parent's listing but lies below Levels, so it is asked for anew and the
  // report waits for the answer. That answer then drops e.hs and keeps the subfolder Sub whatever
  // the extension.
  mResources->getFilesInDirectory("/Content/Zelvo/Levels/Pack", "png");
  EXPECT_EQ(mService->calls, std::vector<std::string>{"loadMetadata " + levels + "/Pack"});
  EXPECT_EQ(mDelegate.reports.size(), 2u);
  folderArrives(levels + "/Pack", {"d.png", "e.hs", "Sub/"});
  EXPECT_EQ(mDelegate.reports.back(),
            "GotFiles /Content/Zelvo/Levels/Pack png: " + levels + "/Pack/d.png " + levels + "/Pack/Sub");
}

TEST_F(DropboxResourcesTest, WhileUnlinkedAListingComesFromTheCacheAndAnUploadGoesToItsFolder) {
  // The destination is split into file name and remote folder, with the root put in front of the
  // folder.
  mResources->saveFile("/tmp/level.xml", "Content/Zelvo/Levels/level.xml");
  EXPECT_EQ(mService->calls,
            std::vector<std::string>{"uploadFile level.xml /zelvo.test/Content/Zelvo/Levels /tmp/level.xml"});
  mResources->logOut();
  EXPECT_FALSE(mResources->isLoggedIn());
  EXPECT_FALSE(mResources->pumpRunning());
  // Logging out stops the pump but keeps the client, so the unlinked state has to be told by
  // isLoggedIn.
  EXPECT_TRUE(mResources->hasClient());
  mService->calls.clear();
  mResources->getFilesInDirectory("/Content/Zelvo/Objects", "xml");
  EXPECT_TRUE(mService->calls.empty());
  // An unlinked listing of an unknown folder is still reported, with nothing after the colon.
  EXPECT_EQ(mDelegate.reports.back(), "GotFiles /Content/Zelvo/Objects xml:");
}

TEST_F(DropboxResourcesTest, TheTweakerFileIsDownloadedWhenNewerAndHandedToTheDelegate) {
  mResources->setTweakerFilePath("Content/Zelvo/Data/tweakables.csv");
  const std::string tweaker = kData + "/tweakables.csv";
  // The answer for the root is what triggers the question about the tweaker file; its date then
  // decides on the download, and the finished copy goes to the delegate.
  folderArrives(kRoot, {"Content/"});
  EXPECT_EQ(mService->calls, std::vector<std::string>{"loadMetadata " + tweaker});
  CloudFolderClient::Metadata file;
  file.path = tweaker;
  // No date is known yet, so 100 counts as newer; the repeat below with 100 does not.
  file.lastModified = 100;
  mResources->loadedMetadata(file);
  EXPECT_EQ(mService->calls.back(), "loadFile " + tweaker + " " + local("tweakables.csv"));
  EXPECT_EQ(mResources->getTweakerDestPath(), local("tweakables.csv"));
  downloadArrives(local("tweakables.csv"), "speed,2\n");
  EXPECT_EQ(mDelegate.reports.back(), "tweaker " + local("tweakables.csv"));
  // The same date again downloads nothing.
  mService->calls.clear();
  mResources->loadedMetadata(file);
  EXPECT_TRUE(mService->calls.empty());
}

TEST_F(DropboxResourcesTest, WithoutATweakerPathTheRootsAnswerAsksForNothing) {
  folderArrives(kRoot, {"Content/"});
  EXPECT_TRUE(mService->calls.empty());
}

}  // namespace
}  // namespace ZelvoTest
