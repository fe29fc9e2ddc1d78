/*
 * Runs each download as one easy handle on a shared multi handle. start() sets the handle up and
 * queues it, runTurn() moves the queued ones forward without blocking, and finish() turns
 * libcurl's outcome into a Result for the completion. In between, libcurl calls back into
 * onHeader, onBody and, for PublicOnly transfers, openSocket, which record in the Transfer what
 * finish() needs to name a failure. Completions run only from runTurn(), never inside start().
 */
#include "shell/HttpTransfers.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

#include "services/LinkAddress.h"

namespace ZelvoPlatform {

// libcurl keeps raw pointers to this object and its error buffer, so it must stay at one address
// while the handle lives. It does not free easy itself: whoever drops a Transfer cleans the handle
// up first.
struct HttpTransfers::Transfer {
  CURL* easy = nullptr;
  std::vector<uint8_t> body;
  size_t maxBytes = 0;
  bool tooLarge = false;
  Completion done;
  std::string refused;  // the address a PublicOnly transfer would have connected to
  char error[CURL_ERROR_SIZE] = {};
};

namespace {

bool publicIPv4(uint32_t a) {
  struct Range {
    uint32_t base;
    int bits;
  };
  static const Range kNotPublic[] = {
      {0x00000000, 8},  {0x0A000000, 8},  {0x64400000, 10}, {0x7F000000, 8},  {0xA9FE0000, 16},
      {0xAC100000, 12}, {0xC0000000, 24}, {0xC0000200, 24}, {0xC0A80000, 16}, {0xC6120000, 15},
      {0xC6336400, 24}, {0xCB007100, 24}, {0xE0000000, 4},  {0xF0000000, 4},
  };
  for (const Range& range : kNotPublic) {
    const uint32_t mask = range.bits == 0 ? 0 : ~uint32_t(0) << (32 - range.bits);
    if ((a & mask) == range.base) return false;
  }
  return true;
}

uint32_t v4At(const uint8_t* bytes) {
  return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
}

bool publicIPv6(const uint8_t* b) {
  static const uint8_t kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  static const uint8_t kTranslated[12] = {0x00, 0x64, 0xff, 0x9b, 0, 0, 0, 0, 0, 0, 0, 0};
  if (std::memcmp(b, kMapped, 12) == 0 || std::memcmp(b, kTranslated, 12) == 0) return publicIPv4(v4At(b + 12));
  bool zeroTo15 = true;  // :: and ::1, and the old IPv4-compatible form
  for (int i = 0; i < 12; ++i) zeroTo15 = zeroTo15 && b[i] == 0;
  if (zeroTo15) return false;
  if (b[0] == 0xff) return false;                          // multicast
  if ((b[0] & 0xfe) == 0xfc) return false;                 // unique local
  if (b[0] == 0xfe && (b[1] & 0xc0) == 0x80) return false;  // link-local
  if (b[0] == 0xfe && (b[1] & 0xc0) == 0xc0) return false;  // site-local
  if (b[0] == 0x20 && b[1] == 0x01 && b[2] == 0x0d && b[3] == 0xb8) return false;  // documentation
  if (b[0] == 0x20 && b[1] == 0x02) return publicIPv4(v4At(b + 2));                 // 6to4
  return true;
}

curl_socket_t openSocketEntry(void* user, curlsocktype purpose, curl_sockaddr* address) {
  return HttpTransfers::openSocket(user, static_cast<int>(purpose), address);
}

}  // namespace

bool HttpTransfers::isPublicAddress(const void* address, size_t length) {
  const auto* any = static_cast<const sockaddr*>(address);
  // The family is read only once the length covers it, and each cast below needs its full
  // structure's length; other families count as not public.
  if (any == nullptr || length < sizeof(sa_family_t)) return false;
  if (any->sa_family == AF_INET && length >= sizeof(sockaddr_in))
    return publicIPv4(ntohl(static_cast<const sockaddr_in*>(address)->sin_addr.s_addr));
  if (any->sa_family == AF_INET6 && length >= sizeof(sockaddr_in6))
    return publicIPv6(static_cast<const sockaddr_in6*>(address)->sin6_addr.s6_addr);
  return false;
}

int HttpTransfers::openSocket(void* user, int /*purpose*/, void* address) {
  auto* transfer = static_cast<Transfer*>(user);
  auto* place = static_cast<curl_sockaddr*>(address);
  if (!isPublicAddress(&place->addr, place->addrlen)) {
    char text[INET6_ADDRSTRLEN] = "?";
    if (place->family == AF_INET)
      inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&place->addr)->sin_addr, text, sizeof text);
    else if (place->family == AF_INET6)
      inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&place->addr)->sin6_addr, text, sizeof text);
    transfer->refused = text;
    return CURL_SOCKET_BAD;
  }
  return ::socket(place->family, place->socktype | SOCK_CLOEXEC, place->protocol);
}

