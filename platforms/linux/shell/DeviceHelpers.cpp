/*
 * Answers questions about the device from four static values that setDevice stores together.
 * Screen shape decides between tablet and phone, and that choice picks the physical size; the
 * model name comes separately from a fixed table. Until setDevice runs, the answers describe a
 * 320x480 phone at scale 1 with no model.
 */
#include "shell/DeviceHelpers.h"

namespace ZelvoPlatform {

std::string DeviceHelpers::sPlatform;
int DeviceHelpers::sWidthPoints = 320;
int DeviceHelpers::sHeightPoints = 480;
float DeviceHelpers::sScale = 1.0f;

namespace {

struct ModelRow {
  const char* identifier;
  const char* name;
};

// Several identifiers may share a name, as the three iPad2 rows do, so a name cannot be turned
// back into one identifier.
const ModelRow kModels[] = {
    {"iPhone1,1", "iPhone 1G"},   {"iPhone1,2", "iPhone 3G"},   {"iPhone2,1", "iPhone 3GS"},
    {"iPhone3,1", "iPhone 4G"},   {"iPhone3,2", "iPhone 4G"},   {"iPod1,1", "iPod touch 1G"},
    {"iPod2,1", "iPod touch 2G"}, {"iPod3,1", "iPod touch 3G"}, {"iPod4,1", "iPod touch 4G"},
    {"iPad1,1", "iPad 1G"},       {"iPad2,1", "iPad 2G"},       {"iPad2,2", "iPad 2G"},
    {"iPad2,3", "iPad 2G"},       {"iPad3,1", "iPad 3G"},       {"iPad3,2", "iPad 3G"},
    {"iPad3,3", "iPad 3G"},       {"i386", "Simulator"},        {"x86_64", "Simulator"},
};

// Matches the whole identifier, case included. The row is static, so the pointer stays valid.
const ModelRow* modelRow(const std::string& identifier) {
  for (const ModelRow& row : kModels) {
    if (identifier == row.identifier) return &row;
  }
  return nullptr;
}

}  // namespace

void DeviceHelpers::setDevice(const std::string& platformIdentifier, int widthPoints, int heightPoints,
                              float scale) {
  sPlatform = platformIdentifier;
  sWidthPoints = widthPoints;
  sHeightPoints = heightPoints;
  sScale = scale;
}

bool DeviceHelpers::isIpad() {
  // Tests width / height >= 0.7 in whole numbers. 768x1024 gives 7680 >= 7168, a tablet; 320x480
  // gives 3200 >= 3360, which is false, a phone.
  return sWidthPoints * 10 >= sHeightPoints * 7;
}

std::pair<float, float> DeviceHelpers::screenDimensionsInMMPortrait() {
  return isIpad() ? std::make_pair(147.8f, 197.1f) : std::make_pair(50.8f, 76.2f);
}

std::pair<float, float> DeviceHelpers::screenDimensionsInMMLandscape() {
  const std::pair<float, float> portrait = screenDimensionsInMMPortrait();
  return {portrait.second, portrait.first};
}

float DeviceHelpers::screenScale() {
  return sScale;
}

std::string DeviceHelpers::platform() {
  return sPlatform;
}

bool DeviceHelpers::platformString(std::string& name) {
  const ModelRow* row = modelRow(sPlatform);
  // An empty identifier has no row either, so name is left untouched and the caller must check the
  // result.
  if (row == nullptr) return false;
  name = row->name;
  return true;
}

bool DeviceHelpers::isKnownPlatform(const std::string& platformIdentifier) {
  return platformIdentifier.empty() || modelRow(platformIdentifier) != nullptr;
}

}  // namespace ZelvoPlatform
