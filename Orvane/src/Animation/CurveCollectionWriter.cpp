/*
 * Serialises named curves into one of two binary layouts that CurveManager can load. addCurve
 * queues entries, and writeV1 or writeV2 then emits a header followed by the entries in the order
 * they were added. Curves are dereferenced only during a write, so each must be non-null and still
 * alive then.
 */
#include "Animation/CurveCollectionWriter.h"

#include <algorithm>

#include "Animation/TweenedLinearCurve.h"
#include "IO/BinaryWriter.h"

namespace Orvane {

namespace {

void appendU32(std::vector<char>& out, unsigned value) {
  char bytes[4];
  BinaryWriter(bytes).writeU32(value);
  out.insert(out.end(), bytes, bytes + 4);
}

void appendF32(std::vector<char>& out, float value) {
  char bytes[4];
  BinaryWriter(bytes).writeF32(value);
  out.insert(out.end(), bytes, bytes + 4);
}

void appendRecord(std::vector<char>& out, const CompressionRecord& record) {
  appendF32(out, record.min);
  appendF32(out, record.max);
}

// Grows out by size bytes and returns where they start.
char* grow(std::vector<char>& out, unsigned size) {
  // Kept as an offset because resize may move the storage; for the same reason the returned
  // pointer is good only until the next append.
  const size_t start = out.size();
  out.resize(start + size);
  return out.data() + start;
}

}  // namespace

void CurveCollectionWriter::addCurve(const std::string& name, CurveManager::CurveType type,
                                     const Curve* curve) {
  Entry entry = {name, type, curve};
  mEntries.push_back(entry);
}

void CurveCollectionWriter::_appendName(std::vector<char>& out, const std::string& name) {
  // The length counts the closing zero, so "abc" is written as 4 followed by four bytes.
  appendU32(out, static_cast<unsigned>(name.size() + 1));
  out.insert(out.end(), name.begin(), name.end());
  out.push_back('\0');
}

void CurveCollectionWriter::_appendV1Body(std::vector<char>& out, const Entry& entry) {
  const Curve& curve = *entry.curve;
  // The plain part without the version 2 tweened additions, which version 1 stores differently.
  char* body = grow(out, curve.Curve::getWriteSize(0));
  curve.Curve::writeToBuffer(body);
  if (entry.type != CurveManager::CT_TweenedLinear) return;
  // The cast relies on the type given to addCurve matching the object's real class.
  const TweenedLinearCurve& tweened = static_cast<const TweenedLinearCurve&>(curve);
  for (unsigned i = 0; i < curve.getKeyCount(); ++i) {
    // There may be fewer durations than keys; the gap is filled with zeros so that the block holds
    // one pair per key.
    const bool known = i < tweened.getDurationCount();
    appendF32(out, known ? tweened.getDuration(i).valueChange : 0.0f);
    appendF32(out, known ? tweened.getDuration(i).duration : 0.0f);
  }
  // A second pass, because the easing words follow the whole block of pairs: two keys give 16
  // bytes of pairs, then 8 of easing.
  for (unsigned i = 0; i < curve.getKeyCount(); ++i) {
    appendU32(out, Tweens::getTweenTypeForEasingFunction(tweened.getEasingFunction(i)));
  }
}

std::vector<char> CurveCollectionWriter::writeV1() const {
  std::vector<char> out;
  appendU32(out, CurveManager::COLLECTION_V1_MAGIC);
  appendU32(out, static_cast<unsigned>(mEntries.size()));
  for (const Entry& entry : mEntries) {
    _appendName(out, entry.name);
    appendU32(out, entry.type);
    _appendV1Body(out, entry);
  }
  return out;
}

void CurveCollectionWriter::_range(unsigned flags, CompressionRecord& positions,
                                   CompressionRecord& values) const {
  // Seeds the ranges from the first curve that has keys. Folding into the caller's zeros would
  // turn a span of 5 to 9 into 0 to 9. Without any keys the zeros stay.
  bool first = true;
  for (const Entry& entry : mEntries) {
    if (entry.curve->getKeyCount() == 0) continue;
    const Vector2 p = entry.curve->getMinMaxKeyPosition();
    const Vector2 v = (flags & Curve::WF_PositionValueOnly) ? entry.curve->getMinMaxKeyValue()
                                                            : entry.curve->getMinMaxNonTimeValue();
    positions.min = first ? p.x : std::min(positions.min, p.x);
    positions.max = first ? p.y : std::max(positions.max, p.y);
    values.min = first ? v.x : std::min(values.min, v.x);
    values.max = first ? v.y : std::max(values.max, v.y);
    first = false;
  }
}

std::vector<char> CurveCollectionWriter::writeV2(unsigned flags) const {
  CompressionRecord positions = {0.0f, 0.0f};
  CompressionRecord values = {0.0f, 0.0f};
  _range(flags, positions, values);
  std::vector<char> out;
  appendU32(out, CurveManager::COLLECTION_V2_MAGIC);
  appendU32(out, 0);
  appendU32(out, static_cast<unsigned>(mEntries.size()));
  appendU32(out, flags);
  if (flags & Curve::WF_PositionValueOnly) {
    // Two tagged records of nine bytes each: id 0 holds the value range, id 3 the position range.
    appendU32(out, 2);
    out.push_back(0);
    appendRecord(out, values);
    out.push_back(3);
    appendRecord(out, positions);
  } else if (flags & 7) {
    appendRecord(out, values);
    appendRecord(out, positions);
  }
  for (const Entry& entry : mEntries) {
    _appendName(out, entry.name);
    out.push_back(static_cast<char>(entry.type));
    // This selector is one above the record id, so 1 picks the value range tagged 0. The loader
    // ignores it when the header is untagged.
    out.push_back(1);
    char* body = grow(out, entry.curve->getWriteSize(flags));
    entry.curve->writeToBuffer(body, flags, positions, values);
  }
  return out;
}

}  // namespace Orvane
