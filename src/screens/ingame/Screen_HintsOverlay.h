// The hints overlay (542): the hints of the game database with their cost and the balance, sold
// for coins; in tutorial mode a hand leads through a free first use. The hints reach the level
// when the overlay closes back onto it.
#pragma once

#include <string>

#include "screens/ingame/Screen_Overlay.h"

namespace Zelvo {

class Screen_HintsOverlay : public Screen_Overlay {
public:
  enum WidgetId {
    W_Background = 10,
    W_Icon = 1000,
    W_Info = 1100,
    W_Coin = 1200,
    W_Cost = 1300,
    W_Use = 1400,
    W_BoughtCoin = 1500,
    W_BoughtCost = 1600,
    W_BoughtUse = 1700,
    W_Close = 2000,
    W_Balance = 2001,
    W_TutorialClose = 2002,
    W_Hand = 4000,
    W_Caption = 4001,
  };

  Screen_HintsOverlay();

  void loadPropertyList(const Orvane::PropertyList& list) override;
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;
  void updateCoins() override;

  std::string mPowerupName;
  std::string mPowerupDescription;
  std::string mPowerupIcon;

protected:
  void _widgetsReady() override;
  void _applyTutorail() override;

private:
  void _takeHints();
  void _showBought(bool bought);
};

}  // namespace Zelvo
