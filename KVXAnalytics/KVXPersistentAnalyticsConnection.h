// The outbound queue of analytics calls: every event becomes a signed call that is sent at once
// when posting is allowed and stays queued until the endpoint answers it with success. The
// unanswered calls are saved to "analyticsQueue.plist" in the caches folder at background and
// end, and restored and resent at the next start. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/PlistValue.h"

class KVXBackendConnection;
class KVXBackendResponse;

class KVXPersistentAnalyticsConnection {
public:
  static const char* const kQueueFileName;
  static const char* const kSessionIdentifierKey;
  static const char* const kFirstTimeUserKey;
  static const uint64_t kMaxQueueFileBytes = 524288;
  static const double kForegroundFlushDelay;

  // Restores the saved queue at once and becomes the shared queue. A null connection is a
  // programming error: logged, and the queue stays inert.
  explicit KVXPersistentAnalyticsConnection(std::shared_ptr<KVXBackendConnection> connection);
  ~KVXPersistentAnalyticsConnection();
  KVXPersistentAnalyticsConnection(const KVXPersistentAnalyticsConnection&) = delete;
  KVXPersistentAnalyticsConnection& operator=(const KVXPersistentAnalyticsConnection&) = delete;

  // Null, logged, when none exists.
  static KVXPersistentAnalyticsConnection* sharedAnalyticsConnection();

  std::shared_ptr<KVXBackendResponse> analyticsStart(const std::string& name);
  // Without a context: no "data"; with a null one: an empty "data".
  std::shared_ptr<KVXBackendResponse> analyticsEvent(const std::string& name);
  std::shared_ptr<KVXBackendResponse> analyticsEvent(const std::string& name,
                                                     const ZelvoPlatform::PlistValue& context);
  std::shared_ptr<KVXBackendResponse> analyticsEvent(const std::string& name,
                                                     const ZelvoPlatform::PlistValue& context,
                                                     const ZelvoPlatform::PlistValue& fields);
  // Null after the first in a process.
  std::shared_ptr<KVXBackendResponse> analyticsEnd(const std::string& name);

  void flushQueue();
  void saveQueue();
  void restoreQueue();
  void timedQueueFlush() { flushQueue(); }

  bool canPost() const { return mCanPost; }
  void setCanPost(bool canPost) { mCanPost = canPost; }

  std::string cacheDirectory();
  std::string persistentAnalyticsFilePath();
  void removePersistentAnalyticsFile();

  void _addResponseToOutboundQueue(const std::shared_ptr<KVXBackendResponse>& call);
  void _handleReturnResponse(const std::shared_ptr<KVXBackendResponse>& call);

  const std::vector<std::shared_ptr<KVXBackendResponse>>& outboundQueue() const { return mOutboundQueue; }
  const std::string& sessionID() const { return mSessionID; }

private:
  std::shared_ptr<KVXBackendResponse> event(const std::string& name, const std::string* context,
                                            const ZelvoPlatform::PlistValue& fields);
  void send(const std::shared_ptr<KVXBackendResponse>& call);
  bool isQueued(const ZelvoPlatform::PlistValue& params) const;
  void restoreFromFile();

  std::vector<std::shared_ptr<KVXBackendResponse>> mOutboundQueue;
  std::string mSessionID;
  std::shared_ptr<KVXBackendConnection> mBackendConnection;
  bool mCanPost = false;
  bool mEnded = false;
  std::string mCacheDirectory;
  std::string mFilePath;
  uint64_t mFlushTimer = 0;
  // Completions of calls still in flight after the queue is gone find it expired.
  std::shared_ptr<KVXPersistentAnalyticsConnection*> mAlive;
};
