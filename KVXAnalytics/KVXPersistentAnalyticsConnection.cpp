/*
 * Holds analytics requests until the server accepts them. An event becomes a call, is sent if
 * posting is allowed and joins the outbound queue; an answer that is ok takes it out, and a failed
 * one leaves it for a later flush. saveQueue writes the waiting calls' parameters to a property
 * list in the caches folder, and restoreQueue reads them back in a later process. The session
 * identifier kept in the user defaults tells such a new process from a mere return to the
 * foreground.
 */
#include "KVXPersistentAnalyticsConnection.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "KVXJSON.h"
#include "KVXServices.h"
#include "Network/classes/KVXBackendConnection.h"
#include "Network/classes/KVXBackendResponse.h"
#include "Network/classes/utility/KVXUIDevice.h"
#include "Utilities/Logger.h"
#include "foundation/FileSystem.h"
#include "foundation/MainThread.h"
#include "foundation/PropertyListSerialization.h"

using ZelvoPlatform::PlistValue;

namespace {

const char* const kKVXPersistentAnalyticsConnectionTag = "KVX";
const char* const kLibraryVersion = "3.0.1";
// Not owned. Points to the queue most recently constructed with a backend connection, until that
// queue is destroyed.
KVXPersistentAnalyticsConnection* sSharedQueue = nullptr;

// An event is identified by its method and timestamp together, so two of one name with the same
// timestamp count as one. Parameters lacking either field match nothing.
bool sameEvent(const PlistValue& a, const PlistValue& b) {
  const PlistValue* methodA = a.find("method");
  const PlistValue* methodB = b.find("method");
  const PlistValue* stampA = a.find("timestamp");
  const PlistValue* stampB = b.find("timestamp");
  return methodA != nullptr && methodB != nullptr && stampA != nullptr && stampB != nullptr &&
         methodA->asString() == methodB->asString() && stampA->asString() == stampB->asString();
}

}  // namespace

const char* const KVXPersistentAnalyticsConnection::kQueueFileName = "analyticsQueue.plist";
// Spelled so in every installed game's defaults.
const char* const KVXPersistentAnalyticsConnection::kSessionIdentifierKey = "SessionIdentifer";
// An empty value under this key means a new user; the first start event sets it to "1".
const char* const KVXPersistentAnalyticsConnection::kFirstTimeUserKey = "KVXFirstTimeUser";
const double KVXPersistentAnalyticsConnection::kForegroundFlushDelay = 3.0;

// Without a connection the object exists but stays idle: it restores nothing, does not become the
// shared queue, and its event methods return null. mAlive holds a pointer to this object, and the
// callbacks keep weak references to it.
KVXPersistentAnalyticsConnection::KVXPersistentAnalyticsConnection(
    std::shared_ptr<KVXBackendConnection> connection)
    : mBackendConnection(std::move(connection)),
      mAlive(std::make_shared<KVXPersistentAnalyticsConnection*>(this)) {
  if (!mBackendConnection) {
    Orvane::Logger::printf(kKVXPersistentAnalyticsConnectionTag, Orvane::Logger::FATAL,
                           "FAIL: initWithBackendConnection: called with a nil parameter!\n");
    return;
  }
  // Has to be set before restoreQueue, which compares it with the stored identifier to choose
  // between the file and the queue in memory.
  mSessionID = mBackendConnection->sessionID();
  restoreQueue();
  sSharedQueue = this;
}

KVXPersistentAnalyticsConnection::~KVXPersistentAnalyticsConnection() {
  if (mFlushTimer != 0) ZelvoPlatform::MainThread::cancelPerform(mFlushTimer);
  // A newer queue may have taken the place since, and it must stay the shared one.
  if (sSharedQueue == this) sSharedQueue = nullptr;
}

KVXPersistentAnalyticsConnection* KVXPersistentAnalyticsConnection::sharedAnalyticsConnection() {
  if (sSharedQueue == nullptr)
    Orvane::Logger::printf(kKVXPersistentAnalyticsConnectionTag, Orvane::Logger::FATAL,
                           "FAIL: initWithBackendConnection: called with a nil parameter!\n");
  return sSharedQueue;
}

// The answer may arrive after the queue is gone. The callback therefore holds a weak reference,
// and when it can no longer be locked the answer is dropped.
void KVXPersistentAnalyticsConnection::send(const std::shared_ptr<KVXBackendResponse>& call) {
  std::weak_ptr<KVXPersistentAnalyticsConnection*> alive = mAlive;
  call->returnTarget([alive](const std::shared_ptr<KVXBackendResponse>& answered, const PlistValue&) {
    if (std::shared_ptr<KVXPersistentAnalyticsConnection*> queue = alive.lock())
      (*queue)->_handleReturnResponse(answered);
  });
}

// The call joins the queue whether or not it is sent, so an event logged while posting is not
// allowed waits there for flushQueue or for the saved file.
std::shared_ptr<KVXBackendResponse> KVXPersistentAnalyticsConnection::event(const std::string& name,
                                                                            const std::string* context,
                                                                            const PlistValue& fields) {
  if (!mBackendConnection) return nullptr;
  std::shared_ptr<KVXBackendResponse> call =
      mBackendConnection->callAnalyticsRemoteMethod(name, context, fields);
  if (mCanPost) send(call);
  _addResponseToOutboundQueue(call);
  return call;
}

