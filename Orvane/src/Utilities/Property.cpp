/*
 * Holds a value as a type tag plus its text form. The setters write both, and the getters parse
 * the text again if the tag fits, or else return a default. A string property can be read as any
 * of these types, while other tags are mostly tied to their own getter.
 */
#include "Utilities/Property.h"

#include <cstdio>

namespace Orvane {

namespace {
// Keeps six significant digits, so 0.1 survives as "0.1" but 1234567 becomes "1.23457e+06".
std::string formatFloat(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}
}  // namespace

void Property::setValue(const std::string& value) {
  mType = PT_String;
  mValue = value;
}

void Property::setValue(int value) {
  mType = PT_Int;
  mValue = std::to_string(value);
}

void Property::setValue(float value) {
  mType = PT_Float;
  mValue = formatFloat(value);
}

void Property::setValue(const Vector2& value) {
  mType = PT_Vector2;
  mValue = formatFloat(value.x) + " " + formatFloat(value.y);
}

void Property::setValue(const Rect& value) {
  mType = PT_Rect;
  mValue = formatFloat(value.upperLeft.x) + " " + formatFloat(value.upperLeft.y) + " " +
           formatFloat(value.size.x) + " " + formatFloat(value.size.y);
}

void Property::setValue(const Color& value) {
  mType = PT_Color;
  char text[32];
  std::snprintf(text, sizeof text, "%d %d %d %d", value.r, value.g, value.b, value.a);
  mValue = text;
}

// Only these three spellings are true: "TRUE" and the integer 2 both give false.
bool Property::asBool() const {
  if (mType != PT_String && mType != PT_Reserved && mType != PT_Int) return false;
  return mValue == "1" || mValue == "true" || mValue == "True";
}

// Reads the leading number, so "12px" gives 12 and "px" gives 0. A float property is not converted
// and gives 0.
int Property::asInt() const {
  int result = 0;
  if (mType == PT_String || mType == PT_Int) std::sscanf(mValue.c_str(), "%d", &result);
  return result;
}

float Property::asFloat() const {
  float result = 0.0f;
  if (mType == PT_String || mType == PT_Float) std::sscanf(mValue.c_str(), "%f", &result);
  return result;
}

// Components that the text lacks keep their default: "5" gives x = 5 and y = 0.
Vector2 Property::asVector2() const {
  Vector2 result = Vector2::Zero;
  if (mType == PT_String || mType == PT_Vector2) std::sscanf(mValue.c_str(), "%f %f", &result.x, &result.y);
  return result;
}

Rect Property::asRect() const {
  // The default size of one remains when the text holds only a position, as in "10 20".
  Rect result(Vector2::Zero, Vector2::One);
  if (mType == PT_String || mType == PT_Rect) {
    std::sscanf(mValue.c_str(), "%f %f %f %f", &result.upperLeft.x, &result.upperLeft.y, &result.size.x,
                &result.size.y);
  }
  return result;
}

Color Property::asColor() const {
  if (mType != PT_String && mType != PT_Color) return Color::White;
  // Starting at 255 means that "255 0 0" reads as opaque red.
  int r = 255, g = 255, b = 255, a = 255;
  std::sscanf(mValue.c_str(), "%d %d %d %d", &r, &g, &b, &a);
  return Color(r, g, b, a);
}

}  // namespace Orvane
