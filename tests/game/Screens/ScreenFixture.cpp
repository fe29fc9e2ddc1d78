/*
 * Prepares the process-wide engine state that game screens depend on, lends it to one test at a
 * time and takes it apart again. SetUp builds the GL context, content paths, screen loader, game
 * database and sounds; a test then pushes screens, sends touches in pixels and steps frames, and
 * reads back the stack, the log, an image or the loudness. Screen creation comes back in through
 * loadScreen, which finds the running test through sActive. Because the engine's managers are
 * static and outlive a test, TearDown empties the screen stack first, while what the screens use
 * is still there, and only then removes the rest.
 */
#include "ScreenFixture.h"

#include <GLES/gl.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Containers/Callback.h"
#include "GLTestSupport.h"
#include "settings/GameSettings.h"
#include "Graphics/GraphicsGL.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/DatabaseManager.h"
#include "IO/FileManager.h"
#include "screens/NotificationSingleton.h"
#include "screens/ScreenLoader.h"
#include "screens/ScreenProjection.h"
#include "game/SharedConstants.h"
#include "screens/transitions/CustomTransitionLoader.h"
#include "Utilities/ScreenCoord.h"

namespace ZelvoTest {

// The loader callback is registered for the whole process and carries no object, so it reaches the
// current test through this pointer.
ScreenTest* ScreenTest::sActive = nullptr;

void ProbeScreen::draw(int layer) {
  // Logged before the layer check, so a pass that draws nothing still leaves its entry: screen 900
  // asked for layer 0 gives "900:0".
  mLog.push_back(std::to_string(mName) + ":" + std::to_string(layer));
  if (layer != DL_Widgets) return;
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  Zelvo::ScreenProjection::apply(Orvane::ScreenCoord::sScreenSize.x, Orvane::ScreenCoord::sScreenSize.y);
  const Orvane::Vector2 size = Orvane::ScreenCoord::sScreenSize;
  // The position is the quad's centre: on the 64x96 screen it is (16, 48) with size 32x96, which
  // covers x from 0 to 32.
  if (mDrawsQuad)
    mSpriteBatch.drawQuadColored(0, Orvane::Vector2(size.x / 4, size.y / 2), 0,
                                 Orvane::Vector2(size.x / 2, size.y), Orvane::Color(250, 20, 20, 255));
  mWidgetMgr->drawAll(mSpriteBatch);
  mSpriteBatch.flush();
}

// Probe ids make probe screens; the rest is the game's loader, as the shell registers it. Asked
// before any other loader the test program holds, and only while a screen test runs.
void ScreenTest::loadScreen(void* record) {
  if (sActive == nullptr) return;
  auto* request = static_cast<Orvane::ScreenLoaderParameters*>(record);
  if (request->screenName == kProbe || request->screenName == kSecondProbe)
    request->screen = new ProbeScreen(request->screenName, sActive->mLog);
  else
    request->screen = sActive->standIn(request->screenName);
  if (request->screen == nullptr) {
    static Zelvo::ScreenLoader loader;
    loader.screenFromName(record);
  }
  // Counted whichever way the screen was made; a name that no loader knows leaves the count alone.
  if (request->screen != nullptr) ++sActive->mScreensMade[request->screenName];
}

void ScreenTest::SetUp() {
  SoundTest::SetUp();
  mDir = testOutputDir();
  std::string error;
  ASSERT_NE(freshTestContext(kWidth, kHeight, error), nullptr) << error;
  // The cached GL state still describes the previous context, so it is reset before anything is
  // drawn in the new one.
  Orvane::GraphicsGL::resetState();
  mScreenSize = Orvane::ScreenCoord::sScreenSize;
  Orvane::ScreenCoord::sScreenSize = Orvane::Vector2(kWidth, kHeight);
  mStoryline = Zelvo::GameSettings::currentStoryline;
  Zelvo::GameSettings::currentStoryline = ZC::SL_ZELVO;

  Orvane::FileManager* files = Orvane::FileManager::getInstancePtr();
  files->mDefaultHandler->addBasePath(mDir, 0);
  files->mDefaultHandler->addBasePath(ZELVO_BUILD_CONTENT_DIR, 1);
  Orvane::TextureManager::getManager()->loadTextureSettings("/Zelvo/Data/textureSettings_christmas.xml");
  // The error texture of an earlier test names an object of that test's context: it goes before
  // anything of this context exists, so that deleting it cannot hit a new object.
  Orvane::TextureManager::getManager()->mErrorTexture = Orvane::SharedPtr<Orvane::Texture>();
  Orvane::TextureManager::getManager()->_createErrorTexture();

  // The registration outlasts the test and is not undone in TearDown, so the flag keeps a second
  // test from adding the same callback again.
  static bool loaderAdded = false;
  if (!loaderAdded) {
    Orvane::ScreenManager::addScreenLoader(
        Orvane::SharedPtr<Orvane::Callback>(new Orvane::Callback(&loadScreen)), 0);
    loaderAdded = true;
  }
  sActive = this;
  Orvane::ScreenManager::mLayerCount = 2;
  Zelvo::CustomTransitionLoader::init();

  const std::string db = mDir + "/game.db";
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
            SQLITE_OK);
  // The result is kept rather than asserted at once, so that the handle is closed before a failed
  // assertion can leave the function. The statement has no IF NOT EXISTS: it needs a directory
  // whose game.db does not hold the table yet.
  const int made =
      sqlite3_exec(raw,
                   "CREATE TABLE TimebasedEventInfo (ID INTEGER PRIMARY KEY, EventName TEXT NOT NULL,"
                   " StartDate TEXT, EndDate TEXT);",
                   nullptr, nullptr, nullptr);
  sqlite3_close(raw);
  ASSERT_EQ(made, SQLITE_OK);
  ASSERT_TRUE(Orvane::DatabaseManager::openDatabase(db, ZC::GAME_DB_ID));

