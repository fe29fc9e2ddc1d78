// The banner that offers the high-definition content pack and then shows the download's progress in
// its place: the shell reports start, progress and end by broadcast, which move the banner through
// its download states; at the end it asks the overlay to rebuild the menu on top and closes 2 s
// later. Registered with the overlay as "hd_assets", which owns it.
#pragma once

#include <string>

#include "Graphics/Color.h"
#include "ScreenManagement/MessageReceiver.h"
#include "screens/Notification.h"

namespace Orvane {
class Widget_ProgressBar;
class Widget_PushButton;
}  // namespace Orvane

namespace Zelvo {

class HDAssetsNotification : public Notification, public Orvane::MessageReceiver {
public:
  enum DownloadState {
    DLS_OFFER = 0,
    DLS_OFFER_FADING = 1,
    DLS_PROGRESS_FADING = 2,
    DLS_DOWNLOADING = 3,
    DLS_FINISHED = 4,
    DLS_CLOSED = 5
  };
  enum WidgetId {
    WI_Panel = 0,
    WI_OfferText = 1,
    WI_SecondText = 2,
    WI_Download = 3,
    WI_Dismiss = 4,
    WI_Progress = 5,
    WI_ProgressText = 6,
    WI_ScaleGroup = 10
  };
  static constexpr float kFadeLength = 0.5f;
  static constexpr float kCloseDelay = 2.0f;

  HDAssetsNotification();

  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;
  int update(float dt) override;
  void goNotify(const std::string& text, float duration) override;
  void widgetsLoaded() override;
  bool messageRx(const Orvane::Message& message) override;

  Orvane::Color mButtonTextColour;
  Orvane::Color mLabelTextColour;
  int mDownloadState;
  float mDownloadStateTime;
  // The last download ended without the pack: its caption says so and nothing is rebuilt.
  bool mDownloadFailed;
  // Raised when a download ends with the pack: the overlay that shows this offer points it at its
  // own flag, so that its widgets are made again.
  bool* mRefreshOnDownload = nullptr;

protected:
  void _forgetWidgets() override;

private:
  void _restoreOffer();
  void _fadeOffer(float f);
  void _showProgress();
  void _fadeInProgress(float f);
  void _setCaptions();

  Orvane::Widget_Label* mOfferLabel;
  Orvane::Widget_Label* mSecondLabel;
  Orvane::Widget_PushButton* mDownloadButton;
  Orvane::Widget_PushButton* mDismissButton;
  Orvane::Widget_ProgressBar* mProgressBar;
  Orvane::Widget_Label* mProgressLabel;
};

}  // namespace Zelvo