std::shared_ptr<KVXBackendResponse> KVXPersistentAnalyticsConnection::analyticsEvent(
    const std::string& name) {
  return event(name, nullptr, PlistValue());
}

std::shared_ptr<KVXBackendResponse> KVXPersistentAnalyticsConnection::analyticsEvent(
    const std::string& name, const PlistValue& context) {
  return analyticsEvent(name, context, PlistValue());
}

// The context is sent as one text. A null context value gives an empty text, which is still passed
// on as the "data" field.
std::shared_ptr<KVXBackendResponse> KVXPersistentAnalyticsConnection::analyticsEvent(
    const std::string& name, const PlistValue& context, const PlistValue& fields) {
  const std::string text = KVXJSON::JSONStringFromDictionary(context);
  return event(name, &text, fields);
}

std::shared_ptr<KVXBackendResponse> KVXPersistentAnalyticsConnection::analyticsStart(
    const std::string& name) {
  if (!mBackendConnection) return nullptr;
  KVXUserDefaults* defaults = KVXServices::defaults();
  const KVXSettings settings = KVXServices::settings();
  KVXUIDevice& device = KVXUIDevice::currentDevice();
  const KVXUIDevice::Facts facts = device.facts();
  PlistValue parameters;
  parameters["app_version"] = settings.bundleVersion;
  parameters["KVXLibVersion"] = kLibraryVersion;
  parameters["bundle_id"] = settings.bundleIdentifier;
  parameters["model"] = facts.model;
  parameters["os_version"] = facts.systemVersion;
  parameters["machine"] = device.machineIdentifier();
  parameters["tag"] = "clicked_link";
  // Without user defaults there is nothing to remember a start by, so the user is reported as new.
  const bool newUser = defaults == nullptr || defaults->stringForKey(kFirstTimeUserKey).empty();
  parameters["is_new_user"] = newUser ? 1 : 0;
  parameters["session_hash"] = mSessionID;
  std::shared_ptr<KVXBackendResponse> call =
      mBackendConnection->callInitialAnalyticsRemoteMethod(name, parameters);
  if (mCanPost) send(call);
  _addResponseToOutboundQueue(call);
  // Marked after the value has been read and the call made, so the first start reports 1 and later
  // ones 0. The mark does not wait for the server's answer.
  if (defaults != nullptr) {
    defaults->setString(kFirstTimeUserKey, "1");
    defaults->synchronize();
  }
  return call;
}

// mEnded limits the end event to one for the life of this queue; later calls return null. The call
// is sent without consulting mCanPost.
std::shared_ptr<KVXBackendResponse> KVXPersistentAnalyticsConnection::analyticsEnd(const std::string& name) {
  if (mEnded || !mBackendConnection) return nullptr;
  mEnded = true;
  std::shared_ptr<KVXBackendResponse> call = mBackendConnection->callAnalyticsRemoteMethod(name, nullptr);
  send(call);
  _addResponseToOutboundQueue(call);
  return call;
}

bool KVXPersistentAnalyticsConnection::isQueued(const PlistValue& params) const {
  for (const auto& queued : mOutboundQueue)
    if (sameEvent(queued->_params(), params)) return true;
  return false;
}

// A call whose method and timestamp match a waiting one is not added again.
void KVXPersistentAnalyticsConnection::_addResponseToOutboundQueue(
    const std::shared_ptr<KVXBackendResponse>& call) {
  if (!isQueued(call->_params())) mOutboundQueue.push_back(call);
}

// An answer that is not ok changes nothing, which is what keeps the call for another attempt.
// Calls are matched by identity, not by their parameters, and the loop must end at the erase
// because it invalidates the iterator.
void KVXPersistentAnalyticsConnection::_handleReturnResponse(
    const std::shared_ptr<KVXBackendResponse>& call) {
  if (!call->ok()) return;
  for (auto at = mOutboundQueue.begin(); at != mOutboundQueue.end(); ++at) {
    if (*at == call) {
      mOutboundQueue.erase(at);
      return;
    }
  }
}

// Calls still waiting for their answer go again too.
void KVXPersistentAnalyticsConnection::flushQueue() {
  if (!mCanPost) return;
  // Works on a copy, because an answer handled during the loop would erase from mOutboundQueue and
  // invalidate the iteration.
  const std::vector<std::shared_ptr<KVXBackendResponse>> queued = mOutboundQueue;
  for (const auto& call : queued) send(call);
}

std::string KVXPersistentAnalyticsConnection::cacheDirectory() {
  if (mCacheDirectory.empty()) mCacheDirectory = ZelvoPlatform::FoundationFolders::caches();
  return mCacheDirectory;
}

// Creates the folder on the way and remembers the path once it has one. With no cache folder the
// result stays empty and the next call tries again, so callers have to test for it.
std::string KVXPersistentAnalyticsConnection::persistentAnalyticsFilePath() {
  if (mFilePath.empty()) {
    const std::string folder = cacheDirectory();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!folder.empty()) mFilePath = folder + "/" + kQueueFileName;
  }
  return mFilePath;
}

