// The in-memory downloader against a loopback server: decoding by type (bytes, image, property
// lists, a look-alike type text, "CUSTOM"), progress without a URL, undecodable bodies, its store
// of 200 answers in the response cache (and none at capacities 0 and 0), and a failed connection.
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <memory>
#include <string>
#include <vector>

#include "EasyURLDownloader.h"
#include "TransportFixture.h"
#include "foundation/MainThread.h"
#include "foundation/PropertyListSerialization.h"

namespace {

using ZelvoPlatform::MainThread;
using ZelvoPlatform::PlistValue;
using ZelvoPlatform::URLError;
using ZelvoPlatform::URLResponse;
using ZelvoTest::LoopbackHttpServer;
// Drives the shared downloader against routes on a loopback server and compares the callbacks a
// recording delegate saw with the expected events, object, status and error. The fixture's
// download helper sets up the route, starts the request and hands back the delegate. A test then
// waits for mEnded, or for the downloader to go idle where no ending callback comes, before it
// reads the recorded fields. The downloader outlives a single test, so the teardown has to leave
// it idle.
typedef EasyURLDownloaderNotifyProtocol::Image Image;

// Turns callbacks into a list of words, so a test can compare their order as well as their
// presence. Both ending callbacks set mEnded as their last statement: whoever waits for it finds
// the object or the error already stored.
class RecordingDownloadDelegate : public EasyURLDownloaderNotifyProtocol {
public:
  void downloadForURLStartedWithResponse(const std::string& url, const URLResponse& response,
                                         int tag) override {
    mEvents.push_back("started");
    mUrls.push_back(url);
    mTag = tag;
    mStatus = response.statusCode;
  }
  // Calls in a row collapse into one "progress", because their number depends on how the body
  // arrives: started, three progress calls and complete are kept as three words. The URLs are
  // still stored for every call.
  void downloadForURLHasCompletedPercent(const std::string& url, float fraction, int) override {
    if (mEvents.empty() || mEvents.back() != "progress") mEvents.push_back("progress");
    mProgressUrls.push_back(url);
    mLastFraction = fraction;
  }
  void downloadForURLCompleteWithObject(const std::string& url, const PlistValue& object, int) override {
    mEvents.push_back("complete");
    mUrls.push_back(url);
    mObject = object;
    mEnded = true;
  }
  // A null error is a valid outcome, so it is recorded as a flag and the code is read only when
  // there is one. The URL is not kept here: after a failure mUrls still ends with the one from the
  // start.
  void downloadForURLFailedWithError(const std::string&, const URLError* error, int) override {
    mEvents.push_back("failed");
    mHadError = error != nullptr;
    if (error) mErrorCode = error->code;
    mEnded = true;
  }

  std::vector<std::string> mEvents;
  std::vector<std::string> mUrls;
  std::vector<std::string> mProgressUrls;
  float mLastFraction = 0;
  PlistValue mObject;
  long mStatus = 0;
  // Starts at 0, which is neither the 5 that download() passes nor the -1 expected when no tag is
  // given, so a start callback that never came fails the comparison.
  int mTag = 0;
  bool mHadError = false;
  int mErrorCode = 0;
  bool mEnded = false;
};

// Appends instead of assigning, so the encoder may hand over its output in several pieces. The
// context is the string that pngOf passes in.
void appendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// Four bytes a pixel, all 200, with rows of width * 4 bytes. For 3 by 2 that is a 24-byte buffer
// with a row stride of 12.
std::string pngOf(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4), 200);
  std::string png;
  stbi_write_png_to_func(appendBytes, &png, width, height, 4, pixels.data(), width * 4);
  return png;
}

// Uses EXPECT and not ASSERT, since a fatal assertion returns from the function and cannot be used
// in one that returns a value.
std::string xmlPlistOf(const PlistValue& value) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(ZelvoPlatform::writePropertyList(value, ZelvoPlatform::PF_Xml, bytes, error)) << error;
  return std::string(bytes.begin(), bytes.end());
}

class EasyURLDownloaderTest : public ZelvoTest::TransportFixture {
protected:
  void SetUp() override {
    TransportFixture::SetUp();
    mDownloader = EasyURLDownloader::sharedDownloader();
  }
  void TearDown() override {
    mDownloader->cancelAllPendingDownloads();
    // Cancelling alone is not enough: the wait lets running work end before the base fixture is
    // torn down under it.
    waitFor([this] { return !mDownloader->isOperating(); });
    TransportFixture::TearDown();
  }

