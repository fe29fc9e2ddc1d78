// A linear curve whose segments are eased: the segment from key k to key k + 1 runs the easing
// function of key k over the segment's value change and duration. Read from a "Curve" element of
// type "tweenedlinear" (per-key "tween" and "tweenValue") or from a binary collection.
#pragma once

#include "Animation/LinearCurve.h"
#include "Animation/Tweens.h"

namespace Orvane {

class TweenedLinearCurve : public LinearCurve {
public:
  struct KeyToKeyDuration {
    float valueChange;
    float duration;
  };

  TweenedLinearCurve() : mDurations(4), mEasingFunctions(4) {}
  // Version 2 plain layout: the plain curve, u32 duration count (the key count rules), the
  // durations, one tween-type byte per key.
  explicit TweenedLinearCurve(BinaryReader& reader);
  // Version 1 layout: the plain curve, one duration per key, one u32 tween type per key.
  TweenedLinearCurve(BinaryReader& reader, bool version1);
  // Quantised layout: the packed keys, one tween-type byte per key; durations from the keys.
  TweenedLinearCurve(BinaryReader& reader, unsigned flags, const CompressionRecord& positions,
                     const CompressionRecord& values);

  void loadFromXmlNode(xmlNode* root) override;
  unsigned getWriteSize(unsigned flags) const override;
  unsigned writeToBuffer(char* buffer) const override;
  unsigned writeToBuffer(char* buffer, unsigned flags, const CompressionRecord& positions,
                         const CompressionRecord& values) const override;

  // A key added without an easing function eases its segment linearly.
  using Curve::addCurveKey;
  // Adds a key whose segment to the next key is eased by easing.
  bool addCurveKey(const CurveKey& key, Tweens::EasingFunction easing);
  void _computeDurations();

  unsigned getDurationCount() const { return mDurations.size(); }
  const KeyToKeyDuration& getDuration(unsigned index) const { return mDurations[index]; }
  Tweens::EasingFunction getEasingFunction(unsigned index) const { return mEasingFunctions[index]; }

protected:
  float _evaluateCurve(float x, float offset) const override;
  bool _addXmlKey(xmlNode* keyElement, bool debugLogs) override;
  void _keysLoaded() override;

private:
  // One tween type per key, as u32 (version 1) or one byte; the reader fails on a short buffer.
  void _readTweenTypes(BinaryReader& reader, bool wide);
  unsigned _writeTweenTypes(char* buffer) const;

  DynamicArray<KeyToKeyDuration> mDurations;
  DynamicArray<Tweens::EasingFunction> mEasingFunctions;
};

}  // namespace Orvane
