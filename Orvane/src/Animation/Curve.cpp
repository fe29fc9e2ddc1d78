/*
 * Holds keys in rising position order and answers what value the curve has at a position.
 * evaluate() deals with positions before the first and after the last key by loop type, folding
 * looped ones back into the key range, and leaves the interpolation to _evaluateCurve(), which
 * finds its two keys with findSegment(). Curves are read from XML, where the root element decides
 * the class, or from binary data, as full keys or as quantised numbers scaled by shared ranges.
 * Looping rests on mLength and mInvLength, which addCurveKey() updates with each key.
 */
#include "Animation/Curve.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Animation/BezierCurve.h"
#include "Animation/HermiteCurve.h"
#include "Animation/LinearCurve.h"
#include "Animation/TweenedLinearCurve.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"

namespace Orvane {

namespace {

// The decoding factors of the collection format, as single-precision constants.
const float kByteStep = 0.003921569f;
// About 1 / 65535, as the byte step is about 1 / 255, so that the highest stored number decodes to
// the top of the range.
const float kWordStep = 1.5259022e-05f;

// Width of the numbers a layout stores: 8 or 16 quantised bits, or 32 for plain floats.
unsigned numberBits(unsigned flags) {
  // With both flags set, 8 bits win; quantisedKeySize() must decide the same way or sizes and data
  // disagree.
  if (flags & Curve::WF_Quantised8) return 8;
  if (flags & Curve::WF_Quantised16) return 16;
  return 32;
}

float readNumber(BinaryReader& reader, unsigned bits, const CompressionRecord& record) {
  if (bits == 32) {
    float value = 0.0f;
    reader.readF32(value);
    return value;
  }
  unsigned q = 0;
  if (bits == 8) {
    reader.readU8(q);
  } else {
    reader.readU16(q);
  }
  const float k = bits == 8 ? kByteStep : kWordStep;
  // 0 gives the minimum and the highest number the maximum: in a range of -1 to 1, the byte 128
  // decodes to about 0.004.
  return record.min + (record.max - record.min) * k * static_cast<float>(q);
}

void writeNumber(BinaryWriter& writer, float value, unsigned bits, const CompressionRecord& record) {
  if (bits == 32) {
    writer.writeF32(value);
    return;
  }
  const float top = bits == 8 ? 255.0f : 65535.0f;
  // The size of one stored unit: in a range of 0 to 10 a byte counts steps of 10 / 255, so 2 is
  // stored as 51.
  const float step = (record.max - record.min) / top;
  float q = std::floor((value - record.min) / step + (value >= 0.0f ? 0.5f : -0.5f));
  // Written so that NaN (an empty range) also ends at 0.
  if (!(q >= 1.0f)) q = 0.0f;
  // A value above the range is stored as its top, as one below it is stored as 0.
  if (q > top) q = top;
  if (bits == 8) {
    writer.writeU8(static_cast<unsigned>(q));
  } else {
    writer.writeU16(static_cast<unsigned>(q));
  }
}

// x holds the lowest value seen, y the highest.
void widen(Vector2& range, float value) {
  if (value < range.x) range.x = value;
  if (value > range.y) range.y = value;
}

}  // namespace

Curve::Curve() : mKeys(4), mPreLoop(CLT_Constant), mPostLoop(CLT_Constant), mLength(0.0f), mInvLength(0.0f) {}

// Reads the fields in the order the unquantised writeToBuffer() writes them; a change to one needs
// the same change in the other. The length and its inverse are taken as stored, not worked out
// from the keys.
Curve::Curve(BinaryReader& reader)
    : mKeys(reader), mPreLoop(CLT_Constant), mPostLoop(CLT_Constant), mLength(0.0f), mInvLength(0.0f) {
  unsigned preLoop = 0;
  unsigned postLoop = 0;
  reader.readU32(preLoop);
  reader.readU32(postLoop);
  mPreLoop = static_cast<CurveLoopType>(preLoop);
  mPostLoop = static_cast<CurveLoopType>(postLoop);
  reader.readF32(mLength);
  reader.readF32(mInvLength);
}

// Reads a key count and that many packed keys. The flags and both ranges must be the ones used for
// writing, since the data does not contain them.
Curve::Curve(BinaryReader& reader, unsigned flags, const CompressionRecord& positions,
             const CompressionRecord& values)
    : mKeys(4), mPreLoop(CLT_Constant), mPostLoop(CLT_Constant), mLength(0.0f), mInvLength(0.0f) {
  unsigned count = 0;
  if (!reader.readU32(count)) return;
  const unsigned keySize = quantisedKeySize(flags);
  // Tested before memory is reserved, so that a damaged count cannot ask for a huge array. The
  // product needs 64 bits: 0x40000000 keys of 4 bytes would come out as 0 in 32. On failure the
  // curve stays without keys.
  if (keySize == 0 || !reader.canRead(uint64_t(count) * keySize)) {
    reader.fail();
    return;
  }
  mKeys.reserve(count);
  for (unsigned i = 0; i < count; ++i) _readQuantisedKey(reader, flags, positions, values);
}

Curve::~Curve() {}

// The caller owns the result. Null comes back for a root that is neither XnaContent nor a Curve of
// a known type; the case of the type's letters does not matter.
Curve* Curve::loadFromXml(xmlNode* root) {
  if (root == nullptr || root->type != XML_ELEMENT_NODE) return nullptr;
  Curve* curve = nullptr;
  std::string type;
  if (_isElement(root, "XnaContent")) {
    curve = new HermiteCurve();
  } else if (_isElement(root, "Curve") && _textAttribute(root, "type", type)) {
    type = StringHelper::toLower(type);
    if (type == "linear") curve = new LinearCurve();
    if (type == "tweenedlinear") curve = new TweenedLinearCurve();
    if (type == "bezier") curve = new BezierCurve();
  }
  if (curve != nullptr) curve->loadFromXmlNode(root);
  return curve;
}

CurveLoopType Curve::curveLoopTypeFromString(const std::string& text) {
  // The index becomes the enum value, so the names must stay in the order of CurveLoopType.
  static const char* const kNames[] = {"Constant", "Cycle", "CycleOffset", "Oscillate", "Linear"};
  for (unsigned i = 0; i < sizeof(kNames) / sizeof(kNames[0]); ++i) {
    if (text == kNames[i]) return static_cast<CurveLoopType>(i);
  }
  return CLT_Constant;
}

// Bytes per packed key. Position and value alone take two numbers of 1, 2 or 4 bytes; full keys
// take four numbers plus a continuity byte, so 5 or 9. 0 means there is no such layout: full keys
// with plain floats are not packed.
unsigned Curve::quantisedKeySize(unsigned flags) {
  if (flags & WF_PositionValueOnly) {
    if (flags & WF_Quantised8) return 2;
    return (flags & WF_Quantised16) ? 4 : 8;
  }
  if (flags & WF_Quantised8) return 5;
  return (flags & WF_Quantised16) ? 9 : 0;
}

unsigned Curve::getWriteSize(unsigned flags) const {
  // 4 bytes of count and 16 of loop types and lengths, plus six 4-byte fields per key: 3 keys take
  // 92 bytes.
  if (flags == 0) return 20 + 24 * mKeys.size();
  const unsigned keySize = quantisedKeySize(flags);
  return keySize == 0 ? 0 : 4 + keySize * mKeys.size();
}

// The tangents count too, because they are quantised with the same range as the values. Without
// keys the result is zero.
Vector2 Curve::getMinMaxNonTimeValue() const {
  if (mKeys.size() == 0) return Vector2::Zero;
  Vector2 range(mKeys[0].value, mKeys[0].value);
  for (unsigned i = 0; i < mKeys.size(); ++i) {
    widen(range, mKeys[i].value);
    widen(range, mKeys[i].tangentIn);
    widen(range, mKeys[i].tangentOut);
  }
  return range;
}

Vector2 Curve::getMinMaxKeyValue() const {
  if (mKeys.size() == 0) return Vector2::Zero;
  Vector2 range(mKeys[0].value, mKeys[0].value);
  for (unsigned i = 1; i < mKeys.size(); ++i) widen(range, mKeys[i].value);
  return range;
}

Vector2 Curve::getMinMaxKeyPosition() const {
  if (mKeys.size() == 0) return Vector2::Zero;
  Vector2 range(mKeys[0].position, mKeys[0].position);
  for (unsigned i = 1; i < mKeys.size(); ++i) widen(range, mKeys[i].position);
  return range;
}

// The buffer must have room for getWriteSize(0) bytes; the writer is not told its size. Returns
// the number of bytes written.
unsigned Curve::writeToBuffer(char* buffer) const {
  BinaryWriter writer(buffer);
  writer.writeU32(mKeys.size());
  for (unsigned i = 0; i < mKeys.size(); ++i) {
    const CurveKey& key = mKeys[i];
    writer.writeF32(key.position);
    writer.writeF32(key.value);
    writer.writeF32(key.tangentIn);
    writer.writeF32(key.tangentOut);
    writer.writeU32(key.continuity);
    writer.writeU32(key.extra);
  }
  writer.writeU32(mPreLoop);
  writer.writeU32(mPostLoop);
  writer.writeF32(mLength);
  writer.writeF32(mInvLength);
  return writer.offset();
}

// Flags of 0 select the full layout; flags without a packed layout write nothing and return 0. The
// packed layouts hold the count and the keys, but no loop types or lengths.
unsigned Curve::writeToBuffer(char* buffer, unsigned flags, const CompressionRecord& positions,
                              const CompressionRecord& values) const {
  if (flags == 0) return writeToBuffer(buffer);
  if (quantisedKeySize(flags) == 0) return 0;
  BinaryWriter writer(buffer);
  writer.writeU32(mKeys.size());
  for (unsigned i = 0; i < mKeys.size(); ++i) _writeQuantisedKey(writer, mKeys[i], flags, positions, values);
  return writer.offset();
}

void Curve::_readQuantisedKey(BinaryReader& reader, unsigned flags, const CompressionRecord& positions,
                              const CompressionRecord& values) {
  const unsigned bits = numberBits(flags);
  CurveKey key = _makeKey(0.0f, 0.0f);
  key.position = readNumber(reader, bits, positions);
  key.value = readNumber(reader, bits, values);
  // Position-only keys keep the zero tangents and smooth continuity that _makeKey() gave them.
  if (!(flags & WF_PositionValueOnly)) {
    key.tangentIn = readNumber(reader, bits, values);
    key.tangentOut = readNumber(reader, bits, values);
    reader.readU8(key.continuity);
  }
  mKeys.add(key);
}

void Curve::_writeQuantisedKey(BinaryWriter& writer, const CurveKey& key, unsigned flags,
                               const CompressionRecord& positions, const CompressionRecord& values) const {
  const unsigned bits = numberBits(flags);
  writeNumber(writer, key.position, bits, positions);
  writeNumber(writer, key.value, bits, values);
  if (flags & WF_PositionValueOnly) return;
  writeNumber(writer, key.tangentIn, bits, values);
  writeNumber(writer, key.tangentOut, bits, values);
  // Continuity shrinks to a step flag: any value other than CC_Step is stored as 0. The extra
  // field is not stored.
  writer.writeU8(key.continuity == CurveKey::CC_Step ? 1 : 0);
}

void Curve::computeTangents() {}

float Curve::evaluate(float x) const {
  const unsigned count = mKeys.size();
  if (count == 0) return 0.0f;
  // A single key has no segment and no length to loop over, so its value holds everywhere.
  if (count == 1) return mKeys[0].value;
  const CurveKey& first = mKeys[0];
  const CurveKey& last = mKeys[count - 1];
  if (x < first.position) {
    if (mPreLoop == CLT_Constant) return first.value;
    // Extends the curve as a straight line along the tangent: with a first key at 1, value 5 and
    // tangent 2, position 0 gives 5 + (0 - 1) * 2 = 3.
    if (mPreLoop == CLT_Linear) return first.value + (x - first.position) * first.tangentIn;
    return _evaluateLooped(x, mPreLoop);
  }
  if (x > last.position) {
    if (mPostLoop == CLT_Constant) return last.value;
    if (mPostLoop == CLT_Linear) return last.value + (x - last.position) * last.tangentOut;
    return _evaluateLooped(x, mPostLoop);
  }
  return _evaluateCurve(x, 0.0f);
}

// Splits x into a whole number of cycles and a rest f, and evaluates inside the key range. With
// keys from 1 to 3, x = 6 is cycle 2 with f = 1, so it is evaluated at 2; x = 0 is cycle -1 and
// ends at 2 as well.
float Curve::_evaluateLooped(float x, CurveLoopType loop) const {
  const CurveKey& first = mKeys[0];
  const CurveKey& last = mKeys[mKeys.size() - 1];
  const float cycle = calcCycle(x);
  const float f = x - (first.position + cycle * mLength);
  // Each cycle starts at the value where the one before ended: if the values run from 0 to 4,
  // cycle 2 is raised by 8.
  if (loop == CLT_CycleOffset) return _evaluateCurve(first.position + f, (last.value - first.value) * cycle);
  if (loop == CLT_Cycle) return _evaluateCurve(first.position + f, 0.0f);
  // Odd cycles run backwards; fmod keeps a huge or non-finite cycle out of integer conversion.
  if (std::fmod(cycle, 2.0f) != 0.0f) return _evaluateCurve(last.position - f, 0.0f);
  return _evaluateCurve(first.position + f, 0.0f);
}

// Positions must rise strictly: findSegment() searches in order and divides by the distance
// between neighbours. A key at an equal or earlier position is logged and refused with false, and
// the curve stays as it was.
bool Curve::addCurveKey(const CurveKey& key) {
  const unsigned count = mKeys.size();
  // In this negated form a NaN position also fails the test after the first key.
  if (count != 0 && !(key.position > mKeys[count - 1].position)) {
    Logger::printf("Orvane", Logger::ERROR,
                   "ERROR!  keys must be added in order! last is [%f] and new is [%f]\n",
                   mKeys[count - 1].position, key.position);
    return false;
  }
  mKeys.add(key);
  mLength = mKeys[mKeys.size() - 1].position - mKeys[0].position;
  // With one key this divides by a length of 0, but evaluate() returns before the inverse is used;
  // the second key sets a usable one.
  mInvLength = 1.0f / mLength;
  Logger::printf("Orvane", Logger::DEBUG,
                 "Curve::addCurveKey - added Key p[%f] v[%f] tanIn[%f] tanOut[%f] continuity[%d]\n",
                 key.position, key.value, key.tangentIn, key.tangentOut, static_cast<int>(key.continuity));
  return true;
}

float Curve::getLastTime() const {
  return mKeys.size() == 0 ? 0.0f : mKeys[mKeys.size() - 1].position;
}

// Number of the cycle x lies in, 0 being the keys' own range. Truncation rounds towards zero, so
// negative shares are first moved down by 1: -0.5 becomes -1.5 and then -1. Exactly -1 gives -2,
// which lands on the last key at the end of that cycle.
float Curve::calcCycle(float x) const {
  float u = (x - mKeys[0].position) * mInvLength;
  if (u < 0.0f) u -= 1.0f;
  return std::trunc(u);
}

// Finds the keys around x and returns how far x lies between them, from 0 to 1. With keys at 0, 2
// and 4, x = 3 gives keys 1 and 2 and 0.5. A position exactly on a key belongs to the segment
// ending there, so x = 2 gives keys 0 and 1 and 1.0.
float Curve::findSegment(float x, int& first, int& second) const {
  first = 0;
  second = 0;
  for (unsigned i = 1; i < mKeys.size(); ++i) {
    second = static_cast<int>(i);
    if (x <= mKeys[i].position) {
      const double span = double(mKeys[i].position) - double(mKeys[i - 1].position);
      // Keys practically at the same position would make the division blow up; the earlier key is
      // taken instead.
      if (!(span > 1e-10)) return 0.0f;
      return static_cast<float>((double(x) - double(mKeys[i - 1].position)) / span);
    }
    first = static_cast<int>(i);
  }
  // Only a position past every key (NaN, or a looped position off by rounding) gets here: the last key.
  return 0.0f;
}

// Takes the loop types and keys from the child elements in whatever order they come; other
// elements are skipped.
void Curve::_loadCurveElement(xmlNode* root, bool debugLogs) {
  for (xmlNode* child = root->children; child != nullptr; child = child->next) {
    const bool pre = _isElement(child, "PreLoop");
    if (pre || _isElement(child, "PostLoop")) {
      std::string text;
      // Without the attribute the text stays empty, which curveLoopTypeFromString() turns into
      // CLT_Constant.
      _textAttribute(child, "value", text);
      const CurveLoopType loop = curveLoopTypeFromString(text);
      (pre ? mPreLoop : mPostLoop) = loop;
      if (debugLogs) {
        Logger::printf("Orvane", Logger::DEBUG,
                       pre ? "PreLoop -> got content! [%s] = preLoop[%d]\n"
                           : "PostLoop -> got content! [%s] = postLoop[%d]\n",
                       text.c_str(), static_cast<int>(loop));
      }
      continue;
    }
    if (!_isElement(child, "Keys")) continue;
    for (xmlNode* key = child->children; key != nullptr; key = key->next) {
      if (_isElement(key, "Key")) _addXmlKey(key, debugLogs);
    }
    // Runs once the whole list is in, not after each key.
    _keysLoaded();
  }
}

// Reads position and value alone; BezierCurve has its own form that adds the handles. A key out of
// order is refused by addCurveKey() and the loader goes on with the next.
bool Curve::_addXmlKey(xmlNode* keyElement, bool debugLogs) {
  return addCurveKey(_readXmlKeyPoint(keyElement, debugLogs));
}

CurveKey Curve::_readXmlKeyPoint(xmlNode* keyElement, bool debugLogs) {
  const float position = _floatAttribute(keyElement, "position");
  const float value = _floatAttribute(keyElement, "value");
  if (debugLogs) {
    Logger::printf("Orvane", Logger::DEBUG, "Keys -> got content! position: [%f] value: [%f]\n", position,
                   value);
  }
  return _makeKey(position, value);
}

bool Curve::_isElement(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && node->name != nullptr &&
         std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// Leaves out untouched when the attribute is missing, so a caller's preset value survives. The
// copy from libxml2 is freed here.
bool Curve::_textAttribute(xmlNode* element, const char* name, std::string& out) {
  xmlChar* value = xmlGetProp(element, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return false;
  out = reinterpret_cast<const char*>(value);
  xmlFree(value);
  return true;
}

// 0 when the attribute is missing or does not start with a number.
float Curve::_floatAttribute(xmlNode* element, const char* name) {
  std::string text;
  float value = 0.0f;
  if (_textAttribute(element, name, text)) std::sscanf(text.c_str(), "%f", &value);
  return value;
}

// Flat tangents and smooth continuity are the starting point; whoever needs other values sets them
// afterwards, as BezierCurve::makeKey() does.
CurveKey Curve::_makeKey(float position, float value) {
  CurveKey key = {position, value, 0.0f, 0.0f, CurveKey::CC_Smooth, 0};
  return key;
}

}  // namespace Orvane
