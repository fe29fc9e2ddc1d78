// Links that open the application, the download of a picture into the photo album, the network
// reachability reports and the time until a date.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>
#include <string>

#include "DropboxResources.h"
#include "EasyReachability.h"
#include "game/GameMessages.h"
#include "Graphics/Textures/Texture2D.h"
#include "Network/classes/KVXReachability.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "foundation/NotificationCenter.h"
#include "services/AlertPresenter.h"
#include "foundation/DesktopReachability.h"
#include "services/LinkAddress.h"
#include "services/PhotoAlbum.h"
#include "foundation/ReachabilityClient.h"
#include "services/ReachabilityListener.h"
#include "shell/FacebookManager.h"
#include "shell/HttpTransfers.h"
#include "shell/ZelvoGameViewController.h"

namespace ZelvoPlatform {

namespace {

const char* const kTag = "ZDL";
const char* const kSaveImageScheme = "zelvo";
const char* const kSaveImageHost = "saveimage";
const char* const kSaveImageKey = "u=";

std::string lowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// "zelvo://saveimage?u=ADDRESS": the game's own link and its key, the address at least two
// characters long and taken whole (its own query included).
bool pictureAddressOf(const std::string& link, std::string& address) {
  std::string query;
  if (lowerCase(LinkAddress::schemeOf(link)) != kSaveImageScheme ||
      lowerCase(LinkAddress::hostOf(link)) != kSaveImageHost || !LinkAddress::queryOf(link, query))
    return false;
  const size_t key = std::char_traits<char>::length(kSaveImageKey);
  if (query.compare(0, key, kSaveImageKey) != 0 || query.size() < key + 2) return false;
  address = query.substr(key);
  return true;
}
// The dates the game is given are written at UTC+8, a zone without daylight saving.
const long long kDateZoneOffsetSeconds = 8 * 3600;

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
long long daysFromCivil(long long year, unsigned month, unsigned day) {
  year -= month <= 2;
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

bool leapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// "yyyy-MM-dd HH:mm:ss", every field in range, nothing after it.
bool parseDate(const std::string& text, long long& secondsSinceEpoch) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, consumed = 0;
  if (text.size() != 19 ||
      std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second,
                  &consumed) != 6 ||
      consumed != 19)
    return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || hour > 23 || minute > 59 || second > 59 || day < 1) return false;
  if (day > kDays[month - 1] + (month == 2 && leapYear(year) ? 1 : 0)) return false;
  secondsSinceEpoch = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
                      hour * 3600 + minute * 60 + second - kDateZoneOffsetSeconds;
  return true;
}

}  // namespace

typedef ZelvoGameViewController VC;

// The developer folder's link returns join here when they exist.
bool VC::handleURL(const std::string& link) {
  std::string address;
  if (pictureAddressOf(link, address)) downloadImageToPhotoRoll(address);
  if (facebookManager != nullptr && facebookManager->handleURL(link)) return true;
  return dropboxResource != nullptr && dropboxResource->handleOpenURL(link);
}

// A link could name any address the player's machine reaches: the picture comes only from the
// public internet, checked on each address the transfer connects to.
void VC::downloadImageToPhotoRoll(const std::string& address) {
  std::string error = "no network transfers";
  auto done = [this, address](HttpTransfers::Result& result) {
    imageDownloaded(address, result.ok, result.error, result.body);
  };
  const HttpTransfers::Reach reach =
      mServices.picturesFromAnyHost ? HttpTransfers::Reach::Any : HttpTransfers::Reach::PublicOnly;
  if (mServices.transfers == nullptr || !mServices.transfers->start(address, done, error, reach))
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "picture download %s: %s\n", address.c_str(),
                           error.c_str());
}

// Only bytes that decode as a picture reach the album.
void VC::imageDownloaded(const std::string& address, bool ok, const std::string& error,
                         std::vector<uint8_t>& body) {
  Orvane::Texture2D::DecodedImage decoded;
  if (!ok) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "picture download %s: %s\n", address.c_str(),
                           error.c_str());
    return;
  }
  if (body.empty() || !Orvane::Texture2D::decode(Orvane::Texture2D::FT_IMAGE, body.data(),
                                                 static_cast<unsigned>(body.size()), 0, decoded)) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "picture download %s: not a picture\n",
                           address.c_str());
    return;
  }
  Image image(decoded.width, decoded.height);
  std::copy(decoded.pixels, decoded.pixels + image.pixels.size(), image.pixels.begin());
  Orvane::Texture2D::releaseDecoded(Orvane::Texture2D::FT_IMAGE, decoded);
  std::string saveError = "no photo album";
  const bool saved = mServices.album != nullptr && mServices.album->saveImage(image, saveError);
  if (!saved)
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "picture %s not saved: %s\n", address.c_str(),
                           saveError.c_str());
  imageDidFinishSaving(saved);
}

