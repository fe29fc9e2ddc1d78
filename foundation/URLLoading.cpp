/*
 * Loads http and https URLs with libcurl and reports the response, the body and the outcome to a
 * delegate. sendSynchronousRequest works on the calling thread: it checks the request, sets up
 * curl and lets runTransfer drive it, while the header and body callbacks fill one Transfer
 * record. The delegate gets the response before body bytes, and a run ends in either
 * didFinishLoading or didFailWithError. URLConnection::start runs the same function on its own
 * thread behind a Forwarder, which passes calls to the main thread and drops them after a cancel.
 * A shared cache slot and an activity flag complete the file.
 */
#include "foundation/URLLoading.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <memory>
#include <mutex>
#include <strings.h>
#include <thread>
#include <vector>

#include "Utilities/Logger.h"
#include "foundation/MainThread.h"

namespace ZelvoPlatform {

const char* const kURLErrorDomain = "NSURLErrorDomain";

namespace {

const char* kTag = "URLLoading";
// A long because curl_easy_setopt is variadic and reads this option as a long; an int would be
// passed with the wrong type.
const long kMaxRedirects = 5;
// The longest single wait in runTransfer, and so roughly how late a cancel or an idle timeout is
// noticed.
const int kPollMs = 10;
typedef std::chrono::steady_clock Clock;

// Header names compare without regard to case. The sizes are compared first because std::equal
// reads as many characters from b as a has.
bool sameField(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string trim(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

// The first match wins. A missing field and one with an empty value both give "", so callers
// cannot tell them apart.
std::string fieldValue(const std::vector<std::pair<std::string, std::string>>& fields,
                       const std::string& name) {
  for (const auto& field : fields)
    if (sameField(field.first, name)) return field.second;
  return "";
}

std::string urlPart(const std::string& url, CURLUPart which) {
  CURLU* handle = curl_url();
  std::string out;
  char* part = nullptr;
  if (handle && curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_get(handle, which, &part, 0) == CURLUE_OK && part)
    out = part;
  // curl allocated the part, so curl_free must release it after the copy. Both clean-up calls
  // accept null, which lets failures share this one exit; a URL that does not parse gives "".
  curl_free(part);
  curl_url_cleanup(handle);
  return out;
}

// Only http and https with a host; the check the redirect protocols repeat for every hop.
bool checkURL(const std::string& url, std::string& reason) {
  std::string scheme = lower(urlPart(url, CURLUPART_SCHEME));
  if (scheme != "http" && scheme != "https") {
    reason = "unsupported URL \"" + url + "\"";
    return false;
  }
  // "http:///x" would be read as host "x": the authority itself must hold a host.
  size_t authority = url.find("://");
  size_t hostEnd = authority == std::string::npos ? authority : url.find_first_of("/?#", authority + 3);
  std::string written =
      authority == std::string::npos ? "" : url.substr(authority + 3, hostEnd - authority - 3);
  // Drops user information before the host is looked at: "user@:80" leaves ":80", which starts
  // with a colon and so has no host.
  written = written.substr(written.find('@') == std::string::npos ? 0 : written.find('@') + 1);
  if (written.empty() || written[0] == ':' || urlPart(url, CURLUPART_HOST).empty()) {
    reason = "URL without a host \"" + url + "\"";
    return false;
  }
  return true;
}

// A plain file name: a server's name is never a path.
std::string plainName(std::string name) {
  // Both kinds of slash count, so "dir\\sub/a.txt" gives "a.txt". A path ending in a slash gives
  // "", which makes sendResponse try its next source for a name.
  size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  if (name == "." || name == "..") name.clear();
  return name;
}

// The value of a parameter such as charset= or filename= in a header value.
std::string headerParameter(const std::string& value, const std::string& name) {
  std::string lowered = lower(value);
  // The search uses the lowered copy, but the value is cut from the original so that its case
  // survives. The offset fits both because lowering keeps the length.
  size_t at = lowered.find(name + "=");
  if (at == std::string::npos) return "";
  std::string rest = value.substr(at + name.size() + 1);
  if (!rest.empty() && rest[0] == '"') {
    size_t close = rest.find('"', 1);
    // For "a.pdf" in quotes the closing quote is at 6, so five characters are taken from position
    // 1. Without a closing quote the rest of the value is used.
    return rest.substr(1, close == std::string::npos ? std::string::npos : close - 1);
  }
  return trim(rest.substr(0, rest.find(';')));
}

// The state of one request, shared by the curl callbacks and runTransfer. It lives on the stack of
// sendSynchronousRequest and curl holds its address, so it must stay in place until the transfer
// is over.
struct Transfer {
  Transfer(URLConnectionDelegate& d, size_t limit, CURL* handle)
      : delegate(d), maxBytes(limit), easy(handle) {}
  URLConnectionDelegate& delegate;
  size_t maxBytes;
  CURL* easy;
  // Body bytes handed to the delegate so far; never above maxBytes, which onBody's subtraction
  // relies on.
  size_t received = 0;
  bool responseSent = false;
  bool tooLarge = false;
  bool refused = false;  // a status that is no answer: the body is not read
  // The request carried If-None-Match or If-Modified-Since; only then does a 304 count as an
  // answer.
  bool conditional = false;
  bool decoding = false;  // curl undoes the answer's encoding: the body handed on is plain
  URLResponse response;
  // Moved forward by each header line and accepted body piece; runTransfer measures the idle time
  // from it.
  Clock::time_point lastProgress = Clock::now();
};

void sendResponse(Transfer& t) {
  // Called for each body piece and once more after a successful transfer, so that answers without
  // a body are reported too. The flag lets only the first call through.
  if (t.responseSent) return;
  t.responseSent = true;
  URLResponse& r = t.response;
  char* effective = nullptr;
  curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &effective);
  if (effective) r.url = effective;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.statusCode);
  curl_off_t length = -1;
  curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  // Stays -1 when the server declared no length.
  r.expectedContentLength = length >= 0 ? static_cast<long long>(length) : -1;
  std::string type = r.headerField("Content-Type");
  r.mimeType = lower(trim(type.substr(0, type.find(';'))));
  r.textEncodingName = lower(headerParameter(type, "charset"));
  r.suggestedFilename = plainName(headerParameter(r.headerField("Content-Disposition"), "filename"));
  // Falls back from the header's filename to the last part of the URL's path, and then to a fixed
  // name: "/files/a.zip" gives "a.zip", while "/" ends as "Unknown".
  if (r.suggestedFilename.empty()) r.suggestedFilename = plainName(urlPart(r.url, CURLUPART_PATH));
  if (r.suggestedFilename.empty()) r.suggestedFilename = "Unknown";
  // A declared length over the limit marks the transfer before a single body byte is passed on;
  // onBody then stops it.
  if (r.expectedContentLength > 0 && static_cast<unsigned long long>(r.expectedContentLength) > t.maxBytes)
    t.tooLarge = true;
  const bool answer = (r.statusCode >= 200 && r.statusCode < 300) || (r.statusCode == 304 && t.conditional);
  t.refused = !answer;
  // The delegate sees the response even for a refused status such as 404; the failure follows
  // separately.
  t.delegate.didReceiveResponse(r);
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
  Transfer& t = *static_cast<Transfer*>(user);
  size_t bytes = size * count;
  std::string line = trim(std::string(data, bytes));
  t.lastProgress = Clock::now();
  // A new status line starts another response (a redirect's target, or after 100 Continue).
  if (line.compare(0, 5, "HTTP/") == 0) {
    t.response.headers.clear();
    return bytes;
  }
  size_t colon = line.find(':');
  if (colon == std::string::npos) return bytes;
  const std::string field = trim(line.substr(0, colon));
  // The body reaches the delegate decoded, so the field no longer describes it.
  if (t.decoding && strcasecmp(field.c_str(), "Content-Encoding") == 0) return bytes;
  t.response.headers.emplace_back(field, trim(line.substr(colon + 1)));
  return bytes;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
  Transfer& t = *static_cast<Transfer*>(user);
  size_t bytes = size * count;
  sendResponse(t);
  // Returning fewer bytes than were given makes curl end the transfer with CURLE_WRITE_ERROR. The
  // flags tell sendSynchronousRequest afterwards whether the status or the size was the cause.
  if (t.refused) return 0;
  // Written as a subtraction so that it cannot overflow as received + bytes could. With a limit of
  // 100 and 80 received, a piece of 30 exceeds the 20 left and is dropped whole.
  if (t.tooLarge || bytes > t.maxBytes - t.received) {
    t.tooLarge = true;
    return 0;
  }
  t.received += bytes;
  t.lastProgress = Clock::now();
  t.delegate.didReceiveData(reinterpret_cast<const uint8_t*>(data), bytes);
  return bytes;
}

int errorCodeFor(CURLcode result, bool tooLarge) {
  switch (result) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return URLError::kUnsupportedURL;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return URLError::kCannotFindHost;
    case CURLE_COULDNT_CONNECT:
      return URLError::kCannotConnectToHost;
    case CURLE_OPERATION_TIMEDOUT:
      return URLError::kTimedOut;
    case CURLE_TOO_MANY_REDIRECTS:
      return URLError::kTooManyRedirects;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
      return URLError::kSecureConnectionFailed;
    case CURLE_WRITE_ERROR:
      // onBody causes this result on purpose for an oversized body, so the flag decides between
      // the size error and an unknown one.
      return tooLarge ? URLError::kDataLengthExceedsMaximum : URLError::kUnknown;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
      return URLError::kNetworkConnectionLost;
    case CURLE_BAD_CONTENT_ENCODING:
      return URLError::kCannotDecodeContentData;
    default:
      return URLError::kUnknown;
  }
}

bool headersAreClean(const URLRequest& request) {
  for (const auto& field : request.headers) {
    // Each field is later joined into one "name: value" line, so a colon in the name or a line
    // break in either part would change which header is sent.
    if (field.first.empty() || field.first.find_first_of(":\r\n") != std::string::npos ||
        field.second.find_first_of("\r\n") != std::string::npos)
      return false;
  }
  // The method goes into the request line, where a space or line break would split it; an empty
  // one is refused as well.
  return request.method.find_first_of(" \r\n") == std::string::npos && !request.method.empty();
}

void setMethodAndBody(CURL* easy, const URLRequest& request) {
  std::string method = request.method;
  // GET is curl's default and needs no option; a body set on such a request is not sent.
  if (method == "GET") return;
  if (method == "HEAD") {
    // Tells curl to expect no body. Sending HEAD as a custom method would leave it waiting for the
    // declared length.
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    return;
  }
  // Only the method's name is replaced here; the body options below still supply the data, as for
  // a PUT.
  if (method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
  if (method == "POST" || !request.body.empty()) {
    // The size must be set before the copy, because curl copies that many bytes when the fields
    // are given. This also lets the body contain zero bytes.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    // An empty POST still passes "" so that curl sends a zero-length body instead of asking a read
    // callback for one.
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS,
                     request.body.empty() ? "" : reinterpret_cast<const char*>(request.body.data()));
  }
}

// Runs the transfer on this thread; the result, or CURLE_ABORTED_BY_CALLBACK when the delegate
// stopped it, or CURLE_OPERATION_TIMEDOUT when nothing came for the request's interval.
CURLcode runTransfer(CURLM* multi, Transfer& transfer, double timeout) {
  auto idleLimit = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout));
  for (;;) {
    int running = 0;
    curl_multi_perform(multi, &running);
    if (!running) break;
    // Checked on each pass, after curl had its turn, so a transfer that has just completed is not
    // reported as cancelled.
    if (!transfer.delegate.shouldContinue()) return CURLE_ABORTED_BY_CALLBACK;
    // This limits silence, not total time: with a timeout of 60, a download may run for hours as
    // long as something arrives within each minute.
    if (Clock::now() - transfer.lastProgress > idleLimit) return CURLE_OPERATION_TIMEDOUT;
    // Returns early when there is socket activity, so the wait does not slow down a busy transfer.
    curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
  }
  int left = 0;
  // Once nothing is running, the real outcome is in curl's message queue; curl_multi_perform
  // itself does not report it.
  while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
    if (message->msg == CURLMSG_DONE) return message->data.result;
  }
  return CURLE_GOT_NOTHING;
}

}  // namespace

