/*
 * Sends one prepared call and interprets its property-list reply. The constructor turns the
 * parameters into a multipart POST request. The caller then either starts an asynchronous transfer
 * with returnTarget or reads the reply, which fetches it synchronously if none has arrived yet.
 * Both ways store the parsed reply in the object, and the accessors for status, reason and content
 * read it through response(), which also hands the login fields to the connection. A count shared
 * by the asynchronous calls drives the network activity indicator.
 */
#include "Network/classes/KVXBackendResponse.h"

#include <mutex>

#include "Network/classes/KVXBackendConnection.h"
#include "Network/classes/KVXDownloadHelper.h"
#include "Network/classes/KVXHTTPRequest.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyListSerialization.h"

using ZelvoPlatform::PlistValue;

namespace {

// The platform's "reload, ignoring local and remote cache data".
const int kIgnoreAllCaches = 4;
const long kFirstFailingStatus = 400;
// The code inside the reply's "status" dictionary, not an HTTP status.
const int64_t kSuccessCode = 1;

// Shared by the asynchronous calls of all responses; the lock also covers switching the indicator,
// so it cannot fall out of step with the count.
struct InFlight {
  std::mutex lock;
  int count = 0;
};

InFlight& inFlight() {
  static InFlight sInFlight;
  return sInFlight;
}

void append(std::vector<uint8_t>& body, const std::string& text) {
  body.insert(body.end(), text.begin(), text.end());
}

// Collects a synchronous transfer's answer.
class Collector : public ZelvoPlatform::URLConnectionDelegate {
public:
  void didReceiveResponse(const ZelvoPlatform::URLResponse& response) override {
    status = response.statusCode;
    // A transfer may report more than one response; only the body after the latest one counts.
    bytes.clear();
  }
  void didReceiveData(const uint8_t* data, size_t length) override {
    bytes.insert(bytes.end(), data, data + length);
  }

  long status = 0;
  std::vector<uint8_t> bytes;
};

}  // namespace

const char* const KVXBackendResponse::kBoundary = "ZAVI-87dae883c6039b244c0d341f45f8-SEP";

KVXBackendResponse::KVXBackendResponse(std::shared_ptr<KVXBackendConnection> connection,
                                       const PlistValue& postDictionary, const PlistValue& headers)
    : mParams(postDictionary), mConnection(std::move(connection)) {
  // Read through the member because the parameter has been moved from. The URL is taken now, so a
  // later setURL on the connection does not redirect this call.
  mRequest.url = mConnection->URL();
  mRequest.method = "POST";
  mRequest.cachePolicy = kIgnoreAllCaches;
  mRequest.setValueForHTTPHeaderField(std::string("multipart/form-data; boundary=") + kBoundary,
                                      "Content-Type");
  for (const auto& header : headers.asDictionary())
    mRequest.setValueForHTTPHeaderField(header.second.asString(), header.first);
  mRequest.body = multipartBody(mParams);
}

void KVXBackendResponse::set_params(const PlistValue& params) {
  mParams = params;
  // The request holds an encoded copy of the parameters, so it has to be rebuilt or the old ones
  // would be sent. Nothing is signed again here.
  mRequest.body = multipartBody(mParams);
}

// Each entry becomes a boundary line, a header, an empty line and the value; the closing boundary
// has two more dashes. An empty dictionary gives the closing line alone. The boundary must be the
// one named in the Content-Type header, hence the shared constant.
std::vector<uint8_t> KVXBackendResponse::multipartBody(const PlistValue& postDictionary) {
  std::vector<uint8_t> body;
  const std::string boundaryLine = std::string("--") + kBoundary + "\r\n";
  for (const auto& entry : postDictionary.asDictionary()) {
    append(body, boundaryLine);
    append(body, "Content-Disposition: form-data; name=\"" + entry.first + "\"");
    if (entry.second.type() == PlistValue::PV_Data) {
      append(body, "; filename=\"uplodedPhoto\"\r\nContent-Type: application/octet-stream\r\n\r\n");
      const std::vector<uint8_t>& bytes = entry.second.asData();
      body.insert(body.end(), bytes.begin(), bytes.end());
      append(body, "\r\n");
    } else {
      append(body, "\r\n\r\n" + KVXBackendConnection::textForm(entry.second) + "\r\n");
    }
  }
  append(body, std::string("--") + kBoundary + "--\r\n");
  return body;
}

int KVXBackendResponse::responseCount() {
  std::lock_guard<std::mutex> hold(inFlight().lock);
  return inFlight().count;
}

void KVXBackendResponse::returnTarget(Action action) {
  auto record = std::make_shared<CallRecord>();
  record->action = std::move(action);
  asyncFetchResponse(record);
}

void KVXBackendResponse::returnTarget(Action action, const PlistValue& userData) {
  auto record = std::make_shared<CallRecord>();
  record->action = std::move(action);
  record->userData = userData;
  asyncFetchResponse(record);
}

void KVXBackendResponse::ignoreReturn() {
  returnTarget([](const std::shared_ptr<KVXBackendResponse>&, const PlistValue&) {});
}

