// The chapter select: one pager page per level pack of the current storyline, with the star count
// and the coin balance. An open pack leads to the level select, a locked one wobbles when tapped.
// Packs whose star requirement is met are unlocked in the database and shown unlocking once: the
// pager glides to them, their locks open and the locked look fades into the open one.
//
// The widgets belong to the widget manager; the lock and picture skeletons belong to the screen.
// Construction, navigation, input and drawing live in Screen_WorldSelect.cpp, the pages and the
// unlock sequence in Screen_WorldSelectPages.cpp.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Animation/Curve.h"
#include "Containers/SharedPtr.h"
#include "Math/Vector2.h"
#include "screens/menus/Screen_TubeScreen.h"

namespace Orvane {
class SkeletonActor;
class Widget_Group;
class Widget_Label;
class Widget_PushButton;
class Widget_ScrollableSet;
}  // namespace Orvane

namespace Zelvo {

class Screen_WorldSelect : public Screen_TubeScreen {
public:
  // One shown pack, keyed by its LevelPackInfo ID.
  struct ButtonInfo {
    ButtonInfo();
    ButtonInfo(const std::string& name, int index, bool isUnlocked, int stars, bool levelPack);
    std::string packName;
    // Position among the pages, from 0.
    int packIndex;
    bool unlocked;
    int starsRequired;
    bool isLevelPack;
  };

  enum WidgetId {
    W_Pager = 100,
    W_Slider = 110,
    W_Back = 200,
    W_Collectibles = 210,
    W_Achievements = 211,
    W_DebugMenu = 220,
    W_Challenges = 221,
    W_CollectiblesToo = 222,
    W_Stars = 300,
    W_Coins = 305,
    W_Decoration = 4112,
    // Templates; a pack's clone is the template id plus the pack ID.
    W_OpenButton = 1000,
    W_Subtitle = 3000,
    W_LockedText = 4000,
    W_StarsNeeded = 5000,
    W_Anchor = 8000,
    W_LockedButton = 10000,
    // Built per pack.
    W_Page = 11000,
    W_LockedLook = 12000,
    W_UnlockedLook = 13000,
  };

  static const char* const kCurvePath;
  static constexpr float kCrossFadeLength = 1.5f;
  static constexpr float kGlideLength = 2.0f;
  static constexpr float kInstantGlide = 0.001f;
  static const int kUnlockSoundGroup = 131;
  static const int kMusicGroup = 4;

  Screen_WorldSelect();
  ~Screen_WorldSelect() override;

  void loadPropertyList(const Orvane::PropertyList& list) override;
  void enter() override;
  void exit() override {}
  void update(float elapsedSeconds, bool isTopScreen) override;
  void draw(int layer) override;
  void handleFocus(Orvane::Widget* widget, Orvane::FocusEvent event) override;
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;
  void backKeyPressed() override;
  void _nextScreen() override;

  void _buildUI();
  void updateCoins();
  // Receives Orvane::AnimationCallbackParameters of a lock or picture skeleton.
  void _animationEventCallback(void* event);

  Orvane::Widget_ScrollableSet* mScrollSet;
  std::map<int, ButtonInfo> mButtonInfos;
  std::map<int, Orvane::SkeletonActor*> mLockActors;
  std::map<int, Orvane::SkeletonActor*> mImageActors;
  // (pack index, pack ID) of the packs that unlock with the animation on this visit.
  std::vector<std::pair<int, int> > mUnlockList;
  float mUnlockDelay;
  float mFadeTimer;
  int mDollyToPackIndex;
  Orvane::SharedPtr<Orvane::Curve> mJiggleCurve;
  // Seconds left of each wobbling page, by page widget id.
  std::map<int, float> mPageJiggles;
  bool mInputBlocked;
  Orvane::Vector2 mLockScale;
  Orvane::Vector2 mImageScale;
  bool mRetryMusic;
  // Set by the first back key, so that the screen goes back once.
  bool mLeaving;

protected:
  void _finishedLoadingWidgets(void* result) override;

private:
  // One LevelPackInfo row of the current storyline.
  struct PackRow {
    int id;
    std::string packName;
    bool unlocked;
    int starsRequired;
    std::string subtitleText;
    std::string lockedText;
    std::string lockedTexture;
    bool isLevelPack;
    bool simulateUnlock;
    std::string mainSkeleton;
  };
  // The templates a page is cloned from; null when absent or of another kind.
  struct Templates {
    Orvane::Widget_PushButton* openButton;
    Orvane::Widget_PushButton* lockedButton;
    Orvane::Widget_Label* subtitle;
    Orvane::Widget_Label* lockedText;
    Orvane::Widget_Label* starsNeeded;
    Orvane::Widget_Label* anchor;
  };

  void _curveLoaded(void* params);
  void _fitDecoration();
  void _showStarCount();
  static std::vector<PackRow> _readPacks();
  // Decides how the row shows (open, unlocking) and writes an unlock found here.
  void _addPack(const PackRow& row, int index, int stars, float skeletonFactor, const Templates& templates,
                int& lastPlayed);
  void _buildPage(const PackRow& row, bool shownOpen, bool unlocking, int stars, float skeletonFactor,
                  const Templates& templates);
  Orvane::SkeletonActor* _makeActor(const std::string& name, const char* skeleton, const char* list,
                                    const std::string& animation, float skeletonFactor,
                                    Orvane::Vector2& scale);
  // Adds the widget to the manager and, when there is one, to the parent group.
  void _place(Orvane::Widget* widget, Orvane::Widget_Group* parent, int priority);
  void _unifyTextScales();
  void _choosePage(int lastPlayed);
  void _stepPager();
  void _updateUnlockDelay(float elapsedSeconds);
  void _updateCrossFade(float elapsedSeconds);
  void _updatePageJiggles(float elapsedSeconds);
  void _setInputBlocked(bool blocked);
  // Colours the group of every pack in the unlock list with that id base; missing ones skipped.
  void _colourUnlockGroups(int base, int value);
  Orvane::Widget_Group* _group(int id) const;
  void _drawLayers(int first, int last);
  void _drawActors(const std::map<int, Orvane::SkeletonActor*>& actors);
  void _deleteActors(std::map<int, Orvane::SkeletonActor*>& actors);

  bool mCurveLoaded;
};

}  // namespace Zelvo
