// Movies through the message bridge: the content movies (4 s, 10 frames a second, frame n showing
// n in blocks, a tone) and broken files, played on a clock the test moves.
#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "FrameBlocks.h"
#include "settings/GameSettings.h"
#include "Graphics/GraphicsGL.h"
#include "HeadlessViewRig.h"
#include "MessageBridgeFixture.h"
#include "SoundTestSupport.h"
#include "TemporaryFolder.h"
#include "gl/Image.h"
#include "movie/GameMovieView.h"
#include "movie/MoviePlayer.h"
#include "shell/AudioRoute.h"
#include "shell/DeviceHelpers.h"
#include "shell/EAGLView.h"
#include "shell/HostClock.h"
#include "shell/RunLoop.h"

namespace {

using ZelvoPlatform::GameMovieView;
using ZelvoPlatform::MoviePlayer;
using ZelvoPlatform::ZelvoGameViewController;

// The leading slash is needed, because the address is joined straight onto the content folder's
// path.
const char* const kMovieIntro = "/Zelvo/Movies/Introstory.mp4";
const char* const kPackIntro = "/Zelvo/Movies/1_pack_intro.mp4";
const float kFrame = 1.0f / 60.0f;

// Counts the lines that begin with the given text. A line shorter than the text simply compares as
// different.
size_t countLines(const ZelvoTest::CallLog& log, const std::string& start) {
  size_t count = 0;
  for (const std::string& line : log) count += line.compare(0, start.size(), start) == 0 ? 1 : 0;
  return count;
}

// Counts the places where the part occurs, several to a line if need be. The search goes on one
// character after each find, so overlapping finds count too.
size_t movieCountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Plays, stops and suspends movies through a view controller whose asset loads finish on the run
// loop's turns, as in the game.
struct MovieRig {
  // The controller is given pointers to the rig's run loop and view, so it must be gone before the
  // rig is. The content path is a global setting: each new rig points it at the pattern movies
  // again, whatever an earlier test left there.
  explicit MovieRig(ZelvoGameViewController& controller) : controller(controller) {
    ZelvoGameViewController::StartupSettings startup;
    startup.runLoop = &runLoop;
    controller.setStartupSettings(startup);
    controller.view = &view;
    Zelvo::GameSettings::ContentBasePath = ZELVO_MOVIE_PATTERN_DIR;
  }