void URLRequest::setValueForHTTPHeaderField(const std::string& value, const std::string& field) {
  // Removes every field of that name, in whatever case, so setting replaces and does not add. An
  // empty value therefore just deletes the field.
  headers.erase(std::remove_if(headers.begin(), headers.end(),
                               [&field](const std::pair<std::string, std::string>& h) {
                                 return sameField(h.first, field);
                               }),
                headers.end());
  if (!value.empty()) headers.emplace_back(field, value);
}

std::string URLRequest::valueForHTTPHeaderField(const std::string& field) const {
  return fieldValue(headers, field);
}

std::string URLResponse::headerField(const std::string& field) const {
  return fieldValue(headers, field);
}

bool sendSynchronousRequest(const URLRequest& request, URLConnectionDelegate& delegate, URLError& error,
                            size_t maxBytes) {
  error = URLError();
  // The one way out for failures: fills error, logs, tells the delegate and returns false. Each
  // use must return at once, or the delegate would hear a second outcome.
  auto fail = [&](int code, const std::string& description) {
    error.domain = kURLErrorDomain;
    error.code = code;
    error.description = description;
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "%s (%d)\n", description.c_str(), code);
    delegate.didFailWithError(error);
    return false;
  };
  std::string reason;
  if (!checkURL(request.url, reason)) return fail(URLError::kUnsupportedURL, reason);
  if (!headersAreClean(request))
    return fail(URLError::kUnknown, "request method or header field holds a line break");

  static std::once_flag once;
  // curl's global set-up must run once before handles are used, and several connection threads may
  // arrive here together.
  std::call_once(once, []() { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
  if (!easy || !multi) {
    // One of the two may exist while the other is null; both clean-up calls accept null.
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    return fail(URLError::kUnknown, "cannot start a transfer");
  }
  double timeout = request.timeoutInterval > 0 ? request.timeoutInterval : 60;
  Transfer transfer(delegate, maxBytes, easy);
  transfer.conditional = !request.valueForHTTPHeaderField("If-None-Match").empty() ||
                         !request.valueForHTTPHeaderField("If-Modified-Since").empty();
  // An empty Expect field stops curl from adding "Expect: 100-continue" to larger uploads and
  // waiting for the interim answer.
  curl_slist* fields = curl_slist_append(nullptr, "Expect:");
  // An asked-for encoding is curl's to send and to undo: sent as a plain field, the compressed
  // body would reach the delegate as it came, and the size limit would count compressed bytes.
  const std::string encodings = request.valueForHTTPHeaderField("Accept-Encoding");
  for (const auto& field : request.headers) {
    // Left out here because CURLOPT_ACCEPT_ENCODING makes curl send the field itself; otherwise it
    // would go out twice.
    if (strcasecmp(field.first.c_str(), "Accept-Encoding") == 0) continue;
    fields = curl_slist_append(fields, (field.first + ": " + field.second).c_str());
  }
  transfer.decoding = !encodings.empty();
  if (transfer.decoding) curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, encodings.c_str());
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Connecting gets the same limit as idling, in milliseconds: the default 60 becomes 60000.
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout * 1000));
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, fields);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  if (!request.user.empty()) {
    curl_easy_setopt(easy, CURLOPT_USERNAME, request.user.c_str());
    curl_easy_setopt(easy, CURLOPT_PASSWORD, request.password.c_str());
  }
  setMethodAndBody(easy, request);
  curl_multi_add_handle(multi, easy);
  CURLcode result = runTransfer(multi, transfer, timeout);
  curl_multi_remove_handle(multi, easy);
  // Covers answers for which onBody did not run, such as HEAD or 204. It must come before
  // curl_easy_cleanup because it still queries the handle.
  if (result == CURLE_OK) sendResponse(transfer);
  // curl does not copy the header list, so it may be freed only now that the transfer has ended.
  curl_slist_free_all(fields);
  curl_easy_cleanup(easy);
  curl_multi_cleanup(multi);

  // Tested first, so a delegate that stopped the load gets the cancelled code even if an error
  // status had already arrived.
  if (result == CURLE_ABORTED_BY_CALLBACK) return fail(URLError::kCancelled, "cancelled: " + request.url);
  // Whatever stopped the body, an error status is the reason.
  if (transfer.refused)
    return fail(URLError::kBadServerResponse,
                "HTTP status " + std::to_string(transfer.response.statusCode) + ": " + request.url);
  // A HEAD answer has no body for onBody to stop, so curl reports success even if the declared
  // length is over the limit. This gives it the same size error.
  if (result == CURLE_OK && transfer.tooLarge) result = CURLE_WRITE_ERROR;
  if (result != CURLE_OK) {
    int code = errorCodeFor(result, transfer.tooLarge);
    std::string description = code == URLError::kTimedOut                   ? "timed out"
                              : code == URLError::kDataLengthExceedsMaximum ? "answer too large"
                                                                            : curl_easy_strerror(result);
    return fail(code, description + ": " + request.url);
  }
  // Reached only for an accepted status, so the delegate may treat the body it collected as
  // complete.
  delegate.didFinishLoading();
  return true;
}

