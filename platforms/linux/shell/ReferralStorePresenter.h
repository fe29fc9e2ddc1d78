// The referral store on the desktop while it is the window's root: its close button and its
// activity indicator as views of the key window, and a turn source that draws them and runs the
// web view's events (its page is a window of its own), the game's frame loop being stopped
// meanwhile. Closing the page's window is the close button's tap. The window, view and store are
// borrowed; the presenter goes before them.
#pragma once

#include <functional>
#include <memory>

#include "foundation/WebView.h"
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
  typedef std::function<std::shared_ptr<WebView>(const WebViewRect& frame)> WebViewFactory;

  // An empty factory makes web views that show no page.
  ReferralStorePresenter(ViewWindow* window, EAGLView* view, WebViewFactory webViews);
  ~ReferralStorePresenter() override;
  ReferralStorePresenter(const ReferralStorePresenter&) = delete;
  ReferralStorePresenter& operator=(const ReferralStorePresenter&) = delete;

  // The store's web view factory.
  std::shared_ptr<WebView> createWebView(const WebViewRect& frame);
  // The close button calls the store's closeWebView from now on.
  void present(KVRReferralStoreViewController& store);
  // Runs the web view's events, follows the store's control frames and indicator, then draws
  // the window.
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
  WebViewFactory mWebViews;
  KVRReferralStoreViewController* mStore = nullptr;
  std::shared_ptr<WebView> mWebView;
  std::shared_ptr<View> mRoot;
  std::shared_ptr<Button> mClose;
  std::shared_ptr<Label> mIndicator;
};

}  // namespace ZelvoPlatform
