// ValueTweaker: named tuning values read from a small text file ("name;type;value" lines after
// a header line). Code binds its own variables to a name; setting the value again (a reload)
// rewrites every bound variable at once. Owners unbind themselves before they are destroyed.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "Graphics/Color.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"

namespace Orvane {

class ValueTweaker {
public:
  enum ValueDataType {
    VDT_String = 0,
    VDT_Int = 1,
    VDT_Float = 2,
    VDT_Vector2 = 3,
    VDT_Rect = 4,
    VDT_Color = 5
  };

  struct TweakableValue {
    ValueDataType type;
    std::string value;
    std::map<void*, void*> mappings;  // owner -> address of the owner's bound variable

    int asInt() const;
    float asFloat() const;
    Vector2 asVector2() const;
    Rect asRect() const;
    Color asColor() const;
  };

  // Reads with a plain file stream: no file handlers, no platform tags. A missing file is ignored.
  static void loadFromFile(std::string path);
  // The file's contents; loadFromFile and the fuzz target use it.
  static void _loadFromBuffer(const char* data, size_t length);

  static void setTweakableValue(std::string name, std::string value, ValueDataType type);
  static void mapTweakableValue(std::string name, float* variable, void* owner);
  static void mapTweakableValue(std::string name, Vector2* variable, void* owner);
  static void removeMappingsForOwner(void* owner);

  static ValueDataType dataTypeFromString(const std::string& word);

  static std::map<std::string, TweakableValue> mTweakables;

private:
  static void _writeMappings(const TweakableValue& tweakable);
};

}  // namespace Orvane
