/*
 * Checks which read and exists requests the Dropbox file handler sends to the cloud service and
 * which it hands on to the bundle. The fixture's service records its calls in mService->calls, and
 * the tests play its answers by hand through folderArrives, downloadArrives or the failure
 * callbacks of mResources. Finished requests then show up in mAnswers, in the order they were
 * answered. Some tests also look into the handler's mQueue and mPendingReads, because the limit on
 * waiting requests can be seen there.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "CloudFolderFixture.h"

namespace ZelvoTest {
namespace {

// Matches the start of each recorded call, so a prefix that ends after the remote path counts a
// download whatever local copy follows it. A call shorter than the prefix compares unequal and is
// not counted.
size_t countCalls(const std::vector<std::string>& calls, const std::string& prefix) {
  return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [&](const std::string& call) {
    return call.compare(0, prefix.size(), prefix) == 0;
  }));
}

typedef CloudFolderTest DropboxFileHandlerTest;

TEST_F(DropboxFileHandlerTest, OnlyAllowedExtensionsOutsideTheIgnoreListsReachTheCloud) {
  struct Case {
    const char* path;
    bool read;
    bool asksCloud;
  };
  // The kind of request matters as well as the path: rock.png goes to the bundle when read but to
  // the cloud when asked for existence, while level.xml goes to the cloud both ways. level.XML
  // stays out, so the extension is compared with its case.
  const Case cases[] = {
      {"/Zelvo/Objects/crate.hs", true, false},        {"/Zelvo/Objects/crate.hs", false, false},
      {"/Zelvo/Textures/rock.webp", true, false},      {"/Zelvo/Audio/splash.ogg", true, false},
      {"/Zelvo/Data/level.XML", true, false},          {"/Zelvo/Data/noextension", true, false},
      {"/Zelvo/Textures/NO_TEX.png", true, false},     {"/Zelvo/Textures/NO_TEX-HD.png", false, false},
      {"/Zelvo/Textures/NO_TEX-Tab.png", true, false}, {"/Zelvo/Textures/rock.png", true, false},
      {"/Zelvo/Curves/wave.xml", true, false},         {"/Zelvo/Textures/rock.png", false, true},
      {"/Zelvo/Audio/list.xml", false, true},          {"/Zelvo/Data/level.xml", true, true},
      {"/Zelvo/Levels/a.editordata", true, true},      {"/Zelvo/Particles/fire.ps", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + (c.read ? " read" : " exists"));
    // gtest has already run SetUp for the first row; the later rows need a new fixture, or a
    // request still waiting from one row could change what the next one asks.
    if (&c != cases) {
      TearDown();
      SetUp();
    }
    mAnswers.clear();
    c.read ? read(c.path) : exists(c.path);
    EXPECT_EQ(!mService->calls.empty(), c.asksCloud);
    // Handed back, the request reaches the bundle, which has no such file.
    if (!c.asksCloud) {
      ASSERT_EQ(mAnswers.size(), 1u);
      EXPECT_FALSE(mAnswers[0].exists);
      EXPECT_EQ(mAnswers[0].handler, "NOT_FOUND");
    } else {
      // A request that went to the cloud has no answer yet, since the test plays none.
      EXPECT_TRUE(mAnswers.empty());
    }
  }
}

TEST_F(DropboxFileHandlerTest, ExistsInAListedFolderIsAnsweredAtOnceAndMissingFilesFallToTheBundle) {
  // The trailing slash in "Sub/" marks a folder in the listing.
  folderArrives(std::string(kRoot) + "/Content/Zelvo/Data", {"level.xml", "Sub/"});
  writeFile(mFolder / "bundle" / "Zelvo" / "Data" / "other.xml", "bundle");
  // Drops the calls recorded while the listing was set up, so the check below sees just those made
  // by the two exists requests.
  mService->calls.clear();
  exists("/Zelvo/Data/level.xml");
  exists("/Zelvo/Data/other.xml");
  EXPECT_TRUE(mService->calls.empty());
  ASSERT_EQ(mAnswers.size(), 2u);
  EXPECT_TRUE(mAnswers[0].exists);
  EXPECT_EQ(mAnswers[0].handler, "DROPBOX");
  // An exists answer names the path below the cloud root; a read names the local copy instead, as
  // the next test shows.
  EXPECT_EQ(mAnswers[0].actualPath, "Content/Zelvo/Data/level.xml");
  EXPECT_EQ(mAnswers[0].path, "/Zelvo/Data/level.xml");
  EXPECT_TRUE(mAnswers[1].exists);
  EXPECT_EQ(mAnswers[1].handler, "FILE_SYSTEM");
}

TEST_F(DropboxFileHandlerTest, AReadIsServedFromTheDownloadedCopyAndShadowsTheBundle) {
  // The two copies differ in content, so the answer shows which one was served.
  writeFile(mFolder / "bundle" / "Zelvo" / "Data" / "level.xml", "bundle copy");
  read("/Zelvo/Data/level.xml");
  // The download starts together with the request for the folder listing and does not wait for
  // that listing.
  EXPECT_EQ(mService->calls, (std::vector<std::string>{
                                 "loadMetadata /zelvo.test/Content/Zelvo/Data",
                                 "loadFile /zelvo.test/Content/Zelvo/Data/level.xml " + local("level.xml")}));
  EXPECT_TRUE(mAnswers.empty());
  downloadArrives(local("level.xml"), "cloud copy");
  ASSERT_EQ(mAnswers.size(), 1u);
  EXPECT_EQ(mAnswers[0].content, "cloud copy");
  EXPECT_EQ(mAnswers[0].handler, "DROPBOX");
  EXPECT_EQ(mAnswers[0].actualPath, local("level.xml"));
  EXPECT_EQ(mAnswers[0].result, Orvane::FileManager::kReadFound);
}

// The handler gives up the cloud for this read once the download fails, and the bundle's copy
// answers it. An empty folder listing then settles that the file is missing.
TEST_F(DropboxFileHandlerTest, AFailedDownloadHandsTheReadToTheBundle) {
  writeFile(mFolder / "bundle" / "Zelvo" / "Data" / "level.xml", "bundle copy");
  read("/Zelvo/Data/level.xml");
  mResources->loadFileFailed({"not found", "/zelvo.test/Content/Zelvo/Data/level.xml", local("level.xml")});
  ASSERT_EQ(mAnswers.size(), 1u);
  EXPECT_EQ(mAnswers[0].content, "bundle copy");
  EXPECT_EQ(mAnswers[0].handler, "FILE_SYSTEM");
  // Known to be missing now: the next read does not ask the service.
  folderArrives(std::string(kRoot) + "/Content/Zelvo/Data", {});
  mService->calls.clear();
  read("/Zelvo/Data/level.xml");
  EXPECT_TRUE(mService->calls.empty());
  ASSERT_EQ(mAnswers.size(), 2u);
  EXPECT_EQ(mAnswers[1].handler, "FILE_SYSTEM");
}

// While the first read waits for its download, a second one for the same path is attached to it. A
// single loadFile therefore produces two answers, and no pending entry is left behind.
TEST_F(DropboxFileHandlerTest, ASecondReadJoinsAStartedOneAndEachGetsItsOwnBuffer) {
  read("/Zelvo/Data/level.xml");
  read("/Zelvo/Data/level.xml");
  EXPECT_EQ(countCalls(mService->calls, "loadFile"), 1u);
  downloadArrives(local("level.xml"), "shared");
  ASSERT_EQ(mAnswers.size(), 2u);
  EXPECT_EQ(mAnswers[0].content, "shared");
  EXPECT_EQ(mAnswers[1].content, "shared");
  EXPECT_TRUE(DropboxFileHandler::getInstancePtr()->mPendingReads.empty());
}

TEST_F(DropboxFileHandlerTest, FiveWaitOnTheServiceAndTheSixthStartsWhenOneIsAnswered) {
  DropboxFileHandler* handler = DropboxFileHandler::getInstancePtr();
  // Reads f0 to f4 take the five places, so f5 is the one left in the queue.
  for (int i = 0; i < 6; ++i) read("/Zelvo/Data/f" + std::to_string(i) + ".xml");
  EXPECT_EQ(countCalls(mService->calls, "loadFile"), 5u);
  ASSERT_EQ(handler->mQueue.size(), 1u);
  // Queued requests are not joined: a second read of a queued path waits on its own.
  read("/Zelvo/Data/f5.xml");
  EXPECT_EQ(handler->mQueue.size(), 2u);
  // The timer finds no room while five wait.
  mResources->updatePump();
  EXPECT_EQ(handler->mQueue.size(), 2u);
  // Each answered download frees one place, and the front of the queue takes it. f0 lets the first
  // f5 request start (queue 2 to 1), and f1 lets the second one start (1 to 0), which makes two
  // loadFile calls for f5.
  downloadArrives(local("f0.xml"), "zero");
  EXPECT_EQ(handler->mQueue.size(), 1u);
  EXPECT_EQ(countCalls(mService->calls, "loadFile /zelvo.test/Content/Zelvo/Data/f5.xml"), 1u);
  downloadArrives(local("f1.xml"), "one");
  EXPECT_TRUE(handler->mQueue.empty());
  EXPECT_EQ(countCalls(mService->calls, "loadFile /zelvo.test/Content/Zelvo/Data/f5.xml"), 2u);
  // One download answers both requests for the path; the second copy finds nobody waiting.
  downloadArrives(local("f5.xml"), "five");
  // The four answers are f0, f1 and the two requests for f5.
  EXPECT_EQ(mAnswers.size(), 4u);
  downloadArrives(local("f5.xml"), "five");
  EXPECT_EQ(mAnswers.size(), 4u);
  EXPECT_EQ(mAnswers.back().content, "five");
}

// Local copies are named after the file alone, so the second level.xml would overwrite the first
// while both are under way. It gets the name 1_level.xml instead.
TEST_F(DropboxFileHandlerTest, FilesOfOneNameInTwoFoldersDownloadIntoCopiesOfTheirOwn) {
  read("/Zelvo/Data/a/level.xml");
  read("/Zelvo/Data/b/level.xml");
  EXPECT_EQ(mService->calls.back(),
            "loadFile /zelvo.test/Content/Zelvo/Data/b/level.xml " + local("1_level.xml"));
  // The copies arrive in the opposite order to the requests, which shows that an answer is matched
  // by its local copy and not by its turn.
  downloadArrives(local("1_level.xml"), "from b");
  downloadArrives(local("level.xml"), "from a");
  ASSERT_EQ(mAnswers.size(), 2u);
  EXPECT_EQ(mAnswers[0].path, "/Zelvo/Data/b/level.xml");
  EXPECT_EQ(mAnswers[0].content, "from b");
  EXPECT_EQ(mAnswers[1].content, "from a");
}

TEST_F(DropboxFileHandlerTest, AMissingFileIsTriedUnderEveryBasePathBeforeItIsHandedBack) {
  DropboxFileHandler* handler = DropboxFileHandler::getInstancePtr();
  // With two base paths a missing file gets a second try below Extra.
  handler->mBasePaths = {"Content", "Extra"};
  // Five requests fill the places, so late.xml has to queue.
  for (int i = 0; i < 5; ++i) exists("/Zelvo/Data/f" + std::to_string(i) + ".xml");
  exists("/Zelvo/Data/late.xml");
  ASSERT_EQ(handler->mQueue.size(), 1u);
  mResources->loadMetadataFailed({"missing", "/zelvo.test/Content/Zelvo/Data/f0.xml", ""});
  // The retry goes behind the request that already waited; the room it left starts that one.
  ASSERT_EQ(handler->mQueue.size(), 1u);
  // The queue length is 1 before and after the failure: late.xml left it and f0.xml joined it, now
  // with base path index 1.
  EXPECT_EQ(handler->mQueue.front().fullPath, "Extra/Zelvo/Data/f0.xml");
  EXPECT_EQ(handler->mQueue.front().basePathIndex, 1u);
  EXPECT_TRUE(mAnswers.empty());
  // With a single base path left, f1.xml has no further place to be tried, so its failure goes to
  // the bundle, which does not have it either.
  handler->mBasePaths = {"Content"};
  mResources->loadMetadataFailed({"missing", "/zelvo.test/Content/Zelvo/Data/f1.xml", ""});
  ASSERT_EQ(mAnswers.size(), 1u);
  EXPECT_EQ(mAnswers[0].path, "/Zelvo/Data/f1.xml");
  EXPECT_EQ(mAnswers[0].handler, "NOT_FOUND");
}

TEST_F(DropboxFileHandlerTest, WithoutItsResourcesEveryRequestIsHandedBack) {
  // Takes the resources away from a handler that is already set up; requests must still be
  // answered, here from the bundle.
  DropboxFileHandler::getInstancePtr()->init(nullptr);
  writeFile(mFolder / "bundle" / "Zelvo" / "Data" / "level.xml", "bundle copy");
  read("/Zelvo/Data/level.xml");
  exists("/Zelvo/Data/level.xml");
  EXPECT_TRUE(mService->calls.empty());
  ASSERT_EQ(mAnswers.size(), 2u);
  EXPECT_EQ(mAnswers[0].handler, "FILE_SYSTEM");
  EXPECT_EQ(mAnswers[1].handler, "FILE_SYSTEM");
}

}  // namespace
}  // namespace ZelvoTest
