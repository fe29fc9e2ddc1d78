// The voice-over pack manager: a pack is recorded on the first list that names it and fetched on
// the next, over Wi-Fi only; the previous language's pack goes first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "settings/GameSettings.h"
#include "IO/FH_StandardFileSystem.h"
#include "IO/FileManager.h"
#include "RecordingAssetCatalogClient.h"
#include "ScopedRestore.h"
#include "TemporaryFolder.h"
#include "Utilities/Logger.h"
#include "content/VoiceAssetManager.h"
#include "services/FixedReachability.h"

namespace {

namespace fs = std::filesystem;
using ZelvoPlatform::CallLog;
using ZelvoPlatform::VoiceAssetManager;
using ZelvoTest::RecordingAssetCatalogClient;

// The key that finds the manager's client in mCollections. The client's log lines also begin with
// it, so expected lines are built from it.
const char* const kCollection = "zidivodevod-od-e2";

// Gives each test a library folder of its own with a ZEPT folder inside. Tests build the manager
// themselves, because its constructor already creates the pack folder, registers paths and
// restores the catalog, and some tests must prepare files before that.
class VoiceAssetManagerTest : public ::testing::Test {
protected:
  // Set by SetUp; the next test finds the level as it was.
  ZelvoTest::ScopedRestore<int> mSeverityBefore{Orvane::Logger::mMinimalSeverityToLog};
  void SetUp() override {
    Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::ERROR;
    ASSERT_TRUE(mTemporary.made());
    mLibrary = mTemporary.path();
    fs::create_directories(mLibrary + "/ZEPT");
    // The ScopedRestore members took the old global values when the fixture was constructed, which
    // is before SetUp runs, so this assignment and the log level are undone when the fixture is
    // destroyed.
    Zelvo::GameSettings::UserStoreBasePath = mLibrary;
    mZept = mLibrary + "/ZEPT";
    // Status 2 lets requests and downloads through. With 1 a download is held back, and with 0 or
    // 1 no list is requested.
    mReachability.mStatus = 2;
  }
  void TearDown() override {
    // A manager adds its Content folder to the process-wide file handler, which outlives the test.
    // Entries whose path begins with this test's library are taken out. erase returns the next
    // iterator, so the loop must not step again after a removal.
    auto& paths = Orvane::FileManager::getInstancePtr()->mDefaultHandler->mBasePaths;
    for (auto it = paths.begin(); it != paths.end();)
      it = it->second.compare(0, mLibrary.size(), mLibrary) == 0 ? paths.erase(it) : std::next(it);
  }
  fs::path pack() const { return fs::path(mZept) / "Localized_VO"; }
  // Lays down what an unpacked archive leaves, so that a test can tell from the Content folder
  // whether the pack was removed.
  void unpackedPack() {
    fs::create_directories(pack() / "Content" / "Localized");
    std::ofstream(pack() / "Content" / "Localized" / "line.ogg") << "voice";
  }
  // Matches the word with a space on both sides, so other log lines, such as saves, are not taken
  // for downloads.
  std::vector<std::string> downloads() const {
    std::vector<std::string> lines;
    for (const std::string& line : mLog)
      if (line.find(" download ") != std::string::npos) lines.push_back(line);
    return lines;
  }

