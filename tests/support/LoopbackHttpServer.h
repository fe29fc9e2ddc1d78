// A small HTTP/1.1 server on 127.0.0.1 for tests of the shell's downloads: fixed answers per
// path, each connection served on its own thread, bodies sent in pieces so that transfers
// running at once interleave. It stops by itself when destroyed.
#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ZelvoTest {

class LoopbackHttpServer {
public:
  struct Response {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool announceLength = true;  // false: no Content-Length, the end is the connection's close
    int pieceDelayMs = 0;        // between pieces of 1024 bytes
    bool stall = false;          // headers, then nothing until the server stops
    bool held = false;           // headers, then the body once release() is called
    long long announcedLength = -1;  // 0 or more: the Content-Length sent, whatever the body's
    long long resetAfter = -1;       // 0 or more: that many body bytes, then the connection reset
  };

  LoopbackHttpServer();
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // False when no port could be had.
  bool start();
  void route(const std::string& path, const Response& response);
  // The bodies that came with the requests (read up to their Content-Length), in order.
  std::vector<std::string> requestBodies();
  std::string url(const std::string& path) const;
  // The paths asked for, in order.
  std::vector<std::string> requests();
  // The heads of the requests (request line and header lines), in order.
  std::vector<std::string> requestHeads();
  // Held answers waiting for release() now.
  size_t heldCount();
  // Sends the bodies of the held answers, and of those to come.
  void release();

private:
  void acceptLoop();
  void serve(int connection);
  bool sendAll(int connection, const char* data, size_t length);
  std::string readBody(int connection, std::string& request, size_t headerEnd);

  int mListener = -1;
  int mPort = 0;
  std::atomic<bool> mStopping{false};
  std::mutex mMutex;
  std::map<std::string, Response> mRoutes;
  std::vector<std::string> mRequests;
  std::vector<std::string> mRequestHeads;
  std::thread mAcceptThread;
  std::vector<std::thread> mConnections;
  std::vector<std::string> mBodies;
  std::condition_variable mGate;
  bool mReleased = false;
  size_t mHeld = 0;
};

}  // namespace ZelvoTest
