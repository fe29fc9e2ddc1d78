// Developer program: one analytics event through the maker's analytics client and its persistent
// queue, headless, against the endpoint below BASE_URL: it prints the signed request's fields, the
// endpoint's answer and what stays queued (saved into the caches folder). The application key
// and secret are the build's settings and are never printed.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "KVXAnalytics.h"
#include "KVXPersistentAnalyticsConnection.h"
#include "KVXServices.h"
#include "Network/classes/KVXBackendResponse.h"
#include "ServiceSettingValues.h"
#include "ToolOptions.h"
#include "foundation/MainThread.h"

namespace {

// The tool's defaults live for one run.
class RunDefaults : public KVXUserDefaults {
public:
  // Reads answer empty or false and writes are dropped, so a value set during the run cannot be
  // read back even within it.
  std::string stringForKey(const std::string&) const override { return std::string(); }
  void setString(const std::string&, const std::string&) override {}
  bool boolForKey(const std::string&) const override { return false; }
  void synchronize() override {}
};

// Works as an allow-list: a request parameter that is not named here stays out of the output.
const char* const kPrinted[] = {"method",       "tag",        "data",   "timestamp",
                                "session_hash", "onlineflag", "api_sig"};

void printUsage(FILE* to) {
  std::fprintf(
      to,
      "usage: zelvo_kvxrun [--data-dir DIR] [--timeout SECONDS] analytics BASE_URL EVENT [KEY=VALUE ...]\n"
      "\n"
      "  analytics BASE_URL EVENT [KEY=VALUE ...]   logs EVENT with the fields as its context to the\n"
      "      endpoint BASE_URL/tressa/bi/v1, prints the request's fields and the answer\n"
      "  --help   this text\n"
      "\n"
      "DIR holds the caches folder with the saved queue (default: below the system's temporary folder).\n"
      "Exit status 0 when the endpoint answered with success, 1 otherwise, 2 for a usage error.\n");
}

// Returns the exit status for a usage error, so callers can return the call itself.
int usageError(const char* what) {
  std::fprintf(stderr, "zelvo_kvxrun: %s\n", what);
  printUsage(stderr);
  return 2;
}

int analytics(const std::vector<std::string>& arguments, double timeoutSeconds) {
  // The first argument is the base URL, the second the event, and the rest are context fields. All
  // of them are checked before the services are installed, so a usage error has nothing to take
  // down.
  if (arguments.size() < 2) return usageError("analytics takes BASE_URL and EVENT");
  ZelvoPlatform::PlistValue context;
  context.dictionary();
  for (size_t i = 2; i < arguments.size(); ++i) {
    // Splits at the first equals sign, so url=a=b gives the field url the value "a=b".
    const size_t equals = arguments[i].find('=');
    if (equals == std::string::npos || equals == 0) return usageError("a context field is KEY=VALUE");
    context[arguments[i].substr(0, equals)] = arguments[i].substr(equals + 1);
  }
  RunDefaults defaults;
  KVXSettings settings;
  settings.analyticsBaseURL = arguments[0];
  settings.bundleIdentifier = "zelvo_kvxrun";
  // The services get a pointer to a local object, so they must be uninstalled before this function
  // returns.
  KVXServices::install(&defaults, nullptr, settings);
  KVXAnalytics* client = KVXAnalytics::initWithAppKey(ZELVO_SERVICE_ANALYTICS_APP_KEY,
                                                      ZELVO_SERVICE_ANALYTICS_APP_SECRET, false);
  KVXPersistentAnalyticsConnection* queue = client->connection();
  client->logAnalyticsEvent(arguments[1], context);
  // The event just logged is the last in the queue. Holding a shared pointer to it keeps its
  // status readable after the wait, even if the queue has let go of it by then.
  const std::shared_ptr<KVXBackendResponse> call = queue->outboundQueue().back();
  std::printf("endpoint %s\n", KVXAnalytics::endpoint().c_str());
  for (const char* key : kPrinted) {
    const ZelvoPlatform::PlistValue* value = call->_params().find(key);
    if (value != nullptr) std::printf("%s=%s\n", key, value->asString().c_str());
  }
  // Waits until no response is counted any more or the time is up. The answer counts as a success
  // only when the wait ended in time and the call itself is ok.
  const bool answered = ZelvoPlatform::MainThread::runUntil(
      [] { return KVXBackendResponse::responseCount() == 0; }, timeoutSeconds);
  const bool ok = answered && call->ok();
  std::printf("answer ok=%d code=%lld reason=%s\n", ok ? 1 : 0, static_cast<long long>(call->statusCode()),
              call->statusText().c_str());
  std::printf("queued=%zu\n", queue->outboundQueue().size());
  // The queue is reached through the client, so it is saved before the client is destroyed, and
  // the services go last.
  queue->saveQueue();
  KVXAnalytics::destroyShared();
  KVXServices::uninstall();
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  ZelvoPlatform::MainThread::markCurrentThreadAsMain();
  ZelvoTools::RunnerOptions options;
  if (!ZelvoTools::readRunnerOptions(argc, argv, options)) return usageError(options.error.c_str());
  if (options.help) {
    printUsage(stdout);
    return 0;
  }
  const int at = options.command;
  // Guards the argv access below. A command with nothing after it passes an empty list, which
  // analytics refuses itself.
  if (at >= argc) return usageError("no command");
  if (std::string(argv[at]) != "analytics") return usageError("unknown command");
  return analytics(std::vector<std::string>(argv + at + 1, argv + argc), options.timeoutSeconds);
}