  std::filesystem::create_directories(mDir + "/Music");
  ASSERT_TRUE(writeToneOgg(mDir + "/Music/first.ogg", 0.5f, 0.3f));
  ASSERT_TRUE(writeToneOgg(mDir + "/Music/second.ogg", 0.5f, 0.3f));
  // The two sounds differ in level alone, which is what soundHeard tells them apart by.
  mFiles->mFiles["/Test/down.wav"] = squareWav(0.03f, kDownLevel);
  mFiles->mFiles["/Test/up.wav"] = squareWav(0.03f, kUpLevel);
  // Music groups 1 and 2 name the same file and group 5 another, so a test can change the group
  // with or without changing the track.
  ASSERT_TRUE(
      initWith("<SoundList>"
               "<Group id=\"140\"><Sound filename=\"/Test/down.wav\"/></Group>"
               "<Group id=\"141\"><Sound filename=\"/Test/up.wav\"/></Group>"
               "<Music>"
               "<Group id=\"1\"><Track filename=\"/Music/first.ogg\"/></Group>"
               "<Group id=\"2\"><Track filename=\"/Music/first.ogg\"/></Group>"
               "<Group id=\"5\"><Track filename=\"/Music/second.ogg\"/></Group>"
               "</Music></SoundList>"));
}