// Passes each call to the main thread, where it is dropped once the connection is cancelled.
class URLConnection::Forwarder : public URLConnectionDelegate {
public:
  Forwarder(std::shared_ptr<URLConnection> connection, std::shared_ptr<URLConnectionDelegate> delegate)
      : mConnection(std::move(connection)), mDelegate(std::move(delegate)) {}

  void didReceiveResponse(const URLResponse& response) override {
    forward([response](URLConnectionDelegate& d) { d.didReceiveResponse(response); });
  }
  void didReceiveData(const uint8_t* data, size_t size) override {
    // curl's buffer is valid only during the callback, so the bytes are copied. The shared pointer
    // lets the queued call be copied without duplicating them again.
    auto bytes = std::make_shared<std::vector<uint8_t>>(data, data + size);
    forward([bytes](URLConnectionDelegate& d) { d.didReceiveData(bytes->data(), bytes->size()); });
  }
  void didFinishLoading() override {
    forward([](URLConnectionDelegate& d) { d.didFinishLoading(); });
  }
  void didFailWithError(const URLError& error) override {
    forward([error](URLConnectionDelegate& d) { d.didFailWithError(error); });
  }
  // Read by runTransfer on the loading thread, which is how cancel() reaches a running transfer.
  bool shouldContinue() override { return !mConnection->mCancelled; }

private:
  template <class Call>
  void forward(Call call) {
    std::shared_ptr<URLConnection> connection = mConnection;
    std::shared_ptr<URLConnectionDelegate> delegate = mDelegate;
    // The call holds its own references, so connection and delegate live until it has run, even if
    // the Forwarder is gone by then.
    MainThread::perform([connection, delegate, call]() {
      // Tested on arrival, so calls queued before a cancel are dropped as well. The cancelled
      // failure is dropped the same way: after cancel() the delegate hears no outcome. A null
      // delegate is tolerated.
      if (!connection->mCancelled && delegate) call(*delegate);
    });
  }

