#include "webview/gtk/GtkWebPage.h"

namespace ZelvoPlatform {

namespace {

// A page that keeps loading this long after it started has failed, whatever it is waiting for.
const unsigned kLoadLimitMs = 30000;
// Work GTK may do in one frame's turn before the frame goes on.
const int kTurnsPerFrame = 64;

unsigned milliseconds(double seconds) {
  return seconds <= 0 ? 0u : static_cast<unsigned>(seconds * 1000 + 0.5);
}

}  // namespace

struct GtkWebPage::Held {
  enum Kind { Ask, Started, Finished, Failed, Close };
  GtkWebPage* page;
  Kind kind;
  std::string text;
  int navigationType = 0;
  WebKitPolicyDecision* decision = nullptr;  // held reference, answered on delivery
  bool newWindow = false;
};

// The held events of every page, oldest first: GTK's own state is process-wide as well.
std::deque<GtkWebPage::Held>& GtkWebPage::heldEvents() {
  static std::deque<Held> events;
  return events;
}

bool GtkWebPage::start(std::string& reason) {
  static int state = 0;  // 0 not tried, 1 runs, 2 failed
  static std::string failure;
  if (state == 0) {
    // The game formats numbers in the C locale: GTK must not switch the process to the user's.
    gtk_disable_setlocale();
    state = gtk_init_check(nullptr, nullptr) ? 1 : 2;
    if (state == 2) {
      const char* display = g_getenv("DISPLAY");
      failure =
          std::string("GTK cannot open the display") + (display != nullptr ? std::string(" ") + display : "");
    }
  }
  reason = failure;
  return state == 1;
}

void GtkWebPage::runPending() {
  for (int i = 0; i < kTurnsPerFrame && g_main_context_iteration(nullptr, FALSE); ++i) {
  }
  // Only what was held before this turn: an owner's call may hold more, for the next turn.
  std::deque<Held>& events = heldEvents();
  for (size_t count = events.size(); count > 0 && !events.empty(); --count) {
    const Held held = events.front();
    events.pop_front();
    deliver(held);
  }
}

void GtkWebPage::hold(const Held& held) {
  heldEvents().push_back(held);
}

void GtkWebPage::deliver(const Held& held) {
  GtkWebPage& page = *held.page;
  const ZelvoWebPageEvents& e = page.mEvents;
  switch (held.kind) {
    case Held::Ask: {
      const bool follow = e.shouldStartLoad != nullptr &&
                          e.shouldStartLoad(e.owner, held.text.c_str(), held.navigationType) != 0;
      page.answerNavigation(held.decision, held.text, follow, held.newWindow);
      break;
    }
    case Held::Started:
      if (e.didStartLoad != nullptr) e.didStartLoad(e.owner);
      break;
    case Held::Finished:
      if (e.didFinishLoad != nullptr) e.didFinishLoad(e.owner);
      break;
    case Held::Failed:
      if (e.didFailLoad != nullptr) e.didFailLoad(e.owner, held.text.c_str());
      break;
    case Held::Close:
      if (e.closeRequested != nullptr) e.closeRequested(e.owner);
      break;
  }
}

GtkWebPage::GtkWebPage(const ZelvoWebPageEvents& events, int x, int y, int width, int height)
    : mEvents(events) {
  // An ephemeral context: no cookies, cache or storage of the store's pages outlive the window.
  mContext = webkit_web_context_new_ephemeral();
  mView = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(mContext));
  WebKitSettings* settings = webkit_web_view_get_settings(mView);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  mUserAgent = webkit_settings_get_user_agent(settings);

  mWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(mWindow), "More games");
  gtk_window_set_keep_above(GTK_WINDOW(mWindow), TRUE);
  setFrame(x, y, width, height);
  gtk_container_add(GTK_CONTAINER(mWindow), GTK_WIDGET(mView));

  g_signal_connect(mView, "load-changed", G_CALLBACK(onLoadChanged), this);
  g_signal_connect(mView, "load-failed", G_CALLBACK(onLoadFailed), this);
  g_signal_connect(mView, "decide-policy", G_CALLBACK(onDecidePolicy), this);
  g_signal_connect(mView, "permission-request", G_CALLBACK(onPermission), this);
  g_signal_connect(mView, "web-process-terminated", G_CALLBACK(onProcessEnded), this);
  g_signal_connect(mWindow, "delete-event", G_CALLBACK(onDelete), this);
  gtk_widget_show_all(mWindow);
}