  void send(int id, const Orvane::PropertyList& list) {
    Orvane::BroadcastManager::getInstancePtr()->messageTx(
        Orvane::Message(Zelvo::MSG_CATEGORY_GAME, id, list));
  }
  void play(const std::string& address) {
    send(Zelvo::MSG_PLAY_MOVIE, ZelvoTest::props({{"MovieURL", address.c_str()}}));
  }
  // Turns the run loop until done says so (a minute at most: a net for a hang).
  bool turnUntil(const std::function<bool()>& done) {
    // The deadline is in real time, because the rig's own clock stands still until a test moves
    // it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      runLoop.runTurnWork();
      // Asked after the turn, so at least one turn runs even if the condition already holds.
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  // Turns the run loop for a while (two seconds at least), for what must not happen.
  void turnAWhile() {
    for (int i = 0; i < 400; ++i) {
      runLoop.runTurnWork();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // Call it after play. It waits for the controller's item to change, and the copy held here keeps
  // the earlier item alive, so a new one cannot appear at the same address and be taken for it.
  bool loadNewItem() {
    const MoviePlayerItemPtr before = controller.mPlayerItem;
    return turnUntil([&] { return controller.mPlayerItem != before; });
  }
  // Moves the movie on in steps of a sixtieth of a second, without turning the run loop or moving
  // the clock. The small tolerance keeps a rounded float sum from adding a step: 1 s is 60 steps,
  // not 61.
  void tick(float seconds) {
    for (float done = 0; done < seconds - 1e-4f; done += kFrame) controller.updateMovie(kFrame);
  }
  // Null until the container view exists and has been given a player.
  MoviePlayer* player() const {
    return controller.movieContainerView ? controller.movieContainerView->player() : nullptr;
  }
  bool shown() const { return controller.movieContainerView && !controller.movieContainerView->hidden; }
  // Reads the number back out of the picture's blocks, so it tells what is really shown. It is -1
  // when there is no player or no frame yet.
  int frameNumber() const {
    const MoviePlayer* p = player();
    if (p == nullptr || p->frame() == nullptr) return -1;
    return ZelvoMovieGen::readFrameNumber(p->frame(), p->frameWidth(), p->frameHeight(), false);
  }
  double time() const { return player() != nullptr ? player()->currentTime().seconds() : -1; }

  typedef std::shared_ptr<ZelvoPlatform::MoviePlayerItem> MoviePlayerItemPtr;
  // Borrowed, not owned: the fixture holds the controller and resets it first.
  ZelvoGameViewController& controller;
  // Declared before the run loop, which is built on it.
  ZelvoPlatform::ManualClock clock{1000000000000ull};
  ZelvoPlatform::RunLoop runLoop{clock};
  ZelvoPlatform::EAGLView view{320, 480};
};

class MovieBridgeTest : public ZelvoTest::MessageBridgeTest {
protected:
  void SetUp() override {
    MessageBridgeTest::SetUp();
    mRig = std::make_unique<MovieRig>(*mViewController);
    // These settings are static and outlast a test, so they are put back to known values before
    // each one.
    Zelvo::GameSettings::mAtIntroStroy = false;
    Zelvo::GameSettings::currentLevelPackIndex = 0;
  }
  // The run loop outlives the view controller, as in the game.
  void TearDown() override {
    // From here until the rig goes too, its controller reference points at nothing, so nothing may
    // be called through the rig.
    mViewController.reset();
    mRig.reset();
    MessageBridgeTest::TearDown();
  }
  // Played up to the moment it shows.
  void start(const std::string& address) {
    // A failed ASSERT in here leaves only this helper; the calling test still goes on.
    mRig->play(address);
    ASSERT_TRUE(mRig->loadNewItem());
    // Loading only prepares the movie. It is the first update after it that starts and shows it.
    mRig->controller.updateMovie(kFrame);
    ASSERT_TRUE(mRig->shown());
  }
  std::unique_ptr<MovieRig> mRig;
};

TEST_F(MovieBridgeTest, AMovieShowsWhenReadyAndPlaysItsFramesOnTheClock) {
  mRig->play(kMovieIntro);
  EXPECT_EQ(mRig->player(), nullptr) << "nothing before the asset's values have loaded";
  ASSERT_TRUE(mRig->loadNewItem());
  ASSERT_NE(mRig->player(), nullptr);
  EXPECT_FALSE(mRig->shown()) << "prepared, not started";
  // The flag is up while a prepared movie waits to start, and the update that starts it takes it
  // down.
  EXPECT_TRUE(mViewController->movieShouldBeRestarted);
  EXPECT_EQ(mRig->controller.movieContainerView->videoFillMode(), GameMovieView::ResizeAspectFill);
  mRig->controller.updateMovie(kFrame);
  EXPECT_TRUE(mRig->shown());
  EXPECT_FALSE(mViewController->movieShouldBeRestarted);
  EXPECT_EQ(mRig->player()->rate(), 1.0f);
  EXPECT_EQ(mRig->frameNumber(), 0);
  mRig->tick(1.0f);
  EXPECT_EQ(mRig->frameNumber(), 10);
  // 1.0 + 1.55 = 2.55 s, which at ten frames a second lies in the middle of frame 25, so a small
  // drift cannot change the number.
  mRig->tick(1.55f);
  EXPECT_EQ(mRig->frameNumber(), 25);
  // A log line starting with this text marks the end of a movie in these tests; at 2.55 s of 4
  // there must be none.
  EXPECT_EQ(countLines(mLog, "screen 1174"), 0u);
}

TEST_F(MovieBridgeTest, TheEndIsToldOnceHidesTheViewAndCountsTheCutScene) {
  struct Case {
    bool atIntro;
    int packIndex;
    const char* context;
  };
  // The intro counts as 0 whatever the pack index, here 3. Otherwise the context is the pack index
  // plus one: 0 gives 1 and 2 gives 3.
  const Case cases[] = {{true, 3, "context=0"}, {false, 0, "context=1"}, {false, 2, "context=3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.context);
    mLog.clear();
    Zelvo::GameSettings::mAtIntroStroy = c.atIntro;
    Zelvo::GameSettings::currentLevelPackIndex = c.packIndex;
    start(kMovieIntro);
    // Just short of the 4 s the movie lasts; the next half second takes it to 4.4 s, past the end.
    mRig->tick(3.9f);
    EXPECT_EQ(countLines(mLog, "screen 1174"), 0u);
    mRig->tick(0.5f);
    EXPECT_EQ(countLines(mLog, "screen 1174"), 1u);
    EXPECT_FALSE(mRig->shown());
    // One line has to hold the three parts together, and exactly one such line may be logged per
    // movie.
    size_t analytics = 0;
    for (const std::string& line : mLog)
      if (line.find("action=animation_completed") != std::string::npos &&
          line.find("method=game_action") != std::string::npos && line.find(c.context) != std::string::npos)
        ++analytics;
    EXPECT_EQ(analytics, 1u);
    mRig->tick(2.0f);
    EXPECT_EQ(countLines(mLog, "screen 1174"), 1u) << "the movie plays once";
  }
}

TEST_F(MovieBridgeTest, ASuspensionAtThreeSecondsGoesOnAtTwoAfterTheSeek) {
  start(kMovieIntro);
  mRig->tick(3.0f);
  EXPECT_NEAR(mRig->time(), 3.0, 0.02);
  mViewController->suspended();
  EXPECT_FALSE(mRig->shown());
  EXPECT_TRUE(mViewController->movieShouldBeRestarted);
  EXPECT_EQ(mRig->player()->rate(), 0.0f);
  // The place is saved as it was, at 3 s; the step back of one second comes with the return.
  EXPECT_NEAR(mViewController->movieTimeWhenSuspended.seconds(), 3.0, 0.02);
  mViewController->backFromSuspension();
  EXPECT_FALSE(mViewController->movieShouldBeRestarted);
  EXPECT_FALSE(mRig->shown()) << "shown only once the seek has finished";
  // The seek asked for on the return is still pending, and this update lets it finish, which shows
  // the movie again.
  mRig->controller.updateMovie(kFrame);
  EXPECT_TRUE(mRig->shown());
  EXPECT_NEAR(mRig->time(), 2.0, 0.02);
  // 2.0 s at ten frames a second is frame 20, so the picture has moved back as well as the time.
  EXPECT_EQ(mRig->frameNumber(), 20);
  EXPECT_EQ(mRig->player()->rate(), 1.0f);
}

TEST_F(MovieBridgeTest, StopsAndNewerRequestsCancelLoadsAndSeeksStillPending) {
  struct Case {
    const char* name;
    std::function<void(MovieRig&)> steps;
  };
  // Each row leaves a different piece of work unfinished when the stop arrives: a loaded item not
  // yet started, a load, and a seek.
  const Case cases[] = {
      {"stopped before ready",
       [](MovieRig& rig) {
         rig.play(kMovieIntro);
         ASSERT_TRUE(rig.loadNewItem());
         rig.send(Zelvo::MSG_STOP_MOVIE, Orvane::PropertyList());
       }},
      {"stopped while loading",
       [](MovieRig& rig) {
         rig.play(kMovieIntro);
         rig.send(Zelvo::MSG_STOP_MOVIE, Orvane::PropertyList());
       }},
      {"stopped while seeking",
       [](MovieRig& rig) {
         rig.play(kMovieIntro);
         ASSERT_TRUE(rig.loadNewItem());
         rig.controller.updateMovie(kFrame);
         rig.tick(2.0f);
         rig.controller.suspended();
         // The seek is now pending, as no update has run since, so the stop that follows has to
         // cancel it.
         rig.controller.backFromSuspension();
         rig.send(Zelvo::MSG_STOP_MOVIE, Orvane::PropertyList());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets a new controller and rig, so nothing pending from one row can reach the next.
    // The rig must be looked up again after this, as the old one is gone.
    TearDown();
    SetUp();
    c.steps(*mRig);
    mRig->turnAWhile();  // a late completion has had every chance
    mRig->tick(0.5f);
    EXPECT_FALSE(mRig->shown());
    EXPECT_FALSE(mViewController->movieShouldBeRestarted);
    // A load stopped before it finished may never have made a player, so there may be none to ask.
    if (mRig->player() != nullptr) {
      EXPECT_EQ(mRig->player()->rate(), 0.0f);
    }
    EXPECT_EQ(countLines(mLog, "screen 1174"), 0u);
  }
}

TEST_F(MovieBridgeTest, ASecondRequestReplacesTheFirst) {
  mRig->play(kMovieIntro);
  ASSERT_TRUE(mRig->loadNewItem());
  // Holding the first item keeps its address in use, so the comparison below cannot be fooled by a
  // new item placed there.
  const auto first = mViewController->mPlayerItem;
  mRig->play(kPackIntro);
  ASSERT_TRUE(mRig->loadNewItem());
  EXPECT_NE(mViewController->mPlayerItem, first);
  ASSERT_EQ(mRig->player()->currentItem(), mViewController->mPlayerItem.get());
  EXPECT_NE(mRig->player()->currentItem()->asset().path().find("1_pack_intro.mp4"), std::string::npos);
  mRig->controller.updateMovie(kFrame);
  EXPECT_TRUE(mRig->shown());
  // Longer than the 4 s movie, so the second one ends. One end line in the log means the replaced
  // item added none.
  mRig->tick(4.5f);
  EXPECT_EQ(countLines(mLog, "screen 1174"), 1u) << "the first item's end is not heard";

  // A newer request while the first still loads: only the newer one plays.
  mLog.clear();
  mRig->play(kMovieIntro);
  mRig->play(kPackIntro);
  // This returns at the first new item. The longer wait after it gives the older load time to
  // finish and wrongly take its place.
  ASSERT_TRUE(mRig->loadNewItem());
  mRig->turnAWhile();
  EXPECT_NE(mViewController->mPlayerItem->asset().path().find("1_pack_intro.mp4"), std::string::npos);
}

TEST_F(MovieBridgeTest, ResumeRequestStartsOnlyAStoppedPlayer) {
  mRig->send(Zelvo::MSG_RESUME_MOVIE, Orvane::PropertyList());  // no player: nothing
  EXPECT_EQ(mRig->player(), nullptr);
  start(kMovieIntro);
  // Pausing the player directly stops it without hiding the movie, which is the state the resume
  // message has to undo.
  mRig->player()->pause();
  mRig->send(Zelvo::MSG_RESUME_MOVIE, Orvane::PropertyList());
  EXPECT_EQ(mRig->player()->rate(), 1.0f);
  mRig->send(Zelvo::MSG_STOP_MOVIE, Orvane::PropertyList());
  EXPECT_FALSE(mRig->shown());
  EXPECT_EQ(mRig->player()->rate(), 0.0f);
}

TEST_F(MovieBridgeTest, UnplayableMoviesAreLoggedOnceAndEndAtOnce) {
  ZelvoTest::TemporaryFolder temporary("movies");
  ASSERT_TRUE(temporary.made());
  const std::string dir = temporary.path();
  std::filesystem::create_directories(dir + "/Zelvo/Movies");
  std::string intro;
  {
    std::ifstream in(std::string(ZELVO_MOVIE_PATTERN_DIR) + kMovieIntro, std::ios::binary);
    intro.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Without this, an intro that could not be read would make the truncated file just another empty
  // one.
  ASSERT_GT(intro.size(), 1000u);
  // A box header that claims far more than the file has, then nothing.
  std::string huge(
      "\x00\x00\x00\x18"
      "ftypisom\x00\x00\x02\x00isomiso2"
      "\xff\xff\xff\xf0"
      "moov",
      32);
  // The length above is given as 32 because the text holds zero bytes, at which a plain C string
  // would end. With these 64 the file has 96 bytes.
  huge += std::string(64, '\0');
  const std::pair<const char*, std::string> files[] = {
      {"truncated.mp4", intro.substr(0, intro.size() / 3)},
      {"garbage.mp4", std::string(4096, 'x')},
      {"playlist.mp4", "#EXTM3U\n#EXTINF:4,\n/Zelvo/Movies/Introstory.mp4\n"},
      {"huge.mp4", huge},
      {"empty.mp4", ""},
  };
  // Each stream is a temporary that closes at the end of the statement, so the file is fully
  // written before it is played.
  for (const auto& file : files)
    std::ofstream(dir + "/Zelvo/Movies/" + file.first, std::ios::binary) << file.second;
  const std::string audioOnly = dir + "/Zelvo/Movies/audio_only.mp4";
  ASSERT_EQ(
      std::system((std::string(ZELVO_MOVIEGEN) + " --out " + audioOnly + " --seconds 1 --no-video").c_str()),
      0);
  // This movie is playable, as the end of the test shows, so the rows that name it below are
  // refused for their address alone.
  const std::string big = dir + "/Zelvo/Movies/big.mp4";
  ASSERT_EQ(
      std::system((std::string(ZELVO_MOVIEGEN) + " --out " + big + " --seconds 0.2 --size 2048x16").c_str()),
      0);
  // Set after the rig's constructor has put the pattern folder there; the next rig sets that
  // again.
  Zelvo::GameSettings::ContentBasePath = dir;

  // The second member is the text that the error line must contain, so that a reader of the log
  // can tell which movie failed. For an empty address that is a pair of quotes.
  struct Case {
    const char* address;  // null: no MovieURL
    const char* named;
  };
  const Case cases[] = {
      {"/Zelvo/Movies/missing.mp4", "missing.mp4"},
      {"/Zelvo/Movies/truncated.mp4", "truncated.mp4"},
      {"/Zelvo/Movies/garbage.mp4", "garbage.mp4"},
      {"/Zelvo/Movies/playlist.mp4", "playlist.mp4"},
      {"/Zelvo/Movies/huge.mp4", "huge.mp4"},
      {"/Zelvo/Movies/empty.mp4", "empty.mp4"},
      {"/Zelvo/Movies/audio_only.mp4", "audio_only"},
      {"/Zelvo/Movies/../Movies/big.mp4", ".."},
      {nullptr, "MovieURL"},
      {"", "\"\""},
      {"Movies/big.mp4", "Movies/big.mp4"},  // beside the content folder, not in it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    mLog.clear();
    ::testing::internal::CaptureStderr();
    if (c.address != nullptr)
      mRig->play(c.address);
    else
      mRig->send(Zelvo::MSG_PLAY_MOVIE, Orvane::PropertyList());
    // Ends as soon as the movie's end is told. If that never comes, the wait runs out after a
    // minute and the count below fails.
    mRig->turnUntil([&] { return countLines(mLog, "screen 1174") > 0; });
    // Some further updates, in which a second error or a second end would show.
    mRig->tick(0.2f);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(movieCountOf(errors, "ERROR"), 1u) << errors;
    EXPECT_NE(errors.find(c.named), std::string::npos) << errors;
    EXPECT_EQ(countLines(mLog, "screen 1174"), 1u);
    // A movie that could not play must not be counted as a cut-scene watched to its end.
    EXPECT_EQ(countLines(mLog, "logAnalyticsEvent"), 0u);
    EXPECT_FALSE(mRig->shown());
  }
  // The size check refuses only what is too big: a 2048-pixel side plays.
  mLog.clear();
  // The same file as in the refused rows, now by its plain address.
  mRig->play("/Zelvo/Movies/big.mp4");
  ASSERT_TRUE(mRig->loadNewItem());
  mRig->controller.updateMovie(kFrame);
  EXPECT_TRUE(mRig->shown());
}

TEST_F(MovieBridgeTest, AMovieGoneBeforeItsItemOpensEndsOnceWithALine) {
  ZelvoTest::TemporaryFolder temporary("movies-gone");
  ASSERT_TRUE(temporary.made());
  const std::string dir = temporary.path();
  std::filesystem::create_directories(dir + "/Zelvo/Movies");
  std::filesystem::copy_file(std::string(ZELVO_MOVIE_PATTERN_DIR) + kMovieIntro, dir + kMovieIntro,
                             std::filesystem::copy_options::overwrite_existing);
  Zelvo::GameSettings::ContentBasePath = dir;
  mRig->play(kMovieIntro);
  ASSERT_TRUE(mRig->loadNewItem());
  // The item exists but no update has run, so the file is not open yet. Deleting it later would
  // prove nothing, since a file already open can still be read.
  std::filesystem::remove_all(dir);
  ::testing::internal::CaptureStderr();
  // Half a second of updates is 30 chances to fail again, yet one error and one end are allowed.
  mRig->tick(0.5f);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(movieCountOf(errors, "ERROR"), 1u) << errors;
  EXPECT_NE(errors.find("Introstory.mp4"), std::string::npos) << errors;
  EXPECT_EQ(countLines(mLog, "screen 1174"), 1u);
  EXPECT_FALSE(mRig->shown());
}

TEST_F(MovieBridgeTest, ShrinkingTakesTheHeightOffTheBottomWithinTheView) {
  struct Case {
    const char* height;  // null: no ShrinkHeight
    float frameHeight;
    bool error;
  };
  // The rows depend on their order. The height is taken from the view's full 480 and not from the
  // last result, so 0 after 100 gives 480 again. A refused value changes nothing, so the bad rows
  // keep the 467.5 left by 12.5.
  const Case cases[] = {{"100", 380, false},     {"0", 480, false},      {"480", 0, false},
                        {"12.5", 467.5f, false}, {"nan", 467.5f, true},  {"481", 467.5f, true},
                        {"-5", 467.5f, true},    {nullptr, 467.5f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height != nullptr ? c.height : "(none)");
    ::testing::internal::CaptureStderr();
    if (c.height != nullptr)
      mRig->send(Zelvo::MSG_SHRINK_MOVIE, ZelvoTest::props({{"ShrinkHeight", c.height}}));
    else
      mRig->send(Zelvo::MSG_SHRINK_MOVIE, Orvane::PropertyList());
    const std::string errors = ::testing::internal::GetCapturedStderr();
    const GameMovieView::Frame& frame = mViewController->movieContainerView->frame;
    EXPECT_EQ(frame.x, 0);
    EXPECT_EQ(frame.y, 0);
    EXPECT_EQ(frame.width, 320);
    EXPECT_FLOAT_EQ(frame.height, c.frameHeight);
    EXPECT_EQ(movieCountOf(errors, "ERROR"), c.error ? 1u : 0u) << errors;
  }
}

// The route's double: the test says where the sound goes.
class SwitchableAudioRoute : public ZelvoPlatform::AudioRoute {
public:
  std::string currentRoute() const override { return mRoute; }
  void setChangeListener(std::function<void(const std::string&)> listener) override {
    mListener = std::move(listener);
  }
  void change(const std::string& route) {
    // The route changes before the listener is told, so a listener that asks for the current route
    // gets the new one.
    mRoute = route;
    if (mListener) mListener(route);
  }
  // Starts on the headphones, which the controller takes as its remembered route when the listener
  // is added.
  std::string mRoute = "Headphone";
  std::function<void(const std::string&)> mListener;
};

TEST_F(MovieBridgeTest, PullingTheHeadphonesOutGoesOnASecondEarlierOncePerRun) {
  SwitchableAudioRoute route;
  mViewController->addHeadPhoneListener(&route);
  EXPECT_EQ(mViewController->getPreAudioRouteState(), "Headphone");
  route.change("Speaker");  // no movie shown: nothing
  // A change with no movie shown does not touch the remembered route, so the later change to the
  // speaker still counts as pulling out.
  EXPECT_EQ(mViewController->getPreAudioRouteState(), "Headphone");
  start(kMovieIntro);
  mRig->tick(2.5f);
  route.change("HeadsetInOut");  // neither route: nothing
  route.change("Headphone");     // plugging in: nothing
  EXPECT_NEAR(mRig->time(), 2.5, 0.02);
  route.change("Speaker");
  mRig->controller.updateMovie(kFrame);
  // 2.5 s less one second. The update before this lets the seek finish.
  EXPECT_NEAR(mRig->time(), 1.5, 0.02);
  EXPECT_EQ(mViewController->getPreAudioRouteState(), "Speaker");
  mRig->tick(1.0f);
  // Plugging in again does not renew the remembered route, so the next change to the speaker finds
  // the speaker there already and does nothing.
  route.change("Headphone");
  route.change("Speaker");  // the remembered route is the speaker now
  mRig->controller.updateMovie(kFrame);
  // Another jump back would leave the movie near 1.5 s.
  EXPECT_NEAR(mRig->time(), 2.5 + 2 * kFrame, 0.02);
  // The route is a local and the controller outlives it, so the listener must be taken off before
  // the test returns.
  mViewController->addHeadPhoneListener(nullptr);
}

// The movie's sound through the loopback kit: muted when the music volume is 0 at the start.
class MovieSoundTest : public ZelvoTest::SoundTest {
protected:
  void SetUp() override {
    SoundTest::SetUp();
    // The sound list is empty, so the game has no sounds of its own to mix with the movie's.
    ASSERT_TRUE(initWith("<SoundList></SoundList>"));
    mController = std::make_unique<ZelvoGameViewController>(ZelvoGameViewController::Services());
    mController->createMessageForwarder();
    mRig = std::make_unique<MovieRig>(*mController);
  }
  void TearDown() override {
    mController.reset();
    mRig.reset();
    SoundTest::TearDown();
  }
  // This play is the sound fixture's, which returns samples of the output; it is not the rig's,
  // which asks for a movie.
  float levelOfHalfASecond() {
    const std::vector<float> samples = play(0.5f);
    return ZelvoTest::level(samples, 0, samples.size());
  }
  std::unique_ptr<ZelvoGameViewController> mController;
  std::unique_ptr<MovieRig> mRig;
};

TEST_F(MovieSoundTest, TheMusicVolumeAtTheStartDecidesTheMoviesSound) {
  struct Case {
    float volumeAtStart;
    float volumeLater;
    bool audible;
  };
  // The third and fourth rows decide it: turning the music down later does not silence a movie,
  // and turning it up does not give sound to one that started muted.
  const Case cases[] = {
      {1.0f, 1.0f, true}, {0.0f, 0.0f, false}, {1.0f, 0.0f, true}, {0.0f, 1.0f, false}, {0.3f, 0.3f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "music " << c.volumeAtStart << " then " << c.volumeLater);
    manager()->setMusicVolume(c.volumeAtStart);
    mRig->play(kMovieIntro);
    ASSERT_TRUE(mRig->loadNewItem());
    mController->updateMovie(kFrame);
    ASSERT_TRUE(mRig->shown());
    // Changed only after the movie shows, so it can no longer be the volume at the start.
    manager()->setMusicVolume(c.volumeLater);
    manager()->setAllPaused(true);  // the game's own pauses leave the movie alone
    const float level = levelOfHalfASecond();
    manager()->setAllPaused(false);
    if (c.audible)
      EXPECT_GT(level, 0.1f);
    else
      EXPECT_LT(level, 0.001f);
    // Also clears the way for the next row, which must begin without a movie sounding.
    mRig->send(Zelvo::MSG_STOP_MOVIE, Orvane::PropertyList());
    EXPECT_LT(levelOfHalfASecond(), 0.001f) << "a stopped movie is silent";
  }
}

TEST(GameMovieViewTest, AspectFillCoversTheFrameAndCropsTheSurplusAroundTheCentre) {
  struct Case {
    const char* name;
    GameMovieView::Frame frame;
    int pictureWidth, pictureHeight;
    GameMovieView::VideoFillMode mode;
    GameMovieView::Placement expected;
  };
  // Placements: crop x, y, width, height; then x, y (GL's, up from the bottom), width, height.
  const Case cases[] = {
      {"same shape",
       {0, 0, 320, 480},
       160,
       240,
       GameMovieView::ResizeAspectFill,
       {0, 0, 160, 240, 0, 0, 320, 480}},
      {"wide picture",
       {0, 0, 320, 480},
       320,
       240,
       GameMovieView::ResizeAspectFill,
       {80, 0, 160, 240, 0, 0, 320, 480}},
      {"shrunk frame",
       {0, 0, 320, 380},
       160,
       240,
       GameMovieView::ResizeAspectFill,
       {0, 25, 160, 190, 0, 100, 320, 380}},
      {"aspect, wide picture",
       {0, 0, 320, 480},
       320,
       240,
       GameMovieView::ResizeAspect,
       {0, 0, 320, 240, 0, 120, 320, 240}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GameMovieView::Placement at =
        GameMovieView::place(c.frame, c.pictureWidth, c.pictureHeight, c.mode, 480, 1);
    // Laid out in the same order as the expected values, so the field number in a failure counts
    // from the crop's x at 0 to the height at 7.
    const int got[] = {at.cropX, at.cropY, at.cropWidth, at.cropHeight, at.x, at.y, at.width, at.height};
    const int want[] = {c.expected.cropX, c.expected.cropY, c.expected.cropWidth, c.expected.cropHeight,
                        c.expected.x,     c.expected.y,     c.expected.width,     c.expected.height};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(got[i], want[i]) << "field " << i;
  }
}

class MovieViewGLTest : public MovieBridgeTest {
protected:
  void SetUp() override {
    MovieBridgeTest::SetUp();
    ASSERT_TRUE(mGL.open(160, 240)) << mGL.surface->error();
    // Takes the place of the rig's 320x480 view, so heights in these tests are out of 240.
    mViewController->view = mGL.view.get();
  }
  void TearDown() override {
    // The controller only borrows this view. The GL rig is a member of the fixture and is still
    // open while the movie view is destroyed here.
    mViewController->view = nullptr;
    mViewController->movieContainerView.reset();
    MovieBridgeTest::TearDown();
  }
  // One frame of the game's loop, a fifteenth of a second after the last.
  ZelvoPlatform::Image frameDrawn() {
    // The loop takes its time from this clock, so the movie moves only by what is added here.
    mRig->clock.advanceSeconds(1.0 / 15.0);
    mViewController->drawFrame();
    return mGL.read();
  }
  ZelvoTest::HeadlessViewRig mGL;
};

TEST_F(MovieViewGLTest, TheFrameLoopDrawsTheMovieOverTheGameClippedToItsFrame) {
  mRig->play(kMovieIntro);
  ASSERT_TRUE(mRig->loadNewItem());
  ZelvoPlatform::Image image = frameDrawn();
  EXPECT_EQ(ZelvoMovieGen::readFrameNumber(image.pixels.data(), image.width, image.height, false), 0);
  // Fifteen frames of a fifteenth of a second take the movie on by about one second.
  for (int i = 0; i < 15; ++i) image = frameDrawn();
  const int shown = ZelvoMovieGen::readFrameNumber(image.pixels.data(), image.width, image.height, false);
  // The number read from the drawn pixels must be the one in the player's current frame, and being
  // above 0 it shows that the movie has moved.
  EXPECT_EQ(shown, mRig->frameNumber());
  EXPECT_GT(shown, 0);
  // Shrunk by a quarter: the bottom quarter is the game's black, the rest still the movie.
  mRig->send(Zelvo::MSG_SHRINK_MOVIE, ZelvoTest::props({{"ShrinkHeight", "60"}}));
  image = frameDrawn();
  // Rows count from the top: 240 - 60 = 180 is the first row below the movie, and every tenth row
  // from 181 to 231 is looked at, in the first column.
  for (int y = 181; y < 240; y += 10) EXPECT_EQ(image.at(80, y)[0], 0) << "row " << y;
  mViewController->suspended();
  image = frameDrawn();
  size_t lit = 0;
  // Steps one pixel at a time and looks at its first byte; a single pixel that is not 0 there
  // fails the test.
  for (size_t i = 0; i < image.pixels.size(); i += 4) lit += image.pixels[i] != 0 ? 1 : 0;
  EXPECT_EQ(lit, 0u) << "a hidden movie draws nothing over the game's black";
}

}  // namespace
