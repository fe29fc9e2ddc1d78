/*
 * Drives the persistent analytics queue against the fixture's server and checks which events stay
 * queued, are posted again or outlive a restart. A typical test builds a queue, sets the answer
 * code for the event route, makes events, waits until no response is outstanding, then reads the
 * queue or the request bodies the server received. An answer of 1 takes an event out of the queue,
 * while 0 leaves it for a later flush or start. A restart is played by building another queue over
 * the same caches folder.
 */
#include "KVXPersistentAnalyticsConnection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "KVXFixture.h"
#include "Network/classes/KVXBackendConnection.h"
#include "Network/classes/KVXBackendResponse.h"

using ZelvoPlatform::PlistValue;

namespace ZelvoTest {
namespace {

const char* const kEndpoint = "/tressa/bi/v1";

class KVXPersistentAnalyticsConnectionTest : public KVXFixture {
protected:
  // Starts with the failing answer, so an event stays queued unless a test switches the route to
  // 1.
  void SetUp() override {
    KVXFixture::SetUp();
    answer(0);
  }

  // Every event from now on gets this status code.
  void answer(int code) { server.route(kEndpoint, reply(code, code == 1 ? "ok" : "later")); }

  // A process's queue: a new connection (a new session) over the caches folder.
  std::unique_ptr<KVXPersistentAnalyticsConnection> startProcess() {
    // Replaces the connection of the previous start. The member keeps the latest one so that a
    // test can also make responses on it directly.
    mConnection = KVXBackendConnection::initWithURL(server.url(kEndpoint), "app-key", "app-secret");
    return std::make_unique<KVXPersistentAnalyticsConnection>(mConnection);
  }

  // The count is shared by every connection, so this waits for the whole program's responses. Call
  // it before reading the queue, because an answer arrives some time after the event was made.
  bool settled() {
    return waitFor([] { return KVXBackendResponse::responseCount() == 0; });
  }

  std::string queueFile() const { return cachesFolder() + "/analyticsQueue.plist"; }

  // Finds the multipart form field by its exact text. The closing line break makes the whole value
  // match, so "level" would not count "level_won". Repeated posts of one event count separately.
  size_t postsOf(const std::string& method) {
    size_t count = 0;
    for (const std::string& body : server.requestBodies())
      if (body.find("name=\"method\"\r\n\r\n" + method + "\r\n") != std::string::npos) ++count;
    return count;
  }

