// Downloads over HTTP(S) on the main thread through one libcurl multi handle, polled once a run
// loop turn and never waited on. Only http and https are fetched, redirects too (at most five);
// each transfer has its own buffer, a time limit and a size limit that holds also when the
// server announces no length. A redirect's own body never reaches the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/TurnSource.h"

namespace ZelvoPlatform {

class HttpTransfers : public TurnSource {
public:
  struct Limits {
    long timeoutSeconds = 60;
    size_t maxBytes = 16u * 1024u * 1024u;
    long maxRedirects = 5;
  };
  struct Result {
    bool ok = false;
    long status = 0;
    std::string error;  // why it failed; empty on success
    std::vector<uint8_t> body;
  };
  typedef std::function<void(Result& result)> Completion;

  HttpTransfers();
  ~HttpTransfers() override;
  HttpTransfers(const HttpTransfers&) = delete;
  HttpTransfers& operator=(const HttpTransfers&) = delete;

  // False, with the reason, for an address that is not http or https or a transfer libcurl
  // refuses; the completion is then never called.
  bool start(const std::string& address, Completion done, std::string& error);
  void runTurn() override;
  size_t running() const { return mTransfers.size(); }

  Limits limits;

private:
  struct Transfer;
  static size_t onHeader(char* data, size_t size, size_t count, void* transfer);
  static size_t onBody(char* data, size_t size, size_t count, void* transfer);
  void finish(Transfer* transfer, int code);

  void* mMulti;  // CURLM
  std::vector<std::unique_ptr<Transfer>> mTransfers;
};

}  // namespace ZelvoPlatform
