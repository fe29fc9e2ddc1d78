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
#include "TemporaryFolder.h"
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

// Drives a FacebookManager whose client records requests, so a test plays the network itself: it
// triggers a step, hands back JSON rows and checks what was asked next. Requests and messages to
// the game's screens land in one log, mLog, which makes their order checkable. The fixture puts
// its own manager into mViewController with the controller as delegate, so delivered rows run
// through the controller into PackageLevelHandler and on to the next request. Albums have to be
// answered before photos, because answerLast addresses the client's newest request. Between
// answers the controller's pending fields carry the like or action.
bool logHas(const CallLog& log, const std::string& line) {
  return std::find(log.begin(), log.end(), line) != log.end();
}

const char* const kAlbums = R"([{"object_id":"100","name":"Pack 1"},{"object_id":"200","name":"Pack 2"}])";
// A caption is the pack name plus a two-digit number. The rows are neither sorted nor trimmed:
// "Pack 2 07 " ends in a blank and still has to be found for level 7. No row belongs to Pack 1.
const char* const kPhotos = R"([
  {"object_id":"2017","caption":"Pack 2 17","album_object_id":"200","like_info":{"like_count":1,"user_likes":false}},
  {"object_id":"2007","caption":"Pack 2 07 ","album_object_id":"200","like_info":{"like_count":4,"user_likes":true}},
  {"object_id":"2010","caption":"Pack 2 10","album_object_id":"200","like_info":{"like_count":0,"user_likes":false}},
  {"object_id":"2008","caption":"Pack 2 08","album_object_id":"200","like_info":{"like_count":0,"user_likes":false}}])";

class SocialResultsTest : public MessageBridgeTest {
protected:
  SocialResultsTest() : mClient(mLog) {}

  void SetUp() override {
    MessageBridgeTest::SetUp();
    ASSERT_TRUE(mTemporary.made());
    mFolder = mTemporary.path();
    // The handler is one shared instance, so a folder per test keeps saved rows out of the next
    // test.
    PackageLevelHandler::setStoreFolder(mFolder);
    FacebookManager::Place place;
    place.libraryFolder = mFolder;
    place.objectPageHost = "objects.example";
    mViewController->facebookManager =
        std::make_unique<FacebookManager>(mClient, place, "1234", "zdlfull", "secret", "zelvo_game");
    mViewController->facebookManager->setDelegate(mViewController.get());
    mLog.clear();
  }

  // Undoes SetUp in order: first the manager, which uses mClient, then the shared handler, and
  // only then its folder. The base comes last because the controller is still used here.
  void TearDown() override {
    mViewController->facebookManager.reset();
    PackageLevelHandler::releaseInstance();
    PackageLevelHandler::setStoreFolder("");
    MessageBridgeTest::TearDown();
  }

  // These values turn up again in the client's log: the page id as owner='42', the addresses as
  // picture= and link= of the feed dialog.
  void addServices(ZelvoPlatform::ZelvoGameViewController::Services& services) override {
    services.settings.socialPageId = "42";
    services.settings.sharePictureUrl = "https://pictures.example/share.png";
    services.settings.storePageUrl = "https://store.example/zelvo";
  }

  FacebookManager& manager() { return *mViewController->facebookManager; }
  // The kind of the last request and its log line; -1 and "" when this step asked nothing.
  std::pair<int, std::string> lastRequest(ZelvoPlatform::SocialNetworkClient::RequestId before) const {
    if (mClient.mLastRequest == before) return {-1, ""};
    const auto& inFlight = mViewController->facebookManager->requestsInFlight();
    // The kind is known only while the request is unanswered, so call this before delivering rows.
    // An id no longer in flight gives -1 with the log's last line.
    const auto found = inFlight.find(mClient.mLastRequest);
    return {found == inFlight.end() ? -1 : found->second, mLog.empty() ? "" : mLog.back()};
  }
  void cacheAlbumsAndPhotos() {
    PackageLevelHandler::getInstance()->saveLevelPackages(json::parse(kAlbums));
    for (const json& row : json::parse(kPhotos)) PackageLevelHandler::getInstance()->saveLevel(row);
  }
  // The step before must really have asked something; otherwise the rows go to a request that was
  // already answered.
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
  ZelvoTest::TemporaryFolder mTemporary{"social-results"};
  std::string mFolder;
};

