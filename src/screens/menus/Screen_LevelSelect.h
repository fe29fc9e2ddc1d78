// The level select (517): the current chapter's levels on up to twenty buttons, its star count,
// title and coin balance, its six collectibles and two bonus-level buttons. An open level starts
// on a tap; a locked one jiggles, or shows its opening date when it is a dated level still to come.
// Dated levels whose start has come open on the visit: their gift boxes play "open" one after the
// other, fade out and grow their buttons in.
//
// The widgets belong to the widget manager; the gift-box sprites and the particle set belong to
// the screen. The list is built from the database each time the layout has loaded
// (Screen_LevelSelectList.cpp); the gift boxes and the unlock sequence live in
// Screen_LevelSelectUnlock.cpp.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Animation/Curve.h"
#include "Containers/SharedPtr.h"
#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Vector2.h"
#include "ScreenManagement/MessageReceiver.h"
#include "screens/menus/Screen_TubeScreen.h"

namespace Orvane {
class DatabaseIterator;
class Sprite;
class Widget_PushButton;
}  // namespace Orvane

namespace Zelvo {

class Screen_LevelSelect : public Screen_TubeScreen, public Orvane::MessageReceiver {
public:
  struct ButtonInfo {
    std::string mLevelFile;
    bool mUnlocked = false;
  };

  // A collectible's button, or (id -1) a bonus level's.
  struct Col_ButtonInfo {
    int mId = -1;
    bool mUnlocked = false;
    bool mNew = false;
    std::string mHeaderKey;
    std::string mBodyKey;
    std::string mImage;
    std::string mLevelFile;
  };

  enum WidgetId {
    W_Stars = 100,
    W_Title = 110,
    W_Back = 200,
    W_Lever = 212,
    W_LeverKnob = 213,
    W_FirstLevel = 300,
    W_LastLevel = 319,
    W_FirstCollectibleEvent = 320,
    W_Coins = 321,
    W_Cover = 499,
    W_OpenTemplate = 600,
    W_LockedTemplate = 604,
    W_FirstBonus = 7000,
    W_SecondBonus = 7100,
    W_BonusTemplate = 8100,
    W_CollectibleBase = 11000,
  };
  static const int kMaxLevels = W_LastLevel - W_FirstLevel + 1;
  static const int kUnlockSoundGroup = 211;
  static const char* const mCalendarLevelIconSprites[3];
  static const char* const mCalendarLevelIconTextures[3];

  Screen_LevelSelect();
  ~Screen_LevelSelect() override;
  Screen_LevelSelect(const Screen_LevelSelect&) = delete;
  Screen_LevelSelect& operator=(const Screen_LevelSelect&) = delete;

  void enter() override;
  void exit() override {}
  void notifyTransitionPhaseChange(unsigned int phase) override;
  void update(float elapsedSeconds, bool isTopScreen) override;
  void draw(int layer) override;
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;
  // Only the lever (212) is watched; no focus sounds play here.
  void handleFocus(Orvane::Widget* widget, Orvane::FocusEvent event) override;
  bool messageRx(const Orvane::Message& message) override;
  void backKeyPressed() override;
  void _nextScreen() override;

  void updateCoins();
  void _loadLevelList();
  // The chapter's collectible buttons and its two bonus-level buttons.
  void _loadCollectibles();
  void _playUnlockAnimationForSprite(int index);
  void _spriteAnimationEventCallback(void* params);

  // Level list (rows in list order).
  std::map<int, ButtonInfo> mButtonInfos;
  std::vector<std::string> mLevelNames;
  std::map<int, Col_ButtonInfo> mColButtonInfos;

  // Gift boxes: waiting ones (level not yet open) and those opening on this visit, in row order.
  std::vector<Orvane::Sprite*> mPendingGifts;
  std::map<Orvane::Sprite*, float> mGiftIdleDelays;
  std::map<Orvane::Sprite*, Orvane::Widget_PushButton*> mPendingGiftButtons;
  std::vector<Orvane::Sprite*> mOpeningGifts;
  std::vector<float> mOpeningProgress;
  std::vector<bool> mOpeningActive;
  std::map<Orvane::Sprite*, Orvane::Widget_PushButton*> mOpeningGiftButtons;
  std::map<Orvane::Widget_PushButton*, Orvane::Sprite*> mButtonGifts;
  Orvane::Vector2 mOpenStartScale;
  Orvane::Vector2 mOpenEndScale;
  // Button 300's on-screen size and caption scale: what an opened button grows to.
  Orvane::Vector2 mButtonSize;
  float mButtonFontScale;

  std::string mSelectedLevelFile;
  Orvane::SharedPtr<Orvane::Curve> mJiggleCurve;
  bool mJiggleCurveLoaded;
  // Seconds left of each jiggle: level buttons and collectible or bonus buttons by widget id,
  // waiting gift boxes by sprite.
  std::map<int, float> mButtonJiggles;
  std::map<Orvane::Sprite*, float> mGiftJiggles;
  std::map<int, float> mIdJiggles;
  Orvane::SharedPtr<Orvane::Curve> mGrowCurve;
  float mUnlockDelay;
  bool mStartUnlock;
  int mOpeningIndex;
  float mGiftIdleTimer;
  Orvane::ParticleSet* mParticles;
  std::vector<Orvane::SharedPtr<Orvane::Texture> > mParticleTextures;
  // Set by the first back key, so that a second one while leaving does nothing.
  bool mLeaving;

protected:
  void _finishedLoadingWidgets(void* result) override;

private:
  void _curveLoadCallback(void* params);
  void _buildUI();
  Orvane::Widget_PushButton* _button(int id);
  // One row of the level list: its case, look, caption and gift box.
  void _setUpLevelButton(int index, const Orvane::DatabaseIterator& row, long long now, bool& firstOpening,
                         bool& opened);
  void _applyOpenLook(Orvane::Widget_PushButton* button, int index, int stars);
  void _applyTransparentLook(Orvane::Widget_PushButton* button);
  void _setUpCollectible(const Orvane::DatabaseIterator& row, int k, bool& groupFound,
                         std::string& bonusFile);
  void _setUpBonusButton(int widgetId, bool earned, const std::string& bonusFile);
  void _tapLevel(int row);
  void _tapCollectible(int widgetId);
  // Gift boxes (Screen_LevelSelectUnlock.cpp).
  Orvane::Sprite* _makeGift(int index, Orvane::Widget_PushButton* button);
  void _addWaitingGift(Orvane::Sprite* gift, Orvane::Widget_PushButton* button);
  void _addOpeningGift(Orvane::Sprite* gift, Orvane::Widget_PushButton* button, int index, bool first);
  void _updateWaitingGifts(float elapsedSeconds);
  void _updateGiftJiggles(float elapsedSeconds);
  void _updateOpeningGifts(float elapsedSeconds);
  void _destroyOpeningGifts();
  void _advanceParticles(float elapsedSeconds);
};

}  // namespace Zelvo
