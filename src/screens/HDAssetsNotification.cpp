/*
 * Runs a banner that offers a download, fades over to a progress bar and closes itself some time
 * after the download has ended. Messages and the frame update share mDownloadState and
 * mDownloadStateTime: messages start the fade or mark the end, and update moves through the timed
 * states and resets the clock at each step. The fades work from colours saved in widgetsLoaded,
 * which must therefore run before the first fade. A banner shown again after a download is first
 * put back to its offer by goNotify.
 */
#include "screens/HDAssetsNotification.h"

#include <algorithm>

#include "game/GameMessages.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_ProgressBar.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "Text/TextManager.h"

namespace Zelvo {

namespace {
const Orvane::Color kClear(0, 0, 0, 0);

// colour less colour × f, each product truncated first.
Orvane::Color reduced(const Orvane::Color& colour, float f) {
  // Truncating the product rounds the result up: 255 at 0.5 takes off 127 and leaves 128. At 1
  // each channel reaches 0.
  return Orvane::Color(colour.r - static_cast<int>(colour.r * f), colour.g - static_cast<int>(colour.g * f),
                       colour.b - static_cast<int>(colour.b * f), colour.a - static_cast<int>(colour.a * f));
}

void setVisible(Orvane::Widget* widget, bool visible) {
  if (widget != nullptr) widget->mVisible = visible;
}

void setTextColour(Orvane::Widget_Label* label, const Orvane::Color& colour) {
  if (label != nullptr) label->mTextColor = colour;
}

// The fade's progress: twice the time in the state, at most 1.
float fadeOf(float t) {
  // A time of 0.25 gives 0.5, and 0.5 or more gives 1; a negative time counts as 0.
  return t > 0 ? std::min(1.0f, 2.0f * t) : 0;
}
}  // namespace

HDAssetsNotification::HDAssetsNotification()
    : MessageReceiver(MSG_CATEGORY_GAME),
      mButtonTextColour(Orvane::Color::White),
      mLabelTextColour(Orvane::Color::Black),
      mDownloadState(DLS_OFFER),
      mDownloadStateTime(0),
      mDownloadFailed(false),
      mOfferLabel(nullptr),
      mSecondLabel(nullptr),
      mDownloadButton(nullptr),
      mDismissButton(nullptr),
      mProgressBar(nullptr),
      mProgressLabel(nullptr) {}

// A widget the layout lacks leaves a null pointer, which is why each later use tests for it. The
// text colours are saved here, before any fade overwrites them.
void HDAssetsNotification::widgetsLoaded() {
  mOfferLabel = _label(WI_OfferText);
  mSecondLabel = _label(WI_SecondText);
  mDownloadButton =
      static_cast<Orvane::Widget_PushButton*>(_typedWidget(WI_Download, Orvane::WT_PUSH_BUTTON));
  mDismissButton = static_cast<Orvane::Widget_PushButton*>(_typedWidget(WI_Dismiss, Orvane::WT_PUSH_BUTTON));
  mProgressBar = static_cast<Orvane::Widget_ProgressBar*>(_typedWidget(WI_Progress, Orvane::WT_PROGRESS_BAR));
  mProgressLabel = _label(WI_ProgressText);
  if (mDownloadButton != nullptr) mButtonTextColour = mDownloadButton->mTextColor;
  if (mOfferLabel != nullptr) mLabelTextColour = mOfferLabel->mTextColor;
  Orvane::Widget_Group* group =
      static_cast<Orvane::Widget_Group*>(_typedWidget(WI_ScaleGroup, Orvane::WT_GROUP));
  // Without a scale group the widgets stay on their own and no auto-hide widget is set.
  if (group == nullptr) return;
  mScaleGroup = group;
  Orvane::Widget* members[] = {mOfferLabel, mWidgetManager.getWidget(WI_Panel), mDismissButton,
                               mDownloadButton};
  for (Orvane::Widget* member : members)
    if (member != nullptr && member != group) group->addWidget(member);
  mAutoHideWidget = mDownloadButton;
  group->setVisible(false);
}

void HDAssetsNotification::_forgetWidgets() {
  // The base class drops its own pointers first; the ones below point into the same layout and
  // must not outlive it.
  Notification::_forgetWidgets();
  mOfferLabel = nullptr;
  mSecondLabel = nullptr;
  mDownloadButton = nullptr;
  mDismissButton = nullptr;
  mProgressBar = nullptr;
  mProgressLabel = nullptr;
}

void HDAssetsNotification::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& /*ret*/,
                                       Orvane::Widget* /*widget*/) {
  // The button only sends the request. The banner stays on the offer until
  // MSG_CONTENT_DOWNLOAD_STARTED arrives, so an unanswered request changes nothing on screen.
  if (widgetId == WI_Download)
    Orvane::BroadcastManager::getInstancePtr()->messageTx(
        Orvane::Message(MSG_CATEGORY_GAME, MSG_OFFER_CONTENT_DOWNLOAD, Orvane::PropertyList()));
  else if (widgetId == WI_Dismiss)
    goToNextState();
}