  // Declared before mCollections, which is initialised with it: members are constructed in
  // declaration order.
  CallLog mLog;
  ZelvoTest::RecordingCollections mCollections{mLog};
  ZelvoPlatform::FixedReachability mReachability;
  ZelvoTest::ScopedRestore<std::string> mStoreBefore{Zelvo::GameSettings::UserStoreBasePath};
  ZelvoTest::TemporaryFolder mTemporary{"voice"};
  std::string mLibrary;
  std::string mZept;
};

TEST_F(VoiceAssetManagerTest, CreationMakesTheFolderRegistersItsContentAndRestoresTheCatalog) {
  // The saved catalog has to lie there before the manager is built, since restoring happens in its
  // constructor.
  std::ofstream(fs::path(mZept) / "VOLocalZeptCatalog.plist") << "saved";
  mCollections.mRestores = true;
  VoiceAssetManager manager(mZept, mCollections.factory(), &mReachability);
  RecordingAssetCatalogClient* client = mCollections[kCollection];
  ASSERT_NE(client, nullptr);
  EXPECT_TRUE(fs::is_directory(pack()));
  EXPECT_EQ(client->mCollection.homePath, pack().string());
  EXPECT_EQ(client->mReachabilityMode, 0);
  EXPECT_EQ(client->mWidth, 1);
  EXPECT_FALSE(manager.buildLocalAssetCatalog());
  EXPECT_EQ(manager.localCatalogSavePath(), mZept + "/VOLocalZeptCatalog.plist");
  bool registered = false;
  for (const auto& entry : Orvane::FileManager::getInstancePtr()->mDefaultHandler->mBasePaths)
    registered = registered || (entry.first == 0 && entry.second == (pack() / "Content").string());
  EXPECT_TRUE(registered);
}

TEST_F(VoiceAssetManagerTest, APackIsRecordedFirstAndFetchedOnTheNextList) {
  VoiceAssetManager manager(mZept, mCollections.factory(), &mReachability);
  RecordingAssetCatalogClient* client = mCollections[kCollection];
  manager.setCurrentAssetName("vo_de");
  manager.setShouldRequestZEPTCatalog(true);
  manager.requestZEPTAssetCatalog();
  // A request that goes out clears the flag; NoRequestWithoutWiFi shows that it stays set when
  // none does.
  EXPECT_FALSE(manager.shouldRequestZEPTCatalog());
  client->list("vo_fr", "1.0", 50);
  client->list("vo_de", "2.0", 3000000000u);  // past 2 GiB: no signed 32-bit count holds it
  client->answer();
  EXPECT_EQ(manager.numBytesForDownload(), 3000000000u);
  EXPECT_TRUE(downloads().empty()) << "only recorded";
  ASSERT_EQ(client->mLocal.count("vo_de"), 1u);
  EXPECT_EQ(client->mLocal.count("vo_fr"), 0u) << "only the current pack is recorded";
  // The old pack is unpacked between the two answers, so its absence at the end is the work of the
  // second one, which starts the download.
  unpackedPack();
  client->answer();
  EXPECT_EQ(downloads(),
            (std::vector<std::string>{kCollection + std::string(" download vo_de 2.0 archive=1 dir=0 "
                                                                "isVoiceOverAsset record=vo_de")}));
  EXPECT_FALSE(fs::exists(pack() / "Content")) << "the previous language's pack went first";
}

// Each row sets the local record, the server's list and the network, then reports the finished
// list directly. Since know has already recorded vo_de, one list is enough to start a download
// here, unlike the two that an unrecorded pack needs.
TEST_F(VoiceAssetManagerTest, WhatTheListAndTheNetworkAllow) {
  struct Case {
    const char* name;
    const char* current;
    bool installed;
    bool newer;
    int network;
    bool downloads;
  };
  const Case cases[] = {
      {"installed and current", "vo_de", true, false, 2, false},
      {"installed, newer there", "vo_de", true, true, 2, true},
      {"not installed", "vo_de", false, false, 2, true},
      {"on a carrier network", "vo_de", false, false, 1, false},
      {"another name", "vo_it", false, false, 2, false},
      {"no name", "", false, false, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log belongs to the fixture and spans all rows, so a download from an earlier row would
    // otherwise be counted again.
    mLog.clear();
    VoiceAssetManager manager(mZept, mCollections.factory(), &mReachability);
    RecordingAssetCatalogClient* client = mCollections[kCollection];
    client->know("vo_de", "1.0", c.installed);
    client->list("vo_de", "1.0", 10);
    if (c.newer) client->mNewer.insert("vo_de");
    mReachability.mStatus = c.network;
    manager.setCurrentAssetName(c.current);
    manager.assetManagerServerListDidFinishLoading();
    EXPECT_EQ(downloads().size(), c.downloads ? 1u : 0u);
  }
}

TEST_F(VoiceAssetManagerTest, NoRequestWithoutWiFi) {
  VoiceAssetManager manager(mZept, mCollections.factory(), &mReachability);
  manager.setShouldRequestZEPTCatalog(true);
  for (int status : {0, 1}) {
    mReachability.mStatus = status;
    manager.requestZEPTAssetCatalog();
  }
  // The log was not cleared after construction, so this also requires that building the manager
  // here writes no line.
  EXPECT_TRUE(mLog.empty());
  EXPECT_TRUE(manager.shouldRequestZEPTCatalog());
}

TEST_F(VoiceAssetManagerTest, DeletingThePackClearsTheInstalledFlagsOnlyWhenThereWasOne) {
  for (bool present : {false, true}) {
    SCOPED_TRACE(present ? "a pack" : "no pack");
    mLog.clear();
    VoiceAssetManager manager(mZept, mCollections.factory(), &mReachability);
    RecordingAssetCatalogClient* client = mCollections[kCollection];
    const auto installed = client->know("vo_de", "1.0", true);
    if (present) unpackedPack();
    mLog.clear();
    manager.deletePreviousLanguageVO();
    // The record is the one the client keeps, so it shows the manager's change: with a pack the
    // flag falls to false, without one it stays true and no catalog is saved.
    EXPECT_EQ(installed->isInstalled, !present);
    EXPECT_FALSE(fs::exists(pack() / "Content"));
    if (present)
      EXPECT_EQ(mLog, (CallLog{std::string(kCollection) + " save " + mZept + "/VOLocalZeptCatalog.plist"}));
    else
      EXPECT_TRUE(mLog.empty());
  }
}

// The name picks the archive to delete. With "../vo_de" the path would lead to the copy in ZEPT,
// outside the pack folder, so both archives must stay, though the unpacked Content still goes.
TEST_F(VoiceAssetManagerTest, TheArchiveGoesOnlyForACurrentName) {
  struct Case {
    const char* name;
    const char* current;
    bool archiveAfter;
    bool packAfter;
  };
  const Case cases[] = {{"no name: nothing at all", "", true, true},
                        {"the pack's name", "vo_de", false, false},
                        {"a name that leaves the folder", "../vo_de", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VoiceAssetManager manager(mZept, mCollections.factory(), &mReachability);
    // Both archives and the pack are written anew for each row, as an earlier row may have deleted
    // them.
    std::ofstream(pack() / "vo_de.zip") << "zip";
    std::ofstream(fs::path(mZept) / "vo_de.zip") << "outside";
    unpackedPack();
    manager.setCurrentAssetName(c.current);
    mLog.clear();
    ::testing::internal::CaptureStderr();
    manager.stopAllDownloads();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(fs::exists(pack() / "vo_de.zip"), c.archiveAfter);
    EXPECT_EQ(fs::exists(pack() / "Content"), c.packAfter);
    EXPECT_TRUE(fs::exists(fs::path(mZept) / "vo_de.zip"));
    for (const std::string& line : mLog)
      EXPECT_EQ(line.find(" stop"), std::string::npos) << "the queue runs on";
  }
}

TEST_F(VoiceAssetManagerTest, SavingRecordsTheCurrentPackAndForgetsItsName) {
  VoiceAssetManager manager(mZept, mCollections.factory(), &mReachability);
  RecordingAssetCatalogClient* client = mCollections[kCollection];
  // Hides the fixture's pack() inside this test; here the name means the catalog record.
  const auto pack = client->know("vo_de", "1.0", false);
  const auto other = client->know("vo_fr", "1.0", false);
  manager.setCurrentAssetName("vo_de");
  client->list("vo_de", "1.0", 321);
  // Takes the size from the list entry of the current name, so the name must be set and the entry
  // listed first.
  manager.reAssignNumOfBytes();
  EXPECT_EQ(manager.numBytesForDownload(), 321);
  mLog.clear();
  manager.saveZEPTAssetCatalogToDisk(mZept);
  EXPECT_TRUE(pack->isInstalled);
  EXPECT_FALSE(other->isInstalled);
  EXPECT_EQ(manager.currentAssetName(), "");
  EXPECT_EQ(mLog, (CallLog{std::string(kCollection) + " save " + mZept + "/VOLocalZeptCatalog.plist"}));
  manager.finishDownload();
  EXPECT_EQ(manager.numBytesForDownload(), 0);
}

}  // namespace