TEST_F(SocialResultsTest, ALikeGoesThroughAlbumsAndPhotosToTheLevelsPhoto) {
  struct Case {
    const char* level;
    const char* liked;  // null: nothing liked
  };
  // Level text is read as a C number with its base prefix, then matched with the caption's number:
  // 0x0a is 10 and gives photo 2010, while 010 is octal 8 and gives 2008. Text that is no number,
  // x, likes nothing.
  const Case cases[] = {{"7", "2007"}, {"0x0a", "2010"}, {"010", "2008"}, {"17", "2017"}, {"x", nullptr}};
  for (const Case& c : cases) {
    mLog.clear();
    // Lower case here against "Pack 2" in the rows: the album match ignores case.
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
    // Holds for x as well: once the photos have come, a like without a matching photo is dropped
    // and does not wait on.
    EXPECT_FALSE(mViewController->hasPendingLike);
    EXPECT_EQ(mViewController->pendingLevelID, "");
    EXPECT_EQ(mViewController->pendingLevelPackID, "");
  }
  const PackageLevelHandler::ManagedObjectContext* context = nullptr;
  const ZelvoPlatform::Level* level =
      PackageLevelHandler::getInstance()->getLevelObjectWithLevelId("2007", &context, nullptr);
  ASSERT_NE(level, nullptr);
  // Still the 4 and true that were delivered, stored as text. Sending the like does not raise the
  // count, and repeated deliveries of the same rows do not add up.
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
  // The language decides the locale=en_US in the published address, so it is fixed here.
  Orvane::TextManager::mCurrentLanguage = Orvane::ENGLISH_NTSC;
  pendAction();
  manager().fetchAlbumByName("Pack 1", "42");
  // 300 is in neither sample list, so the id in the next query comes from this answer.
  answerLast(R"([{"object_id":"300","name":"Pack 1"}])");
  EXPECT_EQ(mClient.mLastParameters.at("query"),
            "SELECT object_id, caption, album_object_id, src_big FROM photo WHERE album_object_id='300' AND "
            "strpos(caption,'05')>=0");
  EXPECT_TRUE(mViewController->hasPendingActionToPublish);
  answerLast(R"([{"object_id":"3005","src_big":"http://img.example/5.png"}])");
  // The object's address is built first: the title's blank becomes %20, and the picture address is
  // encoded whole because it stands inside another address's query.
  EXPECT_EQ(
      mLog.back(),
      "sn graph me/zelvo_game:complete POST level=http://objects.example/zdl_fb_object.php?object_type=level"
      "&object_title=Level%205&fbid=3005&locale=en_US&image_url=http%3A%2F%2Fimg.example%2F5.png");
  EXPECT_FALSE(mViewController->hasPendingActionToPublish);
}

// An empty album answer ends the chain, as there is no album to search. An empty photo answer
// leaves the action pending and sends no further request.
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
  // Failure, login and logout all arrive as message 1072, told apart by its value. No sn line
  // appears, since nothing was requested.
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
  // Assigning alone would build the new manager while the old one still lived.
  mViewController->facebookManager.reset();
  mViewController->facebookManager =
      std::make_unique<FacebookManager>(desktop, place, "1", "s", "zelvo_game");
  mViewController->facebookManager->setDelegate(mViewController.get());
  // Written after the manager was built, so its constructor cannot have read it. The stream is a
  // temporary and closes at the semicolon, so the file is complete before the login.
  std::ofstream(mFolder + "/" + FacebookManager::kTokenFile)
      << R"({"FB_accessToken":"t","FB_expiryDate":4e9})";

  manager().loginWithPermissions({"publish_stream", "user_photos"});
  manager().fetchAlbums("42");
  // Both calls have returned, yet no outcome may show before the run loop turns. The one request
  // in flight is the album query, not the login.
  EXPECT_TRUE(mLog.empty());
  EXPECT_EQ(manager().requestsInFlight().size(), 1u);
  runLoop.runTurnWork();
  runLoop.runTurnWork();
  // One line for two outcomes: the refused album query leaves the in-flight list without telling
  // the game.
  EXPECT_EQ(mLog, CallLog{"screen 1072 isLoggedIn=0"});
  EXPECT_TRUE(manager().requestsInFlight().empty());
  EXPECT_FALSE(std::filesystem::exists(mFolder + "/" + FacebookManager::kTokenFile));
  manager().logout();
  runLoop.runTurnWork();
  runLoop.runTurnWork();
  EXPECT_EQ(mLog, (CallLog{"screen 1072 isLoggedIn=0", "screen 1072 isLoggedIn=0"}));
  // desktop, runLoop and clock are locals and end before TearDown, so the manager using them has
  // to go now.
  mViewController->facebookManager.reset();
}

