// The hub between the main menu and the chapter select: a scrolling list of storyline cards built
// from HubInfo, the level-of-the-week panel, the coin balance and two torches. It hears the shell's
// answers (network, demo download, countdown) and its own dialogues' results for as long as it
// exists, also beneath other screens.
//
// Widgets belong to the widget manager (pointers kept here are borrowed); the torches are owned.
#pragma once

#include <map>
#include <string>

#include "ScreenManagement/MessageReceiver.h"
#include "screens/QSScreen.h"

namespace Orvane {
class Sprite;
class Widget_Label;
class Widget_PushButton;
}  // namespace Orvane

namespace Zelvo {

class Screen_Hub : public QSScreen, public Orvane::MessageReceiver {
public:
  // A card button's id is its action's base plus the card's HubInfo ID.
  enum HubAction { HA_SelectMain = 1000, HA_SelectPlay = 2000, HA_Select = 2100, HA_Alert = 2300 };
  enum WidgetNameHub {
    WNH_SelectMain = HA_SelectMain,
    WNH_SelectPlay = HA_SelectPlay,
    WNH_Select = HA_Select,
    WNH_Alert = HA_Alert,
  };
  enum WidgetId {
    W_Back = 50,
    W_DebugMenu = 70,
    W_List = 100,
    W_Scroll = 101,
    W_ListTop = 102,
    W_Coins = 321,
    W_LeftTorch = 2612,
    W_RightTorch = 2613,
    W_Shade = 4111,
    W_WeeklyTitle = 4998,
    W_Countdown = 4999,
    W_WeeklyFirst = 5000,
    W_WeeklySecond = 5001,
    W_WeeklyStyle = 6000,
  };
  // Dialogue ids the hub opens and answers.
  enum HubDialogue { HD_Rate = 4, HD_Gift = 5, HD_WhatsNew = 15, HD_NetworkError = 16 };
  // The card index that starts the demo download.
  static const int kDemoRow = 80;
  // HubInfo IDs stay below the gap between two template ids, so no clone lands on a template.
  static const int kMaxRowId = 99;
  // The pack a player without a star of the first storyline is sent straight into.
  static const char* const kFirstPack;

  struct ButtonInfo {
    // -1: the card belongs to no storyline.
    int storyline = -1;
    std::string alertText;
  };

  static const std::map<HubAction, WidgetNameHub> HUB_ACTION_TO_WIDGET_REF_MAP;

  Screen_Hub();
  ~Screen_Hub() override;

  // "ReloadFonts" rebuilds the game fonts.
  void loadPropertyList(const Orvane::PropertyList& list) override;
  void enter() override;
  void exit() override;
  void update(float elapsedSeconds, bool isTopScreen) override;
  void draw(int layer) override;
  void backKeyPressed() override;
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;
  bool messageRx(const Orvane::Message& message) override;

  bool updateCoins();

  // The countdown to the next weekly level: n whole days from 12 hours on (at most 7), else hours;
  // 0 hours once the date has passed. Returns the text id for the played state.
  static std::string countdownTextId(int secondsUntil, bool played, int& n);
  // The first integer conversion of text ("%d", "%i", with flags or width) replaced by n, at most
  // 255 characters; text is never used as a format.
  static std::string withNumber(const std::string& text, int n);

  Orvane::Sprite* mLeftTorch;
  Orvane::Sprite* mRightTorch;
  int mGiftRowId;
  std::map<int, ButtonInfo> mButtonInfos;
  bool mNetworkQuerySent;
  bool mGiftPending;
  int mTimeUntilNextLOW;
  bool mLOWQuerySent;
  bool mLeaving;
  // Cards built by the last layout load.
  int mCardCount;

protected:
  void _finishedLoadingWidgets(void* result) override;

private:
  // The hub's layout file.
  static std::string _layoutFile();
  void _buildUI();
  void _torchAction();
  void _torchLoaded(void* params);
  void _nextScreen();
  void _selectCard(int index, const ButtonInfo& info);
  void _buildLOW(int lineA, int lineB);
  // The weekly level's star look on the line's button; true when the level was played.
  bool _styleWeeklyButton(int buttonId, const std::string& levelName, const std::string& packName);
  void _requredZEPT();
  void _networkAnswer(bool connected);
  void _rateMeCheck();
  void _rateMeAnswer(bool yes);
  void _demoAnswer(bool exists);

  // Card building (Screen_HubCards.cpp).
  struct CardRow;
  void _buildCard(const CardRow& row, int index, const Orvane::Vector2& step, int firstStars);
  void _buildDoubleCard(const CardRow& row, int index, const Orvane::Vector2& step, int firstStars);
  void _buildStorylineCard(const CardRow& row, int index, const Orvane::Vector2& step, int firstStars);
  void _buildList();
  Orvane::Widget_Label* _cloneLabel(int templ, const CardRow& row, int index, const Orvane::Vector2& step,
                                    const std::string& text, const std::string& texture, bool needText,
                                    bool needTexture, bool localize, int priority);
  Orvane::Widget_PushButton* _cloneButton(int templ, const CardRow& row, int index,
                                          const Orvane::Vector2& step, const std::string& caption,
                                          const std::string& texture, const std::string& pressed,
                                          int priority);
  Orvane::Widget_Label* _label(int id) const;
  Orvane::Widget_PushButton* _button(int id) const;
};

}  // namespace Zelvo