// The first pass runs even on an empty stack; up to three more follow while a screen is left, so a
// screen that keeps pushing others cannot hang the run.
void ScreenTest::TearDown() {
  // A pop of all counts the screens there when it is queued: a push the test's last step queued
  // (a pause menu, say) lands before it and leaves a screen for the next test. Pop again.
  for (int pass = 0; pass < 4 && (pass == 0 || Orvane::ScreenManager::getScreenCount() > 0); ++pass) {
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
  // Navigation may have made the overlay in this test's context.
  Zelvo::NotificationSingleton::releaseInstance();
  // Cleared only after the frames above, since a push still in the queue may ask loadScreen for a
  // screen.
  sActive = nullptr;
  Orvane::DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
  auto& paths = Orvane::FileManager::getInstancePtr()->mDefaultHandler->mBasePaths;
  for (auto it = paths.begin(); it != paths.end();)
    it = it->second == mDir || it->second == ZELVO_BUILD_CONTENT_DIR ? paths.erase(it) : std::next(it);
  // The cached textures name objects of this test's context: the next test reads them again. The
  // atlases go with their regions; kept as loaded, they would answer the next test without regions.
  Orvane::TextureManager* textures = Orvane::TextureManager::getManager();
  textures->memoryWarning(true);
  // The first entry is looked up afresh on each turn, because unloading changes the map; the loop
  // ends only if each unload removes its own entry.
  while (!textures->mLoadedAtlases.empty())
    textures->unloadTextureAtlas(textures->mLoadedAtlases.begin()->first);
  textures->mTextures.clear();
  Orvane::ScreenCoord::sScreenSize = mScreenSize;
  Zelvo::GameSettings::currentStoryline = mStoryline;
  SoundTest::TearDown();
}

// The names go from bottom to top, so {A, B} leaves B on top. Each gets the same props, and a
// single commit followed by one frame runs them together.
void ScreenTest::push(std::initializer_list<unsigned int> names, const Orvane::PropertyList& props) {
  for (unsigned int name : names) Orvane::ScreenManager::pushScreen(name, props);
  Orvane::ScreenManager::commitScreenChanges();
  frame();
}

void ScreenTest::settle() {
  // The cap is 300 frames, five seconds at the default step. A transition that hangs ends the loop
  // without a failure, so the caller's own checks have to notice it.
  for (int i = 0; i < 300 && Orvane::ScreenManager::isTransitioning(); ++i) frame();
  frame();
  frame();
}

void ScreenTest::frame(float seconds) {
  Orvane::ScreenManager::update(seconds);
}

std::vector<unsigned int> ScreenTest::stackNames() {
  std::vector<unsigned int> names;
  for (int i = 0; i < Orvane::ScreenManager::getScreenCount(); ++i)
    names.push_back(Orvane::ScreenManager::getScreenAt(i)->mName);
  return names;
}

namespace {
// Touches reach the screen manager as fractions of the screen: (16, 48) on 64x96 becomes (0.25,
// 0.5). The size is read at each call, so a test that changes it gets matching fractions.
Orvane::Vector2 fraction(const Orvane::Vector2& pixels) {
  return pixels / Orvane::ScreenCoord::sScreenSize;
}
// Down, move and up share one finger id, which makes them a single gesture.
const int kFinger = 1;
}  // namespace

void ScreenTest::fingerDown(const Orvane::Vector2& at) {
  Orvane::ScreenManager::touchDown(kFinger, fraction(at));
  frame();
}

void ScreenTest::fingerMove(const Orvane::Vector2& to, const Orvane::Vector2& from) {
  Orvane::ScreenManager::touchMoved(kFinger, fraction(to), fraction(from));
  frame();
}

void ScreenTest::fingerUp(const Orvane::Vector2& at) {
  Orvane::ScreenManager::touchUp(kFinger, fraction(at));
  frame();
}

int ScreenTest::soundHeard() {
  const std::vector<float> out = play(0.1f);
  float peak = 0;
  for (float sample : out) peak = std::max(peak, std::fabs(sample));
  if (peak < 0.05f) return -1;
  // The dividing line is midway between the levels, (0.25 + 0.6) / 2 = 0.425: a peak near 0.25 is
  // the pressed sound, one near 0.6 the released one.
  return peak < (kDownLevel + kUpLevel) / 2 ? Zelvo::QSScreen::kFocusDownSoundGroup
                                            : Zelvo::QSScreen::kFocusUpSoundGroup;
}

Image ScreenTest::drawFrame() {
  return drawnFrame(kWidth, kHeight, [] { Orvane::ScreenManager::draw(Orvane::DM_All); });
}

Image ScreenTest::drawPass(Orvane::GameScreen& screen, int pass) {
  glViewport(0, 0, kWidth, kHeight);
  // glViewport was called directly, past GraphicsGL, so its cached width and height are brought
  // into line by hand.
  Orvane::GraphicsGL::getState().mViewport[2] = kWidth;
  Orvane::GraphicsGL::getState().mViewport[3] = kHeight;
  return drawnFrame(kWidth, kHeight, [&] { screen.draw(pass); });
}

void ScreenTest::selectLevel(int index, const char* name, const char* packName) {
  using Zelvo::GameSettings;
  GameSettings::currentStoryline = ZC::SL_ZELVO;
  GameSettings::currentLevelPackName = packName;
  GameSettings::currentLevelPackIndex = 0;
  GameSettings::currentLevelIndex = index;
  GameSettings::currentLevelName = name;
  // The flags are static and keep what an earlier test chose, so they are written even where they
  // are false.
  GameSettings::currentLevelIsBonus = false;
  GameSettings::currentLevelIsChallenge = false;
  GameSettings::currentLevelIsLOTW = false;
  GameSettings::currentLevelChallengeID = 0;
  GameSettings::challenge2game = false;
}

void ScreenTest::clearEvents() {
  ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID, "DELETE FROM TimebasedEventInfo"));
}

void ScreenTest::loadShippedDatabase() {
  sqlite3* db = nullptr;
  // Opened without the create flag, so a missing bench database fails here. This is a second
  // connection to the file that the engine also has open.
  ASSERT_EQ(sqlite3_open_v2((mDir + "/game.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  // The bench's own table is dropped first to make way for the one in the shipped schema; schema
  // and data then run in that order in one call, which stops at the first error.
  std::string sql = "DROP TABLE TimebasedEventInfo;";
  for (const char* file : {"/Zelvo/Data/schema.sql", "/Zelvo/Data/data.sql"}) {
    std::ifstream in(std::string(ZELVO_BUILD_CONTENT_DIR) + file);
    std::stringstream text;
    text << in.rdbuf();
    sql += text.str();
  }
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // The text is copied before sqlite frees it, and it is null when the call succeeded.
  const std::string message = error != nullptr ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

}  // namespace ZelvoTest
