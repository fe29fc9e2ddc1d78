// The bench for the game's screens: a headless GL context the size of a small phone, the loopback
// audio kit with focus sounds told apart by loudness and two menu tracks, files served from memory
// ahead of the build's content tree, an empty game database, and the game's screen loader on the
// stack beside probe screens whose widgets a test adds itself.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "GLTestSupport.h"
#include "game/GameMessages.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/Textures/TextureManager.h"
#include "Math/Vector2.h"
#include "ScopedRestore.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/MessageReceiver.h"
#include "ScreenManagement/ScreenManager.h"
#include "screens/QSScreen.h"
#include "SoundTestSupport.h"
#include "Utilities/PropertyList.h"
#include "gl/HeadlessContext.h"

namespace ZelvoTest {

// The shell's answer to a file listing: the names under "0", "1", ... and their count.
inline void answerFilesListed(const std::vector<std::string>& names) {
  Orvane::PropertyList answer;
  int n = 0;
  for (const std::string& name : names) answer.setValueForKey(std::to_string(n++), Orvane::Property(name));
  answer.setValueForKey(Zelvo::KEY_COUNT, Orvane::Property(n));
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(Zelvo::MSG_CATEGORY_GAME, Zelvo::MSG_DEV_FILES_LISTED, answer));
}

// A game screen that logs its draws ("name:layer") and widget events, draws its widgets in the
// widget layer and a quad of its colour when it has one.
class ProbeScreen : public Zelvo::QSScreen {
public:
  ProbeScreen(unsigned int name, std::vector<std::string>& log) : QSScreen(name), mLog(log) {}
  void enter() override {}
  void exit() override {}
  void update(float elapsedSeconds, bool) override { mWidgetMgr->update(elapsedSeconds); }
  void draw(int layer) override;
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet&, Orvane::Widget*) override {
    mLog.push_back("event " + std::to_string(widgetId));
  }
  // Opaque, over the left half of the screen.
  bool mDrawsQuad = false;

private:
  std::vector<std::string>& mLog;
};

// Keeps the messages of one id, with their keys.
class MessageLog : public Orvane::MessageReceiver {
public:
  explicit MessageLog(int id) : MessageReceiver(16), mId(id) {}
  bool messageRx(const Orvane::Message& message) override {
    if (message.mId != mId) return false;
    ++mCount;
    mLists.push_back(message.mProperties);
    return false;
  }
  int mCount = 0;
  std::vector<Orvane::PropertyList> mLists;

private:
  int mId;
};

class ScreenTest : public SoundTest {
protected:
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 96;
  static constexpr unsigned int kProbe = 900;
  static constexpr unsigned int kSecondProbe = 901;
  // Peak output of the pressed and released sounds.
  static constexpr float kDownLevel = 0.25f;
  static constexpr float kUpLevel = 0.6f;

  void SetUp() override;
  void TearDown() override;

  // Queues the pushes and lets them run (no transition).
  void push(std::initializer_list<unsigned int> names,
            const Orvane::PropertyList& props = Orvane::PropertyList());
  // Runs frames until no transition is left, then two more.
  static void settle();
  static void frame(float seconds = 1.0f / 60.0f);
  static std::vector<unsigned int> stackNames();
  template <typename T>
  static T* screen(unsigned int name) {
    return static_cast<T*>(Orvane::ScreenManager::getScreenWithName(name));
  }
  ProbeScreen* probe(unsigned int name) { return screen<ProbeScreen>(name); }

  // Fingers in screen pixels, each followed by one frame.
  void fingerDown(const Orvane::Vector2& at);
  void fingerMove(const Orvane::Vector2& to, const Orvane::Vector2& from);
  void fingerUp(const Orvane::Vector2& at);
  // Renders a little output: 140 or 141 by its loudness, -1 when silent.
  int soundHeard();

  // Draws the stack as the shell does (both layers, transitions) and reads it back.
  Image drawFrame();
  // One pass of one screen under the shell's viewport, read back.
  Image drawPass(Orvane::GameScreen& screen, int pass);
  // Serves a layout file from memory in place of the content tree's.
  void serveLayout(const std::string& path, const std::string& xml) { mFiles->mFiles[path] = xml; }
  // A test's own screen for a name the game makes too, asked for before the game's loader.
  virtual Orvane::GameScreen* standIn(unsigned int /*name*/) { return nullptr; }
  // The game database's TimebasedEventInfo, emptied.
  void clearEvents();
  // The bench's database made the shipped one: its schema and data, as the level screens read it.
  void loadShippedDatabase();
  // A level of the story's first pack chosen as the level select leaves it: no bonus, challenge or
  // level-of-the-week flags (the secret flag is the caller's).
  static void selectLevel(int index, const char* name, const char* packName);

  std::vector<std::string> mLog;
  // Screens made by name. A new screen may take the address a screen freed before it, so this,
  // not a pointer, tells whether a screen was made anew.
  std::map<unsigned int, int> mScreensMade;
  std::string mDir;
  // A world opened in the editor turns memory warnings off for the rest of the process.
  ScopedRestore<bool> mMemoryWarnings{Orvane::TextureManager::getManager()->ignoreMemoryWarning};

private:
  static void loadScreen(void* record);
  static ScreenTest* sActive;
  Orvane::Vector2 mScreenSize;
  int mStoryline = 0;
};

}  // namespace ZelvoTest
