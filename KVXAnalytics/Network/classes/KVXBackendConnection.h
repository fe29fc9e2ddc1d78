// One signed connection to a service URL of the maker's backend: the application key and secret,
// the device's scrambled identifiers and a session identifier made at creation. It builds signed
// remote calls (KVXBackendResponse, unsent until the caller sends them); its analytics category
// (KVXBackendConnectionAnalytics.cpp) builds the analytics endpoint's requests. Connections are
// shared: every call holds its connection. Main thread, except where a call says otherwise.
#pragma once

#include <memory>
#include <string>

#include "foundation/PlistValue.h"

class KVXBackendResponse;

extern const char* const kKVXBackendConnectionFailureNotification;

class KVXBackendConnection : public std::enable_shared_from_this<KVXBackendConnection> {
public:
  // Becomes the shared connection.
  static std::shared_ptr<KVXBackendConnection> initWithURL(const std::string& url, const std::string& key,
                                                           const std::string& secret);
  ~KVXBackendConnection();
  KVXBackendConnection(const KVXBackendConnection&) = delete;
  KVXBackendConnection& operator=(const KVXBackendConnection&) = delete;

  // The most recently created connection, null when it is gone.
  static KVXBackendConnection* sharedBackendConnection();

  // parameters: a dictionary or null; the connection's own fields overwrite equal keys.
  std::shared_ptr<KVXBackendResponse> _callRemoteMethod(const std::string& method,
                                                        const ZelvoPlatform::PlistValue& parameters);
  std::string _signatureFromArguments(const ZelvoPlatform::PlistValue& arguments,
                                      const std::string& httpMethod) const;
  void _processStandardResponseFields(const ZelvoPlatform::PlistValue& reply);
  static std::string unixTimestamp();

  std::shared_ptr<KVXBackendResponse> loginUsername(const std::string& username, const std::string& password);
  std::shared_ptr<KVXBackendResponse> logout();
  std::shared_ptr<KVXBackendResponse> createUsername(const std::string& username, const std::string& password,
                                                     const std::string& email, const std::string& avatar);
  std::shared_ptr<KVXBackendResponse> getCommentsForApp(const std::string& app, const std::string& entityId,
                                                        int type);
  std::shared_ptr<KVXBackendResponse> addComment(const std::string& comment, const std::string& entityId,
                                                 const std::string& app, int type);

  // The analytics category.
  ZelvoPlatform::PlistValue coreTrackingInfo() const;
  std::string _analyticsSignatureFromArguments(const ZelvoPlatform::PlistValue& arguments,
                                               const std::string& httpMethod) const;
  // context: the context text, or null for none.
  std::shared_ptr<KVXBackendResponse> callAnalyticsRemoteMethod(const std::string& method,
                                                                const std::string* context,
                                                                const ZelvoPlatform::PlistValue& fields);
  std::shared_ptr<KVXBackendResponse> callAnalyticsRemoteMethod(const std::string& method,
                                                                const std::string* context);
  std::shared_ptr<KVXBackendResponse> callInitialAnalyticsRemoteMethod(
      const std::string& method, const ZelvoPlatform::PlistValue& parameters);
  // A stored, complete request, unchanged: not stamped or signed again.
  std::shared_ptr<KVXBackendResponse> _callAnalyticsRemoteMethodWithPOSTData(
      const ZelvoPlatform::PlistValue& postData);
  std::shared_ptr<KVXBackendResponse> _callAnalyticsRemoteMethod(const std::string& method,
                                                                 const ZelvoPlatform::PlistValue& parameters);
  std::shared_ptr<KVXBackendResponse> analyticsStart();
  std::shared_ptr<KVXBackendResponse> analyticsEnd();
  std::shared_ptr<KVXBackendResponse> analyticsLogEventID(int eventId, const std::string& message);
  static ZelvoPlatform::PlistValue getVellumarCredentials();
  // The device's local time: "2013-05-07 14:03:22 -25200 (PDT)".
  static std::string UTCTimeString();
  static std::string localTimeText(int year, int month, int day, int hour, int minute, int second,
                                   long offsetSeconds, const std::string& zone);

  // The two percent-encodings of the backend's texts, on their UTF-8 bytes.
  static std::string parameterEncoded(const std::string& text);
  static std::string urlEncoded(const std::string& text);
  // A value's text in the body and the signature: texts as they are, numbers in decimal.
  static std::string textForm(const ZelvoPlatform::PlistValue& value);
  // The sorted pairs that both signatures sign, joined with "&".
  static std::string signedPairs(const ZelvoPlatform::PlistValue& arguments);

  const std::string& URL() const { return mApiURL; }
  void setURL(const std::string& url) { mApiURL = url; }
  const std::string& appKey() const { return mAppKey; }
  const std::string& appSecret() const { return mAppSecret; }
  const std::string& sessionID() const { return mSessionID; }
  const std::string& macInfo() const { return mMacInfo; }
  // Empty: none.
  const std::string& advertisingID() const { return mAdvertisingID; }
  const std::string& vendorID() const { return mVendorID; }
  const std::string& clientIdentifier() const { return mClientIdentifier; }
  void setClientIdentifier(const std::string& identifier) { mClientIdentifier = identifier; }
  const std::string& authenticatedUsername() const { return mAuthenticatedUsername; }
  const std::string& authenticatedID() const { return mAuthenticatedID; }
  const std::string& authenticatedEmailAddress() const { return mAuthenticatedEmailAddress; }
  bool authenticated() const { return !mAuthenticatedUsername.empty(); }
  // Empty when no avatar came.
  const std::string& authenticatedAvatarURL() const { return mAuthenticatedAvatar; }

  static std::string newSessionIdentifier();

private:
  KVXBackendConnection(const std::string& url, const std::string& key, const std::string& secret);
  void addIdentifiers(ZelvoPlatform::PlistValue& arguments) const;
  // Base64 of the HMAC-SHA1 of text under the secret and "&", parameter-encoded.
  std::string signedText(const std::string& text) const;
  // The call with the analytics endpoint's header and credentials.
  static std::shared_ptr<KVXBackendResponse> credentialedCall(
      const std::shared_ptr<KVXBackendConnection>& connection, const ZelvoPlatform::PlistValue& arguments);
  // Signs arguments and makes the credentialed call.
  std::shared_ptr<KVXBackendResponse> analyticsCall(ZelvoPlatform::PlistValue& arguments);
  std::shared_ptr<KVXBackendResponse> deviceCall(const std::string& method, ZelvoPlatform::PlistValue fields);

  std::string mApiURL;
  std::string mAppKey;
  std::string mAppSecret;
  std::string mAuthenticatedUsername;
  std::string mAuthenticatedEmailAddress;
  std::string mAuthenticatedAvatar;
  std::string mAuthenticatedID;
  std::string mClientIdentifier;
  std::string mSessionID;
  std::string mMacInfo;
  std::string mAdvertisingID;
  std::string mVendorID;
};
