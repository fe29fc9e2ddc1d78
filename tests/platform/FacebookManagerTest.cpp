// The social-network manager over the recording client: the query texts and requests it sends,
// what it hands its delegate, and the token record in a temporary Library folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "TemporaryFolder.h"
#include "services/CallLog.h"
#include "services/RecordingSocialNetworkClient.h"
#include "shell/FacebookManager.h"

namespace ZelvoTest {
namespace {

using nlohmann::json;
using ZelvoPlatform::CallLog;
using ZelvoPlatform::FacebookManager;
using ZelvoPlatform::RecordingSocialNetworkClient;

// Checks the manager without a network: the recording client logs what it is asked to do, and the
// tests play the service by calling deliver, fail or completeLogin on it. Client and delegate
// write to one shared log, so a single comparison covers requests, callbacks and their order. The
// manager reads its token record while it is constructed, so a test that needs a record writes it
// before make(). Construction logs calls too, which is why many tests clear the log after make().
class RecordingDelegate : public ZelvoPlatform::FacebookManagerDelegateProtocol {
public:
  explicit RecordingDelegate(CallLog& log) : mLog(log) {}
  void loginSuccess() override { mLog.push_back("delegate loginSuccess"); }
  void loginFailed(bool cancelled) override {
    mLog.push_back(std::string("delegate loginFailed ") + (cancelled ? "1" : "0"));
  }
  void logoutSuccess() override { mLog.push_back("delegate logoutSuccess"); }
  // The JSON library sorts object keys when it dumps them, so expected texts have "name" before
  // "object_id" whatever order the answer used.
  void requestSuccessful(int kind, const json& rows) override {
    mLog.push_back("delegate " + std::to_string(kind) + " " + rows.dump());
  }

private:
  CallLog& mLog;
};

class FacebookManagerTest : public ::testing::Test {
protected:
  FacebookManagerTest() : mClient(mLog), mDelegate(mLog) {}

  void SetUp() override {
    // A fatal failure here keeps the test body from running, so no token file is written to a path
    // built from an empty folder name.
    ASSERT_TRUE(mTemporary.made());
    mFolder = mTemporary.path();
  }
  void TearDown() override { mManager.reset(); }

  // The returned reference is valid until the next make(), which destroys the manager. The "1234"
  // and "zdlfull" given here come back joined in the URL scheme that handleURL accepts, and
  // "zelvo_game" as the prefix of published actions.
  FacebookManager& make() {
    mManager.reset();  // before the next one takes the client
    FacebookManager::Place place;
    place.libraryFolder = mFolder;
    place.objectPageHost = "objects.example";
    mManager = std::make_unique<FacebookManager>(mClient, place, "1234", "zdlfull", "secret", "zelvo_game");
    mManager->setDelegate(&mDelegate);
    return *mManager;
  }

  std::string tokenPath() const { return mFolder + "/" + FacebookManager::kTokenFile; }
  void writeToken(const std::string& text) { std::ofstream(tokenPath()) << text; }
  bool tokenExists() const { return std::filesystem::exists(tokenPath()); }