void VC::imageDidFinishSaving(bool saved) {
  if (mServices.alerts == nullptr) return;
  if (saved)
    mServices.alerts->showAlert(Orvane::TextManager::getString("DOWNLOAD_SUCCESS"),
                                Orvane::TextManager::getString("IMAGE_SAVED"), "OK");
  else
    mServices.alerts->showAlert(std::string(), Orvane::TextManager::getString("IMAGE_NOT_SAVED"), "OK");
}

// A loss of the network is stored and passed on too, so no manager keeps acting on a network
// that is gone; only a report of a network counts as the first check.
void VC::reachabilityStatusChanged(const ReachabilityNotification& notification) {
  if (!notification.hasUserInfo) return;
  const int status = notification.currentStatus;
  reachabilityStatus = status;
  if (mServices.levelOfTheWeekManager != nullptr)
    mServices.levelOfTheWeekManager->setReachabilityStatus(status);
  if (status != 0) {
    if (status == ReachabilityClient::ReachableViaWiFi && !initialReachabilityChecked &&
        shouldRequestZEPTCatalog && mServices.catalogRequest)
      mServices.catalogRequest->invoke(nullptr);
    initialReachabilityChecked = true;
  }
  if (mServices.demoContentManager != nullptr) mServices.demoContentManager->setReachabilityStatus(status);
}

// The network step of start-up: reports come as the maker's reachability notification, once a
// query is scheduled. Without a probe host the default route's query is the scheduled one.
void VC::startReachabilityWatch() {
  if (mServices.reachability == nullptr) return;
  stopReachabilityWatch();
  mReachabilityService =
      std::make_unique<DesktopReachability>(DesktopReachability::NetworkOnly, mServices.reachability);
  KVXReachability::resetSharedReachability();
  KVXReachability::setPlatformService(mReachabilityService.get());
  mReachabilityObserver = NotificationCenter::defaultCenter().addObserver(
      KVXReachabilityChangedNotification, nullptr, [this](const Notification& report) {
        ReachabilityNotification notification;
        notification.hasUserInfo = report.userInfo.isDictionary() && !report.userInfo.asDictionary().empty();
        if (const PlistValue* previous = report.userInfo.find(KVXReachabilityPreviousStatusKey))
          notification.previousStatus = static_cast<int>(previous->asInteger());
        if (const PlistValue* current = report.userInfo.find(KVXReachabilityCurrentStatusKey))
          notification.currentStatus = static_cast<int>(current->asInteger());
        reachabilityStatusChanged(notification);
      });
  KVXReachability* shared = KVXReachability::sharedReachability();
  shared->setNetworkStatusNotificationsEnabled(true);
  shared->setHostName(mServices.settings.reachabilityHost);
  if (mServices.settings.reachabilityHost.empty())
    shared->internetConnectionStatus();
  else
    shared->remoteHostStatus();
  // The content library's host checks take the network's state from the same network, and look
  // the hosts up besides.
  EasyReachability::setPlatformService(
      std::make_shared<DesktopReachability>(DesktopReachability::HostsAndRoutes, mServices.reachability));
}

void VC::stopReachabilityWatch() {
  if (!mReachabilityService) return;
  NotificationCenter::defaultCenter().removeObserver(mReachabilityObserver);
  if (KVXReachability::platformService() == mReachabilityService.get()) {
    KVXReachability::resetSharedReachability();
    KVXReachability::setPlatformService(nullptr);
  }
  mReachabilityService.reset();
  EasyReachability::setPlatformService(nullptr);
}

int VC::timeIntervalForDate(const std::string& date, long long now) {
  long long moment = 0;
  if (!parseDate(date, moment)) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "not a date: \"%s\"\n", date.c_str());
    return 0;
  }
  const long long interval = moment - now;
  if (interval > INT_MAX || interval < INT_MIN) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "date too far from now: \"%s\"\n", date.c_str());
    return 0;
  }
  return static_cast<int>(interval);
}

int VC::getTimeIntervalForDate(const std::string& date) const {
  return timeIntervalForDate(date, static_cast<long long>(std::time(nullptr)));
}

void VC::queryTimeUntil(const Orvane::Message& message) {
  const Orvane::Property* date = message.mProperties.getValueForKey(Zelvo::KEY_BRELLOW_TIME);
  Orvane::PropertyList list;
  list.setValueForKey(
      Zelvo::KEY_TIME_INTERVAL,
      Orvane::Property(getTimeIntervalForDate(date != nullptr ? date->asString() : std::string())));
  answer(Zelvo::MSG_TIME_UNTIL, list);
}

}  // namespace ZelvoPlatform
