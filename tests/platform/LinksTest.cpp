// Links that open the game, the picture download into the photo album over a loopback server,
// the reachability reports and the time until a date.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Containers/MemberCallback.h"
#include "LoopbackHttpServer.h"
#include "TemporaryFolder.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "gl/Image.h"
#include "services/CallLog.h"
#include "services/ReachabilityListener.h"
#include "services/RecordingAlertPresenter.h"
#include "services/RecordingPhotoAlbum.h"
#include "services/XdgPhotoAlbum.h"
#include "shell/HttpTransfers.h"
#include "shell/ZelvoGameViewController.h"
#include "ScopedRestore.h"

namespace {

using ZelvoPlatform::CallLog;
using ZelvoPlatform::ZelvoGameViewController;
using ZelvoTest::LoopbackHttpServer;

// Gives the bytes of a PNG in one opaque colour. The picture goes through a temporary file because
// writePNG takes a path.
std::string pngBytes(int width, int height, unsigned char red) {
  ZelvoPlatform::Image image(width, height);
  // A pixel is four bytes, so the loop steps by 4 and sets red at offset 0 and alpha at offset 3.
  for (size_t i = 0; i < image.pixels.size(); i += 4) {
    image.pixels[i] = red;
    image.pixels[i + 3] = 255;
  }
  ZelvoTest::TemporaryFolder temporary("links-picture");
  const std::string path = temporary / "picture.png";
  EXPECT_TRUE(ZelvoPlatform::writePNG(path, image));
  std::ifstream in(path, std::ios::binary);
  // istreambuf_iterator reads the raw characters; an istream_iterator<char> would skip bytes that
  // look like white space and damage the picture.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Joins a controller to a loopback server, real transfers, and an album and alerts that write to
// one log. Transfers move only when finishTransfers turns them, so a test decides when a download
// proceeds.
class LinksTest : public ::testing::Test {
protected:
  // Set by SetUp; the next test finds the level as it was.
  ZelvoTest::ScopedRestore<int> mSeverityBefore{Orvane::Logger::mMinimalSeverityToLog};
  // mLog is declared before both recorders, so it exists when they are given it.
  LinksTest() : mAlbum(mLog), mAlerts(mLog) {}

  void SetUp() override {
    // Only errors reach stderr, which lets the tests take an empty capture as a download without
    // trouble.
    Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::ERROR;
    Orvane::TextManager::mCurrentLanguage = Orvane::ENGLISH_NTSC;
    auto& table = Orvane::TextManager::mDictionary[Orvane::ENGLISH_NTSC];
    // Short texts of the test's own, which the expected alert lines can quote word for word.
    table["DOWNLOAD_SUCCESS"] = "Done";
    table["IMAGE_SAVED"] = "Saved";
    table["IMAGE_NOT_SAVED"] = "Not saved";
    ASSERT_TRUE(mServer.start());
    // Small limits keep the failing downloads quick: a stalled answer ends after two seconds, and
    // 64 * 1024 is the 65536 named in the error for a body that is too large.
    mTransfers.limits.timeoutSeconds = 2;
    mTransfers.limits.maxBytes = 64 * 1024;
    makeController(&mAlbum);
  }
  // The dictionary is static, so these texts would otherwise still be there for later tests.
  void TearDown() override { Orvane::TextManager::mDictionary.clear(); }

  // Replaces the controller with one that uses the given album. mAnyHost is read here, so a test
  // that changes it must call this again before the change has an effect.
  void makeController(ZelvoPlatform::PhotoAlbum* album) {
    ZelvoGameViewController::Services services;
    services.transfers = &mTransfers;
    services.picturesFromAnyHost = mAnyHost;
    services.album = album;
    services.alerts = &mAlerts;
    mController = std::make_unique<ZelvoGameViewController>(services);
  }

  // Turns the transfers until none runs (a minute at most: a net for a hang).
  void finishTransfers() {
    // A steady clock, so that setting the system's time cannot shorten or stretch the limit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (mTransfers.running() > 0 && std::chrono::steady_clock::now() < deadline) {
      mTransfers.runTurn();
      // A short pause gives the server time to send and keeps the loop from taking a whole
      // processor.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Fails if the deadline ended the loop. It leaves only this helper, so the calling test goes
    // on to its own checks.
    ASSERT_EQ(mTransfers.running(), 0u);
  }

  // The standard error output of the download of address.
  std::string download(const std::string& address) {
    ::testing::internal::CaptureStderr();
    mController->downloadImageToPhotoRoll(address);
    // The download only starts in the call above. Its errors are written while the transfers are
    // turned, so they must finish before the capture is read.
    finishTransfers();
    return ::testing::internal::GetCapturedStderr();
  }

  CallLog mLog;
  bool mAnyHost = true;  // the server below is a loopback one
  LoopbackHttpServer mServer;
  ZelvoPlatform::HttpTransfers mTransfers;
  ZelvoPlatform::RecordingPhotoAlbum mAlbum;
  ZelvoPlatform::RecordingAlertPresenter mAlerts;
  // Declared last and so destroyed first, while the transfers, album and alerts its services point
  // to still exist.
  std::unique_ptr<ZelvoGameViewController> mController;
};

// Only the game's own scheme with the address under "u" starts a download; the address is taken
// whole, its own query included.
TEST_F(LinksTest, SaveImageLinksHandOnTheAddressUnderTheirKey) {
  struct Case {
    const char* link;
    const char* handedOn;  // null: nothing started
  };
  // Scheme and host match in any letter case, but the host must be exactly "saveimage" and the key
  // exactly "u": "xu=xy" and "saveimage.example.org" start nothing. A single character is too
  // short to be handed on, while "xy" is enough. In the ftp link "&b=2" stays part of the address.
  const Case cases[] = {
      {"zelvo://saveimage?u=xy", "xy"},
      {"ZELVO://SaveImage?u=xy", "xy"},
      {"zelvo://saveimage?u=ftp://host/p.png?a=1&b=2", "ftp://host/p.png?a=1&b=2"},
      {"zelvo://saveimage?u=x", nullptr},
      {"zelvo://saveimage?a=xy", nullptr},
      {"zelvo://saveimage?xu=xy", nullptr},
      {"zelvo://saveimage?uxy", nullptr},
      {"zelvo://saveimage", nullptr},
      {"zelvo://other?u=xy", nullptr},
      {"zelvo://saveimage.example.org?u=xy", nullptr},
      {"https://saveimage/?x=ftp://host/p.png", nullptr},
      {"https://saveimage/?u=ftp://host/p.png", nullptr},
      {"other://saveimage?u=ftp://host/p.png", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(mController->handleURL(c.link));  // nobody else takes links yet
    const std::string errors = ::testing::internal::GetCapturedStderr();
    // handleURL returns false in all cases, so stderr has to tell them apart: silence means that
    // no download was tried, and an error naming the address shows exactly what was handed on.
    if (c.handedOn == nullptr) {
      EXPECT_EQ(errors, "");
    } else {
      // Refused by the transfers: none is an http or https address.
      EXPECT_NE(errors.find(std::string("picture download ") + c.handedOn + ":"), std::string::npos)
          << errors;
    }
    // A refused address leaves no transfer behind, which is why this loop needs no
    // finishTransfers.
    EXPECT_EQ(mTransfers.running(), 0u);
  }
  EXPECT_TRUE(mLog.empty());
}

// A picture link reaches the public internet only: a server on the player's own machine or
// network is never asked, whatever name leads to it.
TEST_F(LinksTest, APictureLinkNeverReachesALoopbackServer) {
  // Set before makeController, which copies it into the services.
  mAnyHost = false;
  makeController(&mAlbum);
  LoopbackHttpServer::Response picture;
  picture.body = pngBytes(2, 2, 9);
  // The picture really is there, so a request that got through would be recorded by the server and
  // could end in the album.
  mServer.route("/p.png", picture);
  const std::string port = mServer.url("/").substr(std::string("http://127.0.0.1:").size());
  // Four ways to the same machine: the plain address, a name that must be resolved, an IPv4
  // address inside an IPv6 one, and a short form of 127.0.0.1. A check of the link's text alone
  // would not catch them all.
  for (const std::string host : {"127.0.0.1", "localhost", "[::ffff:127.0.0.1]", "127.1"}) {
    SCOPED_TRACE(host);
    ::testing::internal::CaptureStderr();
    mController->handleURL("zelvo://saveimage?u=http://" + host + ":" + port + "p.png");
    finishTransfers();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("not a public address"), std::string::npos) << errors;
  }
  // The server saw no request at all, so the address was refused before anything was asked of it.
  EXPECT_TRUE(mServer.requests().empty());
  EXPECT_TRUE(mAlbum.mSaved.empty());
  EXPECT_TRUE(mLog.empty());
}

// Checks addresses on both sides of the private ranges, and IPv6 addresses that carry an IPv4 one
// inside.
TEST(HttpTransfersTest, OnlyPublicAddressesArePublic) {
  struct Case {
    const char* address;
    bool isPublic;
  };
  const Case cases[] = {
      {"8.8.8.8", true},          {"172.32.0.1", true},        {"100.128.0.1", true},
      {"127.0.0.1", false},       {"127.255.255.254", false},  {"10.1.2.3", false},
      {"172.16.0.1", false},      {"172.31.255.255", false},   {"192.168.1.1", false},
      {"169.254.169.254", false}, {"100.64.0.1", false},       {"0.0.0.0", false},
      {"224.0.0.1", false},       {"255.255.255.255", false},  {"2001:4860::8888", true},
      {"::ffff:8.8.8.8", true},   {"::1", false},              {"::", false},
      {"fe80::1", false},         {"fc00::1", false},          {"fd12:3456::1", false},
      {"ff02::1", false},         {"::ffff:127.0.0.1", false}, {"::ffff:192.168.0.1", false},
      {"64:ff9b::a00:1", false},  {"2002:c0a8:101::1", false}, {"2001:db8::1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    // sockaddr_storage is large enough and aligned for either family, so one zeroed buffer serves
    // both branches.
    sockaddr_storage storage{};
    size_t length = 0;
    // A colon occurs in all IPv6 texts and in no dotted IPv4 one, so it chooses the family.
    if (std::string(c.address).find(':') == std::string::npos) {
      auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
      v4->sin_family = AF_INET;
      ASSERT_EQ(inet_pton(AF_INET, c.address, &v4->sin_addr), 1);
      // The length passed on is that of the structure for the family, not that of the larger
      // storage.
      length = sizeof *v4;
    } else {
      auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
      v6->sin6_family = AF_INET6;
      ASSERT_EQ(inet_pton(AF_INET6, c.address, &v6->sin6_addr), 1);
      length = sizeof *v6;
    }
    EXPECT_EQ(ZelvoPlatform::HttpTransfers::isPublicAddress(&storage, length), c.isPublic);
  }
}

TEST_F(LinksTest, ARedirectWithABodySavesOnlyTheFinalPicture) {
  LoopbackHttpServer::Response redirect;
  redirect.status = 302;
  redirect.headers = {{"Location", "/picture.png"}};
  // The redirect has a body of its own. If its 3000 bytes were kept, they would stand in front of
  // the PNG and spoil it.
  redirect.body = std::string(3000, 'R');
  mServer.route("/moved", redirect);
  LoopbackHttpServer::Response picture;
  picture.body = pngBytes(3, 2, 200);
  mServer.route("/picture.png", picture);

  EXPECT_EQ(download(mServer.url("/moved")), "");
  ASSERT_EQ(mAlbum.mSaved.size(), 1u);
  // Size and colour differ from those of the other test pictures, so the saved image is known to
  // be the one behind the redirect.
  EXPECT_EQ(mAlbum.mSaved[0].width, 3);
  EXPECT_EQ(mAlbum.mSaved[0].height, 2);
  EXPECT_EQ(mAlbum.mSaved[0].pixels[0], 200);
  // The title comes from DOWNLOAD_SUCCESS and the text from IMAGE_SAVED, both set in SetUp.
  EXPECT_EQ(mLog.back(), "alert Done | Saved | OK");
  EXPECT_EQ(mServer.requests(), (std::vector<std::string>{"/moved", "/picture.png"}));
}

// Both downloads run through the same transfers, so bytes put into the wrong buffer would spoil a
// picture or swap the colours. Width and red belong together: 40 goes with 50, and 41 with 150.
TEST_F(LinksTest, TwoDownloadsAtOnceKeepTheirOwnBytes) {
  for (int i = 0; i < 2; ++i) {
    LoopbackHttpServer::Response picture;
    picture.body = pngBytes(40 + i, 30, static_cast<unsigned char>(50 + 100 * i));
    picture.body += std::string(4096, '\0');  // trailing bytes a PNG reader ignores: more pieces
    // The delay between the pieces keeps both answers under way at the same time, so their pieces
    // can arrive mixed.
    picture.pieceDelayMs = 3;
    mServer.route("/p" + std::to_string(i) + ".png", picture);
  }
  ::testing::internal::CaptureStderr();
  mController->downloadImageToPhotoRoll(mServer.url("/p0.png"));
  mController->downloadImageToPhotoRoll(mServer.url("/p1.png"));
  // Confirms that the second download did not wait for the first; otherwise the test would prove
  // nothing about sharing.
  EXPECT_EQ(mTransfers.running(), 2u);
  finishTransfers();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  ASSERT_EQ(mAlbum.mSaved.size(), 2u);
  for (const auto& image : mAlbum.mSaved) {
    // Either download may finish first, so the width tells which picture this is and not its place
    // in the album.
    const int i = image.width - 40;
    ASSERT_TRUE(i == 0 || i == 1) << image.width;
    EXPECT_EQ(image.pixels[0], 50 + 100 * i);
  }
}

// Five ways to fail, and each must log an error and leave both the album and the alerts untouched.
TEST_F(LinksTest, BadDownloadsSaveNothingAndSayWhy) {
  LoopbackHttpServer::Response big;
  // 100 * 1024 is 102400 bytes, over the limit of 65536. With no length announced the excess can
  // be noticed only while the body arrives.
  big.body = std::string(100 * 1024, 'x');
  big.announceLength = false;
  mServer.route("/big", big);
  LoopbackHttpServer::Response text;
  text.body = "<html>not a picture</html>";
  // The header claims a PNG, so the refusal has to come from the bytes and not from the content
  // type.
  text.headers = {{"Content-Type", "image/png"}};
  mServer.route("/fake.png", text);
  LoopbackHttpServer::Response toFile;
  toFile.status = 302;
  toFile.headers = {{"Location", "file:///etc/passwd"}};
  mServer.route("/to-file", toFile);
  LoopbackHttpServer::Response stall;
  // This answer does not complete, so the transfer ends by the two-second limit set in SetUp.
  stall.stall = true;
  mServer.route("/stall", stall);
  struct Case {
    const char* path;
    const char* error;
  };
  // "/missing.png" has no route, hence the 404. For the last two only the message's common opening
  // is checked, not the reason that follows it.
  const Case cases[] = {{"/missing.png", "HTTP status 404"},
                        {"/big", "larger than 65536 bytes"},
                        {"/fake.png", "not a picture"},
                        {"/to-file", "picture download"},
                        {"/stall", "picture download"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string errors = download(mServer.url(c.path));
    EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
    EXPECT_NE(errors.find("ERROR"), std::string::npos) << errors;
  }
  // Checked once after the loop, since the album and the log gather over all five downloads.
  EXPECT_TRUE(mAlbum.mSaved.empty());
  EXPECT_TRUE(mLog.empty()) << "something was saved or shown";
}

TEST_F(LinksTest, AFailedSaveSaysSo) {
  LoopbackHttpServer::Response picture;
  picture.body = pngBytes(2, 2, 9);
  mServer.route("/p.png", picture);
  ZelvoTest::TemporaryFolder temporary("links");
  ASSERT_TRUE(temporary.made());
  const std::string blocker = temporary / "not-a-folder";
  // The temporary stream is closed at the end of this statement, so the file exists before the
  // album is used. No folder can be made below a plain file, which makes the save fail whatever
  // rights the test runs with.
  std::ofstream(blocker) << "a file where the album's parent should be";
  ZelvoPlatform::XdgPhotoAlbum unwritable(blocker + "/Zelvo");
  // The download itself succeeds as usual; only the album differs, so the failure comes from the
  // saving step.
  makeController(&unwritable);
  const std::string errors = download(mServer.url("/p.png"));
  EXPECT_NE(errors.find("not saved: cannot make the album folder"), std::string::npos) << errors;
  ASSERT_FALSE(mLog.empty());
  // A failed save shows an alert with an empty title, hence the two spaces before the first bar.
  EXPECT_EQ(mLog.back(), "alert  | Not saved | OK");
}

// Saves once, puts a file under the next name by hand and saves again. The album must pass over
// the taken number: the pictures are 1 and 3, and 2 keeps its text.
TEST(XdgPhotoAlbumTest, EachPictureGetsAFreshNameAndNothingIsReplaced) {
  ZelvoTest::TemporaryFolder temporary("album");
  ASSERT_TRUE(temporary.made());
  // Neither of the two folders is made by the test. The first save has to create them, and the
  // file written by hand below relies on that.
  const std::string folder = temporary / "Pictures/Zelvo";
  ZelvoPlatform::XdgPhotoAlbum album(folder);
  ZelvoPlatform::Image image(2, 1);
  std::string error;
  ASSERT_TRUE(album.saveImage(image, error)) << error;
  std::ofstream(folder + "/Zelvo-2.png") << "kept";
  // A changed pixel tells the second picture from the first: 77 is expected in number 3, and still
  // 0 in number 1.
  image.pixels[0] = 77;
  ASSERT_TRUE(album.saveImage(image, error)) << error;
  ZelvoPlatform::Image read;
  ASSERT_TRUE(ZelvoPlatform::readPNG(folder + "/Zelvo-3.png", read));
  EXPECT_EQ(read.pixels[0], 77);
  std::ifstream kept(folder + "/Zelvo-2.png");
  std::string text;
  kept >> text;
  EXPECT_EQ(text, "kept");
  ASSERT_TRUE(ZelvoPlatform::readPNG(folder + "/Zelvo-1.png", read));
  EXPECT_EQ(read.pixels[0], 0);
}

class RecordingListener : public ZelvoPlatform::ReachabilityListener {
public:
  // Listeners that share a log show the order in which they were told as well as the values. The
  // log is held by reference and must outlive them.
  RecordingListener(CallLog& log, const char* name) : mLog(log), mName(name) {}
  void setReachabilityStatus(int status) override { mLog.push_back(mName + " " + std::to_string(status)); }

private:
  CallLog& mLog;
  std::string mName;
};

// The first report of a real network settles the question. With {1, 2} that is not WiFi, so the
// later 2 asks for nothing. A 0 settles nothing: {0, 2} still asks once, and {0} alone leaves the
// check open. {2, 2} asks once, not twice.
TEST(ReachabilityReportsTest, TheCatalogIsAskedForOnlyWhenTheFirstNetworkIsWiFi) {
  struct Case {
    std::vector<int> reports;
    int catalogRequests;
    int lastStatus;
    bool checked;
  };
  const Case cases[] = {
      {{1, 2}, 0, 2, true}, {{2}, 1, 2, true},  {{0, 2}, 1, 2, true},
      {{2, 0}, 1, 0, true}, {{0}, 0, 0, false}, {{2, 2}, 1, 2, true},
  };
  for (const Case& c : cases) {
    CallLog log;
    RecordingListener week(log, "week"), demo(log, "demo");
    int requests = 0;
    ZelvoGameViewController::Services services;
    services.levelOfTheWeekManager = &week;
    services.demoContentManager = &demo;
    // A callback needs an object and a method, so this small struct raises the local count through
    // a pointer. It is declared before the controller and so outlives it.
    struct Counter {
      int* count;
      void request(void*) { ++*count; }
    } counter{&requests};
    services.catalogRequest =
        Orvane::SharedPtr<Orvane::Callback>(new Orvane::MemberCallback<Counter>(&counter, &Counter::request));
    ZelvoGameViewController controller(services);
    controller.shouldRequestZEPTCatalog = true;
    std::string trace;
    for (int status : c.reports) {
      trace += std::to_string(status) + " ";
      ZelvoGameViewController::ReachabilityNotification report;
      // A report without user information is ignored, as the next test shows, so the flag has to
      // be set here.
      report.hasUserInfo = true;
      report.currentStatus = status;
      controller.reachabilityStatusChanged(report);
    }
    // Set after the loop, because the trace is built from the reports as they are sent.
    SCOPED_TRACE(trace);
    EXPECT_EQ(requests, c.catalogRequests);
    EXPECT_EQ(controller.reachabilityStatus, c.lastStatus);
    EXPECT_EQ(controller.initialReachabilityChecked, c.checked);
    const std::string last = std::to_string(c.reports.back());
    // Stops the case before the index size() - 2 could run below zero on a shorter log.
    ASSERT_GE(log.size(), 2u);
    // The last two lines belong to the last report: both listeners hear of it, the level of the
    // week first and the demo content second.
    EXPECT_EQ(log[log.size() - 2], "week " + last);
    EXPECT_EQ(log.back(), "demo " + last);
  }
}

TEST(ReachabilityReportsTest, AReportWithoutUserInformationChangesNothing) {
  CallLog log;
  RecordingListener week(log, "week");
  ZelvoGameViewController::Services services;
  services.levelOfTheWeekManager = &week;
  ZelvoGameViewController controller(services);
  // The starting 2 differs from the reported 1, so a report that was wrongly used would show.
  controller.reachabilityStatus = 2;
  // hasUserInfo is left as the structure sets it; only the status is filled in.
  ZelvoGameViewController::ReachabilityNotification report;
  report.currentStatus = 1;
  controller.reachabilityStatusChanged(report);
  EXPECT_EQ(controller.reachabilityStatus, 2);
  EXPECT_FALSE(controller.initialReachabilityChecked);
  EXPECT_TRUE(log.empty());
}

// The text is taken as a time eight hours ahead of UTC, so 08:00:00 on 1 January is midnight UTC
// and gives 0. A date already past gives a negative number of seconds.
TEST(TimeUntilDateTest, DatesAreReadAtUTCPlusEight) {
  const long long midnightUTC = 1704067200;  // 2024-01-01 00:00:00 UTC
  struct Case {
    const char* date;
    long long now;
    int expected;
    bool error;
  };
  // From 1 January to 1 March 2024 there are 31 + 29 = 60 days. The form is strict: hour 24, a "T"
  // in the middle and a space at the end are errors, as are days that do not exist, such as 29
  // February 2023.
  const Case cases[] = {
      {"2024-01-01 08:00:00", midnightUTC, 0, false},
      {"2024-01-01 08:00:01", midnightUTC, 1, false},
      {"2024-01-01 07:59:00", midnightUTC, -60, false},
      {"2024-03-01 08:00:00", midnightUTC, 60 * 86400, false},  // through a leap day
      {"2024-01-02 08:00:00", midnightUTC, 86400, false},
      {"", midnightUTC, 0, true},
      {"2024-13-01 00:00:00", midnightUTC, 0, true},
      {"2023-02-29 00:00:00", midnightUTC, 0, true},
      {"2024-01-01 24:00:00", midnightUTC, 0, true},
      {"2024-01-01T08:00:00", midnightUTC, 0, true},
      {"2024-01-01 08:00:00 ", midnightUTC, 0, true},
      {"2100-01-01 08:00:00", midnightUTC, 0, true},  // more seconds than an int holds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    ::testing::internal::CaptureStderr();
    // The current time is passed in, so the results do not depend on when the test runs.
    EXPECT_EQ(ZelvoGameViewController::timeIntervalForDate(c.date, c.now), c.expected);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    // An error also returns 0, the same as a date that is exactly now, so only the logged line
    // tells the first row from the faulty ones.
    EXPECT_EQ(errors.find("ERROR") != std::string::npos, c.error) << errors;
  }
}

}  // namespace
