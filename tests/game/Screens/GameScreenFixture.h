// The level screen's bench: the screen bench with the shipped game database, the level's sounds
// and tracks, and the storyline's first level as the current one; helpers that push a level,
// run it until ready and find where a world point shows on the screen.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "ScreenFixture.h"
#include "game/ScreenTypes.h"
#include "screens/ingame/Screen_Game.h"
#include "game/SharedConstants.h"
#include "Sound/SoundManager.h"
#include "Utilities/ScreenCoord.h"
#include "world/World.h"

namespace ZelvoTest {

using Zelvo::GameSettings;
using Zelvo::Screen_Game;

inline constexpr const char* kShort = "/Zelvo/Levels/test.png";
inline constexpr const char* kTall = "/Zelvo/Levels/zelvo/tall.png";
inline constexpr const char* kBonusMeta = "/Zelvo/Levels/zelvo/1-bonus1.xml";
inline constexpr const char* kFirstLevel = "/Zelvo/Levels/zelvo/1-1.png";
inline constexpr const char* kSecondLevel = "/Zelvo/Levels/zelvo/1-2.png";
inline constexpr float kWinLevel = 0.3f;

// Every message of one id, with its keys.
class Messages : public Orvane::MessageReceiver {
public:
  explicit Messages(int id) : MessageReceiver(Zelvo::MSG_CATEGORY_GAME), mId(id) {}
  bool messageRx(const Orvane::Message& message) override {
    if (message.mId == mId) mLists.push_back(message.mProperties);
    return false;
  }
  std::vector<Orvane::PropertyList> mLists;

private:
  int mId;
};

inline Orvane::PropertyList levelList(const std::string& level) {
  Orvane::PropertyList list;
  list.setValueForKey("Level", Orvane::Property(level));
  return list;
}

inline std::string fileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class GameScreenTest : public ScreenTest {
protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(loadShippedDatabase());
    selectLevel(0, "Z1-1", "LP_ONE");
    GameSettings::musicOn = 1;
    mFiles->mFiles["/Test/won.wav"] = squareWav(0.1f, kWinLevel);
    // The bench's own list lacks the level's sounds and tracks.
    Orvane::SoundManager::teardown();
    Orvane::SoundManager::setAudioKit(mKit.get());
    ASSERT_TRUE(
        initWith("<SoundList>"
                 "<Group id=\"130\"><Sound filename=\"/Test/won.wav\"/></Group>"
                 "<Music>"
                 "<Group id=\"2\"><Track filename=\"/Music/first.ogg\"/>"
                 "<Track filename=\"/Music/second.ogg\"/></Group>"
                 "<Group id=\"8\"><Track filename=\"/Music/first.ogg\"/></Group>"
                 "<Group id=\"10\"><Track filename=\"/Music/second.ogg\"/></Group>"
                 "</Music></SoundList>"));
  }

  void TearDown() override {
    GameSettings::currentLevelPackName.clear();
    ScreenTest::TearDown();
  }

  // Pushes the level screen and runs frames until its level is ready.
  Screen_Game* startLevel(const Orvane::PropertyList& list) {
    push({Zelvo::ST_Game}, list);
    Screen_Game* game = screen<Screen_Game>(Zelvo::ST_Game);
    for (int i = 0; i < 200 && game != nullptr && !game->finishedLoading(); ++i) frame();
    return game;
  }

  static void runUntilReady(Screen_Game& game, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < 400 && !game.finishedLoading(); ++i) game.update(dt, true);
  }

  // Where a world point shows on the screen, in pixels.
  static Orvane::Vector2 onScreen(const Screen_Game& game, const Orvane::Vector2& p) {
    const Orvane::Vector2 centre = game.mCamera->getPosition();
    const Orvane::Vector2 size = game.mCamera->getSize();
    const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
    return Orvane::Vector2((p.x - (centre.x - size.x / 2)) / size.x * screen.x,
                           ((centre.y + size.y / 2) - p.y) / size.y * screen.y);
  }

  // The highest dirt on the level's vertical centre line that the camera shows.
  static Orvane::Vector2 visibleDirt(Screen_Game& game) {
    const float x = game.mCamera->getPosition().x;
    const float top = game.mCamera->getPosition().y + game.mCamera->getSize().y / 2;
    for (float y = top; y > top - game.mCamera->getSize().y; y -= 0.4f)
      if (game.mWorld->getMaterialForPosition(Orvane::Vector2(x, y)) == ZC::MT_DIRT)
        return Orvane::Vector2(x, y - 1.2f);
    return Orvane::Vector2(x, top);
  }

  float peakHeard() {
    float peak = 0;
    for (float sample : play(0.1f)) peak = std::max(peak, std::fabs(sample));
    return peak;
  }
};

}  // namespace ZelvoTest