GtkWebPage::~GtkWebPage() {
  stopTimers();
  std::deque<Held>& events = heldEvents();
  for (auto it = events.begin(); it != events.end();) {
    if (it->page != this) {
      ++it;
      continue;
    }
    if (it->decision != nullptr) {
      webkit_policy_decision_ignore(it->decision);
      g_object_unref(it->decision);
    }
    it = events.erase(it);
  }
  g_signal_handlers_disconnect_by_data(mView, this);
  g_signal_handlers_disconnect_by_data(mWindow, this);
  webkit_web_view_terminate_web_process(mView);
  gtk_widget_destroy(mWindow);
  g_object_unref(mContext);
  // The window goes from the screen now, not at the next frame's turn.
  for (int i = 0; i < kTurnsPerFrame && g_main_context_iteration(nullptr, FALSE); ++i) {
  }
}

void GtkWebPage::setFrame(int x, int y, int width, int height) {
  gtk_window_move(GTK_WINDOW(mWindow), x, y);
  gtk_window_set_default_size(GTK_WINDOW(mWindow), width, height);
  gtk_window_resize(GTK_WINDOW(mWindow), width > 0 ? width : 1, height > 0 ? height : 1);
}

void GtkWebPage::loadURL(const std::string& url, double timeoutSeconds) {
  stopTimers();
  mExpected = url;
  mHasExpected = true;
  webkit_web_view_load_uri(mView, url.c_str());
  const unsigned ms = milliseconds(timeoutSeconds);
  if (ms > 0) mRequestTimer = g_timeout_add(ms, onRequestTimeout, this);
}

// HTML text without a base URL is the empty document's: WebKit names its navigation about:blank.
void GtkWebPage::loadHTML(const std::string& html) {
  stopTimers();
  mExpected = "about:blank";
  mHasExpected = true;
  webkit_web_view_load_html(mView, html.c_str(), nullptr);
}

void GtkWebPage::stopTimers() {
  if (mRequestTimer != 0) g_source_remove(mRequestTimer);
  if (mLimitTimer != 0) g_source_remove(mLimitTimer);
  mRequestTimer = 0;
  mLimitTimer = 0;
}

void GtkWebPage::fail(const std::string& description) {
  stopTimers();
  if (mFailed) return;
  mFailed = true;
  hold(Held{this, Held::Failed, description});
  webkit_web_view_stop_loading(mView);
}

void GtkWebPage::onLoadChanged(WebKitWebView* /*view*/, WebKitLoadEvent event, gpointer self) {
  GtkWebPage& page = *static_cast<GtkWebPage*>(self);
  switch (event) {
    case WEBKIT_LOAD_STARTED:
      // Whatever was decided, the owner's load is under way: nothing later passes unasked.
      page.mHasExpected = false;
      page.mFailed = false;
      if (page.mLimitTimer != 0) g_source_remove(page.mLimitTimer);
      page.mLimitTimer = g_timeout_add(kLoadLimitMs, onLoadLimit, self);
      hold(Held{&page, Held::Started, std::string()});
      break;
    case WEBKIT_LOAD_COMMITTED:
      // The page answered: the request's timeout no longer runs.
      if (page.mRequestTimer != 0) g_source_remove(page.mRequestTimer);
      page.mRequestTimer = 0;
      break;
    case WEBKIT_LOAD_FINISHED:
      page.stopTimers();
      if (!page.mFailed) hold(Held{&page, Held::Finished, std::string()});
      break;
    default:
      break;
  }
}

// The failure is the owner's to show: WebKit's own error page is never drawn.
gboolean GtkWebPage::onLoadFailed(WebKitWebView* /*view*/, WebKitLoadEvent /*event*/, gchar* uri,
                                  GError* error, gpointer self) {
  GtkWebPage& page = *static_cast<GtkWebPage*>(self);
  page.stopTimers();
  if (!page.mFailed) {
    page.mFailed = true;
    hold(
        Held{&page, Held::Failed,
             std::string(uri != nullptr ? uri : "") + ": " + (error != nullptr ? error->message : "failed")});
  }
  return TRUE;
}

gboolean GtkWebPage::onRequestTimeout(gpointer self) {
  GtkWebPage& page = *static_cast<GtkWebPage*>(self);
  page.mRequestTimer = 0;
  page.fail("the request timed out");
  return G_SOURCE_REMOVE;
}

gboolean GtkWebPage::onLoadLimit(gpointer self) {
  GtkWebPage& page = *static_cast<GtkWebPage*>(self);
  page.mLimitTimer = 0;
  page.fail("the page did not finish loading");
  return G_SOURCE_REMOVE;
}

gboolean GtkWebPage::onDecidePolicy(WebKitWebView* /*view*/, WebKitPolicyDecision* decision,
                                    WebKitPolicyDecisionType type, gpointer self) {
  GtkWebPage& page = *static_cast<GtkWebPage*>(self);
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    // What the view cannot show would be a download: none is ever made.
    if (webkit_response_policy_decision_is_mime_type_supported(WEBKIT_RESPONSE_POLICY_DECISION(decision)))
      webkit_policy_decision_use(decision);
    else
      webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  page.decideNavigation(WEBKIT_NAVIGATION_POLICY_DECISION(decision),
                        type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION);
  return TRUE;
}

