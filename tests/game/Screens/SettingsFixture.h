// The bench of the settings screens: the shipped game database, the game's own layouts, sound
// groups told apart by loudness (the click, two error sounds, the focus sounds) and a menu track
// in group 0, a stand-in for the shell that answers the account queries at once as the real one
// does and keeps every game message in order, and probe screens for the screens outside the
// family (main menu, credits).
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "game/GameMessages.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "ScreenManagement/BroadcastManager.h"
#include "game/ScreenTypes.h"
#include "game/SharedConstants.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "TextFitFixture.h"

namespace ZelvoTest {

// Registered before any screen, so it sees each message first; answers queries inside their
// delivery like the shell.
class ShellDouble : public Orvane::MessageReceiver {
public:
  ShellDouble() : MessageReceiver(Zelvo::MSG_CATEGORY_GAME) {}
  bool messageRx(const Orvane::Message& message) override {
    mIds.push_back(message.mId);
    mLists.push_back(message.mProperties);
    const auto answer = mAnswers.find(message.mId);
    if (answer != mAnswers.end()) {
      Orvane::PropertyList keys;
      keys.setValueForKey(answer->second.key, Orvane::Property(answer->second.value));
      Orvane::BroadcastManager::getInstancePtr()->messageTx(
          Orvane::Message(Zelvo::MSG_CATEGORY_GAME, answer->second.reply, keys));
    }
    return false;
  }
  void answer(int query, int reply, const char* key, int value) { mAnswers[query] = {reply, key, value}; }
  int count(int id) const {
    int n = 0;
    for (int seen : mIds) n += seen == id ? 1 : 0;
    return n;
  }
  // The queries and requests the screens sent, without the answers and the dialogue's replies.
  std::vector<int> sentAmong(const std::vector<int>& ids) const {
    std::vector<int> out;
    for (int seen : mIds)
      for (int id : ids)
        if (seen == id) out.push_back(seen);
    return out;
  }
  void clear() {
    mIds.clear();
    mLists.clear();
  }
  std::vector<int> mIds;
  std::vector<Orvane::PropertyList> mLists;

private:
  struct Answer {
    int reply;
    const char* key;
    int value;
  };
  std::map<int, Answer> mAnswers;
};

class SettingsTest : public TextFitTest {
protected:
  static constexpr float kClickLevel = 0.15f;
  static constexpr float kErrorLevel = 0.35f;
  static constexpr float kWrongOrderLevel = 0.8f;

  void SetUp() override {
    TextFitTest::SetUp();
    loadShippedDatabase();
    mFiles->mFiles["/Test/click.wav"] = squareWav(0.03f, kClickLevel);
    mFiles->mFiles["/Test/error.wav"] = squareWav(0.03f, kErrorLevel);
    mFiles->mFiles["/Test/wrong.wav"] = squareWav(0.03f, kWrongOrderLevel);
    // The bench's own list is in use: start the manager again with this one.
    Orvane::SoundManager::teardown();
    Orvane::SoundManager::setAudioKit(mKit.get());
    ASSERT_TRUE(initWith(
        "<SoundList>"
        "<Group id=\"10\"><Sound filename=\"/Test/click.wav\"/></Group>"
        "<Group id=\"12\"><Sound filename=\"/Test/error.wav\"/><Sound filename=\"/Test/wrong.wav\"/></Group>"
        "<Group id=\"140\"><Sound filename=\"/Test/down.wav\"/></Group>"
        "<Group id=\"141\"><Sound filename=\"/Test/up.wav\"/></Group>"
        "<Music><Group id=\"0\"><Track filename=\"/Music/first.ogg\"/></Group>"
        "<Group id=\"1\"><Track filename=\"/Music/second.ogg\"/></Group></Music></SoundList>"));
    mDictionary = Orvane::TextManager::mDictionary;
    for (const char* key : {"ON", "OFF", "LANGUAGE_NAME", "CLOUD_SYNC_ON", "CLOUD_SYNC_OFF", "ARE_YOU_SURE",
                            "CANNOT_BE_UNDONE", "RESET", "GAME_IS_RESET"}) {
      Orvane::TextManager::mDictionary[Orvane::ENGLISH_NTSC][key] = std::string("en ") + key;
      Orvane::TextManager::mDictionary[Orvane::CHINESE_SIMPLIFIED][key] = std::string("zh ") + key;
    }
  }
  void TearDown() override {
    TextFitTest::TearDown();
    Orvane::TextManager::mDictionary = mDictionary;
  }

  Orvane::GameScreen* standIn(unsigned int name) override {
    if (name != Zelvo::ST_MainMenu && name != Zelvo::ST_Credits) return nullptr;
    ++mStandInsMade[name];
    return new ProbeScreen(name, mLog);
  }

  // A Settings row's value, or "missing".
  static std::string setting(const std::string& name) {
    Orvane::DatabaseIterator row(ZC::GAME_DB_ID, "Value", "Settings", "Name = ?", "",
                                 Orvane::SQLBindings{name});
    return row.next() ? row.getStringAtIndex(0) : "missing";
  }
  static void setSetting(const std::string& name, int value) {
    ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(
        ZC::GAME_DB_ID,
        "UPDATE Settings SET Value = " + std::to_string(value) + " WHERE Name = '" + name + "'"));
  }
  static std::string preferredLanguage() {
    Orvane::DatabaseIterator row(ZC::GAME_DB_ID, "EventStringValue", "PlayerData",
                                 "EventName = 'PreferredLanguage'");
    return row.next() ? row.getStringAtIndex(0) : "missing";
  }
  // Which of the fixture's effects the next tenth of a second holds: 10, 12 (index 0), 1012 (group
  // 12, index 1) or -1 when silent.
  int effectHeard() {
    const std::vector<float> out = play(0.1f);
    float peak = 0;
    for (float sample : out) peak = std::max(peak, std::fabs(sample));
    if (peak < 0.05f) return -1;
    if (peak < (kClickLevel + kErrorLevel) / 2) return 10;
    return peak < (kErrorLevel + kWrongOrderLevel) / 2 ? 12 : 1012;
  }
  template <typename T>
  T* widgetOf(unsigned int screenName, int id) {
    Orvane::GameScreen* top = Orvane::ScreenManager::getScreenWithName(screenName);
    return top == nullptr ? nullptr : static_cast<T*>(top->mWidgetMgr->getWidget(id));
  }
  // Runs the event as the widget manager would report it.
  static void tap(Orvane::GameScreen* screen, int id, bool flag = true) {
    const Orvane::Widget::WidgetActionRet ret = {flag, 0, 0, 0, 0};
    static_cast<Zelvo::QSScreen*>(screen)->handleEvent(id, ret, screen->mWidgetMgr->getWidget(id));
  }
  static void broadcast(int id, const char* key, int value) {
    Orvane::PropertyList keys;
    keys.setValueForKey(key, Orvane::Property(value));
    Orvane::BroadcastManager::getInstancePtr()->messageTx(
        Orvane::Message(Zelvo::MSG_CATEGORY_GAME, id, keys));
  }

  ShellDouble mShell;
  std::map<unsigned int, int> mStandInsMade;

private:
  std::map<Orvane::Language, std::map<std::string, std::string> > mDictionary;
};

}  // namespace ZelvoTest