  std::shared_ptr<URLConnection> mConnection;
  std::shared_ptr<URLConnectionDelegate> mDelegate;
};

namespace {

// The connections' threads: each is joined once it has ended, and those still loading when the
// process ends are cancelled and joined before the statics they use go.
class ConnectionThreads {
public:
  static ConnectionThreads& instance() {
    static ConnectionThreads threads;
    return threads;
  }
  ~ConnectionThreads() {
    std::lock_guard<std::mutex> lock(mMutex);
    // All are cancelled before the first join, so the threads wind down side by side and their
    // waits do not add up.
    for (Running& running : mRunning) running.connection->cancel();
    for (Running& running : mRunning) running.thread.join();
  }
  template <class Body>
  void start(const std::shared_ptr<URLConnection>& connection, Body body) {
    std::lock_guard<std::mutex> lock(mMutex);
    // Ended threads are collected only here and in the destructor, so a finished one keeps its
    // entry and its connection until the next start.
    reapEnded();
    // Held by a shared pointer because the entries move when the vector grows or shrinks, while
    // the thread needs a fixed place to write to.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    mRunning.push_back({connection, ended, std::thread([body, ended]() {
                          body();
                          ended->store(true);
                        })});
  }

private:
  struct Running {
    std::shared_ptr<URLConnection> connection;
    std::shared_ptr<std::atomic<bool>> ended;
    std::thread thread;
  };
  void reapEnded() {
    for (size_t i = 0; i < mRunning.size();) {
      if (!mRunning[i].ended->load()) {
        ++i;
        continue;
      }
      // The flag is the last thing the thread sets, so this join hardly waits. It must precede the
      // erase: destroying a joinable std::thread terminates the process.
      mRunning[i].thread.join();
      mRunning.erase(mRunning.begin() + static_cast<long>(i));
    }
  }

  std::mutex mMutex;
  std::vector<Running> mRunning;
};

}  // namespace