  std::shared_ptr<KVXBackendConnection> mConnection;
};

// The new answer applies to later requests only: level_won is answered 1 and leaves, while
// level_failed keeps its place until the flush posts it a second time.
TEST_F(KVXPersistentAnalyticsConnectionTest, AnsweredEventsLeaveTheQueueAndFailedOnesStay) {
  auto queue = startProcess();
  queue->setCanPost(true);
  answer(0);
  queue->analyticsEvent("level_failed", PlistValue());
  ASSERT_TRUE(settled());
  EXPECT_EQ(queue->outboundQueue().size(), 1u);
  answer(1);
  queue->analyticsEvent("level_won", PlistValue());
  ASSERT_TRUE(settled());
  ASSERT_EQ(queue->outboundQueue().size(), 1u);
  EXPECT_EQ(queue->outboundQueue()[0]->_params().find("method")->asString(), "level_failed");
  queue->flushQueue();
  ASSERT_TRUE(settled());
  EXPECT_TRUE(queue->outboundQueue().empty());
  EXPECT_EQ(postsOf("level_failed"), 2u);
}

TEST_F(KVXPersistentAnalyticsConnectionTest, WithoutPostingEventsAreOnlyQueued) {
  auto queue = startProcess();
  queue->analyticsEvent("quiet");
  ASSERT_TRUE(settled());
  EXPECT_EQ(queue->outboundQueue().size(), 1u);
  EXPECT_EQ(postsOf("quiet"), 0u);
  // The count is read straight after the flush, with no wait, so a request started by it would
  // still show up here.
  queue->flushQueue();
  EXPECT_EQ(KVXBackendResponse::responseCount(), 0);
}

TEST_F(KVXPersistentAnalyticsConnectionTest, QueueSurvivesARestartAndDropsWhatWasSent) {
  // Copied out as strings because the first queue and its responses are gone once the inner block
  // ends.
  std::string timestamp, signature;
  {
    auto queue = startProcess();
    queue->setCanPost(true);
    queue->analyticsEvent("unanswered", PlistValue());
    ASSERT_TRUE(settled());
    timestamp = queue->outboundQueue().at(0)->_params().find("timestamp")->asString();
    signature = queue->outboundQueue().at(0)->_params().find("api_sig")->asString();
    queue->saveQueue();
    EXPECT_EQ(defaults.values["SessionIdentifer"], queue->sessionID());
  }
  ASSERT_TRUE(std::filesystem::exists(queueFile()));
  answer(1);
  auto next = startProcess();
  // Building the queue already consumes the file, before the restored event has been answered.
  EXPECT_FALSE(std::filesystem::exists(queueFile()));
  ASSERT_EQ(next->outboundQueue().size(), 1u);
  // Sent again as it was first made, before posting is allowed for new events.
  EXPECT_EQ(next->outboundQueue()[0]->_params().find("timestamp")->asString(), timestamp);
  EXPECT_EQ(next->outboundQueue()[0]->_params().find("api_sig")->asString(), signature);
  ASSERT_TRUE(settled());
  EXPECT_TRUE(next->outboundQueue().empty());
  // One post came from each of the two processes. The last body still carries the first process's
  // timestamp, so the event was not stamped anew.
  EXPECT_EQ(postsOf("unanswered"), 2u);
  EXPECT_NE(server.requestBodies().back().find(timestamp), std::string::npos);
  // Nothing is left for a third start.
  next->saveQueue();
  EXPECT_FALSE(std::filesystem::exists(queueFile()));
}

// Written as an XML list, whose size follows its padding byte for byte; it reads like the binary one.
TEST_F(KVXPersistentAnalyticsConnectionTest, FileOverTheLimitIsDroppedUnread) {
  // The limit is inclusive: a file of exactly the limit is restored and one byte more is not. The
  // file is removed in both cases.
  const struct {
    uint64_t size;
    bool restored;
  } kCases[] = {{KVXPersistentAnalyticsConnection::kMaxQueueFileBytes, true},
                {KVXPersistentAnalyticsConnection::kMaxQueueFileBytes + 1, false}};
  for (const auto& c : kCases) {
    PlistValue stored;
    stored.array().push_back(startProcess()->analyticsEvent("kept")->_params());
    // Written once with empty padding to measure the rest of the file, then padded with the
    // missing bytes. The letter p needs no XML escape, so each one adds exactly one byte.
    stored.array()[0]["padding"] = "";
    std::string error;
    ASSERT_TRUE(ZelvoPlatform::writePropertyListFile(queueFile(), stored, ZelvoPlatform::PF_Xml, error));
    const uint64_t bare = std::filesystem::file_size(queueFile());
    stored.array()[0]["padding"] = std::string(c.size - bare, 'p');
    ASSERT_TRUE(ZelvoPlatform::writePropertyListFile(queueFile(), stored, ZelvoPlatform::PF_Xml, error));
    ASSERT_EQ(std::filesystem::file_size(queueFile()), c.size);
    auto next = startProcess();
    EXPECT_FALSE(std::filesystem::exists(queueFile()));
    EXPECT_EQ(next->outboundQueue().size(), c.restored ? 1u : 0u) << c.size;
    // A restored entry is posted by the start itself, so its response must finish before the next
    // case begins.
    ASSERT_TRUE(settled());
  }
}

// Method and timestamp together identify an event. Beside the queued tap, the same pair is
// refused, while tap with stamp 12 and swipe with the old stamp each add one.
TEST_F(KVXPersistentAnalyticsConnectionTest, SameMethodAndStampIsQueuedOnce) {
  auto queue = startProcess();
  auto first = queue->analyticsEvent("tap");
  const PlistValue& made = first->_params();
  const struct {
    const char* method;
    std::string stamp;
    bool queued;
  } kCases[] = {
      {"tap", made.find("timestamp")->asString(), false},
      {"tap", "12", true},
      {"swipe", made.find("timestamp")->asString(), true},
  };
  for (const auto& c : kCases) {
    PlistValue params = made;
    params["method"] = c.method;
    params["timestamp"] = c.stamp;
    const size_t before = queue->outboundQueue().size();
    // Builds the response on the connection and hands it to the queue directly, since
    // analyticsEvent would not let the test choose the stamp.
    queue->_addResponseToOutboundQueue(mConnection->_callAnalyticsRemoteMethodWithPOSTData(params));
    EXPECT_EQ(queue->outboundQueue().size(), before + (c.queued ? 1 : 0)) << c.method << c.stamp;
  }
}

TEST_F(KVXPersistentAnalyticsConnectionTest, StartEventDescribesTheDeviceAndTheNewUser) {
  auto queue = startProcess();
  auto first = queue->analyticsStart("app_start");
  auto later = queue->analyticsStart("app_start");
  const PlistValue& params = first->_params();
  EXPECT_EQ(params.find("is_new_user")->asInteger(), 1);
  EXPECT_EQ(later->_params().find("is_new_user")->asInteger(), 0);
  // The first start event stores this mark, which is why the second one reports is_new_user as 0.
  EXPECT_EQ(defaults.values["KVXFirstTimeUser"], "1");
  const std::pair<const char*, std::string> kFields[] = {
      {"app_version", "1.2.3"}, {"KVXLibVersion", "3.0.1"},           {"bundle_id", "test.zelvo"},
      {"tag", "clicked_link"},  {"session_hash", queue->sessionID()}, {"method", "app_start"},
      {"onlineflag", "2"},
  };
  for (const auto& field : kFields)
    EXPECT_EQ(params.find(field.first)->asString(), field.second) << field.first;
  EXPECT_FALSE(params.find("machine")->asString().empty());
  EXPECT_NE(params.find("api_sig"), nullptr);
}

TEST_F(KVXPersistentAnalyticsConnectionTest, EndIsMadeOnceAndSentEvenWithoutPosting) {
  auto queue = startProcess();
  EXPECT_NE(queue->analyticsEnd("app_end"), nullptr);
  // The second call returns null and posts nothing, which the single post counted below confirms.
  EXPECT_EQ(queue->analyticsEnd("app_end"), nullptr);
  ASSERT_TRUE(settled());
  EXPECT_EQ(postsOf("app_end"), 1u);
}

TEST_F(KVXPersistentAnalyticsConnectionTest,
       BackgroundWithAnEmptyQueueKeepsTheSessionAndForegroundFlushesLater) {
  auto queue = startProcess();
  queue->setCanPost(true);
  queue->saveQueue();
  EXPECT_FALSE(std::filesystem::exists(queueFile()));
  EXPECT_EQ(defaults.values["SessionIdentifer"], queue->sessionID());
  queue->analyticsEvent("while_away");  // answered 0: stays
  ASSERT_TRUE(settled());
  const size_t before = postsOf("while_away");
  queue->restoreQueue();
  // The condition is never true, so this is a plain pause. It shows that restoreQueue does not
  // flush at once; the repeated post must come within the longer wait that follows.
  waitFor([] { return false; }, 1.0);
  EXPECT_EQ(postsOf("while_away"), before);
  ASSERT_TRUE(waitFor([&] { return postsOf("while_away") == before + 1; }, 4.0));
}

TEST_F(KVXPersistentAnalyticsConnectionTest, UnreadableFileRestoresNothing) {
  std::filesystem::create_directories(cachesFolder());
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // queue starts.
  std::ofstream(queueFile()) << "not a property list";
  auto queue = startProcess();
  EXPECT_TRUE(queue->outboundQueue().empty());
  EXPECT_FALSE(std::filesystem::exists(queueFile()));
}

}  // namespace
}  // namespace ZelvoTest
