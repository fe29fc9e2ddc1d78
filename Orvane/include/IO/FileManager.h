// Every content read goes through here: a request names a content path and a completion
// callback, and the manager walks a chain of handlers (lowest priority first), trying the
// device's tagged variants of the name in each. The callback is the only completion: a handler
// may answer after the request has returned. The manager owns only its default handler.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Containers/Callback.h"
#include "Containers/SharedPtr.h"
#include "Utilities/PropertyList.h"

namespace Orvane {

class FileManager {
public:
  enum PlatformPolicy { PP_TryPlatformTags = 0, PP_ExactName = 1 };
  enum ReadResult { kReadFound = 1, kReadNotFound = 3 };

  static const int DEFAULT_HANDLER_PRIORITY = 50;

  struct ReadFileCallbackParameters {
    int result;
    std::string path;
    char* buffer;  // new[]; the callback owns it and frees it with delete[]
    unsigned long length;
    std::string actualPath;
    std::string handlerName;
    const PropertyList* userData;
  };

  struct FileExistsCallbackParameters {
    std::string path;
    bool exists;
    std::string actualPath;
    std::string handlerName;
    const PropertyList* userData;
  };

  class FileHandler {
  public:
    virtual ~FileHandler() {}
    virtual void fileExists(const std::string& path, SharedPtr<Callback> callback,
                            const PropertyList& userData) = 0;
    virtual void readFile(const std::string& path, SharedPtr<Callback> callback,
                          const PropertyList& userData) = 0;
    virtual std::string getName() = 0;
  };

  class FH_StandardFileSystem;
  class FH_ZipFileSystem;

  // One request while a candidate name is with a handler. The handler, callback and userData
  // tell apart two requests that happen to wait on the same candidate at once.
  struct FileRecord {
    std::string originalPath;
    int tagIndex;
    PlatformPolicy policy;
    FileHandler* handler;
    const Callback* callback;
    const PropertyList* userData;
  };

  static FileManager* getInstancePtr();

  void addFileHandler(int priority, FileHandler* handler);
  void removeFileHandler(FileHandler* handler);

  void fileExists(const std::string& path, SharedPtr<Callback> callback, const PropertyList& userData,
                  PlatformPolicy policy = PP_TryPlatformTags);
  void readFile(const std::string& path, SharedPtr<Callback> callback, const PropertyList& userData,
                PlatformPolicy policy = PP_TryPlatformTags);

  void updatePlatformTags();

  // Reports from handlers, for the candidate name they were given.
  void _existSuccess(const std::string& candidate, FileHandler* handler);
  void _readSuccess(const std::string& candidate, FileHandler* handler);
  void _existFail(const std::string& candidate, FileHandler* handler, SharedPtr<Callback> callback,
                  const PropertyList& userData);
  void _readFail(const std::string& candidate, FileHandler* handler, SharedPtr<Callback> callback,
                 const PropertyList& userData);

  FH_StandardFileSystem* mDefaultHandler;

private:
  enum RequestKind { kExists, kRead };
  typedef std::multimap<std::string, FileRecord> PendingMap;

  FileManager();
  FileManager(const FileManager&) = delete;
  FileManager& operator=(const FileManager&) = delete;

  void startRequest(RequestKind kind, const std::string& path, const SharedPtr<Callback>& callback,
                    const PropertyList& userData, PlatformPolicy policy);
  void succeed(RequestKind kind, const std::string& candidate, FileHandler* handler);
  void fail(RequestKind kind, const std::string& candidate, FileHandler* handler,
            const SharedPtr<Callback>& callback, const PropertyList& userData);
  // Stores the record and hands the candidate to the handler.
  void ask(RequestKind kind, FileHandler* handler, const std::string& candidate, const FileRecord& record,
           const SharedPtr<Callback>& callback, const PropertyList& userData);
  void answerNotFound(RequestKind kind, const std::string& candidate, const SharedPtr<Callback>& callback,
                      const PropertyList& userData);
  PendingMap::iterator findRecord(PendingMap& pending, const std::string& candidate, FileHandler* handler,
                                  const Callback* callback, const PropertyList* userData);
  FileHandler* handlerAfter(FileHandler* handler) const;
  std::string candidateFor(const std::string& path, int tagIndex) const;
  PendingMap& pendingFor(RequestKind kind) { return kind == kExists ? mPendingExists : mPendingReads; }

  static FileManager* sInstance;

  std::multimap<int, FileHandler*> mHandlers;
  PendingMap mPendingExists;
  PendingMap mPendingReads;
  std::vector<std::string> mPlatformTags;
};

}  // namespace Orvane

// The default handler is public; callers that add base paths to it need its definition.
#include "IO/FH_StandardFileSystem.h"