// The bridge's lookups: an unknown package asks for the maker's albums, an unknown level for its
// package's photos, a known one for its likes or its like; a like that must wait is remembered.
TEST_F(SocialResultsTest, LookupRowsAskForWhatTheCacheLacks) {
  cacheAlbumsAndPhotos();
  using Kind = FacebookManager::RequestKind;
  struct Case {
    int id;
    const char* pack;  // null: key missing
    const char* level;
    int kind;               // -1: nothing asked
    const char* asked;      // a part of the request's line
    const char* pendingID;  // null: no like remembered
  };
  // Pack 2 has its album and photos cached, Pack 1 its album only, Pack 9 nothing. The lookup
  // stops at the first gap: no album asks for albums, no photo for level 9 asks for the photos of
  // album 200. With level 7 found, the three level messages part: likes are fetched, the like is
  // sent, and the albums message has nothing left to ask. A missing key asks nothing and remembers
  // nothing.
  const Case cases[] = {
      {Zelvo::MSG_FACEBOOK_QUERY_PACKAGE, "Pack 9", nullptr, Kind::RK_Albums, "owner='42'", nullptr},
      {Zelvo::MSG_FACEBOOK_QUERY_PACKAGE, "pack 2", nullptr, -1, "", nullptr},
      {Zelvo::MSG_FACEBOOK_QUERY_PACKAGE, "Pack 1", nullptr, Kind::RK_Photos, "album_object_id='100'",
       nullptr},
      {Zelvo::MSG_FACEBOOK_QUERY_PACKAGE, nullptr, "7", -1, "", nullptr},
      {Zelvo::MSG_FACEBOOK_FETCH_LIKES, "Pack 9", "7", Kind::RK_Albums, "owner='42'", nullptr},
      {Zelvo::MSG_FACEBOOK_FETCH_LIKES, "Pack 2", "7", Kind::RK_LikeInfo, "object_id='2007'", nullptr},
      {Zelvo::MSG_FACEBOOK_FETCH_LIKES, "Pack 2", "9", Kind::RK_Photos, "album_object_id='200'", nullptr},
      {Zelvo::MSG_FACEBOOK_FETCH_LIKES, "Pack 2", nullptr, -1, "", nullptr},
      {Zelvo::MSG_FACEBOOK_FETCH_ALBUMS, "Pack 2", "7", -1, "", nullptr},
      {Zelvo::MSG_FACEBOOK_FETCH_ALBUMS, "Pack 2", "9", Kind::RK_Photos, "album_object_id='200'", nullptr},
      {Zelvo::MSG_FACEBOOK_FETCH_ALBUMS, "Pack 9", "7", Kind::RK_Albums, "owner='42'", nullptr},
      {Zelvo::MSG_FACEBOOK_LIKE_ITEM, "Pack 2", "7", Kind::RK_Like, "2007/likes", nullptr},
      {Zelvo::MSG_FACEBOOK_LIKE_ITEM, "Pack 9", "7", Kind::RK_Albums, "owner='42'", "7"},
      {Zelvo::MSG_FACEBOOK_LIKE_ITEM, "Pack 2", "9", Kind::RK_Photos, "album_object_id='200'", "9"},
      {Zelvo::MSG_FACEBOOK_LIKE_ITEM, nullptr, "7", -1, "", nullptr},
  };
  // The requests are left unanswered, so the cache stays the same from row to row.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " " + (c.pack ? c.pack : "-") + " " + (c.level ? c.level : "-"));
    mViewController->hasPendingLike = false;
    mLog.clear();
    Orvane::PropertyList list;
    if (c.pack != nullptr) list.setValueForKey(Zelvo::KEY_LEVEL_PACK_ID, Orvane::Property(c.pack));
    if (c.level != nullptr) list.setValueForKey(Zelvo::KEY_LEVEL_ID, Orvane::Property(c.level));
    const auto before = mClient.mLastRequest;
    send(c.id, list);
    const std::pair<int, std::string> asked = lastRequest(before);
    EXPECT_EQ(asked.first, c.kind);
    // For rows that ask nothing both texts are empty, and an empty text is found at position 0.
    EXPECT_NE(asked.second.find(c.asked), std::string::npos) << asked.second;
    EXPECT_EQ(mLog.size(), c.kind < 0 ? 0u : 1u);  // handled: no screen saw it
    EXPECT_EQ(mViewController->hasPendingLike, c.pendingID != nullptr);
    if (c.pendingID != nullptr) {
      EXPECT_EQ(mViewController->pendingLevelID, c.pendingID);
      EXPECT_EQ(mViewController->pendingLevelPackID, c.pack);
    }
  }
}

