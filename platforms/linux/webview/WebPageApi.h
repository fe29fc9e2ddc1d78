// The web page module's plain C table: the shell opens libzelvo_webview.so (WebKitGTK) only when
// the first store page is shown, so GTK is never loaded or started in a process without one. A page
// is an opaque handle with its own window. Its events are held until runPending, so an owner is
// never called from inside one of its own calls; what a function returns by pointer lives until
// the next call on the same page.
#pragma once

extern "C" {

// Raised whenever a function is added, removed or changes meaning.
#define ZELVO_WEB_PAGE_API_VERSION 1
#define ZELVO_WEB_PAGE_ENTRY "zelvo_web_page_api"

typedef struct ZelvoWebPage ZelvoWebPage;

typedef struct ZelvoWebPageEvents {
  void* owner;
  // Every navigation the page starts (links, forms, scripts, redirects, frames, new windows), before
  // anything is fetched; navigationType as WebViewDelegate's, a link a script clicked being no
  // clicked link. 1: follow it.
  int (*shouldStartLoad)(void* owner, const char* url, int navigationType);
  void (*didStartLoad)(void* owner);
  void (*didFinishLoad)(void* owner);
  void (*didFailLoad)(void* owner, const char* description);
  // The player closed the page's window.
  void (*closeRequested)(void* owner);
} ZelvoWebPageEvents;

typedef struct ZelvoWebPageApi {
  int version;
  // GTK on the environment's display, once per process; 1 when it runs, else 0 and the reason.
  int (*start)(const char** reason);
  // GTK's pending work and the pages' held events; never waits.
  void (*runPending)(void);
  // A window at the screen position, above others; null when GTK does not run.
  ZelvoWebPage* (*create)(const ZelvoWebPageEvents* events, int x, int y, int width, int height);
  // Closes the window and ends the page's processes; its held events are dropped.
  void (*destroy)(ZelvoWebPage* page);
  void (*setFrame)(ZelvoWebPage* page, int x, int y, int width, int height);
  // Already allowed by the owner: these loads are not asked again. A load that has no answer
  // within the timeout fails.
  void (*loadURL)(ZelvoWebPage* page, const char* url, double timeoutSeconds);
  void (*loadHTML)(ZelvoWebPage* page, const char* html);
  // 1 with the script's value as text; 0 when it threw or gave no answer within the timeout, with
  // the reason as result.
  int (*evaluate)(ZelvoWebPage* page, const char* script, double timeoutSeconds, const char** result);
  const char* (*userAgent)(ZelvoWebPage* page);
} ZelvoWebPageApi;

typedef const ZelvoWebPageApi* (*ZelvoWebPageEntry)(void);

}  // extern "C"
