// A file handler that behaves like the cloud-folder handler: it takes a request, returns, and
// answers only when the test calls answerPending(). Also usable answering at once, with every
// candidate it is asked for recorded. Files are served from memory.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "IO/FileManager.h"

namespace ZelvoTest {

class DeferredFileHandler : public Orvane::FileManager::FileHandler {
public:
  explicit DeferredFileHandler(bool deferred = true, const std::string& name = "DEFERRED")
      : mDeferred(deferred), mName(name) {}

  void fileExists(const std::string& path, Orvane::SharedPtr<Orvane::Callback> callback,
                  const Orvane::PropertyList& userData) override;
  void readFile(const std::string& path, Orvane::SharedPtr<Orvane::Callback> callback,
                const Orvane::PropertyList& userData) override;
  std::string getName() override { return mName; }

  // Answers every request taken so far (and those that the answers start), oldest first, or
  // newest first to deliver in the reverse of the request order.
  void answerPending(bool newestFirst = false);
  size_t pendingCount() const { return mPending.size(); }

  std::map<std::string, std::string> mFiles;  // candidate name -> content
  std::vector<std::string> mAsked;            // every candidate, in the order it was given

private:
  struct Request {
    bool read;
    std::string path;
    Orvane::SharedPtr<Orvane::Callback> callback;
    const Orvane::PropertyList* userData;
  };
  void answer(const Request& request);

  bool mDeferred;
  std::string mName;
  std::vector<Request> mPending;
};

}  // namespace ZelvoTest