  // The route is in place before the request starts, so the server can't be asked for an unknown
  // path. The type pointer is passed on unchanged, which the look-alike case needs because there
  // the address decides and not the text.
  std::shared_ptr<RecordingDownloadDelegate> download(const std::string& path, const std::string& body,
                                                      const char* type, int status = 200) {
    LoopbackHttpServer::Response response;
    response.status = status;
    response.body = body;
    mServer.route(path, response);
    std::shared_ptr<RecordingDownloadDelegate> delegate = std::make_shared<RecordingDownloadDelegate>();
    mDownloader->startDownloading(mServer.url(path), delegate, type, 5);
    return delegate;
  }

  EasyURLDownloader* mDownloader = nullptr;
};

TEST_F(EasyURLDownloaderTest, DeliversTheBodyDecodedByType) {
  PlistValue dictionary;
  dictionary["name"] = PlistValue("VO_fr");
  dictionary["version"] = PlistValue(3);
  PlistValue::Array list;
  list.push_back(PlistValue("a"));
  // A text equal to a type's but not the shared constant is raw bytes.
  static const char kLookAlikeImage[] = "IMAGE";
  // Width and height differ, so a decoder that swapped them would be noticed.
  const std::string png = pngOf(3, 2);
  struct Case {
    const char* name;
    std::string body;
    const char* type;
    PlistValue::Type kind;
  };
  // The kind is what the delegate must receive, not what was asked for: a dictionary requested as
  // an array still arrives as a dictionary, because the root of the property list decides.
  const Case cases[] = {
      {"data", std::string(3000, 'd'), kEasyURLDownloadTypeData, PlistValue::PV_Data},
      {"image", png, kEasyURLDownloadTypeImage, PlistValue::PV_Object},
      {"dictionary", xmlPlistOf(dictionary), kEasyURLDownloadTypeDictionary, PlistValue::PV_Dictionary},
      {"dictionary asked as array", xmlPlistOf(dictionary), kEasyURLDownloadTypeArray,
       PlistValue::PV_Dictionary},
      {"array", xmlPlistOf(PlistValue(list)), kEasyURLDownloadTypeArray, PlistValue::PV_Array},
      {"look-alike type", png, kLookAlikeImage, PlistValue::PV_Data},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A path of its own for each case ("/d0", "/d1" and so on) keeps an answer from one case from
    // serving another.
    const std::string path = "/d" + std::to_string(index++);
    std::shared_ptr<RecordingDownloadDelegate> delegate = download(path, c.body, c.type);
    ASSERT_TRUE(waitFor([&] { return delegate->mEnded; }));
    // Fatal, since the checks below read an object that is set only on completion. It ends the
    // whole test, not just this case.
    ASSERT_EQ(delegate->mEvents.back(), "complete");
    EXPECT_EQ(delegate->mEvents.front(), "started");
    EXPECT_EQ(delegate->mTag, 5);
    EXPECT_EQ(delegate->mObject.type(), c.kind);
    EXPECT_EQ(delegate->mUrls.back(), mServer.url(path));
    for (const std::string& url : delegate->mProgressUrls) EXPECT_EQ(url, "");
    EXPECT_FLOAT_EQ(delegate->mLastFraction, 1.0f);
    // Covers the plain bytes and the look-alike type, whose PNG must come through undecoded and
    // byte for byte.
    if (c.kind == PlistValue::PV_Data) {
      EXPECT_EQ(text(delegate->mObject.asData()), c.body);
    }
    if (c.kind == PlistValue::PV_Dictionary) {
      EXPECT_EQ(delegate->mObject, dictionary);
    }
    if (c.kind == PlistValue::PV_Object) {
      std::shared_ptr<Image> image = delegate->mObject.objectAs<Image>(Image::kKind);
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(image->width, 3);
      EXPECT_EQ(image->height, 2);
      // Decoded pixels have four bytes each: 3 * 2 * 4 = 24.
      EXPECT_EQ(image->rgba.size(), 24u);
    }
  }
}

