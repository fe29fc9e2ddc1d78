// The questions about the hardware. A desktop has no model identifier, so the shell gives one
// with --device (none by default: the top tier), and the view's shape and scale stand in for the
// screen's idiom and density. Set once at start-up, before the view is made.
#pragma once

#include <string>
#include <utility>

namespace ZelvoPlatform {

class DeviceHelpers {
public:
  static void setDevice(const std::string& platformIdentifier, int widthPoints, int heightPoints,
                        float scale);

  // Tablets are the squarer screens (3:4); phones 2:3 or longer.
  static bool isIpad();
  static std::pair<float, float> screenDimensionsInMMPortrait();
  static std::pair<float, float> screenDimensionsInMMLandscape();
  static float screenScale();
  // The hardware model identifier ("iPhone2,1"); empty when none was given.
  static std::string platform();
  // The model name of the tier table; false when the identifier names no known model.
  static bool platformString(std::string& name);
  // A known identifier, or empty: what --device accepts.
  static bool isKnownPlatform(const std::string& platformIdentifier);

private:
  static std::string sPlatform;
  static int sWidthPoints;
  static int sHeightPoints;
  static float sScale;
};

}  // namespace ZelvoPlatform