HttpTransfers::HttpTransfers() : mMulti(curl_multi_init()) {}

HttpTransfers::~HttpTransfers() {
  CURLM* multi = static_cast<CURLM*>(mMulti);
  // Completions of unfinished transfers are not called. Easy handles leave the multi handle before
  // either is freed.
  for (auto& transfer : mTransfers) {
    curl_multi_remove_handle(multi, transfer->easy);
    curl_easy_cleanup(transfer->easy);
  }
  curl_multi_cleanup(multi);
}

// Each response (a redirect's too) starts with its status line: the data starts again there.
size_t HttpTransfers::onHeader(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t length = size * count;
  if (length >= 5 && std::memcmp(data, "HTTP/", 5) == 0) transfer->body.clear();
  return length;
}

size_t HttpTransfers::onBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t length = size * count;
  // The body never exceeds maxBytes, so the subtraction cannot wrap. With a limit of 16777216 and
  // 16777000 bytes held, 216 more fit and 217 end the transfer. maxBytes is the Transfer's own
  // copy, so a later change of limits cannot break this.
  if (length > transfer->maxBytes - transfer->body.size()) {
    transfer->tooLarge = true;
    return 0;  // ends the transfer
  }
  transfer->body.insert(transfer->body.end(), data, data + length);
  return length;
}

bool HttpTransfers::start(const std::string& address, Completion done, std::string& error, Reach reach) {
  const std::string scheme = LinkAddress::schemeOf(address);
  if (scheme != "http" && scheme != "https") {
    error = "only http and https addresses are fetched";
    return false;
  }
  auto transfer = std::make_unique<Transfer>();
  transfer->easy = curl_easy_init();
  if (mMulti == nullptr || transfer->easy == nullptr) {
    if (transfer->easy != nullptr) curl_easy_cleanup(transfer->easy);
    error = "no transfer could be made";
    return false;
  }
  transfer->maxBytes = limits.maxBytes;
  transfer->done = std::move(done);
  CURL* easy = transfer->easy;
  curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, limits.maxRedirects);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT, limits.timeoutSeconds);
  // Stops early when the announced length is too large; onBody catches a body that grows past the
  // limit unannounced.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpTransfers::onHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpTransfers::onBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  if (reach == Reach::PublicOnly) {
    // The empty string also switches off proxies set in the environment; through a proxy,
    // openSocket would see the proxy's address and not the host's.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    // A reused connection opens no socket and so would skip the address check; forbidding reuse
    // also keeps this one from serving later transfers.
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &openSocketEntry);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, transfer.get());
  }
  if (curl_multi_add_handle(static_cast<CURLM*>(mMulti), easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    error = "the transfer could not be started";
    return false;
  }
  mTransfers.push_back(std::move(transfer));
  return true;
}

void HttpTransfers::runTurn() {
  if (mTransfers.empty()) return;
  CURLM* multi = static_cast<CURLM*>(mMulti);
  int stillRunning = 0;
  curl_multi_perform(multi, &stillRunning);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    void* user = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &user);
    // The result is read before finish() removes the handle, because the message is not valid
    // after that.
    finish(static_cast<Transfer*>(user), message->data.result);
  }
}

void HttpTransfers::finish(Transfer* transfer, int code) {
  Result result;
  curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &result.status);
  // Checked before the plain libcurl error, which would say only that connecting or writing
  // failed. A refused address no longer matters once another address of the host has served the
  // transfer.
  if (!transfer->refused.empty() && code != CURLE_OK)
    result.error = "refused to connect to " + transfer->refused + ": not a public address";
  else if (transfer->tooLarge || code == CURLE_FILESIZE_EXCEEDED)
    result.error = "the answer is larger than " + std::to_string(limits.maxBytes) + " bytes";
  else if (code != CURLE_OK)
    result.error =
        transfer->error[0] != '\0' ? transfer->error : curl_easy_strerror(static_cast<CURLcode>(code));
  else if (result.status < 200 || result.status > 299)
    result.error = "HTTP status " + std::to_string(result.status);
  result.ok = result.error.empty();
  if (result.ok) result.body.swap(transfer->body);
  curl_multi_remove_handle(static_cast<CURLM*>(mMulti), transfer->easy);
  curl_easy_cleanup(transfer->easy);
  // The completion is taken out before erase destroys its Transfer and is called last, when the
  // list is consistent, so it may start another transfer. It must not destroy this HttpTransfers,
  // as runTurn() goes on using the multi handle.
  Completion done = std::move(transfer->done);
  mTransfers.erase(
      std::find_if(mTransfers.begin(), mTransfers.end(),
                   [transfer](const std::unique_ptr<Transfer>& t) { return t.get() == transfer; }));
  if (done) done(result);
}

}  // namespace ZelvoPlatform
