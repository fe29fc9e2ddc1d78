/*
 * Checks how a backend call is built, signed, sent and answered, using canned replies from a
 * loopback server. A connection holds the URL, key and secret and turns a method name and
 * parameters into a call; the call carries the signed fields, posts them as multipart form data
 * and, once returnTarget has started it, ends in an action on the main thread. Tests that need a
 * reply first route one, then run the main thread until the action has run or the calls in flight
 * are down to zero. Failure notifications feed one counter per test, while the count of calls in
 * flight is static and so shared between connections.
 */
#include "Network/classes/KVXBackendConnection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KVXAnalyticsFixture.h"
#include "Network/classes/KVXBackendResponse.h"
#include "Network/classes/utility/KVXUIDevice.h"
#include "foundation/NotificationCenter.h"
#include "foundation/URLLoading.h"

using ZelvoPlatform::PlistValue;

namespace ZelvoTest {
namespace {

std::string text(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Splits on '&' and cuts each piece at its first '='. For "a=1&b=2" the pieces end at 3 and 7,
// giving a and b, and start becomes 8, past the end, which stops the loop. An empty text gives no
// keys. This works on signed pairs because '&' and '=' inside a value are percent-encoded there.
std::vector<std::string> pairKeys(const std::string& pairs) {
  std::vector<std::string> keys;
  size_t start = 0;
  while (start < pairs.size()) {
    // After the last '&' find returns npos; capping it at the size keeps end + 1 from wrapping
    // round to 0, which would restart the loop for ever.
    const size_t end = std::min(pairs.find('&', start), pairs.size());
    const std::string pair = pairs.substr(start, end - start);
    keys.push_back(pair.substr(0, pair.find('=')));
    start = end + 1;
  }
  return keys;
}

// Adds fixed device facts and a counter of failure notifications to the base fixture, both in
// place before a test body makes its connection.
class KVXBackendConnectionTest : public KVXFixture {
protected:
  void SetUp() override {
    KVXFixture::SetUp();
    KVXUIDevice::Facts facts;
    facts.systemVersion = "6.1";
    facts.vendorIdentifier = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
    KVXUIDevice::currentDevice().setFacts(facts);
    // The block captures this, so the observer has to be removed before the fixture object goes
    // away; TearDown does so with the id kept here.
    mFailures = ZelvoPlatform::NotificationCenter::defaultCenter().addObserver(
        kKVXBackendConnectionFailureNotification, nullptr,
        [this](const ZelvoPlatform::Notification&) { ++failures; });
  }
  void TearDown() override {
    ZelvoPlatform::NotificationCenter::defaultCenter().removeObserver(mFailures);
    KVXFixture::TearDown();
  }

  // The key given here is the one tests expect back as api_key. The new connection also becomes
  // the shared one.
  std::shared_ptr<KVXBackendConnection> connect(const std::string& path) {
    return KVXBackendConnection::initWithURL(server.url(path), "app-key", "app-secret");
  }

  // Sends call and runs the main thread until its action has run.
  void sendAndWait(const std::shared_ptr<KVXBackendResponse>& call) {
    bool done = false;
    // returnTarget both sets the action and starts the transfer, so a call handed to this helper
    // must not have been started already.
    call->returnTarget(
        [&done](const std::shared_ptr<KVXBackendResponse>&, const PlistValue&) { done = true; });
    ASSERT_TRUE(waitFor([&done] { return done; }));
  }

  // Not reset within a test, so a test with several failing calls expects running totals.
  int failures = 0;

private:
  ZelvoPlatform::NotificationCenter::ObserverId mFailures = 0;
};

// Pins the signed text and both signatures for fixed input. Keys come out sorted whatever order
// they were set in, and a space becomes '+' before percent-encoding, so "x y" is signed as x%2By
// and not x%20y. The trailing %3D in the signatures is an encoded '='.
TEST_F(KVXBackendConnectionTest, SignaturesOfAKnownRequest) {
  auto connection = KVXBackendConnection::initWithURL("https://backend.test/api/v1", "K", "s3cr3t");
  PlistValue arguments;
  arguments["a"] = "1";
  arguments["b"] = "x y";
  arguments["method"] = "m";
  arguments["api_key"] = "K";
  arguments["note"] = "50% & more";
  // Binary values take no part in the signed text: photo is absent from the pairs expected below.
  arguments["photo"] = PlistValue::data({1, 2, 3});
  EXPECT_EQ(KVXBackendConnection::signedPairs(arguments),
            "a=1&api_key=K&b=x%2By&method=m&note=50%25%2B%26%2Bmore");
  EXPECT_EQ(connection->_signatureFromArguments(arguments, "POST"), "FGbu9xyjfA6gSRFX6q2YuMJz3y4%3D");
  EXPECT_EQ(connection->_analyticsSignatureFromArguments(arguments, "POST"),
            "nFzoGnjJyaF3mkmYHAjMTJ9Ix8g%3D");
}

// parameterEncoded escapes everything but letters, digits and "-._~", while urlEncoded also leaves
// @ , ! ( ' ) * $ and ; as they are. Both work byte by byte, so the two UTF-8 bytes of one
// accented letter give two escapes. Unlike in the signed pairs, a space here becomes %20.
TEST_F(KVXBackendConnectionTest, PercentEncodings) {
  const struct {
    std::string in, parameter, url;
  } kCases[] = {
      {"aZ09-._~", "aZ09-._~", "aZ09-._~"},
      {":/=&@,!+(')*$?;", "%3A%2F%3D%26%40%2C%21%2B%28%27%29%2A%24%3F%3B", "%3A%2F%3D%26@,!%2B(')*$%3F;"},
      {"a b%\"#", "a%20b%25%22%23", "a%20b%25%22%23"},
      {"\xC3\xA9", "%C3%A9", "%C3%A9"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(KVXBackendConnection::parameterEncoded(c.in), c.parameter) << c.in;
    EXPECT_EQ(KVXBackendConnection::urlEncoded(c.in), c.url) << c.in;
  }
}

// The caller's timestamp and method clash with the call's own fields on purpose: the call's values
// must win, or a caller could change which method is run.
TEST_F(KVXBackendConnectionTest, CallAddsItsFieldsInSignatureOrderAndOverwritesTheCallers) {
  auto connection = connect("/call");
  PlistValue parameters;
  parameters["b"] = "x y";
  parameters["a"] = 1;
  parameters["timestamp"] = "1";
  parameters["method"] = "theirs";
  auto call = connection->_callRemoteMethod("m", parameters);
  const PlistValue& params = call->_params();
  EXPECT_EQ(params.find("method")->asString(), "m");
  EXPECT_NE(params.find("timestamp")->asString(), "1");
  EXPECT_EQ(params.find("format")->asString(), "plist");
  EXPECT_EQ(params.find("api_key")->asString(), "app-key");
  // The 36-character identifier from SetUp goes out as 96 characters, so it is not sent in its
  // plain form.
  EXPECT_EQ(params.find("ios_vendor_id")->asString().size(), 96u);
  EXPECT_EQ(params.find("ios_advertising_id"), nullptr);
  EXPECT_EQ(params.find("client_id"), nullptr);
  // The signature covers the fields as they were before api_sig joined them, so it is recomputed
  // from a copy without that entry; params itself must keep it for the comparison.
  PlistValue unsigned_ = params;
  unsigned_.dictionary().erase("api_sig");
  EXPECT_EQ(params.find("api_sig")->asString(), connection->_signatureFromArguments(unsigned_, "POST"));
  std::vector<std::string> expected = {"a", "api_key", "b", "format", "ios_vendor_id"};
  // Whether there is an m_token depends on the machine running the test. It sorts before method
  // because '_' comes before 'e' in ASCII, so it has to be pushed at this point.
  if (!connection->macInfo().empty()) expected.push_back("m_token");
  expected.push_back("method");
  expected.push_back("timestamp");
  EXPECT_EQ(pairKeys(KVXBackendConnection::signedPairs(unsigned_)), expected);
  EXPECT_NE(KVXBackendConnection::signedPairs(unsigned_).find("b=x%2By"), std::string::npos);

  // The identifier shows up in calls built after it is set; the call above was built without one
  // and has no client_id.
  connection->setClientIdentifier("client-7");
  EXPECT_EQ(connection->_callRemoteMethod("m", PlistValue())->_params().find("client_id")->asString(),
            "client-7");
}

// Compares the body byte for byte: parts follow key order, the number 7 is written as text, and
// the binary entry alone gets a filename and a content type. The closing boundary differs from the
// others by its two trailing dashes.
TEST_F(KVXBackendConnectionTest, MultipartBodyHasOnePartPerEntryAndBinaryAsAFile) {
  PlistValue post;
  post["a"] = "x y";
  post["n"] = 7;
  post["photo"] = PlistValue::data({0, 255});
  // The header and the body must name the same boundary, or a server could not split the parts.
  const std::string b = KVXBackendResponse::kBoundary;
  const std::string expected =
      "--" + b + "\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nx y\r\n" + "--" + b +
      "\r\nContent-Disposition: form-data; name=\"n\"\r\n\r\n7\r\n" + "--" + b +
      "\r\nContent-Disposition: form-data; name=\"photo\"; filename=\"uplodedPhoto\"\r\n"
      "Content-Type: application/octet-stream\r\n\r\n" +
      std::string("\0\xFF", 2) + "\r\n--" + b + "--\r\n";
  EXPECT_EQ(text(KVXBackendResponse::multipartBody(post)), expected);

  auto connection = connect("/call");
  KVXBackendResponse call(connection, post);
  EXPECT_EQ(call.request().method, "POST");
  EXPECT_EQ(call.request().valueForHTTPHeaderField("Content-Type"), "multipart/form-data; boundary=" + b);
  EXPECT_EQ(text(call.request().body), expected);
}

// A call is ok when a successful transfer brings a dictionary whose status code is 1. Empty
// content counts as none without spoiling ok. A root that is an array leaves response() null,
// whereas an unreadable body or an error status still leaves a dictionary there, with code 0 and
// no text.
TEST_F(KVXBackendConnectionTest, RepliesAnswerOkStatusAndContent) {
  PlistValue arrayRoot;
  arrayRoot.array().push_back("not a dictionary");
  PlistValue emptyContent;
  emptyContent["status"]["code"] = 1;
  emptyContent["content"] = "";
  LoopbackHttpServer::Response notAPlist;
  notAPlist.body = "<html>";
  LoopbackHttpServer::Response missing;
  missing.status = 404;
  // A well-formed reply under an error status is still no reply.
  LoopbackHttpServer::Response failedWithReply = reply(1, "fine", "result");
  failedWithReply.status = 500;
  const struct {
    const char* path;
    LoopbackHttpServer::Response response;
    bool ok;
    int64_t code;
    std::string reason;
    bool hasContent;
    bool isDictionary;
  } kCases[] = {
      {"/ok", reply(1, "fine", "result"), true, 1, "fine", true, true},
      {"/refused", reply(2, "no such method"), false, 2, "no such method", false, true},
      {"/array", replyOf(arrayRoot), false, 0, "", false, false},
      {"/empty-content", replyOf(emptyContent), true, 1, "", false, true},
      {"/html", notAPlist, false, 0, "", false, true},
      {"/missing", missing, false, 0, "", false, true},
      {"/error-with-reply", failedWithReply, false, 0, "", false, true},
  };
  for (const auto& c : kCases) server.route(c.path, c.response);
  for (const auto& c : kCases) {
    auto call = connect(c.path)->_callRemoteMethod("m", PlistValue());
    sendAndWait(call);
    EXPECT_EQ(call->ok(), c.ok) << c.path;
    EXPECT_EQ(call->statusCode(), c.code) << c.path;
    EXPECT_EQ(call->statusText(), c.reason) << c.path;
    EXPECT_EQ(call->content() != nullptr, c.hasContent) << c.path;
    EXPECT_EQ(call->response() != nullptr, c.isDictionary) << c.path;
  }
}

// Callers rely on the action to learn that a call is over, so it must run after an HTTP error and
// after a refused connection alike. One notification is expected for each failure, which takes the
// counter from 1 to 2 to 3.
TEST_F(KVXBackendConnectionTest, FailedTransferStillEndsInTheActionAndIsAnnounced) {
  LoopbackHttpServer::Response missing;
  missing.status = 404;
  missing.body = "gone";
  server.route("/gone", missing);
  auto call = connect("/gone")->_callRemoteMethod("m", PlistValue());
  sendAndWait(call);
  EXPECT_FALSE(call->ok());
  EXPECT_EQ(failures, 1);

  auto unreachable =
      KVXBackendConnection::initWithURL("http://127.0.0.1:1/none", "k", "s")->_callRemoteMethod("m", {});
  sendAndWait(unreachable);
  EXPECT_FALSE(unreachable->ok());
  EXPECT_EQ(unreachable->statusCode(), 0);
  EXPECT_EQ(failures, 2);

  // The synchronous path announces the same.
  auto sync = connect("/gone")->_callRemoteMethod("m", PlistValue());
  EXPECT_TRUE(sync->fetchResponseSyncronously().asDictionary().empty());
  EXPECT_EQ(failures, 3);
}

// The slow reply is delayed piece by piece so that the fast one, though started second, ends
// first. At that moment one call is still in flight and the indicator has to stay on; it may go
// off when the count reaches 0.
TEST_F(KVXBackendConnectionTest, ActivityIndicatorGoesOffAfterTheLastCallInFlight) {
  server.route("/fast", reply(1, "fast"));
  LoopbackHttpServer::Response slow = reply(1, "slow", std::string(3000, 'z'));
  slow.pieceDelayMs = 300;
  server.route("/slow", slow);
  int done = 0;
  bool visibleAfterFirst = false;
  auto count = [&](const std::shared_ptr<KVXBackendResponse>&, const PlistValue&) {
    // Sampled inside the first action, since by the time the wait below ends both calls are over.
    if (++done == 1) visibleAfterFirst = ZelvoPlatform::NetworkActivityIndicator::isVisible();
  };
  connect("/slow")->_callRemoteMethod("m", PlistValue())->returnTarget(count);
  connect("/fast")->_callRemoteMethod("m", PlistValue())->returnTarget(count);
  EXPECT_TRUE(ZelvoPlatform::NetworkActivityIndicator::isVisible());
  EXPECT_EQ(KVXBackendResponse::responseCount(), 2);
  ASSERT_TRUE(waitFor([&] { return done == 2; }));
  EXPECT_TRUE(visibleAfterFirst);
  EXPECT_FALSE(ZelvoPlatform::NetworkActivityIndicator::isVisible());
  EXPECT_EQ(KVXBackendResponse::responseCount(), 0);
}

// Cancelling drops the action but not the transfer: the reply is still read, so ok() turns true.
TEST_F(KVXBackendConnectionTest, CancelledCallRunsToItsEndWithoutItsAction) {
  server.route("/ok", reply(1, "fine"));
  auto call = connect("/ok")->_callRemoteMethod("m", PlistValue());
  bool ran = false;
  call->returnTarget([&ran](const std::shared_ptr<KVXBackendResponse>&, const PlistValue&) { ran = true; });
  call->cancel();
  // With no action to signal the end, the count of calls in flight is what tells that the transfer
  // is over.
  ASSERT_TRUE(waitFor([] { return KVXBackendResponse::responseCount() == 0; }));
  EXPECT_FALSE(ran);
  EXPECT_TRUE(call->ok());
}

// Neither the connection nor the call is kept in a variable, yet the action must still run and
// receive the value given as returnTarget's second argument.
TEST_F(KVXBackendConnectionTest, UserDataReachesTheAction) {
  server.route("/ok", reply(1, "fine"));
  std::string seen;
  bool done = false;
  connect("/ok")
      ->_callRemoteMethod("m", PlistValue())
      ->returnTarget(
          [&](const std::shared_ptr<KVXBackendResponse>&, const PlistValue& userData) {
            seen = userData.asString();
            done = true;
          },
          PlistValue("mine"));
  ASSERT_TRUE(waitFor([&done] { return done; }));
  EXPECT_EQ(seen, "mine");
}

// A reply may set the signed-in identity but not wipe it by accident. The second reply tries an
// empty name, a number as id and a missing email; the values from the first reply must survive all
// three.
TEST_F(KVXBackendConnectionTest, StandardFieldsAreTakenOnlyWhenNonEmptyTexts) {
  PlistValue named = PlistValue();
  named["status"]["code"] = 1;
  named["authenticated"] = "neo";
  named["authenticated_id"] = "42";
  named["authenticated_email"] = "neo@example.test";
  PlistValue blank;
  blank["status"]["code"] = 1;
  blank["authenticated"] = "";
  blank["authenticated_id"] = 7;
  server.route("/named", replyOf(named));
  server.route("/blank", replyOf(blank));
  auto connection = connect("/named");
  sendAndWait(connection->loginUsername("neo", "pw"));
  EXPECT_TRUE(connection->authenticated());
  EXPECT_EQ(connection->authenticatedID(), "42");
  // The same connection is pointed elsewhere, because the identity under test is kept in it and a
  // new connection would start without one.
  connection->setURL(server.url("/blank"));
  sendAndWait(connection->_callRemoteMethod("m", PlistValue()));
  EXPECT_EQ(connection->authenticatedUsername(), "neo");
  EXPECT_EQ(connection->authenticatedID(), "42");
  EXPECT_EQ(connection->authenticatedEmailAddress(), "neo@example.test");

  // The identity is gone as soon as the logout call is built, before a reply is waited for.
  auto logout = connection->logout();
  EXPECT_FALSE(connection->authenticated());
  EXPECT_TRUE(connection->authenticatedID().empty());
  EXPECT_EQ(logout->_params().find("method")->asString(), "brennic.auth.logout");
}

// Inspects calls without sending them. An empty avatar is still carried as a field, and a comment
// request that names no page asks for page 0 with 20 per page.
TEST_F(KVXBackendConnectionTest, AccountAndCommentCallsCarryTheirFields) {
  auto connection = connect("/call");
  const struct {
    std::shared_ptr<KVXBackendResponse> call;
    const char* method;
    std::vector<std::pair<const char*, const char*>> fields;
  } kCases[] = {
      {connection->createUsername("u", "p", "e", ""),
       "brennic.auth.create",
       {{"username", "u"}, {"password", "p"}, {"email", "e"}, {"avatar", ""}}},
      {connection->getCommentsForApp("app", "e9", 3),
       "brennic_comments_get",
       {{"app", "app"}, {"entity_id", "e9"}, {"type", "3"}, {"page", "0"}, {"per_page", "20"}}},
      {connection->addComment("hi", "e9", "app", 2),
       "brennic_comments_add",
       {{"comment", "hi"}, {"entity_id", "e9"}, {"app", "app"}, {"type", "2"}}},
  };
  for (const auto& c : kCases) {
    const PlistValue& params = c.call->_params();
    EXPECT_EQ(params.find("method")->asString(), c.method);
    for (const auto& field : c.fields)
      EXPECT_EQ(KVXBackendConnection::textForm(*params.find(field.first)), field.second)
          << c.method << field.first;
  }
}

// The shared pointer does not own its connection and does not fall back: once the newest is
// destroyed it is null, although first is still alive.
TEST_F(KVXBackendConnectionTest, SharedConnectionIsTheNewestWhileItLives) {
  auto first = connect("/a");
  EXPECT_EQ(KVXBackendConnection::sharedBackendConnection(), first.get());
  auto second = connect("/b");
  EXPECT_EQ(KVXBackendConnection::sharedBackendConnection(), second.get());
  EXPECT_NE(first->sessionID(), second->sessionID());
  EXPECT_EQ(second->sessionID().size(), 36u);
  EXPECT_EQ(second->sessionID().find_first_not_of("0123456789ABCDEF-"), std::string::npos);
  second.reset();
  EXPECT_EQ(KVXBackendConnection::sharedBackendConnection(), nullptr);
}

}  // namespace
}  // namespace ZelvoTest
