// Pieces of a level meta file written by a test: a property and an object at a grid location.
#pragma once

#include <string>

namespace ZelvoTest {

inline std::string metaProperty(const std::string& name, const std::string& value) {
  return "<Property name=\"" + name + "\" value=\"" + value + "\"/>";
}

inline std::string metaObject(const std::string& name, const std::string& at, const std::string& properties) {
  return "<Object name=\"" + name + "\"><GridLocation value=\"" + at + "\"/><Properties>" + properties +
         "</Properties></Object>";
}

}  // namespace ZelvoTest
