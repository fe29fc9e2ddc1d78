// The story scene list: one button per cut-scene (the intro story, each pack's intro and outro)
// in a vertical scroller. IntroStoryInfo says which scenes are unlocked; an unlocked scene's
// button starts its movie, whose screen comes back to a new list when it ends. The widgets
// belong to the widget manager; the list keeps only the button-to-scene table.
#pragma once

#include <map>

#include "ScreenManagement/MessageReceiver.h"
#include "screens/QSScreen.h"

namespace Zelvo {

class Screen_Story : public QSScreen, public Orvane::MessageReceiver {
public:
  struct ButtonInfo {
    ButtonInfo() : sceneId(-1), unlocked(false) {}
    ButtonInfo(int scene, bool isUnlocked) : sceneId(scene), unlocked(isUnlocked) {}
    int sceneId;
    bool unlocked;
  };

  enum WidgetId {
    W_Back = 13,
    W_Content = 100,
    W_Scroller = 101,
    W_ContentTop = 102,
    W_FirstMoved = 999,
    W_SceneButton = 2000,
    W_SceneExtra = 4000,
    W_LastMoved = 4999,
    W_LockedLook = 5000,
  };

  Screen_Story();

  void enter() override;
  void exit() override {}
  void update(float elapsedSeconds, bool isTopScreen) override;
  void draw(int layer) override;
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;
  // Swallows every message while the list exists.
  bool messageRx(const Orvane::Message&) override { return true; }
  void backKeyPressed() override;

  // Starts scene id as the story numbering says: 0 the intro story, 2k + 1 the intro of pack k,
  // 2k (k > 0) the outro of pack k - 1; negative ids start nothing.
  static void playScene(int sceneId);

  std::map<int, ButtonInfo> mSceneButtons;
  // Set by the first back key, so that later presses do nothing.
  bool mLeaving;

protected:
  void _buildUI();
  void _finishedLoadingWidgets(void* result) override;

private:
  void _lockScene(int sceneId);
  void _buildScroller();
};

}  // namespace Zelvo