// Back to the offer as the layout had it, whatever the last download left behind. The progress
// widgets leave the scale group, so that showing the group cannot bring them back with it.
void HDAssetsNotification::_restoreOffer() {
  if (mDownloadButton != nullptr) {
    mDownloadButton->mColor = Orvane::Color::White;
    mDownloadButton->mTextColor = mButtonTextColour;
    mDownloadButton->mVisible = true;
  }
  if (mDismissButton != nullptr) {
    mDismissButton->mColor = Orvane::Color::White;
    mDismissButton->mVisible = true;
  }
  for (Orvane::Widget_Label* label : {mOfferLabel, mSecondLabel}) {
    setTextColour(label, mLabelTextColour);
    setVisible(label, true);
  }
  setTextColour(mProgressLabel, kClear);
  setVisible(mProgressLabel, false);
  if (mProgressBar != nullptr) {
    mProgressBar->mVisible = false;
    mProgressBar->mColor = kClear;
    mProgressBar->updateValue(0);
  }
  // The two got into the group when update closed the banner after the last download.
  if (mScaleGroup != nullptr)
    for (Orvane::Widget* widget :
         {static_cast<Orvane::Widget*>(mProgressBar), static_cast<Orvane::Widget*>(mProgressLabel)})
      mScaleGroup->mWidgets.erase(Orvane::Widget_Group::WidgetInfo{widget, Orvane::Vector2::Zero});
  // _showProgress cleared this pointer; it is set again only under the condition widgetsLoaded
  // has, a scale group being there.
  if (mScaleGroup != nullptr) mAutoHideWidget = mDownloadButton;
  mDownloadState = DLS_OFFER;
  mDownloadStateTime = 0;
  mDownloadFailed = false;
}

void HDAssetsNotification::goNotify(const std::string& text, float duration) {
  if (mMainLabel == nullptr) return;
  // Any state but the offer means a download has touched the widgets since they were last in
  // order.
  if (mDownloadState != DLS_OFFER) _restoreOffer();
  _measureTransitions();
  mMainLabel->setText(text);
  mDuration = duration;
  // Position and scale start from the entry transition, not from wherever the last showing left
  // the banner.
  mPosition = mTransitionIn.position;
  mWidgetManager.getRootNode()->setLocalPosition(mPosition);
  mBaseScale = mTransitionIn.scale;
  mState = NST_ANIMATING_IN;
  mLabelsLeaving = false;
}

// f runs from 0, fully shown, to 1, fully clear. Each call starts from white or the saved colours
// rather than the current ones, so calling it every frame does not compound the fade.
void HDAssetsNotification::_fadeOffer(float f) {
  const Orvane::Color tint = reduced(Orvane::Color::White, f);
  if (mDownloadButton != nullptr) {
    mDownloadButton->mColor = tint;
    mDownloadButton->mTextColor = reduced(mButtonTextColour, f);
  }
  if (mDismissButton != nullptr) mDismissButton->mColor = tint;
  setTextColour(mOfferLabel, reduced(mLabelTextColour, f));
  setTextColour(mSecondLabel, reduced(mLabelTextColour, f));
}

// The download button stays out until the offer is restored, however large the banner grows.
void HDAssetsNotification::_showProgress() {
  mAutoHideWidget = nullptr;
  Orvane::Widget* offer[] = {mDownloadButton, mDismissButton, mOfferLabel, mSecondLabel};
  for (Orvane::Widget* widget : offer) setVisible(widget, false);
  // The progress widgets become visible but clear, so they do not flash up before _fadeInProgress
  // raises their colour.
  setTextColour(mProgressLabel, kClear);
  setVisible(mProgressLabel, true);
  if (mProgressBar != nullptr) {
    mProgressBar->mColor = kClear;
    mProgressBar->mVisible = true;
  }
}

void HDAssetsNotification::_fadeInProgress(float f) {
  if (mProgressBar != nullptr) mProgressBar->mColor = _scaledColour(Orvane::Color::White, f);
  setTextColour(mProgressLabel, _scaledColour(mLabelTextColour, f));
}

