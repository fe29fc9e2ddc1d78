// One named-argument value: kept as text together with the type it was set from. A typed reader accepts
// its own type and text (type 0, as read from XML); any other stored type gives the reader's default.
#pragma once

#include <string>

#include "Graphics/Color.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"

namespace Orvane {

class Property {
public:
  // 1 is reserved: nothing sets it, asBool accepts it.
  enum Type {
    PT_String = 0,
    PT_Reserved = 1,
    PT_Int = 2,
    PT_Float = 3,
    PT_Vector2 = 4,
    PT_Rect = 5,
    PT_Color = 6
  };

  Property() : mType(PT_String) {}
  Property(const std::string& value) { setValue(value); }
  Property(const char* value) { setValue(std::string(value ? value : "")); }
  Property(int value) { setValue(value); }
  Property(float value) { setValue(value); }
  Property(const Vector2& value) { setValue(value); }
  Property(const Rect& value) { setValue(value); }
  Property(const Color& value) { setValue(value); }

  void setValue(const std::string& value);
  void setValue(int value);
  // Six significant digits, general notation, as a default-formatted stream writes a float.
  void setValue(float value);
  void setValue(const Vector2& value);
  void setValue(const Rect& value);
  // The four channels as decimal integers.
  void setValue(const Color& value);

  const std::string& asString() const { return mValue; }
  // True only for the texts "1", "true" and "True".
  bool asBool() const;
  int asInt() const;
  float asFloat() const;
  Vector2 asVector2() const;
  // Components the text does not supply keep the unit rectangle's.
  Rect asRect() const;
  // Channels the text does not supply are 255.
  Color asColor() const;

  int getType() const { return mType; }

  int mType;
  std::string mValue;
};

}  // namespace Orvane
