// A level's photo as the likes cache keeps it: every attribute is text.
#pragma once

#include <string>

namespace ZelvoPlatform {

struct Level {
  std::string levelId;        // the photo's object id
  std::string levelName;      // the caption, with the level's number as two digits between spaces
  std::string packageId;      // the album's object id
  std::string packageName;    // declared, never written
  std::string numberOfLikes;  // decimal text
  std::string userLikes;      // "1" or "0"
};

}  // namespace ZelvoPlatform
