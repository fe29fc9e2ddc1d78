// The referral store on the desktop while it is the window's root: its web view (a panel), its
// close button and its activity indicator as views of the key window, and a turn source that
// draws them, the game's frame loop being stopped meanwhile. The window, view and store are
// borrowed; the presenter goes before them.
#pragma once

#include <memory>

#include "services/WebView.h"
#include "shell/TurnSource.h"

class KVRReferralStoreViewController;

namespace ZelvoPlatform {

class Button;
class EAGLView;
class Label;
class View;
class ViewWindow;

class ReferralStorePresenter : public TurnSource {
public:
  ReferralStorePresenter(ViewWindow* window, EAGLView* view);
  ~ReferralStorePresenter() override;
  ReferralStorePresenter(const ReferralStorePresenter&) = delete;
  ReferralStorePresenter& operator=(const ReferralStorePresenter&) = delete;

  // The store's web view factory.
  std::shared_ptr<WebView> createWebView(const WebViewRect& frame);
  // The close button calls the store's closeWebView from now on.
  void present(KVRReferralStoreViewController& store);
  // Follows the store's control frames and indicator, then draws the window.
  void runTurn() override;
  void sync();
  // Out of the window; the views live on until the presenter goes.
  void dismiss();

  Button* closeControl() const { return mClose.get(); }
  Label* indicator() const { return mIndicator.get(); }
  View* root() const { return mRoot.get(); }

private:
  ViewWindow* mWindow;
  EAGLView* mView;
  KVRReferralStoreViewController* mStore = nullptr;
  std::shared_ptr<View> mRoot;
  std::shared_ptr<Button> mClose;
  std::shared_ptr<Label> mIndicator;
};

}  // namespace ZelvoPlatform
