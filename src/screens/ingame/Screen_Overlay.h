// The base of the screens that stand over a running level while it is paused: the hints and
// power-up overlays, the hint book and the pause menu. It loads the screen's layout, closes it
// once, draws it, moves the tutorial hand, and holds the one way a kind is sold for coins.
//
// Coins and kinds: a sale takes the coins and records the kind in PendingPurchases in one
// transaction of the game database. The kinds reach the level only when the overlay pops itself
// back onto a level that has finished loading; the rows are deleted after that hand-over. Any
// other way out refunds the rows, and so does the next start after a kill. The level below is
// reached only through the calls at the end of this class.
#pragma once

#include <string>
#include <vector>

#include "Graphics/GUI/Widget.h"
#include "Math/Vector2.h"
#include "ScreenManagement/MessageReceiver.h"
#include "screens/QSScreen.h"
#include "game/ZC.h"

namespace Orvane {
class Widget_Label;
class Widget_PushButton;
}  // namespace Orvane

namespace Zelvo {

class Screen_Game;

class Screen_Overlay : public QSScreen, public Orvane::MessageReceiver {
public:
  // How a screen differs from the common pattern.
  struct Style {
    const char* layoutName;  // "SN_" + name + ".xml", "_vroon" in the second storyline
    bool pausesAllSounds;    // the pause menu silences every group, the overlays only the music
    bool announcesShown;     // MSG_SCREEN_SHOWN on enter
    bool hidesAdsOnExit;
  };
  // The rules of one sale.
  struct Sale {
    int kind;
    int cost;       // -1: not read, or not a valid cost
    bool unlocked;  // the level offers the kind
    bool noMoneyEvent;
    const char* spendSubtype;  // the use_coins event's subtype; null sends none
  };

  static constexpr int kNoMoneyDialogueId = 22;
  static constexpr int kUnknownCost = -1;
  static constexpr int kDeveloperButton = 20;

  Screen_Overlay(unsigned int screenId, const Style& style);
  ~Screen_Overlay() override;

  void enter() override;
  void exit() override;
  void update(float elapsedSeconds, bool isTopScreen) override;
  void draw(int pass) override;
  void backKeyPressed() override;
  bool messageRx(const Orvane::Message&) override { return false; }

  // A CostNum as the database gives it as text; kUnknownCost (logged once under tag) unless a
  // whole number within 0..ZC::maxCoins.
  static int parseCost(const std::string& text, int kind, const char* tag);
  // Refunds every pending row in one transaction; true when nothing is left pending.
  static bool refundPendingPurchases();
  // The coins the pending rows hold.
  static int pendingCoins();

  static constexpr int kKinds = 4;

  // True once the overlay has begun to close.
  bool leaving() const { return mLeaving; }

  bool mIsTutorial;
  std::vector<ZC::PropsType> mBought;
  // The cost of each kind, at kind - 1, as the layout's load read it.
  int mCosts[kKinds];
  Orvane::Widget* mHandWidget;
  float mHandPhase;
  int mHandDirection;
  Orvane::Vector2 mHandStart;
  Orvane::Vector2 mHandEnd;

protected:
  // The layout to load; the screen's own name by default.
  virtual std::string _layoutPath() const;
  void _buildUI();
  void _finishedLoadingWidgets(void* result) override;
  // The layout has loaded: the screen fills it in.
  virtual void _widgetsReady() {}
  // Called after _widgetsReady in tutorial mode.
  virtual void _applyTutorail() {}
  // Pops this screen once, back onto the level; false when it was already leaving.
  bool _close();
  // The developer button (100 coins), the close button and the tutorial's close button, which
  // ends tutorial mode; false for any other widget.
  bool _handleCommonEvent(int widgetId, int closeId, int tutorialCloseId);
  virtual void updateCoins() {}
  // Hands the kinds to the level when the screen went back onto it and it has loaded; otherwise
  // refunds them. mBought is empty afterwards.
  void _applyBuy();
  // Takes a kind: false when it cannot be taken (logged), is taken already, or the coins are too
  // few (dialogue 22 shown). The coins are taken outside tutorial mode only.
  bool _sell(const Sale& sale);
  bool _isBought(int kind) const;
  // Whether a sale of the kind would go through now; the tutorial's close stays enabled otherwise.
  bool _canTake(int kind, bool unlocked) const;
  int _balance() const;
  // The cost read for a kind; kUnknownCost for a kind outside 1..kKinds (logged).
  int _cost(int kind) const;
  // Keeps a row's cost; false (logged) for a kind outside 1..kKinds.
  bool _setCost(int kind, const std::string& costText, const char* tag);
  // The hand's tapping motion towards and back from mHandEnd, in tutorial mode.
  void _updateHandAnimation(float dt);
  // Places the hand on a widget, as the tutorials do: start there, end 5 points up and left.
  void _placeHandOn(int widgetId);

  // Absent or of another type: null.
  Orvane::Widget* _widget(int id) const;
  Orvane::Widget_Label* _label(int id) const;
  Orvane::Widget_PushButton* _button(int id) const;
  void _show(int id, bool visible);
  void _enable(int id, bool enabled);
  void _setLayer(int id, int layer);
  // A button's caption, shrunk to fit.
  void _setCaption(int id, const std::string& text);
  void _setLabelText(int id, const std::string& text);
  void _setLabelTexture(int id, const std::string& path);
  // Idle and pressed texture of a button, tiles re-applied.
  void _setButtonTextures(int id, const std::string& path);
  // The info dialogue of a kind, with texts already localized.
  static void _showInfo(const std::string& header, const std::string& body, const std::string& iconTexture);

  // The level below, when it is on the stack.
  static Screen_Game* _game();
  static bool _kindInUse(int kind);
  static bool _kindUnlocked(int kind);
  static void _showFreeButton();
  static void _showTutorial(int tipType);

  bool mLeaving;
  // Set when the screen popped itself back onto the level.
  bool mBackToTry;
  Style mStyle;
};

}  // namespace Zelvo
