// One store page over WebKitGTK: a window of its own holding a web view in an ephemeral context
// (nothing kept on disk), whose navigations are put to the owner before WebKit follows them.
// Signals are never passed on while they arrive: they are held and handed to the owner by
// runPending, the frame loop's non-blocking turn of GTK's main context, so that a script evaluated
// from inside an owner's call cannot call the owner back.
#pragma once

#include <webkit2/webkit2.h>

#include <deque>
#include <string>

#include "webview/WebPageApi.h"

namespace ZelvoPlatform {

class GtkWebPage {
public:
  static bool start(std::string& reason);
  static void runPending();

  GtkWebPage(const ZelvoWebPageEvents& events, int x, int y, int width, int height);
  ~GtkWebPage();
  GtkWebPage(const GtkWebPage&) = delete;
  GtkWebPage& operator=(const GtkWebPage&) = delete;

  void setFrame(int x, int y, int width, int height);
  void loadURL(const std::string& url, double timeoutSeconds);
  void loadHTML(const std::string& html);
  bool evaluate(const std::string& script, double timeoutSeconds, std::string& result);
  const std::string& userAgent() const { return mUserAgent; }

private:
  struct Held;
  static std::deque<Held>& heldEvents();
  static void hold(const Held& held);
  static void deliver(const Held& held);

  static void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  static gboolean onLoadFailed(WebKitWebView* view, WebKitLoadEvent event, gchar* uri, GError* error,
                               gpointer self);
  static gboolean onDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer self);
  static gboolean onPermission(WebKitWebView* view, WebKitPermissionRequest* request, gpointer self);
  static void onProcessEnded(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer self);
  static gboolean onDelete(GtkWidget* window, GdkEvent* event, gpointer self);
  static gboolean onRequestTimeout(gpointer self);
  static gboolean onLoadLimit(gpointer self);

  void decideNavigation(WebKitNavigationPolicyDecision* decision, bool newWindow);
  void answerNavigation(WebKitPolicyDecision* decision, const std::string& url, bool follow, bool newWindow);
  void fail(const std::string& description);
  void stopTimers();

  ZelvoWebPageEvents mEvents;
  GtkWidget* mWindow = nullptr;
  WebKitWebView* mView = nullptr;
  WebKitWebContext* mContext = nullptr;
  std::string mUserAgent;
  std::string mExpected;  // the URL of a load the owner started and already allowed
  bool mHasExpected = false;
  bool mFailed = false;  // the current load's failure was reported
  guint mRequestTimer = 0;
  guint mLimitTimer = 0;
};

}  // namespace ZelvoPlatform
