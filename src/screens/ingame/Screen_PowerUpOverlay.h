// The power-up overlay (538): the magnet, prefill and immunity of the game database with their
// names, costs and states (locked, buyable, bought for this try), sold for coins; in tutorial mode
// a hand leads through a free first magnet, and only the tutorial's close button leaves.
#pragma once

#include <map>
#include <string>

#include "screens/ingame/Screen_Overlay.h"

namespace Zelvo {

class Screen_PowerUpOverlay : public Screen_Overlay {
public:
  struct ButtonInfo {
    int index = -1;  // the kind minus 1
    std::string nameText;
    std::string describeText;
    std::string iconTexture;
  };
  // A kind k's widgets are k plus these.
  enum KindOffset {
    KO_Icon = 999,
    KO_Info = 1099,
    KO_Coin = 1199,
    KO_Cost = 1299,
    KO_Use = 1399,
    KO_Bought = 1499,  // and the next two hundreds
    KO_Locked = 1799,  // and KO_Locked + 100
    KO_Name = 1999,
  };
  enum WidgetId {
    W_Background = 10,
    W_Close = 3000,
    W_Balance = 3001,
    W_TutorialClose = 3002,
    W_Hand = 5000,
    W_Caption = 5001,
  };

  Screen_PowerUpOverlay();

  void exit() override;
  void loadPropertyList(const Orvane::PropertyList& list) override;
  void backKeyPressed() override;
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;
  void updateCoins() override;
  // Takes one power-up.
  void _updateBuyButton(ZC::PropsType kind);

  std::map<int, ButtonInfo> mButtonInfos;

protected:
  void _widgetsReady() override;
  void _applyTutorail() override;

private:
  void _showState(int kind, bool bought);
  void _setCaptionWrapped(const std::string& textId);
};

}  // namespace Zelvo
