// One remote call of a KVXBackendConnection: the prepared multipart POST, its reply once fetched,
// and the questions asked of the reply. Sent asynchronously (the action runs once on the main
// thread when the call ends, successful or not) or synchronously; it can be sent again. An
// asynchronous call stays alive until its action has run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/PlistValue.h"
#include "foundation/URLLoading.h"

class KVXBackendConnection;
class KVXHTTPRequest;

class KVXBackendResponse : public std::enable_shared_from_this<KVXBackendResponse> {
public:
  // userData is null unless the sender gave some.
  typedef std::function<void(const std::shared_ptr<KVXBackendResponse>& call,
                             const ZelvoPlatform::PlistValue& userData)>
      Action;

  static const char* const kBoundary;

  // headers: a dictionary of extra header fields, or null.
  KVXBackendResponse(std::shared_ptr<KVXBackendConnection> connection,
                     const ZelvoPlatform::PlistValue& postDictionary,
                     const ZelvoPlatform::PlistValue& headers = ZelvoPlatform::PlistValue());

  // Any thread; the action runs on the main thread.
  void returnTarget(Action action);
  void returnTarget(Action action, const ZelvoPlatform::PlistValue& userData);
  void ignoreReturn();
  const ZelvoPlatform::PlistValue& fetchResponseSyncronously();

  // The reply dictionary, fetched synchronously when none is held yet; null when the reply is
  // no dictionary. Every read passes the standard fields to the connection.
  const ZelvoPlatform::PlistValue* response();
  bool ok();
  int64_t statusCode();
  std::string statusText();
  // Null when absent or an empty text.
  const ZelvoPlatform::PlistValue* content();

  // The transfer runs to its end all the same; only the action is dropped.
  void cancel() { mDontReturn = true; }
  void clearReturnTarget() { mDontReturn = true; }

  const std::shared_ptr<KVXBackendConnection>& connection() const { return mConnection; }
  const ZelvoPlatform::URLRequest& request() const { return mRequest; }
  std::shared_ptr<void> object() const { return mObject; }
  void setObject(std::shared_ptr<void> object) { mObject = std::move(object); }
  const ZelvoPlatform::PlistValue& _params() const { return mParams; }
  void set_params(const ZelvoPlatform::PlistValue& params);
  const std::string& authUsername() const { return mAuthUsername; }
  void setAuthUsername(const std::string& name) { mAuthUsername = name; }
  const std::string& authPassword() const { return mAuthPassword; }
  void setAuthPassword(const std::string& password) { mAuthPassword = password; }

  static std::vector<uint8_t> multipartBody(const ZelvoPlatform::PlistValue& postDictionary);
  // The process-wide count of asynchronous calls in flight.
  static int responseCount();

private:
  struct CallRecord {
    Action action;
    ZelvoPlatform::PlistValue userData;
  };

  void asyncFetchResponse(const std::shared_ptr<CallRecord>& record);
  void httpRequestDone(KVXHTTPRequest& request, const std::shared_ptr<CallRecord>& record);
  void asyncResponseDone(const ZelvoPlatform::PlistValue& reply, const std::shared_ptr<CallRecord>& record);
  void fetchResponseForRequest();
  static ZelvoPlatform::PlistValue parsedReply(const std::vector<uint8_t>& bytes);

  ZelvoPlatform::URLRequest mRequest;
  bool mHasReply = false;
  ZelvoPlatform::PlistValue mReply;
  ZelvoPlatform::PlistValue mParams;
  std::shared_ptr<KVXBackendConnection> mConnection;
  std::shared_ptr<void> mObject;
  bool mDontReturn = false;
  std::string mAuthUsername;
  std::string mAuthPassword;
};