std::shared_ptr<URLConnection> URLConnection::start(const URLRequest& request,
                                                    std::shared_ptr<URLConnectionDelegate> delegate,
                                                    size_t maxBytes) {
  std::shared_ptr<URLConnection> connection(new URLConnection());
  // The lambda holds copies of the request and the pointers, because the caller's own may be gone
  // before the thread runs.
  ConnectionThreads::instance().start(connection, [connection, delegate, request, maxBytes]() {
    Forwarder forwarder(connection, delegate);
    // Not returned to anyone; the delegate receives the same error through the Forwarder.
    URLError error;
    sendSynchronousRequest(request, forwarder, error, maxBytes);
  });
  return connection;
}

void URLConnection::cancel() {
  // Only sets the flag and does not wait for the thread, which notices it on its next pass through
  // runTransfer.
  mCancelled = true;
}

// The base cache keeps nothing: lookups miss, and storing or removing has no effect. This is also
// what the shared slot holds until another cache is set.
std::shared_ptr<CachedURLResponse> URLCache::cachedResponseForRequest(const URLRequest&) {
  return nullptr;
}
void URLCache::storeCachedResponse(std::shared_ptr<CachedURLResponse>, const URLRequest&) {}
void URLCache::removeCachedResponseForRequest(const URLRequest&) {}
void URLCache::removeAllCachedResponses() {}

