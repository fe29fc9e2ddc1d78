// The overlays' bench: a ready level of the first storyline with the shipped game database, a coin
// balance and costs set per case, and helpers that open an overlay over the level, press its
// widgets, read its captions and the pending purchases.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameScreenFixture.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "IO/DatabaseManager.h"
#include "screens/ingame/Screen_Overlay.h"
#include "Text/TextManager.h"

namespace ZelvoTest {

// The ids of the messages that reach the game's category, in order.
class MessageOrder : public Orvane::MessageReceiver {
public:
  MessageOrder() : MessageReceiver(Zelvo::MSG_CATEGORY_GAME) {}
  bool messageRx(const Orvane::Message& message) override {
    mIds.push_back(message.mId);
    return false;
  }
  std::vector<int> only(int first, int last) const {
    std::vector<int> ids;
    for (int id : mIds)
      if (id >= first && id <= last) ids.push_back(id);
    return ids;
  }
  std::vector<int> mIds;
};

class LevelOverlayTest : public GameScreenTest {
protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    std::vector<Orvane::Language> languages{Orvane::TextManager::mCurrentLanguage};
    Orvane::TextManager::loadScriptFromTSV("/Zelvo/Script/QS.txt", languages);
    mGame = startLevel(levelList(kFirstLevel));
    ASSERT_NE(mGame, nullptr);
    ASSERT_TRUE(mGame->finishedLoading());
  }

  static void exec(const std::string& sql) {
    ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID, sql)) << sql;
  }
  static void setCost(int kind, const std::string& cost) {
    exec("UPDATE PowerUpInfo SET CostNum = " + cost + " WHERE ID = " + std::to_string(kind));
  }
  static int pendingRows() {
    return Orvane::DatabaseManager::numResults(ZC::GAME_DB_ID, "ID", "PendingPurchases", "");
  }

  template <typename T>
  T* open(unsigned int type, const Orvane::PropertyList& list = Orvane::PropertyList()) {
    push({type}, list);
    return screen<T>(type);
  }
  static Orvane::PropertyList tutorialList() {
    Orvane::PropertyList list;
    list.setValueForKey("isTutorial", Orvane::Property(1));
    return list;
  }
  static void press(Orvane::GameScreen* overlay, int id) {
    Orvane::Widget::WidgetActionRet ret = {};
    static_cast<Zelvo::QSScreen*>(overlay)->handleEvent(id, ret, overlay->mWidgetMgr->getWidget(id));
  }
  static Orvane::Widget* widget(Orvane::GameScreen* overlay, int id) { return overlay->mWidgetMgr->getWidget(id); }
  static bool visible(Orvane::GameScreen* overlay, int id) {
    Orvane::Widget* w = widget(overlay, id);
    return w != nullptr && w->mVisible;
  }
  static bool enabled(Orvane::GameScreen* overlay, int id) {
    Orvane::Widget* w = widget(overlay, id);
    return w != nullptr && w->mEnabled;
  }
  static std::string caption(Orvane::GameScreen* overlay, int id) {
    Orvane::Widget* w = widget(overlay, id);
    if (w == nullptr) return "<none>";
    if (w->mWidgetType == Orvane::WT_PUSH_BUTTON) return static_cast<Orvane::Widget_PushButton*>(w)->mText;
    return static_cast<Orvane::Widget_Label*>(w)->mText;
  }
  // Pops the top screen the way its back key does, and lets the stack apply it.
  static void back(Orvane::GameScreen* overlay) {
    overlay->backKeyPressed();
    settle();
  }
  // The dialogue's ok button; it shrinks away before it pops.
  static void closeDialogue() {
    press(Orvane::ScreenManager::peekTop(), 320);
    for (int i = 0; i < 60; ++i) frame();
    settle();
  }
  bool dialogueOnTop() const { return Orvane::ScreenManager::peekTop()->mName == Zelvo::ST_Dialogue; }

  Screen_Game* mGame = nullptr;
};

}  // namespace ZelvoTest
