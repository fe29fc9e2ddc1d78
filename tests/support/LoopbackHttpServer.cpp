/*
 * Answers HTTP requests from a table of prepared responses and records what was asked. One thread
 * accepts connections and starts another for each, which reads a request, looks up its path, sends
 * the answer with the delays or breaks the response asks for, and closes. The mutex guards the
 * routes, the records and the gate for held answers; the stop flag is atomic, so that loops can
 * poll it without the lock. Waits on sockets are cut into 20 ms steps so that destruction is
 * noticed soon.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace ZelvoTest {

namespace {

const char* reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 302:
      return "Found";
    case 304:
      return "Not Modified";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

void sleepMs(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() = default;

LoopbackHttpServer::~LoopbackHttpServer() {
  {
    std::lock_guard<std::mutex> lock(mMutex);
    // Set under the mutex, so that a held connection cannot test the flag, miss the change and
    // then sleep through the notification.
    mStopping = true;
  }
  mGate.notify_all();
  // The accept thread is joined first because it alone adds to mConnections; after that the vector
  // can be walked without a lock. The listener is closed last, as that thread polls it.
  if (mAcceptThread.joinable()) mAcceptThread.join();
  for (auto& thread : mConnections) thread.join();
  if (mListener >= 0) close(mListener);
}

bool LoopbackHttpServer::start() {
  mListener = socket(AF_INET, SOCK_STREAM, 0);
  if (mListener < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free one, which getsockname then reports, so servers running
  // side by side do not collide.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(mListener, 16) != 0 ||
      getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return false;
  // Set before the thread starts; url() gives a usable address only after this.
  mPort = ntohs(address.sin_port);
  mAcceptThread = std::thread([this] { acceptLoop(); });
  return true;
}

void LoopbackHttpServer::route(const std::string& path, const Response& response) {
  std::lock_guard<std::mutex> lock(mMutex);
  mRoutes[path] = response;
}

std::string LoopbackHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(mPort) + path;
}

std::vector<std::string> LoopbackHttpServer::requests() {
  std::lock_guard<std::mutex> lock(mMutex);
  return mRequests;
}

std::vector<std::string> LoopbackHttpServer::requestHeads() {
  std::lock_guard<std::mutex> lock(mMutex);
  return mRequestHeads;
}

void LoopbackHttpServer::acceptLoop() {
  while (!mStopping) {
    pollfd wait{mListener, POLLIN, 0};
    if (poll(&wait, 1, 20) <= 0) continue;
    const int connection = accept(mListener, nullptr, nullptr);
    if (connection < 0) continue;
    mConnections.emplace_back([this, connection] { serve(connection); });
  }
}

bool LoopbackHttpServer::sendAll(int connection, const char* data, size_t length) {
  while (length > 0) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that has
    // gone into an error return instead of a SIGPIPE that would end the test program.
    const ssize_t sent = send(connection, data, length, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    length -= static_cast<size_t>(sent);
  }
  return true;
}

std::vector<std::string> LoopbackHttpServer::requestBodies() {
  std::lock_guard<std::mutex> lock(mMutex);
  return mBodies;
}

// A posting client is answered only after its whole body came: closing on unread bytes would
// reset the connection under the answer.
std::string LoopbackHttpServer::readBody(int connection, std::string& request, size_t headerEnd) {
  std::string head = request.substr(0, headerEnd);
  // Header names may come in any case, so the search runs on a lowercased copy; the request itself
  // stays as it came.
  for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const size_t field = head.find("\r\ncontent-length:");
  if (field == std::string::npos) return std::string();
  // 17 is the length of the searched text, line break and colon included; strtoul skips the blank
  // that follows.
  const size_t length = static_cast<size_t>(std::strtoul(head.c_str() + field + 17, nullptr, 10));
  // A client that sent this header may hold its body back until it is told to go on.
  if (head.find("\r\nexpect: 100-continue") != std::string::npos) {
    const char* proceed = "HTTP/1.1 100 Continue\r\n\r\n";
    sendAll(connection, proceed, std::strlen(proceed));
  }
  const size_t bodyStart = headerEnd + 4;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  char buffer[2048];
  // The first reads may have brought part of the body already, so the total is what counts: with
  // the head ending at 60 and a length of 10, the body starts at 64 and reading stops at 74 bytes.
  // A timeout or a closed connection yields what has come so far.
  while (request.size() < bodyStart + length && std::chrono::steady_clock::now() < deadline && !mStopping) {
    pollfd wait{connection, POLLIN, 0};
    if (poll(&wait, 1, 20) <= 0) continue;
    const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    request.append(buffer, static_cast<size_t>(got));
  }
  return request.size() > bodyStart ? request.substr(bodyStart, length) : std::string();
}

void LoopbackHttpServer::serve(int connection) {
  std::string request;
  char buffer[2048];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < deadline &&
         !mStopping) {
    pollfd wait{connection, POLLIN, 0};
    if (poll(&wait, 1, 20) <= 0) continue;
    const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    request.append(buffer, static_cast<size_t>(got));
  }
  // The path lies between the first two spaces: in "GET /a.zip HTTP/1.1" they are at 3 and 10,
  // which gives 6 characters from 4. Without both, the path is empty.
  const size_t space = request.find(' ');
  const size_t end = space == std::string::npos ? space : request.find(' ', space + 1);
  const std::string path =
      end == std::string::npos ? std::string() : request.substr(space + 1, end - space - 1);
  const size_t headerEnd = request.find("\r\n\r\n");
  const std::string body =
      headerEnd == std::string::npos ? std::string() : readBody(connection, request, headerEnd);
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mBodies.push_back(body);
  }

  Response response;
  response.status = 404;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mRequests.push_back(path);
    mRequestHeads.push_back(request.substr(0, request.find("\r\n\r\n")));
    const auto found = mRoutes.find(path);
    // Copied, so that the lock is not held while the answer is sent and a route may change
    // meanwhile.
    if (found != mRoutes.end()) response = found->second;
  }
  std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + reason(response.status) + "\r\n";
  for (const auto& header : response.headers) head += header.first + ": " + header.second + "\r\n";
  if (response.announceLength)
    head += "Content-Length: " +
            std::to_string(response.announcedLength >= 0 ? static_cast<size_t>(response.announcedLength)
                                                         : response.body.size()) +
            "\r\n";
  head += "Connection: close\r\n\r\n";
  bool open = sendAll(connection, head.data(), head.size());
  if (response.stall) {
    while (!mStopping) sleepMs(10);
    open = false;
  }
  if (response.held) {
    std::unique_lock<std::mutex> lock(mMutex);
    ++mHeld;
    // Waiting gives up the mutex, so other connections go on. Once mReleased is set, later held
    // answers pass straight through.
    mGate.wait(lock, [this] { return mReleased || mStopping; });
    --mHeld;
    open = open && !mStopping;
  }
  const size_t sent = response.resetAfter >= 0
                          ? std::min(response.body.size(), static_cast<size_t>(response.resetAfter))
                          : response.body.size();
  // Each piece is at most 1024 bytes: a body of 3000 with resetAfter 1500 goes out as 1024 and
  // 476.
  for (size_t at = 0; open && at < sent; at += 1024) {
    open = sendAll(connection, response.body.data() + at, std::min<size_t>(1024, sent - at));
    if (response.pieceDelayMs > 0) sleepMs(response.pieceDelayMs);
  }
  if (response.resetAfter >= 0) {
    // A close with no lingering sends a reset instead of the end of the stream.
    linger abort{1, 0};
    setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    close(connection);
    return;
  }
  shutdown(connection, SHUT_RDWR);
  close(connection);
}

// Lets a test wait until its transfers have reached the gate before it acts or calls release().
size_t LoopbackHttpServer::heldCount() {
  std::lock_guard<std::mutex> lock(mMutex);
  return mHeld;
}

void LoopbackHttpServer::release() {
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mReleased = true;
  }
  mGate.notify_all();
}

}  // namespace ZelvoTest
