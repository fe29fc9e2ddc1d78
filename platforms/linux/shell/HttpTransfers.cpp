#include "shell/HttpTransfers.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>

#include "services/LinkAddress.h"

namespace ZelvoPlatform {

struct HttpTransfers::Transfer {
  CURL* easy = nullptr;
  std::vector<uint8_t> body;
  size_t maxBytes = 0;
  bool tooLarge = false;
  Completion done;
  char error[CURL_ERROR_SIZE] = {};
};

HttpTransfers::HttpTransfers() : mMulti(curl_multi_init()) {}

HttpTransfers::~HttpTransfers() {
  CURLM* multi = static_cast<CURLM*>(mMulti);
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
  if (length > transfer->maxBytes - transfer->body.size()) {
    transfer->tooLarge = true;
    return 0;  // ends the transfer
  }
  transfer->body.insert(transfer->body.end(), data, data + length);
  return length;
}

bool HttpTransfers::start(const std::string& address, Completion done, std::string& error) {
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
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpTransfers::onHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpTransfers::onBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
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
    finish(static_cast<Transfer*>(user), message->data.result);
  }
}

void HttpTransfers::finish(Transfer* transfer, int code) {
  Result result;
  curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &result.status);
  if (transfer->tooLarge || code == CURLE_FILESIZE_EXCEEDED)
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
  Completion done = std::move(transfer->done);
  mTransfers.erase(
      std::find_if(mTransfers.begin(), mTransfers.end(),
                   [transfer](const std::unique_ptr<Transfer>& t) { return t.get() == transfer; }));
  if (done) done(result);
}

}  // namespace ZelvoPlatform
