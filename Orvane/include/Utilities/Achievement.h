// One achievement as the achievements table holds it; the manager keeps them by value.
#pragma once

#include <string>

namespace Orvane {

struct Achievement {
  std::string id;  // also the text key of its name
  std::string preEarnedDescription;
  std::string earnedDescription;
  std::string facebookDescription;
  std::string imagePath;         // the manager's texture folder + the table's image name
  float percentComplete = 0.0f;  // 0 to 100
  int points = 0;
  bool hidden = false;
};

}  // namespace Orvane
