// The collectibles gallery (503): every row of CollectibleInfo as a button on one vertically
// scrolling page. A found collectible shows its icon and opens the collectible dialogue with its
// picture, name and description; a missing one is a disabled "?". The chapter titles of the first
// storyline and two characters, a doll and a bell that replay "Hit" when tapped, dress the page.
//
// The widget manager owns the widgets; the screen owns its two actors.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "Animation/Curve.h"
#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "ScreenManagement/MessageReceiver.h"
#include "screens/QSScreen.h"

namespace Orvane {
class SkeletonActor;
}  // namespace Orvane

namespace Zelvo {

class Screen_Collectibles : public QSScreen, public Orvane::MessageReceiver {
public:
  struct ButtonInfo {
    ButtonInfo() : id(-1), found(false) {}
    ButtonInfo(int id, bool found, const std::string& nameKey, const std::string& bodyKey,
               const std::string& fullPicture)
        : id(id), found(found), nameKey(nameKey), bodyKey(bodyKey), fullPicture(fullPicture) {}
    int id;
    bool found;
    std::string nameKey;
    std::string bodyKey;
    std::string fullPicture;
  };

  enum WidgetId {
    W_Back = 0,
    W_FirstCollectible = 1,
    W_LastCollectible = 60,
    W_FirstChapter = 300,
    W_LastChapter = 306,
    W_Page = 400,
    W_Scroller = 401,
    W_SilentFirst = 1001,
    W_SilentSecond = 1002,
    W_PageTop = 2003,
    W_Doll = 3000,
    W_Bell = 4000,
  };
  static constexpr float kFadeLength = 0.125f;
  static const char* const kCurvePath;

  Screen_Collectibles();
  ~Screen_Collectibles() override;

  void loadPropertyList(const Orvane::PropertyList& /*list*/) override {}
  void enter() override;
  void update(float elapsedSeconds, bool isTopScreen) override;
  void draw(int pass) override;
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;
  void handleFocus(Orvane::Widget* widget, Orvane::FocusEvent event) override;
  bool messageRx(const Orvane::Message& message) override;
  void backKeyPressed() override;
  void regainedTop() override { mTapGuard = false; }
  void exit() override {}

  // The name and body text ids of a row by its Type.
  static std::pair<std::string, std::string> textKeys(int type, const std::string& baseName);

  std::map<int, ButtonInfo> mButtons;
  std::map<Orvane::Widget*, std::pair<Orvane::Color, Orvane::Color> > mRememberedColours;
  Orvane::SharedPtr<Orvane::Curve> mCurve;
  bool mCurveLoaded;
  std::map<int, float> mJiggles;
  bool mBackPressed;
  float mFadeTimer;
  Orvane::Color mFadeColour;
  bool mTapGuard;
  bool mLeaving;
  Orvane::SkeletonActor* mDoll;
  Orvane::SkeletonActor* mBell;

protected:
  void _finishedLoadingWidgets(void* result) override;

private:
  void _buildUI();
  void _readyTransition();
  void _curveLoadCallback(void* params);
  void _fillButtons();
  void _fillChapterTitles();
  void _layOutPage();
  void _applyFade(float fraction);
  void _openDialogue(const ButtonInfo& info);
  // Null when the layout has no widget at the actor's place.
  Orvane::SkeletonActor* _makeActor(const char* name, const char* skeleton, const char* animations, int at);
};

}  // namespace Zelvo