TEST_F(SocialResultsTest, ASecondLikeReplacesTheOneThatWaits) {
  // Nothing is cached yet, so both messages ask for albums; answering the second request alone
  // must finish the like now remembered.
  send(Zelvo::MSG_FACEBOOK_LIKE_ITEM, props({{"LevelPackID", "Pack 1"}, {"LevelID", "3"}}));
  send(Zelvo::MSG_FACEBOOK_LIKE_ITEM, props({{"LevelPackID", "Pack 2"}, {"LevelID", "7"}}));
  EXPECT_EQ(mViewController->pendingLevelPackID, "Pack 2");
  EXPECT_EQ(mViewController->pendingLevelID, "7");
  answerLast(kAlbums);
  answerLast(kPhotos);
  EXPECT_EQ(mLog.back(), "sn graph 2007/likes POST");
  EXPECT_FALSE(mViewController->hasPendingLike);
}

TEST_F(SocialResultsTest, AnActionIsRememberedOnlyWithEveryKeyAndItsPhotoNumberIsSoughtInTwoDigits) {
  const Orvane::PropertyList full = props({{"ActionType", "complete"},
                                           {"ObjectType", "level"},
                                           {"ObjectTitle", "Level 3"},
                                           {"AlbumName", "Pack 1"},
                                           {"PhotoCaption", "3"}});
  for (const auto& entry : full) {
    SCOPED_TRACE("without " + entry.first);
    Orvane::PropertyList partial = full;
    partial.removeValueForKey(entry.first);
    const auto before = mClient.mLastRequest;
    send(Zelvo::MSG_FACEBOOK_PUBLISH_RESULT, partial);
    EXPECT_FALSE(mViewController->hasPendingActionToPublish);
    EXPECT_EQ(mClient.mLastRequest, before);
  }
  send(Zelvo::MSG_FACEBOOK_PUBLISH_RESULT, full);
  EXPECT_TRUE(mViewController->hasPendingActionToPublish);
  EXPECT_EQ(mViewController->pendingFacebookActionType, "complete");
  EXPECT_EQ(mViewController->pendingFacebookObjectType, "level");
  EXPECT_EQ(mViewController->pendingFacebookObjectTitle, "Level 3");
  // The caption text "3" is kept as the number 3 and padded to '03' only in the photo query below.
  EXPECT_EQ(mViewController->pendingFacebookPhotoIndex, 3);
  EXPECT_EQ(mClient.mLastParameters.at("query"),
            "SELECT object_id, name FROM album WHERE owner='42' AND name='Pack 1'");
  answerLast(R"([{"object_id":"300","name":"Pack 1"}])");
  EXPECT_NE(mClient.mLastParameters.at("query").find("strpos(caption,'03')>=0"), std::string::npos);
}

