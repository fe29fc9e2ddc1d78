// The pause menu (520), over the running level with every sound paused: resume, the ways out of
// the level (level select or challenges, main menu, hub, next level), the microblog share, the
// coin balance, and the kinds sold for coins for this try. Its widgets slide into place when it
// opens.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Graphics/Color.h"
#include "Math/Vector2.h"
#include "screens/ingame/Screen_Overlay.h"

namespace Zelvo {

class Screen_MenuOverlay : public Screen_Overlay {
public:
  struct ButtonInfo {
    int index = -1;  // the kind
    std::string nameText;
    std::string describeText;
    std::string iconTexture;
  };
  enum AnimationType { AT_Slide = 0 };
  struct AnimationInformation {
    float timeLeft;
    float delay;
    float duration;
    bool forward;
    Orvane::Vector2 homePosition;
    Orvane::Vector2 offsetFactors;
    float targetScale;
    Orvane::Color color;
    std::vector<AnimationType> types;
  };
  enum WidgetId {
    W_Title = 100,
    W_Resume = 500,
    W_LevelSelect = 501,
    W_MainMenu = 502,
    W_Share = 503,
    W_Next = 504,
    W_BuyFirst = 505,  // kinds 1 to 4: 505 to 508
    W_Balance = 509,
    W_InfoFirst = 600,
    W_InfoLast = 635,
    W_Hub = 700,
  };
  // Kind k's widgets start at 9k + 591: two info buttons, the buyable pair (the second shows the
  // cost), the three bought images, the two locked ones.
  static int kindBase(int kind) { return 9 * kind + 591; }
  static constexpr int kSlideFirst = 12;
  static constexpr int kSlideLast = 700;
  static constexpr float kSlideDuration = 0.5f;

  Screen_MenuOverlay();

  void regainedTop() override {}
  void update(float elapsedSeconds, bool isTopScreen) override;
  void loadPropertyList(const Orvane::PropertyList& list) override;
  void backKeyPressed() override;
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;

  // The layout for the storyline and the level's kind.
  static std::string layoutFor(int storyline, bool bonus, bool secret, bool challenge, bool weekly);
  // Label 100's text: the shorthand, its separator, the level's name.
  std::string titleText() const;
  // The slide's eased offset at a time left, from home (0) to the start (1).
  static float slideEase(float timeLeft, float duration, bool forward);
  // The storyline chooser's entries that follow pack p: 2p + 2, and 2p + 3 while p < packs - 2.
  static void unlockStoryEntriesAfter(int pack);

  bool mIsBonus;
  bool mIsSecret;
  std::map<int, ButtonInfo> mButtonInfos;
  std::map<Orvane::Widget*, AnimationInformation> mAnimations;

protected:
  std::string _layoutPath() const override;
  void _widgetsReady() override;
  void updateCoins() override { _updateCoins(); }

private:
  void _updateCoins();
  void _updateBuyButton(ZC::PropsType kind);
  void _updateLight(float dt);
  void _readPowerUps();
  void _showKindState(int kind);
  void _armSlide();
  void _levelSelectPressed();
  void _mainMenuPressed();
  void _sharePressed();
  void _nextPressed();
};

}  // namespace Zelvo
