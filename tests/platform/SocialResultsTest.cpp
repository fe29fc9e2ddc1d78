// The view controller as the social-network manager's delegate: the login state reaches the game,
// results fill the likes cache, and the pending like and action go through their chains. The
// client records; the cache lives in a temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "MessageBridgeFixture.h"
#include "PackageLevelManager/PackageLevelHandler.h"
#include "services/LinuxSocialNetworkClient.h"
#include "services/RecordingSocialNetworkClient.h"
#include "shell/FacebookManager.h"
#include "shell/HostClock.h"
#include "shell/RunLoop.h"

namespace ZelvoTest {
namespace {

using nlohmann::json;
using ZelvoPlatform::FacebookManager;
using ZelvoPlatform::PackageLevelHandler;

bool logHas(const CallLog& log, const std::string& line) {
  return std::find(log.begin(), log.end(), line) != log.end();
}

class SocialResultsTest : public MessageBridgeTest {
protected:
  SocialResultsTest() : mClient(mLog) {}

  void SetUp() override {
    MessageBridgeTest::SetUp();
    mFolder = ::testing::TempDir() + "social-results-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(mFolder);
    std::filesystem::create_directories(mFolder);
    PackageLevelHandler::setStoreFolder(mFolder);
    FacebookManager::Place place;
    place.libraryFolder = mFolder;
    place.objectPageHost = "objects.example";
    mViewController->facebookManager =
        std::make_unique<FacebookManager>(mClient, place, "1234", "zdlfull", "secret", "zelvo_game");
    mViewController->facebookManager->setDelegate(mViewController.get());
    mLog.clear();
  }

  void TearDown() override {
    mViewController->facebookManager.reset();
    PackageLevelHandler::releaseInstance();
    PackageLevelHandler::setStoreFolder("");
    std::filesystem::remove_all(mFolder);
    MessageBridgeTest::TearDown();
  }

  FacebookManager& manager() { return *mViewController->facebookManager; }
  void answerLast(const char* rows) { mClient.deliver(mClient.mLastRequest, json::parse(rows)); }
  void pendLike(const char* package, const char* level) {
    mViewController->hasPendingLike = true;
    mViewController->pendingLevelPackID = package;
    mViewController->pendingLevelID = level;
  }
  void pendAction() {
    mViewController->hasPendingActionToPublish = true;
    mViewController->pendingFacebookActionType = "complete";
    mViewController->pendingFacebookObjectType = "level";
    mViewController->pendingFacebookObjectTitle = "Level 5";
    mViewController->pendingFacebookPhotoIndex = 5;
  }

  ZelvoPlatform::RecordingSocialNetworkClient mClient;
  std::string mFolder;
};

const char* const kAlbums = R"([{"object_id":"100","name":"Pack 1"},{"object_id":"200","name":"Pack 2"}])";
const char* const kPhotos = R"([
  {"object_id":"2017","caption":"Pack 2 17","album_object_id":"200","like_info":{"like_count":1,"user_likes":false}},
  {"object_id":"2007","caption":"Pack 2 07 ","album_object_id":"200","like_info":{"like_count":4,"user_likes":true}},
  {"object_id":"2010","caption":"Pack 2 10","album_object_id":"200","like_info":{"like_count":0,"user_likes":false}},
  {"object_id":"2008","caption":"Pack 2 08","album_object_id":"200","like_info":{"like_count":0,"user_likes":false}}])";

TEST_F(SocialResultsTest, ALikeGoesThroughAlbumsAndPhotosToTheLevelsPhoto) {
  struct Case {
    const char* level;
    const char* liked;  // null: nothing liked
  };
  const Case cases[] = {{"7", "2007"}, {"0x0a", "2010"}, {"010", "2008"}, {"17", "2017"}, {"x", nullptr}};
  for (const Case& c : cases) {
    mLog.clear();
    pendLike("pack 2", c.level);
    manager().fetchAlbums("42");
    answerLast(kAlbums);
    EXPECT_EQ(mClient.mLastParameters.at("query"),
              "SELECT object_id, caption, album_object_id, like_info FROM photo WHERE album_object_id='200'");
    EXPECT_TRUE(mViewController->hasPendingLike);
    answerLast(kPhotos);
    EXPECT_EQ(c.liked != nullptr,
              logHas(mLog, std::string("sn graph ") + (c.liked ? c.liked : "") + "/likes POST"))
        << c.level;
    EXPECT_FALSE(mViewController->hasPendingLike);
    EXPECT_EQ(mViewController->pendingLevelID, "");
    EXPECT_EQ(mViewController->pendingLevelPackID, "");
  }
  const PackageLevelHandler::ManagedObjectContext* context = nullptr;
  const ZelvoPlatform::Level* level =
      PackageLevelHandler::getInstance()->getLevelObjectWithLevelId("2007", &context, nullptr);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->numberOfLikes, "4");
  EXPECT_EQ(level->userLikes, "1");
}