// 1071 and 1073 answer now; logged out, 1073's answer waits for the login.
TEST_F(SocialResultsTest, LoginRowsAnswerAtOnceOrAfterTheLogin) {
  send(Zelvo::MSG_QUERY_FACEBOOK_LOGIN);
  send(Zelvo::MSG_FACEBOOK_LOGIN);
  // The login message leads to the client's authorize line alone; the game hears more only when
  // the login completes.
  EXPECT_EQ(mLog, (CallLog{"screen 1072 isLoggedIn=0", "sn authorize publish_stream user_photos"}));
  mClient.completeLogin("t", mClient.mNow + 60);
  EXPECT_EQ(mLog.back(), "screen 1072 isLoggedIn=1");
  mLog.clear();
  send(Zelvo::MSG_FACEBOOK_LOGIN);
  send(Zelvo::MSG_QUERY_FACEBOOK_LOGIN);
  EXPECT_EQ(mLog, (CallLog{"screen 1072 isLoggedIn=1", "screen 1072 isLoggedIn=1"}));
}

TEST_F(SocialResultsTest, LogoutFeedDialogAndTheForcedAnswerFollowTheLoginState) {
  send(Zelvo::MSG_FACEBOOK_LOGOUT);
  send(Zelvo::MSG_FACEBOOK_SHARE_DIALOG, props({{"Message", "Three stars!"}}));
  send(Zelvo::MSG_FORCE_FACEBOOK_LOGIN_STATE);
  send(Zelvo::MSG_QUERY_FACEBOOK_AVAILABLE);
  // Logged out, the logout leaves no line and the share opens no dialog, only passing on to the
  // screen. The forced state says 1 although nobody is logged in; it and the availability query
  // reach the screen after their answers.
  EXPECT_EQ(mLog, (CallLog{"screen 1076 Message=Three stars!", "screen 1072 isLoggedIn=1", "screen 1165",
                           "screen 1070 isAvailable=1", "screen 1069"}));

  Orvane::TextManager::mDictionary[Orvane::TextManager::mCurrentLanguage]["TITLE"] = "Zelvo";
  cacheAlbumsAndPhotos();
  manager().setMIsLoggedIn(true);
  mLog.clear();
  send(Zelvo::MSG_FACEBOOK_SHARE_DIALOG, props({{"Message", "Three stars!"}, {"Title", "unread"}}));
  // The dialog's name comes from the TITLE text in the dictionary, not from the message's own
  // Title.
  EXPECT_EQ(mLog, (CallLog{"sn dialog feed caption=Three stars! link=https://store.example/zelvo name=Zelvo "
                           "picture=https://pictures.example/share.png",
                           "screen 1076 Message=Three stars! Title=unread"}));
  mLog.clear();
  send(Zelvo::MSG_FACEBOOK_LOGOUT);
  EXPECT_EQ(mLog, CallLog{"sn logout"});
  const PackageLevelHandler::ManagedObjectContext* context = nullptr;
  const ZelvoPlatform::Level* level =
      PackageLevelHandler::getInstance()->getLevelObjectWithLevelId("2007", &context, nullptr);
  ASSERT_NE(level, nullptr);
  // Photo 2007 was cached as liked. The mark is cleared when the logout is asked for:
  // completeLogout is not called in this test.
  EXPECT_EQ(level->userLikes, "0");
  // The dictionary is static and would carry the entry into later tests.
  Orvane::TextManager::mDictionary[Orvane::TextManager::mCurrentLanguage].erase("TITLE");
}

}  // namespace
}  // namespace ZelvoTest
