// A snapshot of the device for the referral store's configuration request, made afresh from the
// platform's facts each time it is asked for.
#pragma once

#include <string>
#include <vector>

class KVRReferralStoreDeviceInfo {
public:
  // What the platform tells of itself; the shell fills it.
  struct Facts {
    std::string model;
    std::string systemVersion;
    std::string systemName;
    std::vector<std::string> preferredLanguages;
    std::string countryCode;
    bool hasScreenScale = false;
    double screenScale = 1;
    bool hasScreen = false;
    float screenWidth = 0;  // points
    float screenHeight = 0;
  };
  struct Size {
    float width = 0;
    float height = 0;
  };

  static KVRReferralStoreDeviceInfo deviceInfo(const Facts& facts);

  const std::string& deviceType() const { return mDeviceType; }
  const std::string& systemVersion() const { return mSystemVersion; }
  const std::string& systemName() const { return mSystemName; }
  // First preferred language "-" country, "en_US" when it cannot be made.
  const std::string& language() const { return mLanguage; }
  // 2 for a screen of exactly 2.0 scale, else 1.
  int pixelDensityRatio() const { return mPixelDensityRatio; }
  Size viewDimension() const { return mViewDimension; }

private:
  std::string mDeviceType;
  std::string mSystemVersion;
  std::string mSystemName;
  std::string mLanguage;
  int mPixelDensityRatio = 1;
  Size mViewDimension;
};
