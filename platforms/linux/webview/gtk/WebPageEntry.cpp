// The module's one export: the table over GtkWebPage.
#include <new>
#include <string>

#include "webview/WebPageApi.h"
#include "webview/gtk/GtkWebPage.h"

using ZelvoPlatform::GtkWebPage;

// Keeps the text of the last evaluate beside its page, so the pointer handed to the caller stays
// valid after the call returns.
struct ZelvoWebPage {
  explicit ZelvoWebPage(const ZelvoWebPageEvents& events, int x, int y, int width, int height)
      : page(events, x, y, width, height) {}
  GtkWebPage page;
  std::string result;
};

namespace {

int start(const char** reason) {
  // Static, so the pointer given out through reason outlives the call. All calls share this one
  // string, so a caller should copy the text before calling start again.
  static std::string failure;
  const bool runs = GtkWebPage::start(failure);
  *reason = failure.c_str();
  return runs ? 1 : 0;
}

void runPending() {
  GtkWebPage::runPending();
}

// Runs start itself, so no page is built unless it succeeds; its reason is dropped here. Null
// means that start or the allocation failed. events is dereferenced and must not be null.
ZelvoWebPage* create(const ZelvoWebPageEvents* events, int x, int y, int width, int height) {
  std::string reason;
  if (!GtkWebPage::start(reason)) return nullptr;
  return new (std::nothrow) ZelvoWebPage(*events, x, y, width, height);
}

void destroy(ZelvoWebPage* page) {
  delete page;
}

void setFrame(ZelvoWebPage* page, int x, int y, int width, int height) {
  page->page.setFrame(x, y, width, height);
}

void loadURL(ZelvoWebPage* page, const char* url, double timeoutSeconds) {
  page->page.loadURL(url, timeoutSeconds);
}

void loadHTML(ZelvoWebPage* page, const char* html) {
  page->page.loadHTML(html);
}

// The pointer in result belongs to the page: it holds until the next evaluate on that page or its
// destroy.
int evaluate(ZelvoWebPage* page, const char* script, double timeoutSeconds, const char** result) {
  const bool ok = page->page.evaluate(script, timeoutSeconds, page->result);
  *result = page->result.c_str();
  return ok ? 1 : 0;
}

const char* userAgent(ZelvoWebPage* page) {
  return page->page.userAgent().c_str();
}

// Filled by position, so the entries must stay in the order of the struct's fields.
const ZelvoWebPageApi kApi = {ZELVO_WEB_PAGE_API_VERSION,
                              start,
                              runPending,
                              create,
                              destroy,
                              setFrame,
                              loadURL,
                              loadHTML,
                              evaluate,
                              userAgent};

}  // namespace

// C linkage keeps the name unmangled for lookup by name, and default visibility exports it even
// from a build that hides symbols.
extern "C" __attribute__((visibility("default"))) const ZelvoWebPageApi* zelvo_web_page_api(void) {
  return &kApi;
}