namespace {
struct CacheSlot {
  std::mutex mutex;
  std::shared_ptr<URLCache> cache = std::make_shared<URLCache>();
};
// A function-local static is created on first use, so the slot is ready even if other static
// initialisers ask for it.
CacheSlot& cacheSlot() {
  static CacheSlot slot;
  return slot;
}
std::atomic<bool>& activityVisible() {
  static std::atomic<bool> visible{false};
  return visible;
}
}  // namespace

std::shared_ptr<URLCache> URLCache::sharedURLCache() {
  CacheSlot& slot = cacheSlot();
  // The lock covers only copying the pointer. The caller's copy keeps that cache alive after
  // setSharedURLCache replaces it.
  std::lock_guard<std::mutex> lock(slot.mutex);
  return slot.cache;
}

void URLCache::setSharedURLCache(std::shared_ptr<URLCache> cache) {
  CacheSlot& slot = cacheSlot();
  std::lock_guard<std::mutex> lock(slot.mutex);
  // Null puts the empty base cache back, so sharedURLCache never returns null.
  slot.cache = cache ? std::move(cache) : std::make_shared<URLCache>();
}

void NetworkActivityIndicator::setVisible(bool visible) {
  // A single atomic flag, not a counter: the last call wins, however many loads are active.
  activityVisible() = visible;
}
bool NetworkActivityIndicator::isVisible() {
  return activityVisible();
}

}  // namespace ZelvoPlatform