// An error page is no body to decode: it fails as the connection's failure, with the status; a
// body of the right status that does not decode fails without an error. A JPEG cut short after
// a marker's header once kept the picture decoder looping for good.
TEST_F(EasyURLDownloaderTest, ErrorPagesAndUndecodableBodiesFail) {
  struct Case {
    const char* name;
    std::string body;
    const char* type;
    int status;
    bool hadError;
  };
  // The PNG is cut at 20 bytes: 8 of signature, 8 for the length and name of the header chunk, and
  // 4 for the width, so the height is already lost. The JPEG cases end right after a marker,
  // before its length field.
  const Case cases[] = {
      {"error page as image", "<html>no</html>", kEasyURLDownloadTypeImage, 404, true},
      {"error page as data", "<html>no</html>", kEasyURLDownloadTypeData, 500, true},
      {"garbage as array", "<html>no</html>", kEasyURLDownloadTypeArray, 200, false},
      {"garbage as image", "<html>no</html>", kEasyURLDownloadTypeImage, 200, false},
      {"JPEG cut after an APP3 marker", std::string("\xff\xd8\xff\xe3", 4), kEasyURLDownloadTypeImage, 200,
       false},
      {"JPEG cut after a comment marker", std::string("\xff\xd8\xff\xfe", 4), kEasyURLDownloadTypeImage, 200,
       false},
      {"PNG cut after its signature", pngOf(3, 2).substr(0, 20), kEasyURLDownloadTypeImage, 200, false},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<RecordingDownloadDelegate> delegate =
        download("/u" + std::to_string(index++), c.body, c.type, c.status);
    ASSERT_TRUE(waitFor([&] { return delegate->mEnded; }));
    EXPECT_EQ(delegate->mEvents.back(), "failed");
    // Exactly one failure is allowed, so a refused answer must not be reported a second time by
    // the decoding step.
    EXPECT_EQ(std::count(delegate->mEvents.begin(), delegate->mEvents.end(), "failed"), 1);
    EXPECT_EQ(delegate->mHadError, c.hadError);
    // The status comes from the start callback, so this also shows that a failing answer was
    // announced as started first.
    EXPECT_EQ(delegate->mStatus, c.status);
  }
}

TEST_F(EasyURLDownloaderTest, CustomDownloadCompletesSilently) {
  std::shared_ptr<RecordingDownloadDelegate> delegate = download("/custom", "payload", "CUSTOM");
  // Neither ending callback is expected, so mEnded would never turn true; idleness is the sign
  // that the download is over. The drain follows so that a callback still queued for the main
  // thread is recorded before the comparison.
  ASSERT_TRUE(waitFor([this] { return !mDownloader->isOperating(); }));
  MainThread::drain();
  EXPECT_EQ(delegate->mEvents, (std::vector<std::string>{"started", "progress"}));
}

TEST_F(EasyURLDownloaderTest, ResponseWithoutLengthGivesNoProgress) {
  LoopbackHttpServer::Response response;
  response.body = std::string(5000, 'n');
  response.announceLength = false;
  mServer.route("/nolength", response);
  std::shared_ptr<RecordingDownloadDelegate> delegate = std::make_shared<RecordingDownloadDelegate>();
  // Leaves out type and tag to check the defaults: raw bytes and -1. With no length announced
  // there is no total to work out a fraction from, so "progress" must be missing from the list.
  mDownloader->startDownloading(mServer.url("/nolength"), delegate);
  ASSERT_TRUE(waitFor([&] { return delegate->mEnded; }));
  EXPECT_EQ(delegate->mEvents, (std::vector<std::string>{"started", "complete"}));
  EXPECT_EQ(delegate->mObject.asData().size(), 5000u);
  EXPECT_EQ(delegate->mTag, -1);
}

TEST_F(EasyURLDownloaderTest, SuccessfulAnswersAreOfferedToTheCache) {
  struct Case {
    const char* name;
    bool realCache;
    int status;
    uint64_t kept;
  };
  // The last number is the memory use expected afterwards: "catalog" is 7 bytes long, and 0 means
  // that nothing was kept.
  const Case cases[] = {
      {"installed capacities", false, 200, 0}, {"real cache", true, 200, 7}, {"404", true, 404, 0}};
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<EasyCache> cache =
        c.realCache ? installCache() : std::make_shared<EasyCache>(0, 0, mFolder + "/zero/");
    if (!c.realCache) ZelvoPlatform::URLCache::setSharedURLCache(cache);
    std::shared_ptr<RecordingDownloadDelegate> delegate =
        download("/c" + std::to_string(index++), "catalog", kEasyURLDownloadTypeData, c.status);
    // Waits for both conditions, because the delegate's ending callback does not by itself show
    // that the downloader has finished its work, and the cache is read next.
    ASSERT_TRUE(waitFor([&] { return delegate->mEnded && !mDownloader->isOperating(); }));
    EXPECT_EQ(cache->currentMemoryUsage(), c.kept);
  }
}

TEST_F(EasyURLDownloaderTest, ConnectionFailureCarriesTheError) {
  std::shared_ptr<RecordingDownloadDelegate> delegate = std::make_shared<RecordingDownloadDelegate>();
  mDownloader->startDownloading("ftp://127.0.0.1/x", delegate, kEasyURLDownloadTypeData, true);
  ASSERT_TRUE(waitFor([&] { return delegate->mEnded; }));
  // The scheme is refused before there is any response, so "failed" stands alone with no "started"
  // before it.
  EXPECT_EQ(delegate->mEvents, std::vector<std::string>{"failed"});
  EXPECT_TRUE(delegate->mHadError);
  EXPECT_EQ(delegate->mErrorCode, -1002);
}

}  // namespace