// Read from the text table each frame, so a change of language shows at once.
void HDAssetsNotification::_setCaptions() {
  if (mDownloadButton != nullptr) {
    const std::string caption = Orvane::TextManager::getString("DOWNLOAD");
    // The font is fitted again only when the text has changed, not on every frame. mText is
    // assigned directly here, so the fitting has to be called by hand.
    if (caption != mDownloadButton->mText) {
      mDownloadButton->mText = caption;
      mDownloadButton->_resizeFont();
    }
  }
  if (mProgressLabel != nullptr) {
    const std::string caption =
        Orvane::TextManager::getString(mDownloadFailed ? "DOWNLOADING_FAILED" : "DOWNLOADING");
    if (caption != mProgressLabel->mText) mProgressLabel->setText(caption);
  }
}

int HDAssetsNotification::update(float dt) {
  // Taken before dt is added, so the first frame of a fade draws with f at 0.
  const float f = fadeOf(mDownloadStateTime);
  switch (mDownloadState) {
    case DLS_OFFER_FADING:
      _fadeOffer(f);
      mDownloadStateTime += dt;
      if (mDownloadStateTime >= kFadeLength) {
        // The offer is hidden and the progress shown in the same step; time beyond kFadeLength is
        // dropped, not carried into the next fade.
        mDownloadState = DLS_PROGRESS_FADING;
        mDownloadStateTime = 0;
        _showProgress();
      }
      break;
    case DLS_PROGRESS_FADING:
      _fadeInProgress(f);
      mDownloadStateTime += dt;
      if (mDownloadStateTime >= kFadeLength) {
        mDownloadState = DLS_DOWNLOADING;
        mDownloadStateTime = 0;
      }
      break;
    case DLS_FINISHED:
      mDownloadStateTime += dt;
      // The delay leaves the final caption on screen for a while. Moving to DLS_CLOSED makes this
      // branch run once, so the banner is not pushed on a state every frame.
      if (mDownloadStateTime > kCloseDelay) {
        mDownloadState = DLS_CLOSED;
        goToNextState();
        // They shrink away with the rest of the banner.
        if (mUseScaleGroup && mScaleGroup != nullptr) {
          if (mProgressBar != nullptr) mScaleGroup->addWidget(mProgressBar);
          if (mProgressLabel != nullptr) mScaleGroup->addWidget(mProgressLabel);
        }
      }
      break;
    // The offer, the running download and the closed banner have no timed step; a message or
    // goNotify moves them on.
    default:
      break;
  }
  // After the switch and on every frame, whatever the state, so a failure flagged by a message
  // shows at the next update.
  _setCaptions();
  return Notification::update(dt);
}

bool HDAssetsNotification::messageRx(const Orvane::Message& message) {
  const Orvane::PropertyList& props = message.mProperties;
  switch (message.mId) {
    case MSG_CONTENT_DOWNLOAD_STARTED:
      mDownloadState = DLS_OFFER_FADING;
      mDownloadStateTime = 0;
      return true;
    case MSG_CONTENT_DOWNLOAD_PROGRESS:
      if (mProgressBar != nullptr && props.keyExists(KEY_DOWNLOAD_PROGRESS))
        mProgressBar->updateValue(props[KEY_DOWNLOAD_PROGRESS].asFloat());
      return true;
    case MSG_CONTENT_DOWNLOAD_ENDED:
      // A shell that sends no result is taken to report a finished download.
      mDownloadFailed = props.keyExists(KEY_SUCCESS) && props[KEY_SUCCESS].asInt() == 0;
      // The failure text sits on the progress label: an end that comes before the progress has
      // faded in shows it at once, or the banner would close without saying the download failed.
      if (mDownloadFailed && mDownloadState < DLS_DOWNLOADING) {
        _showProgress();
        // A full fade value gives the label its final colour now, since DLS_FINISHED does no
        // fading.
        _fadeInProgress(1.0f);
      }
      mDownloadState = DLS_FINISHED;
      mDownloadStateTime = 0;
      // The flag belongs to someone else and may be absent; it is raised on success only and never
      // lowered here.
      if (!mDownloadFailed && mRefreshOnDownload) *mRefreshOnDownload = true;
      return false;
    case MSG_HIDE_DOWNLOAD_BANNER:
    case MSG_SHOW_DOWNLOAD_BANNER:
      // Hides or shows the group alone; the download state and its clock keep running.
      if (mScaleGroup != nullptr) mScaleGroup->setVisible(message.mId == MSG_SHOW_DOWNLOAD_BANNER);
      return false;
    case MSG_DISMISS_DOWNLOAD_BANNER:
      // A running download keeps its banner: the request is then ignored, yet still reported as
      // handled.
      if (mDownloadState != DLS_DOWNLOADING) goToNextState();
      return true;
    default:
      return false;
  }
}

}  // namespace Zelvo
