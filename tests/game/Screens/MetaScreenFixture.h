// The bench for the title, splash, alert, credits and frame-rate check: the screen bench with a
// "normal" font and the English texts; the screens they lead to (main menu, film, hub and their
// backdrops, the level) are recorders that keep their keys and log when they are entered and
// drawn, and every game message is kept.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/GameMessages.h"
#include "ScreenFixture.h"
#include "game/ScreenTypes.h"
#include "Text/TextManager.h"
#include "TextFitFixture.h"

namespace ZelvoTest {

// Logs "enter N" and "draw N"; keeps the list it was pushed with.
class RecordedScreen : public Zelvo::QSScreen {
public:
  RecordedScreen(unsigned int name, std::vector<std::string>& log) : QSScreen(name), mLog(log) {}
  void loadPropertyList(const Orvane::PropertyList& list) override { mProperties = list; }
  void enter() override { mLog.push_back("enter " + std::to_string(mName)); }
  void exit() override {}
  void update(float, bool) override {}
  void draw(int layer) override {
    if (layer == DL_Widgets) mLog.push_back("draw " + std::to_string(mName));
  }
  // Counts the calls, as the level's graphics are rebuilt.
  void recreateGraphicsContext() override { ++mRecreated; }
  Orvane::PropertyList mProperties;
  int mRecreated = 0;

private:
  std::vector<std::string>& mLog;
};

// Every game message in order, with its keys.
class GameMessages : public Orvane::MessageReceiver {
public:
  GameMessages() : MessageReceiver(Zelvo::MSG_CATEGORY_GAME) {}
  bool messageRx(const Orvane::Message& message) override {
    mIds.push_back(message.mId);
    mLists.push_back(message.mProperties);
    return false;
  }
  // The keys of the first message with that id, or null.
  const Orvane::PropertyList* first(int id) const {
    for (size_t i = 0; i < mIds.size(); ++i)
      if (mIds[i] == id) return &mLists[i];
    return nullptr;
  }
  int count(int id) const {
    int n = 0;
    for (int seen : mIds) n += seen == id ? 1 : 0;
    return n;
  }
  void clear() {
    mIds.clear();
    mLists.clear();
  }
  std::vector<int> mIds;
  std::vector<Orvane::PropertyList> mLists;
};

class MetaScreenTest : public TextFitTest {
protected:
  void SetUp() override {
    TextFitTest::SetUp();
    std::vector<Orvane::Language> english{Orvane::ENGLISH_NTSC};
    Orvane::TextManager::loadScriptFromTSV("/Zelvo/Script/QS.txt", english);
  }
  Orvane::GameScreen* standIn(unsigned int name) override {
    for (unsigned int recorded :
         {Zelvo::ST_MainMenu, Zelvo::ST_Video, Zelvo::ST_Hub, Zelvo::ST_MenuBackground,
          Zelvo::ST_SettingsBackground, Zelvo::ST_Settings, Zelvo::ST_Game})
      if (name == recorded) return new RecordedScreen(name, mLog);
    return nullptr;
  }
  RecordedScreen* recorded(unsigned int name) { return screen<RecordedScreen>(name); }
  // Serves a picture of the build's content under another name.
  void servePicture(const std::string& path, const char* shippedPicture) {
    std::ifstream in(std::string(ZELVO_BUILD_CONTENT_DIR) + shippedPicture, std::ios::binary);
    mFiles->mFiles[path] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ASSERT_FALSE(mFiles->mFiles[path].empty()) << shippedPicture;
  }
  // Frames of dt until seconds have passed.
  static void run(float seconds, float dt = 1.0f / 60.0f) {
    for (float t = 0; t < seconds; t += dt) frame(dt);
  }
  static void backKey() {
    Orvane::ScreenManager::mBackKeyPressed = true;
    frame();
  }
  static unsigned int top() {
    Orvane::GameScreen* screen = Orvane::ScreenManager::peekTop();
    return screen != nullptr ? screen->mName : 0;
  }

  GameMessages mMessages;
};

}  // namespace ZelvoTest
