// The ad glue: the placements made at start-up, shown, hidden and targeted by the ad receiver's
// decisions, the ad area's height, the title banner's spot, and the pause while an ad covers the
// screen. A placement that could not be made is skipped everywhere.
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "services/AdClient.h"
#include "shell/EAGLView.h"
#include "shell/ZelvoGameAppDelegate.h"
#include "shell/ZelvoGameViewController.h"

namespace ZelvoPlatform {

namespace {

// The bottom strip's size serves two places: the banner made in createBurstlyBanners and the
// container that presentAdContainer slides in. Changing kBottomHeight moves both together.
const float kBottomWidth = 320, kBottomHeight = 53;
const int kBottomAnchor = 1;
// kTitleHalf has to stay half of kTitleSize, because it turns the title banner's centre into the
// corner that its frame needs.
const float kTitleSize = 95, kTitleHalf = 47.5f;
const float kTitleX = 0.345f, kTitleY = 0.84f;
const int kTitleAnchor = 15;
const double kContainerSlideSeconds = 0.33;

// A key missing from the message reads as false, so a decision that leaves a flag out counts as
// "do not show".
bool flagOf(const Orvane::Message& message, const char* key) {
  const Orvane::Property* flag = message.mProperties.getValueForKey(key);
  return flag != nullptr && flag->asBool();
}

std::string textOf(const Orvane::Message& message, const char* key) {
  const Orvane::Property* text = message.mProperties.getValueForKey(key);
  return text != nullptr ? text->asString() : std::string();
}

// Hidden and paused change together, so a banner switched off here is also paused. The targeting
// text is set before showAd and is replaced on each show; a message without the target key sets an
// empty text.
void showOrHideBanner(AdPlacement* banner, const Orvane::Message& message, const char* flagKey,
                      const char* targetKey) {
  if (banner == nullptr) return;
  if (flagOf(message, flagKey)) {
    banner->setHidden(false);
    banner->setPaused(false);
    banner->setTargetingText(textOf(message, targetKey));
    banner->showAd();
  } else {
    banner->setHidden(true);
    banner->setPaused(true);
  }
}

// A flag of 0 leaves an interstitial alone.
void showInterstitial(AdPlacement* interstitial, const Orvane::Message& message, const char* flagKey,
                      const char* targetKey) {
  if (interstitial == nullptr || !flagOf(message, flagKey)) return;
  interstitial->setTargetingText(textOf(message, targetKey));
  interstitial->showAd();
}

void setBannerPaused(AdPlacement* banner, bool paused) {
  if (banner != nullptr) banner->setPaused(paused);
}

}  // namespace

typedef ZelvoGameViewController VC;

// Makes the bottom banner, the title banner and the pre-game interstitial, and leaves both banners
// off until a message asks for them. The game loader and post-game interstitials are not made
// here, and showAds passes over them while they are null. Without a view the sizes count as 0, and
// without an ad client no placement is made.
void VC::createBurstlyBanners() {
  adContainerView->clipsToBounds = true;
  AdClient* client = mServices.adClient;
  const bool haveView = view != nullptr;
  const float width = haveView ? static_cast<float>(view->boundsWidth()) : 0.0f;
  const float height = haveView ? static_cast<float>(view->boundsHeight()) : 0.0f;
  if (client != nullptr) {
    AdPlacement::Frame bottom;
    // Centres the strip on the bottom edge: a 768 by 1024 view gives x = 384 - 160 = 224 and y =
    // 1024 - 53 = 971.
    bottom.x = width * 0.5f - kBottomWidth * 0.5f;
    bottom.y = height - kBottomHeight;
    bottom.width = kBottomWidth;
    bottom.height = kBottomHeight;
    burstlyBanner_AllMenusBottomAd =
        client->createBanner(mServices.settings.adZoneBottom, bottom, kBottomAnchor);
  }
  hasAd = false;
  wantsAd = false;
  if (client != nullptr) {
    AdPlacement::Frame title;
    // The title fractions name the banner's centre. In a 320 by 480 view that is (110.4, 403.2),
    // so the corner lands at (62.9, 355.7).
    title.x = width * kTitleX - kTitleHalf;
    title.y = height * kTitleY - kTitleHalf;
    title.width = kTitleSize;
    title.height = kTitleSize;
    burstlyBanner_MainMenuTitleBanner =
        client->createBanner(mServices.settings.adZoneTitle, title, kTitleAnchor);
    burstlyInterstitial_PreGameInterstitial = client->createInterstitial(mServices.settings.adZonePre);
    if (burstlyInterstitial_PreGameInterstitial) burstlyInterstitial_PreGameInterstitial->cacheAd();
  }
  // This has to follow the creation above, since hideAds skips banners that are still null.
  hideAds();
}

// Each placement is judged by its own flag in the same message. An absent or false flag hides a
// banner but leaves an interstitial as it was, so one message can show the title banner and hide
// the bottom one.
void VC::showAds(const Orvane::Message& message) {
  showOrHideBanner(burstlyBanner_AllMenusBottomAd.get(), message, Zelvo::KEY_ALL_MENUS_BOTTOM_SHOW_ADS,
                   Zelvo::KEY_ALL_MENUS_BOTTOM_TARGET_PARAM);
  showOrHideBanner(burstlyBanner_MainMenuTitleBanner.get(), message, Zelvo::KEY_MAIN_TITLE_SHOW_ADS,
                   Zelvo::KEY_MAIN_TITLE_TARGET_PARAM);
  showInterstitial(burstlyInterstitial_FullScreenGameLoader.get(), message, Zelvo::KEY_GAME_LOADER_SHOW_ADS,
                   Zelvo::KEY_GAME_LOADER_TARGET_PARAM);
  showInterstitial(burstlyInterstitial_PostGameInterstitial.get(), message, Zelvo::KEY_POST_SHOW_ADS,
                   Zelvo::KEY_POST_TARGET_PARAM);
  showInterstitial(burstlyInterstitial_PreGameInterstitial.get(), message, Zelvo::KEY_PRE_SHOW_ADS,
                   Zelvo::KEY_PRE_TARGET_PARAM);
}

// Touches only the two banners and leaves wantsAd as it is; hideAdsRequest is the caller that also
// clears the wish.
void VC::hideAds() {
  for (AdPlacement* banner :
       {burstlyBanner_AllMenusBottomAd.get(), burstlyBanner_MainMenuTitleBanner.get()}) {
    if (banner == nullptr) continue;
    banner->setHidden(true);
    banner->setPaused(true);
  }
}

// Pauses the banners without hiding them, so their visibility is unchanged while the full-screen
// ad is up.
void VC::bannerWillTakeOverFullScreen() {
  setBannerPaused(burstlyBanner_AllMenusBottomAd.get(), true);
  setBannerPaused(burstlyBanner_MainMenuTitleBanner.get(), true);
}

void VC::bannerWillDismissFullScreen() {
  setBannerPaused(burstlyBanner_AllMenusBottomAd.get(), false);
  setBannerPaused(burstlyBanner_MainMenuTitleBanner.get(), false);
}

// Slides the container to the bottom edge at full view width: in a view 480 high its top ends at
// 427. It is unhidden before the slide because hideAdContainer leaves it hidden, and the movement
// would otherwise not be seen.
void VC::presentAdContainer() {
  const float width = view != nullptr ? static_cast<float>(view->boundsWidth()) : 0.0f;
  const float height = view != nullptr ? static_cast<float>(view->boundsHeight()) : 0.0f;
  View* container = adContainerView.get();
  container->setHidden(false);
  container->clipsToBounds = true;
  // The container's own animation holds the completion: a raw pointer keeps it from holding itself.
  View::animate(
      *container, kContainerSlideSeconds, View::AC_EaseInOut,
      [&] {
        container->setFrame(ViewRect{0, height - kBottomHeight, width, kBottomHeight});
      },
      [container] { container->setHidden(false); });
}

// Moves the container's top to the view's bottom edge, keeping its width and height. Hiding waits
// for the completion so that the slide stays visible, and until then queryAdHeight still reports
// the full height.
void VC::hideAdContainer() {
  const float height = view != nullptr ? static_cast<float>(view->boundsHeight()) : 0.0f;
  View* container = adContainerView.get();
  const ViewRect frame = container->frame();
  View::animate(
      *container, kContainerSlideSeconds, View::AC_EaseInOut,
      [&] {
        container->setFrame(ViewRect{0, height, frame.width, frame.height});
      },
      [container] { container->setHidden(true); });
}

void VC::showInterstitialAd(const Orvane::Message& /*message*/) {
  if (appDelegate != nullptr) appDelegate->requestPostInterstitial();
}

void VC::hideAdsRequest(const Orvane::Message& /*message*/) {
  wantsAd = false;
  hideAds();
}

// Replies with MSG_AD_HEIGHT in whole units, cutting off any fraction. A hidden container counts
// as 0 even though its frame keeps its height.
void VC::queryAdHeight(const Orvane::Message& /*message*/) {
  const int height = adContainerView->hidden() ? 0 : static_cast<int>(adContainerView->frame().height);
  Orvane::PropertyList list;
  list.setValueForKey(Zelvo::KEY_HEIGHT, Orvane::Property(height));
  answer(Zelvo::MSG_AD_HEIGHT, list);
}

// wantsAd becomes true whatever flags the message carries, even if showAds then hides both
// banners.
void VC::showAdsRequest(const Orvane::Message& message) {
  wantsAd = true;
  showAds(message);
}

// Takes the position from the shared GameSettings value, not from the message, and sets the
// banner's centre, whereas the frame at creation is given by its corner.
void VC::centerAdView(const Orvane::Message& /*message*/) {
  if (burstlyBanner_MainMenuTitleBanner)
    burstlyBanner_MainMenuTitleBanner->setCenter(Zelvo::GameSettings::burstlyTitlePos.x,
                                                 Zelvo::GameSettings::burstlyTitlePos.y);
}

}  // namespace ZelvoPlatform