TEST_F(SocialResultsTest, AnUnknownPackageDropsTheLike) {
  pendLike("Pack 9", "7");
  manager().fetchAlbums("42");
  const auto albums = mClient.mLastRequest;
  answerLast(kAlbums);
  EXPECT_EQ(mClient.mLastRequest, albums);
  EXPECT_FALSE(mViewController->hasPendingLike);
  EXPECT_EQ(mViewController->pendingLevelPackID, "");
}

TEST_F(SocialResultsTest, LikeInformationUpdatesTheCachedPhoto) {
  manager().fetchPhotos("200");
  answerLast(kPhotos);
  manager().getLikesForItem("2017");
  answerLast(R"({"object_id":"2017","like_info":{"like_count":12,"user_likes":true}})");
  const PackageLevelHandler::ManagedObjectContext* context = nullptr;
  const ZelvoPlatform::Level* level =
      PackageLevelHandler::getInstance()->getLevelObjectWithLevelId("2017", &context, nullptr);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->numberOfLikes, "12");
  EXPECT_EQ(level->userLikes, "1");
}

TEST_F(SocialResultsTest, AnActionFindsItsAlbumThenItsPhotoThenIsPublished) {
  Orvane::TextManager::mCurrentLanguage = Orvane::ENGLISH_NTSC;
  pendAction();
  manager().fetchAlbumByName("Pack 1", "42");
  answerLast(R"([{"object_id":"300","name":"Pack 1"}])");
  EXPECT_EQ(mClient.mLastParameters.at("query"),
            "SELECT object_id, caption, album_object_id, src_big FROM photo WHERE album_object_id='300' AND "
            "strpos(caption,'05')>=0");
  EXPECT_TRUE(mViewController->hasPendingActionToPublish);
  answerLast(R"([{"object_id":"3005","src_big":"http://img.example/5.png"}])");
  EXPECT_EQ(
      mLog.back(),
      "sn graph me/zelvo_game:complete POST level=http://objects.example/zdl_fb_object.php?object_type=level"
      "&object_title=Level%205&fbid=3005&locale=en_US&image_url=http%3A%2F%2Fimg.example%2F5.png");
  EXPECT_FALSE(mViewController->hasPendingActionToPublish);
}

TEST_F(SocialResultsTest, AnAlbumQueryWithoutRowsDropsTheActionAndAPhotoQueryWithoutRowsWaits) {
  pendAction();
  manager().fetchAlbumByName("Pack 1", "42");
  answerLast("[]");
  EXPECT_FALSE(mViewController->hasPendingActionToPublish);

  pendAction();
  manager().fetchPhotoByIndex(5, "300");
  const auto photo = mClient.mLastRequest;
  answerLast("[]");
  EXPECT_TRUE(mViewController->hasPendingActionToPublish);
  EXPECT_EQ(mClient.mLastRequest, photo);
}

TEST_F(SocialResultsTest, LoginOutcomesReachTheGameAsTheLoginState) {
  mClient.failLogin(true);
  mClient.completeLogin("t", mClient.mNow + 60);
  mClient.completeLogout();
  EXPECT_EQ(mLog,
            (CallLog{"screen 1072 isLoggedIn=0", "screen 1072 isLoggedIn=1", "screen 1072 isLoggedIn=0"}));
}

// The desktop's client: nobody signs in, and every outcome comes on the next turn.
TEST_F(SocialResultsTest, OnTheDesktopLoginFailsRequestsAreRefusedAndLogoutSucceedsNextTurn) {
  ZelvoPlatform::ManualClock clock(0);
  ZelvoPlatform::RunLoop runLoop(clock);
  ZelvoPlatform::LinuxSocialNetworkClient desktop(runLoop);
  desktop.setAccessToken("t", 4.0e9);
  EXPECT_FALSE(desktop.isSessionValid());
  EXPECT_FALSE(desktop.handleOpenURL("fb1234zdlfull://authorize"));
  FacebookManager::Place place;
  place.libraryFolder = mFolder;
  mViewController->facebookManager.reset();
  mViewController->facebookManager =
      std::make_unique<FacebookManager>(desktop, place, "1", "s", "zelvo_game");
  mViewController->facebookManager->setDelegate(mViewController.get());
  std::ofstream(mFolder + "/" + FacebookManager::kTokenFile)
      << R"({"FB_accessToken":"t","FB_expiryDate":4e9})";

  manager().loginWithPermissions({"publish_stream", "user_photos"});
  manager().fetchAlbums("42");
  EXPECT_TRUE(mLog.empty());
  EXPECT_EQ(manager().requestsInFlight().size(), 1u);
  runLoop.runTurnWork();
  runLoop.runTurnWork();
  EXPECT_EQ(mLog, CallLog{"screen 1072 isLoggedIn=0"});
  EXPECT_TRUE(manager().requestsInFlight().empty());
  EXPECT_FALSE(std::filesystem::exists(mFolder + "/" + FacebookManager::kTokenFile));
  manager().logout();
  runLoop.runTurnWork();
  runLoop.runTurnWork();
  EXPECT_EQ(mLog, (CallLog{"screen 1072 isLoggedIn=0", "screen 1072 isLoggedIn=0"}));
  mViewController->facebookManager.reset();
}

}  // namespace
}  // namespace ZelvoTest