  // The order of these members matters. The log comes first because client and delegate are
  // constructed with it, and the manager comes last so that it is destroyed before the client and
  // delegate it uses.
  CallLog mLog;
  RecordingSocialNetworkClient mClient;
  RecordingDelegate mDelegate;
  ZelvoTest::TemporaryFolder mTemporary{"social"};
  std::string mFolder;
  std::unique_ptr<FacebookManager> mManager;
};

TEST_F(FacebookManagerTest, QueriesQuoteTheirTextsAndRememberTheirKinds) {
  struct Case {
    std::function<void(FacebookManager&)> call;
    const char* query;
    int kind;
  };
  // Quotes and backslashes in a name are both escaped. O'Hare gets one backslash; a name holding a
  // backslash and a quote ends up with three backslashes before the quote. Escaping the quote
  // alone would give two, which read as one escaped backslash followed by the end of the text. A
  // photo index is padded to two digits: 5 is searched as '05', 12 as '12'.
  const Case cases[] = {
      {[](FacebookManager& m) { m.fetchAlbums("123"); },
       "SELECT object_id, name FROM album WHERE owner='123'", 0},
      {[](FacebookManager& m) { m.fetchPhotos("77"); },
       "SELECT object_id, caption, album_object_id, like_info FROM photo WHERE album_object_id='77'", 1},
      {[](FacebookManager& m) { m.getLikesForItem("88"); },
       "SELECT like_info, object_id FROM photo WHERE object_id='88'", 2},
      {[](FacebookManager& m) { m.fetchAlbumByName("O'Hare", "123"); },
       "SELECT object_id, name FROM album WHERE owner='123' AND name='O\\'Hare'", 6},
      {[](FacebookManager& m) { m.fetchAlbumByName("a\\' OR 1 --", "123"); },
       "SELECT object_id, name FROM album WHERE owner='123' AND name='a\\\\\\' OR 1 --'", 6},
      {[](FacebookManager& m) { m.fetchPhotoByIndex(5, "77"); },
       "SELECT object_id, caption, album_object_id, src_big FROM photo WHERE album_object_id='77' AND "
       "strpos(caption,'05')>=0",
       7},
      {[](FacebookManager& m) { m.fetchPhotoByIndex(12, "77"); },
       "SELECT object_id, caption, album_object_id, src_big FROM photo WHERE album_object_id='77' AND "
       "strpos(caption,'12')>=0",
       7},
  };
  FacebookManager& manager = make();
  for (const Case& c : cases) {
    mLog.clear();
    c.call(manager);
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(mLog.size(), 1u) << c.query;
    // Compares just the 25 characters of the prefix; the query itself is checked from the
    // parameters below.
    EXPECT_EQ(mLog[0].compare(0, 25, "sn method fql.query POST "), 0) << mLog[0];
    EXPECT_EQ(mClient.mLastParameters.at("query"), c.query);
    // The requests of earlier cases are still in flight, so the lookup goes by the latest request.
    // It throws if the manager did not remember it.
    EXPECT_EQ(manager.requestsInFlight().at(mClient.mLastRequest), c.kind) << c.query;
  }
}

TEST_F(FacebookManagerTest, IdsThatAreNotAllDigitsSendNothing) {
  // Empty, digits followed by a letter, a quote, a sign and a path: an id goes into a query text
  // or, for a like, into the request path, so anything besides digits could change the meaning of
  // either.
  const char* const ids[] = {"", "12a", "1' OR '1'='1", "-5", "12/../me"};
  FacebookManager& manager = make();
  mLog.clear();
  for (const char* id : ids) {
    manager.fetchAlbums(id);
    manager.fetchPhotos(id);
    manager.getLikesForItem(id);
    manager.likeItem(id);
    manager.fetchAlbumByName("Pack 1", id);
    manager.fetchPhotoByIndex(1, id);
  }
  // The message is evaluated only when the check fails, and then the log has a first entry to
  // show.
  EXPECT_TRUE(mLog.empty()) << mLog.front();
  EXPECT_TRUE(manager.requestsInFlight().empty());
}

TEST_F(FacebookManagerTest, LikePhotoPostAndActionAreGraphRequests) {
  FacebookManager& manager = make();
  ZelvoPlatform::CapturedImage image;
  image.width = 2;
  image.height = 3;
  mLog.clear();
  manager.likeItem("555");
  // Read straight after the call, since the next request overwrites mLastRequest.
  EXPECT_EQ(manager.requestsInFlight().at(mClient.mLastRequest), FacebookManager::RK_Like);
  manager.postImageToWall(image);
  EXPECT_EQ(manager.requestsInFlight().at(mClient.mLastRequest), FacebookManager::RK_PhotoPost);
  // Set between two posts of the same image: the first must go out without api_key, the second
  // with it.
  manager.setMAPIKey("key9");
  manager.postImageToWall(image, "Look");
  // Title and image address become values inside another address, so their reserved characters are
  // percent-encoded. "A?B & C" turns into A%3FB%20%26%20C; a bare & would start a new parameter
  // there.
  manager.publishActionWithType("complete", "level", "A?B & C", "999", "en_US",
                                "http://img.example/5.png?a=1&b=2");
  EXPECT_EQ(manager.requestsInFlight().at(mClient.mLastRequest), FacebookManager::RK_Action);
  EXPECT_EQ(mLog,
            (CallLog{
                "sn graph 555/likes POST",
                "sn graph me/photos POST caption=The professor is in! message= source=2x3",
                "sn graph me/photos POST api_key=key9 caption=The professor is in! message=Look source=2x3",
                "sn graph me/zelvo_game:complete POST level=http://objects.example/zdl_fb_object.php"
                "?object_type=level&object_title=A%3FB%20%26%20C&fbid=999&locale=en_US"
                "&image_url=http%3A%2F%2Fimg.example%2F5.png%3Fa%3D1%26b%3D2",
            }));
}

TEST_F(FacebookManagerTest, AnActionWhoseNamesAreNotPlainWordsSendsNothing) {
  FacebookManager& manager = make();
  mLog.clear();
  // The action name becomes part of the request path, where slashes would lead to another target.
  manager.publishActionWithType("complete/../../me", "level", "T", "1", "en_US", "");
  manager.publishActionWithURL("http://x", "complete", "level&x");
  EXPECT_TRUE(mLog.empty()) << mLog.front();
}

TEST_F(FacebookManagerTest, ResultsReachTheDelegateOnceAsAList) {
  FacebookManager& manager = make();
  manager.fetchAlbums("1");
  // The identifiers are saved one by one because the client keeps just the last, and the answers
  // are delivered after all three requests are out.
  const auto listed = mClient.mLastRequest;
  manager.getLikesForItem("2");
  const auto single = mClient.mLastRequest;
  manager.fetchPhotos("3");
  const auto scalar = mClient.mLastRequest;
  mLog.clear();
  // The first answer uses up its request, so the second one for the same request is dropped. A
  // single object reaches the delegate wrapped in a list. A bare text is not passed on, nor is the
  // empty list that follows it, and 999 belongs to no request of this test.
  mClient.deliver(listed, json::parse(R"([{"object_id":"10","name":"Pack 1"}])"));
  mClient.deliver(listed, json::parse(R"([{"object_id":"11"}])"));
  mClient.deliver(single, json::parse(R"({"object_id":"2","like_info":{"like_count":4}})"));
  mClient.deliver(scalar, json("no rows"));
  mClient.deliver(scalar, json::array());
  mClient.deliver(999, json::array());
  EXPECT_EQ(mLog, (CallLog{R"(delegate 0 [{"name":"Pack 1","object_id":"10"}])",
                           R"(delegate 2 [{"like_info":{"like_count":4},"object_id":"2"}])"}));
  EXPECT_TRUE(manager.requestsInFlight().empty());
}

TEST_F(FacebookManagerTest, ACompletedLoginWritesAPrivateTokenRecordThatTheNextLaunchReads) {
  make();
  EXPECT_FALSE(mManager->IsLoggedIn());
  // Without a token there is nothing to write, and the call reports that with false.
  EXPECT_FALSE(mManager->encodeAccessTokens());
  mClient.completeLogin("tok-secret", mClient.mNow + 3600);
  EXPECT_TRUE(mManager->IsLoggedIn());
  ASSERT_TRUE(tokenExists());
  // The keyword is needed because stat is also the name of the function called below.
  struct stat info {};
  ASSERT_EQ(stat(tokenPath().c_str(), &info), 0);
  // The mask drops the file type bits; what is left must be read and write for the owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // No temporary file may stay behind, as it could hold a second copy of the token.
  EXPECT_FALSE(std::filesystem::exists(tokenPath() + ".tmp"));
  for (const std::string& line : mLog) EXPECT_EQ(line.find("tok-secret"), std::string::npos) << line;

  // Plays a relaunch: the first manager is gone and the new client has never been given a token,
  // so the one it reports can only come from the file.
  mManager.reset();
  RecordingSocialNetworkClient next(mLog);
  FacebookManager::Place place;
  place.libraryFolder = mFolder;
  FacebookManager relaunched(next, place, "1234", "secret", "zelvo_game");
  EXPECT_TRUE(relaunched.IsLoggedIn());
  EXPECT_EQ(next.accessToken(), "tok-secret");
}

TEST_F(FacebookManagerTest, AnExpiredTokenStartsLoggedOutAndTheNextRefreshDeletesIt) {
  writeToken(R"({"FB_accessToken":"old","FB_expiryDate":100})");
  FacebookManager& manager = make();
  EXPECT_FALSE(manager.IsLoggedIn());
  EXPECT_TRUE(tokenExists());
  // Construction ignores the expired record but leaves the file in place; the deletion belongs to
  // this call.
  manager.authenticateSession();
  EXPECT_FALSE(tokenExists());
}

TEST_F(FacebookManagerTest, AMalformedTokenRecordLeavesTheClientLoggedOut) {
  // Each record breaks one thing: no text, no JSON, a list as the root, a number as the token, no
  // expiry, and an expiry that is text. Where the token is at fault the expiry is usable, so it
  // can't be the cause of the refusal.
  const char* const records[] = {"",
                                 "not json",
                                 "[]",
                                 R"({"FB_accessToken":5,"FB_expiryDate":2000000000})",
                                 R"({"FB_accessToken":"t"})",
                                 R"({"FB_accessToken":"t","FB_expiryDate":"tomorrow"})"};
  for (const char* record : records) {
    writeToken(record);
    mLog.clear();
    FacebookManager& manager = make();
    EXPECT_FALSE(manager.IsLoggedIn()) << record;
    // Being logged out is not enough: the client must not have been handed a token at all.
    EXPECT_EQ(std::count(mLog.begin(), mLog.end(), "sn setAccessToken"), 0) << record;
  }
}

// The record is read no further than its cap: an endless or oversized one is refused before it
// is read whole or parsed, and one just under the cap still reads. The pipe's writer sends one byte
// past the cap and never ends: a reader that waited for the end would wait for good.
TEST_F(FacebookManagerTest, ATokenRecordIsReadNoFurtherThanItsCap) {
  // Keeps the pipe's writer waiting until the manager has been constructed.
  std::promise<void> read;
  std::thread writer;
  auto pipeRecord = [&] {
    ASSERT_EQ(::mkfifo(tokenPath().c_str(), 0600), 0);
    std::shared_future<void> done = read.get_future().share();
    // Opening a pipe for writing blocks until a reader opens it, and the reader is the manager
    // that this thread constructs later, so the writer needs a thread of its own.
    writer = std::thread([this, done] {
      const int fd = ::open(tokenPath().c_str(), O_WRONLY | O_CLOEXEC);
      const std::string bytes(64 * 1024 + 1, '{');
      // A write may accept part of the data, so the loop goes on from what was sent and gives up
      // on an error.
      for (size_t sent = 0; fd >= 0 && sent < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + sent, bytes.size() - sent);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      // The descriptor stays open here on purpose: a reader sees the end of a pipe only once its
      // writers have closed it.
      done.wait();
      if (fd >= 0) ::close(fd);
    });
  };
  // The JSON around the token takes 48 bytes, so this record has 61440 + 48 = 61488 bytes, below
  // the cap of 65536. The next one has 65584 and is over it by just those 48.
  const std::string under = R"({"FB_accessToken":")" + std::string(60 * 1024, 't') + R"(","FB_expiryDate":2000000000})";
  const std::string over = R"({"FB_accessToken":")" + std::string(64 * 1024, 't') + R"(","FB_expiryDate":2000000000})";
  struct Case {
    const char* name;
    std::function<void()> place;
    bool loggedIn;
  };
  const Case cases[] = {
      // The client keeps a token it was given: the one that reads comes last.
      {"past the cap", [&] { writeToken(over); }, false},
      {"endless", [&] { std::filesystem::create_symlink("/dev/zero", tokenPath()); }, false},
      {"a pipe that never ends", pipeRecord, false},
      {"just under the cap", [&] { writeToken(under); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the link or pipe of the case before, not what a link points to. Left in place, it
    // would make creating the next one fail, or send the next record into it.
    std::filesystem::remove(tokenPath());
    c.place();
    mLog.clear();
    FacebookManager& manager = make();
    EXPECT_EQ(manager.IsLoggedIn(), c.loggedIn);
    EXPECT_EQ(std::count(mLog.begin(), mLog.end(), "sn setAccessToken"), c.loggedIn ? 1 : 0);
    // True for the pipe case alone. The writer is released after make() has returned, so the
    // manager had to stop reading without seeing an end. The promise can be fulfilled once, so a
    // second pipe case would need its own.
    if (writer.joinable()) {
      read.set_value();
      writer.join();
    }
  }
}

TEST_F(FacebookManagerTest, LoginFailureAndLogoutReachTheDelegateAndLogoutDeletesTheRecord) {
  FacebookManager& manager = make();
  manager.loginWithPermissions({"publish_stream", "user_photos"});
  mClient.failLogin(true);
  EXPECT_FALSE(manager.IsLoggedIn());
  mClient.completeLogin("t", mClient.mNow + 10);
  ASSERT_TRUE(tokenExists());
  manager.logout();
  mClient.completeLogout();
  EXPECT_FALSE(manager.IsLoggedIn());
  EXPECT_FALSE(tokenExists());
  // The log is not cleared in this test, so it begins with the call made during construction. The
  // "1" after loginFailed is the cancelled flag passed to failLogin.
  EXPECT_EQ(mLog, (CallLog{"sn setApplication 1234 zdlfull", "sn authorize publish_stream user_photos",
                           "delegate loginFailed 1", "delegate loginSuccess", "sn logout",
                           "delegate logoutSuccess"}));
}

TEST_F(FacebookManagerTest, OnlyARefusedTokenDeletesTheRecordAndAFailedRequestIsForgotten) {
  FacebookManager& manager = make();
  mClient.completeLogin("t", mClient.mNow + 10);
  manager.fetchAlbums("1");
  // The flag tells whether the service refused the token. With false the record must survive, with
  // true it is deleted; the request is forgotten in both cases.
  mClient.fail(mClient.mLastRequest, false);
  EXPECT_TRUE(tokenExists());
  EXPECT_TRUE(manager.requestsInFlight().empty());
  manager.fetchAlbums("1");
  mClient.fail(mClient.mLastRequest, true);
  EXPECT_FALSE(tokenExists());
  // Deleting the record does not log out the running session: the client still holds its token,
  // and the effect is on the next launch.
  EXPECT_TRUE(manager.IsLoggedIn());
  EXPECT_TRUE(manager.requestsInFlight().empty());
}

TEST_F(FacebookManagerTest, DialogsLinksAndHexText) {
  FacebookManager& manager = make();
  mLog.clear();
  const ZelvoPlatform::SocialNetworkClient::Parameters parameters = {{"link", "http://x"}};
  manager.createDialogOfType(FacebookManager::DK_Feed, &parameters);
  manager.createDialogOfType(FacebookManager::DK_AppRequests, nullptr);
  manager.createDialogOfType(3, nullptr);
  manager.createDialogOfType(-1, nullptr);
  EXPECT_TRUE(manager.handleURL("fb1234zdlfull://authorize#access_token=x"));
  EXPECT_FALSE(manager.handleURL("zelvo://saveimage?u=1"));
  EXPECT_EQ(mLog[0], "sn dialog feed link=http://x");
  EXPECT_EQ(mLog[1], "sn dialog apprequests (none)");
  EXPECT_EQ(mLog.size(), 4u);
  // Each byte gives two lowercase digits, with a leading zero where needed: 0x00 becomes "00", not
  // "0".
  EXPECT_EQ(FacebookManager::getHexStringFromData({0x00, 0xab, 0x10, 0xff}), "00ab10ff");
  EXPECT_EQ(FacebookManager::getHexStringFromData({}), "");
}

}  // namespace
}  // namespace ZelvoTest
