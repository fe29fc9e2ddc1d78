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
  // Which hosts a transfer may connect to. PublicOnly is checked on every address the transfer
  // actually connects to (after each lookup, for each redirect), goes through no proxy and shares
  // no connection: loopback, link-local, private and other non-public addresses are refused.
  enum class Reach { Any, PublicOnly };

  HttpTransfers();
  ~HttpTransfers() override;
  HttpTransfers(const HttpTransfers&) = delete;
  HttpTransfers& operator=(const HttpTransfers&) = delete;

  // False, with the reason, for an address that is not http or https or a transfer libcurl
  // refuses; the completion is then never called.
  bool start(const std::string& address, Completion done, std::string& error, Reach reach = Reach::Any);
  // An address of the public internet: none of the loopback, link-local, private, shared,
  // multicast, documentation or reserved ranges (IPv4, IPv6 and IPv4 inside IPv6).
  static bool isPublicAddress(const void* sockaddr, size_t length);
  // curl's socket opening of a PublicOnly transfer: no socket for an address that is not public.
  static int openSocket(void* transfer, int purpose, void* address);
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
