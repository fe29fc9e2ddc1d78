/*
 * Evaluates a curve whose keys each carry an easing function that shapes the stretch up to the
 * next key. Value change and length of each stretch are kept in mDurations, either read from the
 * data or computed from the keys. Those arrays run parallel to mKeys, and evaluation and writing
 * fall back to defaults where they are shorter.
 */
#include "Animation/TweenedLinearCurve.h"

#include "IO/BinaryWriter.h"

namespace Orvane {

TweenedLinearCurve::TweenedLinearCurve(BinaryReader& reader)
    : LinearCurve(reader), mDurations(4), mEasingFunctions(4) {
  // These four bytes are where writeToBuffer repeats the key count, already known from the base
  // class.
  reader.skip(4);
  mDurations.readElements(reader, mKeys.size());
  _readTweenTypes(reader, false);
}

// The unnamed bool only selects this overload, whose data has no count word and stores each tween
// type in four bytes.
TweenedLinearCurve::TweenedLinearCurve(BinaryReader& reader, bool)
    : LinearCurve(reader), mDurations(4), mEasingFunctions(4) {
  mDurations.readElements(reader, mKeys.size());
  _readTweenTypes(reader, true);
}

TweenedLinearCurve::TweenedLinearCurve(BinaryReader& reader, unsigned flags,
                                       const CompressionRecord& positions, const CompressionRecord& values)
    : LinearCurve(reader, flags, positions, values), mDurations(4), mEasingFunctions(4) {
  // The compressed form carries no durations, so they are rebuilt from the keys.
  _readTweenTypes(reader, false);
  _computeDurations();
}

void TweenedLinearCurve::_readTweenTypes(BinaryReader& reader, bool wide) {
  const unsigned count = mKeys.size();
  // Checked before reserving, so a count larger than the data fails the reader first. The 64-bit
  // product cannot wrap.
  if (!reader.canRead(uint64_t(count) * (wide ? 4 : 1))) {
    reader.fail();
    return;
  }
  mEasingFunctions.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    unsigned type = 0;
    if (wide) {
      reader.readU32(type);
    } else {
      reader.readU8(type);
    }
    mEasingFunctions.add(Tweens::getEasingFunctionForTweenType(static_cast<Tweens::Type>(type)));
  }
}

void TweenedLinearCurve::loadFromXmlNode(xmlNode* root) {
  _loadCurveElement(root, false);
}

bool TweenedLinearCurve::_addXmlKey(xmlNode* keyElement, bool) {
  std::string tween;
  Tweens::EasingFunction easing = Tweens::linearTween;
  if (_textAttribute(keyElement, "tween", tween)) {
    // The direction is the float truncated toward zero; the clamp keeps the conversion defined.
    float direction = _floatAttribute(keyElement, "tweenValue");
    // The negated comparison also catches NaN, which becomes -2.
    if (!(direction > -2.0f)) direction = -2.0f;
    if (direction > 2.0f) direction = 2.0f;
    easing = Tweens::getEasingFunctionForString(tween, static_cast<int>(direction));
  }
  return addCurveKey(_readXmlKeyPoint(keyElement, false), easing);
}

// Runs the duration pass once the keys are in, since adding a key with its easing does not update
// mDurations.
void TweenedLinearCurve::_keysLoaded() {
  _computeDurations();
  computeTangents();
}

bool TweenedLinearCurve::addCurveKey(const CurveKey& key, Tweens::EasingFunction easing) {
  if (!Curve::addCurveKey(key)) return false;
  // Brings the array to one short of the key count, so the new easing lands at the last index even
  // if earlier keys came without one.
  mEasingFunctions.resize(mKeys.size() - 1);
  mEasingFunctions.add(easing);
  return true;
}

// Keys at 0 and 2 with values 10 and 16 give a change of 6 over a duration of 2. The last key has
// no successor and gets change 0 over 1, which avoids a zero duration.
void TweenedLinearCurve::_computeDurations() {
  const unsigned count = mKeys.size();
  mDurations.resize(count);
  if (count == 0) return;
  for (unsigned k = 0; k + 1 < count; ++k) {
    mDurations[k].valueChange = mKeys[k + 1].value - mKeys[k].value;
    mDurations[k].duration = mKeys[k + 1].position - mKeys[k].position;
  }
  mDurations[count - 1].valueChange = 0.0f;
  mDurations[count - 1].duration = 1.0f;
}

// The easing receives elapsed distance, start value, change and duration. For the keys 10 and 16
// above, x = 1 with linear easing gives 10 + 6 * 1 / 2 = 13, plus the offset.
float TweenedLinearCurve::_evaluateCurve(float x, float offset) const {
  int first = 0;
  int second = 0;
  findSegment(x, first, second);
  const CurveKey& k0 = mKeys[first];
  const unsigned index = static_cast<unsigned>(first);
  // Keys added without their tween data (through the plain addCurveKey) ease linearly.
  const Tweens::EasingFunction easing = index < mEasingFunctions.size() && mEasingFunctions[index]
                                            ? mEasingFunctions[index]
                                            : Tweens::linearTween;
  KeyToKeyDuration span = {mKeys[second].value - k0.value, mKeys[second].position - k0.position};
  if (index < mDurations.size()) span = mDurations[index];
  return offset + easing(x - k0.position, k0.value, span.valueChange, span.duration);
}

// Uncompressed data adds a count word, eight bytes of duration and one type byte per key: 31 bytes
// for three keys. Compressed data adds only the type bytes. A base size of 0 is passed on.
unsigned TweenedLinearCurve::getWriteSize(unsigned flags) const {
  const unsigned base = Curve::getWriteSize(flags);
  if (base == 0) return 0;
  return base + (flags == 0 ? 4 + 8 * mKeys.size() : 0) + mKeys.size();
}

unsigned TweenedLinearCurve::writeToBuffer(char* buffer) const {
  const unsigned offset = Curve::writeToBuffer(buffer);
  BinaryWriter writer(buffer + offset);
  writer.writeU32(mKeys.size());
  for (unsigned i = 0; i < mKeys.size(); ++i) {
    // Missing durations are written as zeros, so the length still matches getWriteSize.
    const KeyToKeyDuration span = i < mDurations.size() ? mDurations[i] : KeyToKeyDuration{0.0f, 0.0f};
    writer.writeF32(span.valueChange);
    writer.writeF32(span.duration);
  }
  return offset + writer.offset() + _writeTweenTypes(buffer + offset + writer.offset());
}

unsigned TweenedLinearCurve::writeToBuffer(char* buffer, unsigned flags, const CompressionRecord& positions,
                                           const CompressionRecord& values) const {
  if (flags == 0) return writeToBuffer(buffer);
  const unsigned offset = Curve::writeToBuffer(buffer, flags, positions, values);
  // When the base class writes nothing, no tween types are appended either.
  if (offset == 0) return 0;
  return offset + _writeTweenTypes(buffer + offset);
}

// One byte per key, as _readTweenTypes expects when wide is false.
unsigned TweenedLinearCurve::_writeTweenTypes(char* buffer) const {
  BinaryWriter writer(buffer);
  for (unsigned i = 0; i < mKeys.size(); ++i) {
    const Tweens::EasingFunction easing =
        i < mEasingFunctions.size() ? mEasingFunctions[i] : Tweens::linearTween;
    writer.writeU8(Tweens::getTweenTypeForEasingFunction(easing));
  }
  return writer.offset();
}

}  // namespace Orvane
