// The shell's social-network manager: keeps the login and its token record across launches, logs
// in and out, hands returning links to the client, runs the queries and Graph requests the game
// needs (the level albums and photos of the maker's page, like counts, likes, Open Graph actions,
// a photo post) and opens dialogs. Results go to the delegate. The client is borrowed and must
// outlive the manager; the delegate is borrowed. The token is never logged.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "services/SocialNetworkClient.h"
#include "shell/FacebookManagerDelegateProtocol.h"

namespace ZelvoPlatform {

class FacebookManager : public SocialNetworkClientDelegate {
public:
  enum RequestKind {
    RK_Albums = 0,
    RK_Photos = 1,
    RK_LikeInfo = 2,
    RK_Like = 3,
    RK_PhotoPost = 4,
    RK_Action = 5,
    RK_AlbumByName = 6,
    RK_PhotoByIndex = 7,
  };
  enum DialogKind { DK_Feed = 0, DK_OAuth = 1, DK_AppRequests = 2 };

  static constexpr const char* kTokenFile = "facebook_access.bin";
  static constexpr const char* kObjectPagePath = "/zdl_fb_object.php";

  // Where the manager keeps its record and builds its links: the Library folder and the host of
  // the social-object page.
  struct Place {
    std::string libraryFolder;
    std::string objectPageHost;
  };

  FacebookManager(SocialNetworkClient& client, const Place& place, const std::string& appId,
                  const std::string& urlSchemeSuffix, const std::string& appSecret,
                  const std::string& appNamespace);
  FacebookManager(SocialNetworkClient& client, const Place& place, const std::string& appId,
                  const std::string& appSecret, const std::string& appNamespace);
  ~FacebookManager() override;
  FacebookManager(const FacebookManager&) = delete;
  FacebookManager& operator=(const FacebookManager&) = delete;

  void setDelegate(FacebookManagerDelegateProtocol* delegate) { mDelegate = delegate; }
  FacebookManagerDelegateProtocol* delegate() const { return mDelegate; }
  bool IsLoggedIn() const { return mIsLoggedIn; }
  void setMIsLoggedIn(bool loggedIn) { mIsLoggedIn = loggedIn; }
  const std::string& appID() const { return mAppID; }
  void setMAPIKey(const std::string& key) { mAPIKey = key; }

  std::string pathForDataFile() const;
  // True when written; only while logged in.
  bool encodeAccessTokens();
  // False, leaving the client without a token, when the record is missing or unreadable.
  bool decodeAccessTokens();
  void authenticateSession();
  void login();
  void loginWithPermissions(const std::vector<std::string>& permissions);
  void logout();
  bool handleURL(const std::string& link);
  void createDialogOfType(int kind, const SocialNetworkClient::Parameters* parameters);

  // Ids that are not all digits send nothing.
  void fetchAlbums(const std::string& ownerId);
  void fetchPhotos(const std::string& albumId);
  void getLikesForItem(const std::string& photoId);
  void likeItem(const std::string& objectId);
  void fetchAlbumByName(const std::string& albumName, const std::string& ownerId);
  void fetchPhotoByIndex(int number, const std::string& albumId);
  void makeFQLQuery(const std::string& query, int kind);
  void publishActionWithType(const std::string& actionType, const std::string& objectType,
                             const std::string& objectTitle, const std::string& redirectPhotoID,
                             const std::string& locale, const std::string& imageURL);
  void publishActionWithURL(const std::string& objectURL, const std::string& actionType,
                            const std::string& objectType);
  void postImageToWall(const CapturedImage& image);
  void postImageToWall(const CapturedImage& image, const std::string& message);

  static std::string getHexStringFromData(const std::vector<uint8_t>& bytes);
  // A text to put between single quotes in a query: backslash and quote escaped.
  static std::string quotedQueryText(const std::string& text);
  // Every byte but the unreserved ones as %XX.
  static std::string percentEscaped(const std::string& text);
  static bool isDigits(const std::string& text);

  // The requests in flight, by kind.
  const std::map<RequestId, int>& requestsInFlight() const { return mRequests; }

  // The client's outcomes.
  void fbDidLogin() override;
  void fbDidNotLogin(bool cancelled) override;
  void fbDidLogout() override;
  void requestDidLoad(RequestId request, const nlohmann::json& result) override;
  void requestDidFail(RequestId request, const RequestError& error) override;

private:
  void removeTokenRecord();
  void remember(RequestId request, int kind);
  bool checkedId(const char* what, const std::string& id) const;

  SocialNetworkClient& mFacebook;
  Place mPlace;
  FacebookManagerDelegateProtocol* mDelegate = nullptr;
  bool mIsLoggedIn = false;
  std::string mAppID;
  std::string mAppSecret;  // kept, never sent
  std::string mAppNamespace;
  std::map<RequestId, int> mRequests;
  std::string mAPIKey;
};

}  // namespace ZelvoPlatform