void KVXPersistentAnalyticsConnection::removePersistentAnalyticsFile() {
  const std::string path = persistentAnalyticsFilePath();
  std::error_code error;
  // remove also returns false when there was no file, so the message appears after a save that had
  // nothing to write.
  if (path.empty() || !std::filesystem::remove(path, error))
    Orvane::Logger::printf(kKVXPersistentAnalyticsConnectionTag, Orvane::Logger::ERROR,
                           "Error removing persistent analytics queue file at path %s\n", path.c_str());
}

// The session identifier is stored even when the queue is empty, since restoreQueue needs it to
// recognise its own process on the return to the foreground.
void KVXPersistentAnalyticsConnection::saveQueue() {
  KVXUserDefaults* defaults = KVXServices::defaults();
  if (defaults != nullptr) {
    defaults->setString(kSessionIdentifierKey, mSessionID);
    defaults->synchronize();
  }
  if (mOutboundQueue.empty()) return;
  const std::string path = persistentAnalyticsFilePath();
  if (path.empty()) {
    Orvane::Logger::printf(kKVXPersistentAnalyticsConnectionTag, Orvane::Logger::ERROR,
                           "ERROR getting persistent analytics file path. %s\n", cacheDirectory().c_str());
    return;
  }
  PlistValue stored;
  PlistValue::Array& calls = stored.array();
  // Only the parameters are stored. Credentials are not written from here; they are added again
  // when a call is rebuilt.
  for (const auto& call : mOutboundQueue) calls.push_back(call->_params());
  std::string error;
  if (!ZelvoPlatform::writePropertyListFile(path, stored, ZelvoPlatform::PF_Binary, error))
    Orvane::Logger::printf(kKVXPersistentAnalyticsConnectionTag, Orvane::Logger::ERROR,
                           "Error creating persistent analytics queue data: %s\n", error.c_str());
}

// If the stored identifier is this session's, the calls are still in memory and reading the file
// would double them, so it is deleted and a flush is scheduled. Otherwise the file comes from an
// earlier process and its calls are taken over.
void KVXPersistentAnalyticsConnection::restoreQueue() {
  if (!mBackendConnection) return;
  KVXUserDefaults* defaults = KVXServices::defaults();
  if (defaults != nullptr && !mSessionID.empty() &&
      defaults->stringForKey(kSessionIdentifierKey) == mSessionID) {
    // Saved by this process, whose queue is still here.
    removePersistentAnalyticsFile();
    // A second return to the foreground within the delay replaces the pending flush, leaving one
    // timer.
    if (mFlushTimer != 0) ZelvoPlatform::MainThread::cancelPerform(mFlushTimer);
    std::weak_ptr<KVXPersistentAnalyticsConnection*> alive = mAlive;
    // The timer number is reset to 0 before the flush, so that nothing later tries to cancel a
    // timer that has already fired.
    mFlushTimer = ZelvoPlatform::MainThread::performAfterDelay(kForegroundFlushDelay, [alive] {
      if (std::shared_ptr<KVXPersistentAnalyticsConnection*> queue = alive.lock()) {
        (*queue)->mFlushTimer = 0;
        (*queue)->timedQueueFlush();
      }
    });
    return;
  }
  restoreFromFile();
}

// The file is read, then deleted, and only then parsed, so damaged contents are not met again at
// the next launch. From there on the calls live in memory until the next saveQueue.
void KVXPersistentAnalyticsConnection::restoreFromFile() {
  const std::string path = persistentAnalyticsFilePath();
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) return;
  const uint64_t size = std::filesystem::file_size(path, error);
  std::vector<uint8_t> bytes;
  // The size is checked before reading, so an oversized file is never loaded into memory.
  if (!error && size <= kMaxQueueFileBytes) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  removePersistentAnalyticsFile();
  // Taken before the loop adds to the queue. If it was empty at this point, the stored calls are
  // accepted without a duplicate check.
  const bool hadCalls = !mOutboundQueue.empty();
  if (error || size > kMaxQueueFileBytes) {
    mOutboundQueue.clear();
    return;
  }
  PlistValue stored;
  std::string readError;
  // An empty or unreadable file leaves the queue in memory as it was.
  if (bytes.empty() || !ZelvoPlatform::readPropertyList(bytes.data(), bytes.size(), stored, readError))
    return;
  for (const PlistValue& params : stored.asArray()) {
    // Entries that are not dictionaries cannot be requests and are skipped, as are those already
    // waiting when the queue had calls.
    if (params.type() != PlistValue::PV_Dictionary || (hadCalls && isQueued(params))) continue;
    // Rebuilt from the stored parameters, so the event keeps its original timestamp instead of
    // getting that of the restart.
    std::shared_ptr<KVXBackendResponse> call =
        mBackendConnection->_callAnalyticsRemoteMethodWithPOSTData(params);
    send(call);
    mOutboundQueue.push_back(call);
  }
}