// Counts the call before starting it, so a completion can never bring the count below zero. This
// object must be owned by a shared pointer.
void KVXBackendResponse::asyncFetchResponse(const std::shared_ptr<CallRecord>& record) {
  {
    std::lock_guard<std::mutex> hold(inFlight().lock);
    ++inFlight().count;
    ZelvoPlatform::NetworkActivityIndicator::setVisible(true);
  }
  KVXDownloadHelper::sharedDownloadHelper().incrementDownloadCount();
  std::shared_ptr<KVXHTTPRequest> http = KVXHTTPRequest::dataWithRequest(mRequest);
  std::shared_ptr<KVXBackendResponse> self = shared_from_this();
  // Captures a shared pointer to this response, so the caller may drop its own while the transfer
  // runs. Both targets get the same closure, so either outcome reaches httpRequestDone and lowers
  // the counts.
  KVXHTTPRequest::Action done = [self, record](KVXHTTPRequest& request) {
    self->httpRequestDone(request, record);
  };
  http->setTarget(done, done);
  http->startRequest(mAuthUsername, mAuthPassword);
}

PlistValue KVXBackendResponse::parsedReply(const std::vector<uint8_t>& bytes) {
  PlistValue reply;
  std::string error;
  if (bytes.empty() || !ZelvoPlatform::readPropertyList(bytes.data(), bytes.size(), reply, error)) {
    // Drops whatever a failed parse left behind and makes an empty dictionary, so an unreadable
    // reply reads as one without fields: statusCode() gives 0 and ok() is false.
    reply = PlistValue();
    reply.dictionary();
  }
  return reply;
}

void KVXBackendResponse::httpRequestDone(KVXHTTPRequest& request, const std::shared_ptr<CallRecord>& record) {
  const PlistValue reply = parsedReply(request.data());
  asyncResponseDone(reply, record);
}

void KVXBackendResponse::asyncResponseDone(const PlistValue& reply,
                                           const std::shared_ptr<CallRecord>& record) {
  KVXDownloadHelper::sharedDownloadHelper().decrementDownloadCount();
  {
    std::lock_guard<std::mutex> hold(inFlight().lock);
    // With two calls in flight, the first to finish takes the count to 1 and the indicator stays;
    // the second takes it to 0 and hides it.
    if (--inFlight().count == 0) ZelvoPlatform::NetworkActivityIndicator::setVisible(false);
  }
  mReply = reply;
  // Has to be set before response(), which would otherwise start a blocking fetch.
  mHasReply = true;
  response();
  // mDontReturn silences only the action; the reply is stored and the login fields are updated all
  // the same.
  if (!mDontReturn && record->action) record->action(shared_from_this(), record->userData);
  // Releases what the action captured, which may include this response itself.
  record->action = nullptr;
}

void KVXBackendResponse::fetchResponseForRequest() {
  KVXDownloadHelper& helper = KVXDownloadHelper::sharedDownloadHelper();
  helper.incrementDownloadCount();
  Collector collector;
  ZelvoPlatform::URLError error;
  const bool sent = ZelvoPlatform::sendSynchronousRequest(mRequest, collector, error);
  helper.decrementDownloadCount();
  // A 500 with a readable body posts the notification and still has its reply stored; a 200 with
  // an unreadable body posts nothing.
  if (!sent || collector.status >= kFirstFailingStatus || collector.bytes.empty())
    ZelvoPlatform::NotificationCenter::defaultCenter().postNotification(
        kKVXBackendConnectionFailureNotification, nullptr);
  mReply = parsedReply(collector.bytes);
  mHasReply = true;
}

// Fetches anew on each call, even when a reply is stored, and does not pass the login fields on.
// The returned reference shows the newest reply after a later fetch.
const PlistValue& KVXBackendResponse::fetchResponseSyncronously() {
  fetchResponseForRequest();
  return mReply;
}

// Blocks for the transfer if no reply is stored yet, and so do the accessors built on it. Null
// means that the reply's top level is something other than a dictionary, such as an array.
const PlistValue* KVXBackendResponse::response() {
  if (!mHasReply) fetchResponseForRequest();
  mConnection->_processStandardResponseFields(mReply);
  return mReply.type() == PlistValue::PV_Dictionary ? &mReply : nullptr;
}

int64_t KVXBackendResponse::statusCode() {
  const PlistValue* reply = response();
  const PlistValue* status = reply == nullptr ? nullptr : reply->find("status");
  const PlistValue* code = status == nullptr ? nullptr : status->find("code");
  // A reply without a code gives 0, which ok() counts as failure.
  return code == nullptr ? 0 : code->asInteger();
}

bool KVXBackendResponse::ok() {
  return statusCode() == kSuccessCode;
}

std::string KVXBackendResponse::statusText() {
  const PlistValue* reply = response();
  const PlistValue* status = reply == nullptr ? nullptr : reply->find("status");
  const PlistValue* reason = status == nullptr ? nullptr : status->find("reason");
  return reason == nullptr ? std::string() : reason->asString();
}

const PlistValue* KVXBackendResponse::content() {
  const PlistValue* reply = response();
  const PlistValue* found = reply == nullptr ? nullptr : reply->find("content");
  // An empty text counts as no content, but an empty array or dictionary is returned as it is. The
  // pointer leads into the stored reply and is good only until that is replaced.
  if (found == nullptr || (found->type() == PlistValue::PV_String && found->asString().empty()))
    return nullptr;
  return found;
}
