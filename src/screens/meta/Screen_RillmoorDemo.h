// The sister game's demo offer: a picture, a text and a download button. The download goes
// through the shell by messages only: a network check (1037/1038), the request (1057), its
// progress (1058) and failure (1060); closing stops it (1059). A progress bar and a spinner show
// the transfer, and at 100 % the demo level's loading screen replaces the whole stack. The
// widgets slide, fade and scale in when the layout has loaded and run backwards on close.
#pragma once

#include <map>
#include <vector>

#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "Math/Vector2.h"
#include "ScreenManagement/MessageReceiver.h"
#include "screens/QSScreen.h"

namespace Zelvo {

// Set when the download is asked for, cleared only by its failure; the spinner turns while set.
extern bool downloading;

class Screen_RillmoorDemo : public QSScreen, public Orvane::MessageReceiver {
public:
  enum WidgetId {
    W_Fade = 0,
    W_Picture = 1,
    W_Body = 2,
    W_Download = 4,
    W_Close = 5,
    W_Progress = 6,
    W_Badge = 7,
    W_Spinner = 8
  };
  enum TransitionType { TT_FADE = 0, TT_SLIDE = 1, TT_SCALE = 2 };
  struct TransitionInfo {
    float timeLeft = 0.0f;
    float duration = 0.5f;
    bool entering = true;
    Orvane::Vector2 homePos;
    Orvane::Vector2 awayPos;
    Orvane::Color colorA = Orvane::Color(0, 0, 0, 255);
    Orvane::Color colorB = Orvane::Color(0, 0, 0, 255);
    std::vector<TransitionType> types;
  };

  static constexpr float SPINNER_STEP = 0.0349066f;
  static constexpr const char* kLayoutPath = "/Zelvo/Data/SN_RillmoorDemo.xml";
  static constexpr const char* kDemoAssetName = "Rillmoor-Demo-Content";

  Screen_RillmoorDemo();
  ~Screen_RillmoorDemo() override;

  void loadPropertyList(const Orvane::PropertyList& /*list*/) override {}
  void enter() override;
  void exit() override {}
  void update(float elapsedSeconds, bool isTopScreen) override;
  void draw(int layer) override;
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;
  void backKeyPressed() override;
  bool messageRx(const Orvane::Message& message) override;

  // Where a sliding widget at `position` of `size` (already scaled) waits off a screen of
  // `screen`: beyond the nearest side, left and right before top and bottom.
  static Orvane::Vector2 awayPosition(const Orvane::Vector2& position, const Orvane::Vector2& size,
                                      const Orvane::Vector2& screen);
  // The language code whose picture variant is looked for; empty when none is.
  static std::string pictureLanguageCode();

  bool mDownloadRequested;
  bool mIsClosing;
  std::map<Orvane::Widget*, TransitionInfo> mTransitions;
  bool mHasEntered;

protected:
  void _finishedLoadingWidgets(void* result) override;

private:
  void _buildUI();
  void _localisePicture();
  void _buildTransitions();
  void _fileExistsCallback(void* result);
  void _checkNetworkConnection();
  void _downloadButtonPressed();
  void _closeButtonPressed();
  void _networkStatus(const Orvane::Message& message);
  void _downloadProgress(const Orvane::Message& message);
  void _downloadFailed();
  // False when the update must end (the screen popped itself).
  bool _animate(TransitionInfo& info, Orvane::Widget* widget, float elapsedSeconds);
  void _setVisible(int widgetId, bool visible);

  // Cleared by the destructor, so a file answer arriving later reaches no screen.
  Orvane::SharedPtr<Screen_RillmoorDemo*> mGuard;
};

}  // namespace Zelvo