void GtkWebPage::decideNavigation(WebKitNavigationPolicyDecision* decision, bool newWindow) {
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(decision);
  const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string url = uri != nullptr ? uri : "";
  int type = static_cast<int>(webkit_navigation_action_get_navigation_type(action));
  // A link that a script clicks is the script's navigation, not the player's.
  if (type == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED && !webkit_navigation_action_is_user_gesture(action))
    type = WEBKIT_NAVIGATION_TYPE_OTHER;
  if (mHasExpected && !newWindow && url == mExpected && type == WEBKIT_NAVIGATION_TYPE_OTHER) {
    mHasExpected = false;
    webkit_policy_decision_use(WEBKIT_POLICY_DECISION(decision));
    return;
  }
  Held held{this, Held::Ask, url};
  held.navigationType = type;
  held.decision = WEBKIT_POLICY_DECISION(g_object_ref(decision));
  held.newWindow = newWindow;
  hold(held);
}

// A page's new window opens in this one: the store has one window.
void GtkWebPage::answerNavigation(WebKitPolicyDecision* decision, const std::string& url, bool follow,
                                  bool newWindow) {
  if (follow && !newWindow)
    webkit_policy_decision_use(decision);
  else
    webkit_policy_decision_ignore(decision);
  g_object_unref(decision);
  if (follow && newWindow) {
    mExpected = url;
    mHasExpected = true;
    webkit_web_view_load_uri(mView, url.c_str());
  }
}

gboolean GtkWebPage::onPermission(WebKitWebView* /*view*/, WebKitPermissionRequest* request,
                                  gpointer /*self*/) {
  webkit_permission_request_deny(request);
  return TRUE;
}

void GtkWebPage::onProcessEnded(WebKitWebView* /*view*/, WebKitWebProcessTerminationReason /*reason*/,
                                gpointer self) {
  GtkWebPage& page = *static_cast<GtkWebPage*>(self);
  page.mFailed = false;
  page.fail("the page's process ended");
}

gboolean GtkWebPage::onDelete(GtkWidget* /*window*/, GdkEvent* /*event*/, gpointer self) {
  hold(Held{static_cast<GtkWebPage*>(self), Held::Close, std::string()});
  return TRUE;  // the owner closes the store, which destroys the window
}

namespace {

struct ScriptWait {
  bool done = false;
  bool abandoned = false;
  bool ok = false;
  std::string text;
  GCancellable* cancel = g_cancellable_new();
  ~ScriptWait() { g_object_unref(cancel); }
};

void scriptDone(GObject* view, GAsyncResult* result, gpointer data) {
  ScriptWait* wait = static_cast<ScriptWait*>(data);
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (wait->abandoned) {
    if (value != nullptr) g_object_unref(value);
    if (error != nullptr) g_error_free(error);
    delete wait;
    return;
  }
  wait->done = true;
  wait->ok = value != nullptr;
  if (value != nullptr) {
    // As the phone's web view: undefined and null read as no text.
    if (!jsc_value_is_undefined(value) && !jsc_value_is_null(value)) {
      gchar* text = jsc_value_to_string(value);
      wait->text = text != nullptr ? text : "";
      g_free(text);
    }
    g_object_unref(value);
  } else {
    wait->text = error != nullptr ? error->message : "the script failed";
  }
  if (error != nullptr) g_error_free(error);
}

gboolean scriptExpired(gpointer flag) {
  *static_cast<bool*>(flag) = true;
  return G_SOURCE_REMOVE;
}

}  // namespace

// The caller wants the value now: GTK's context turns until it arrives, its signals held.
bool GtkWebPage::evaluate(const std::string& script, double timeoutSeconds, std::string& result) {
  ScriptWait* wait = new ScriptWait();
  bool expired = false;
  const guint timer = g_timeout_add(milliseconds(timeoutSeconds), scriptExpired, &expired);
  webkit_web_view_evaluate_javascript(mView, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                      nullptr, wait->cancel, scriptDone, wait);
  while (!wait->done && !expired) g_main_context_iteration(nullptr, TRUE);
  if (!wait->done) {
    // The answer, if it ever comes, frees the wait. A page busy in its script would keep every
    // later call waiting: its process ends, and the page fails.
    wait->abandoned = true;
    g_cancellable_cancel(wait->cancel);
    webkit_web_view_terminate_web_process(mView);
    result = "the script gave no answer in time";
    return false;
  }
  if (!expired) g_source_remove(timer);
  const bool ok = wait->ok;
  result = wait->text;
  delete wait;
  return ok;
}

}  // namespace ZelvoPlatform
