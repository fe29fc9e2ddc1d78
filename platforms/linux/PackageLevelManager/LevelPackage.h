// A level package's album as the likes cache keeps it.
#pragma once

#include <string>

namespace ZelvoPlatform {

struct LevelPackage {
  std::string packageId;    // the album's object id
  std::string packageName;  // the album's name
};

}  // namespace ZelvoPlatform
