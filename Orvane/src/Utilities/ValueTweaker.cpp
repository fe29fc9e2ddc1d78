/*
 * Keeps named, typed values as text in one static table and pushes float and Vector2 values out to
 * variables mapped to them. Loading cuts a file into records and hands each to setTweakableValue,
 * which adds an entry or, when the type agrees, replaces its text and writes it through. Mapping
 * needs an entry that already exists, so values are loaded or set before variables are mapped. The
 * mapped pointers are borrowed: removeMappingsForOwner has to run before a variable goes away, or
 * a later write would land in freed memory.
 */
#include "Utilities/ValueTweaker.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"

namespace Orvane {

std::map<std::string, ValueTweaker::TweakableValue> ValueTweaker::mTweakables;

// The text is parsed on each call; another type, or text that does not start with a number, gives
// 0.
int ValueTweaker::TweakableValue::asInt() const {
  int v = 0;
  if (type == VDT_Int) std::sscanf(value.c_str(), "%d", &v);
  return v;
}

float ValueTweaker::TweakableValue::asFloat() const {
  float v = 0.0f;
  if (type == VDT_Float) std::sscanf(value.c_str(), "%f", &v);
  return v;
}

Vector2 ValueTweaker::TweakableValue::asVector2() const {
  Vector2 v(0.0f, 0.0f);
  if (type == VDT_Vector2) std::sscanf(value.c_str(), "%f %f", &v.x, &v.y);
  return v;
}

Rect ValueTweaker::TweakableValue::asRect() const {
  // sscanf stores only the numbers it matches, so with "0.5 0.25" the size keeps its starting
  // value.
  Rect r(0.0f, 0.0f, 1.0f, 1.0f);
  if (type == VDT_Rect)
    std::sscanf(value.c_str(), "%f %f %f %f", &r.upperLeft.x, &r.upperLeft.y, &r.size.x, &r.size.y);
  return r;
}

Color ValueTweaker::TweakableValue::asColor() const {
  // Channels the text does not give stay at white's 255.
  int r = 255, g = 255, b = 255, a = 255;
  if (type == VDT_Color) std::sscanf(value.c_str(), "%d %d %d %d", &r, &g, &b, &a);
  return Color(r, g, b, a);
}

ValueTweaker::ValueDataType ValueTweaker::dataTypeFromString(const std::string& word) {
  const std::string lower = StringHelper::toLower(word);
  if (lower == "int") return VDT_Int;
  if (lower == "float") return VDT_Float;
  if (lower == "vector2") return VDT_Vector2;
  if (lower == "rect") return VDT_Rect;
  if (lower == "color") return VDT_Color;
  // An unknown type word is no error: the entry is kept as a string, which none of the numeric
  // readers will parse.
  return VDT_String;
}

void ValueTweaker::loadFromFile(std::string path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  if (!in) return;
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  _loadFromBuffer(bytes.data(), bytes.size());
}

void ValueTweaker::_loadFromBuffer(const char* data, size_t length) {
  const std::vector<std::string> lines = StringHelper::split(std::string(data, length), '\n');
  // The first line is a header, whatever it holds.
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> fields = StringHelper::split(lines[i], ';');
    // A record is name;type;value, so "speed;Float;2.5" sets speed to "2.5" as VDT_Float.
    if (fields.size() != 3) continue;
    Logger::printf("Orvane", Logger::DEBUG, "got elements! name[%s]  datatype[%s]  value[%s]\n",
                   fields[0].c_str(), fields[1].c_str(), fields[2].c_str());
    setTweakableValue(fields[0], fields[2], dataTypeFromString(fields[1]));
  }
}

void ValueTweaker::setTweakableValue(std::string name, std::string value, ValueDataType type) {
  std::map<std::string, TweakableValue>::iterator it = mTweakables.find(name);
  // A new entry has no mappings yet, so there is nothing to write through.
  if (it == mTweakables.end()) {
    TweakableValue tweakable;
    tweakable.type = type;
    tweakable.value = value;
    mTweakables[name] = tweakable;
    return;
  }
  // The first set fixes the type. Mappings were checked against it and are stored as void*, so
  // changing it here would make the casts in _writeMappings wrong.
  if (it->second.type != type) return;
  it->second.value = value;
  _writeMappings(it->second);
}

void ValueTweaker::_writeMappings(const TweakableValue& tweakable) {
  for (std::map<void*, void*>::const_iterator it = tweakable.mappings.begin(); it != tweakable.mappings.end();
       ++it) {
    // The casts hold because mapTweakableValue admits a float* only under VDT_Float and a Vector2*
    // only under VDT_Vector2.
    if (tweakable.type == VDT_Float) *static_cast<float*>(it->second) = tweakable.asFloat();
    if (tweakable.type == VDT_Vector2) *static_cast<Vector2*>(it->second) = tweakable.asVector2();
  }
}

void ValueTweaker::mapTweakableValue(std::string name, float* variable, void* owner) {
  std::map<std::string, TweakableValue>::iterator it = mTweakables.find(name);
  // An unknown name is passed over without a log line, and the variable keeps its own value.
  if (it == mTweakables.end()) return;
  if (it->second.type != VDT_Float) {
    Logger::printf("Orvane", Logger::ERROR,
                   "Error!  trying to map a float to a tweakable (%s) with mismatched type: %d\n",
                   name.c_str(), static_cast<int>(it->second.type));
    return;
  }
  // The owner is the key, so a second variable mapped by the same owner to the same name replaces
  // the first, which then gets no more updates.
  it->second.mappings[owner] = variable;
  // Gives the new variable the current value at once instead of at the next set.
  _writeMappings(it->second);
}

void ValueTweaker::mapTweakableValue(std::string name, Vector2* variable, void* owner) {
  std::map<std::string, TweakableValue>::iterator it = mTweakables.find(name);
  if (it == mTweakables.end()) return;
  if (it->second.type != VDT_Vector2) {
    Logger::printf("Orvane", Logger::ERROR,
                   "Error!  trying to map a Vector2 to a tweakable (%s) with mismatched type: %d\n",
                   name.c_str(), static_cast<int>(it->second.type));
    return;
  }
  it->second.mappings[owner] = variable;
  _writeMappings(it->second);
}

// The owner pointer is only compared, never followed; an owner without mappings changes nothing.
void ValueTweaker::removeMappingsForOwner(void* owner) {
  for (std::map<std::string, TweakableValue>::iterator it = mTweakables.begin(); it != mTweakables.end();
       ++it)
    it->second.mappings.erase(owner);
}

}  // namespace Orvane
