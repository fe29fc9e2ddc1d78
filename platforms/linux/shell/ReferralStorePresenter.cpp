/*
 * Takes over drawing while the store is up: each turn runs the web view's events, copies the
 * store's control state into views and draws the window. The button and the closing of the page
 * both end in the store's closeWebView. mStore and mWindow also serve as state: without the first
 * sync does nothing, without the second nothing is drawn, and dismiss clears both.
 */
#include "shell/ReferralStorePresenter.h"

#include <GLES/gl.h>

#include "KVRReferralStoreViewController.h"
#include "services/DesktopWebView.h"
#include "shell/EAGLView.h"
#include "views/Button.h"
#include "views/Label.h"
#include "views/ViewWindow.h"

namespace ZelvoPlatform {

namespace {

const float kIndicatorSize = 44;

ViewRect rectOf(const WebViewRect& r) {
  return ViewRect{r.x, r.y, r.width, r.height};
}

}  // namespace

ReferralStorePresenter::ReferralStorePresenter(ViewWindow* window, EAGLView* view, WebViewFactory webViews)
    : mWindow(window), mView(view), mWebViews(std::move(webViews)) {
  const ViewRect frame = window != nullptr ? window->frame() : ViewRect{};
  mRoot = std::make_shared<View>(ViewRect{0, 0, frame.width, frame.height});
  mRoot->setBackgroundColor(ViewColor{0, 0, 0, 1});
  if (mWindow != nullptr) mWindow->addSubview(mRoot);
}

ReferralStorePresenter::~ReferralStorePresenter() {
  dismiss();
}

void ReferralStorePresenter::dismiss() {
  mStore = nullptr;
  // The caller of createWebView shares the web view and may keep it longer than this object, which
  // the action captures. A repeated dismiss does no harm, and the destructor relies on that.
  if (mWebView) mWebView->setCloseAction(nullptr);
  if (mWindow != nullptr) mRoot->removeFromSuperview();
  mWindow = nullptr;
}

std::shared_ptr<WebView> ReferralStorePresenter::createWebView(const WebViewRect& frame) {
  // A replaced web view may live on with its holder, and must no longer close the store.
  if (mWebView) mWebView->setCloseAction(nullptr);
  mWebView =
      mWebViews ? mWebViews(frame) : std::make_shared<DesktopWebView>(frame, DesktopWebView::Options());
  if (mWebView)
    mWebView->setCloseAction([this]() {
      if (mStore != nullptr) mStore->closeWebView();
    });
  return mWebView;
}

void ReferralStorePresenter::present(KVRReferralStoreViewController& store) {
  mStore = &store;
  mClose = std::make_shared<Button>(Button::BT_Plain);
  mClose->setImage(Button::S_Normal, ViewImage::named(store.closeButton.image));
  mClose->setTitle(Button::S_Normal, "X");
  mClose->addTarget(Button::E_TouchUpInside, [this](Button&) {
    if (mStore != nullptr) mStore->closeWebView();
  });
  mRoot->addSubview(mClose);
  mIndicator = std::make_shared<Label>();
  mIndicator->text = "...";
  mIndicator->alignment = Label::AL_Center;
  mIndicator->textColor = ViewColor{0.5f, 0.5f, 0.5f, 1};
  mRoot->addSubview(mIndicator);
  sync();
}

void ReferralStorePresenter::sync() {
  // present creates the button and the label before its own sync, so a set store means that both
  // exist.
  if (mStore == nullptr) return;
  mClose->setFrame(rectOf(mStore->closeButton.frame));
  const KVRReferralStoreViewController::Indicator& spinner = mStore->activityIndicator;
  // The store gives a centre and the view wants a corner: a centre at 160 puts the left edge at
  // 160 - 22 = 138.
  mIndicator->setFrame(ViewRect{spinner.centerX - kIndicatorSize / 2, spinner.centerY - kIndicatorSize / 2,
                                kIndicatorSize, kIndicatorSize});
  mIndicator->setHidden(!spinner.animating);
}

void ReferralStorePresenter::runTurn() {
  if (mWebView) mWebView->runPendingEvents();
  sync();
  // Tested after the events, since closing the page may have led to dismiss, which leaves no
  // window to draw.
  if (mView == nullptr || mWindow == nullptr) return;
  mView->setFramebuffer();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  mWindow->tick(0);
  mWindow->draw();
  mView->presentFramebuffer();
}

}  // namespace ZelvoPlatform
