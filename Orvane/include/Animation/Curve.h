// A curve maps a float position (time, for animations) to a float value through keys sorted by
// position. Four kinds derive from it (HermiteCurve, LinearCurve, TweenedLinearCurve, BezierCurve);
// they come from curve XML files or binary curve collections and are shared by the CurveManager
// through SharedPtr<Curve>. A curve is filled once by its loader and afterwards only read.
//
// Using one: `curve->evaluate(t)` gives the value at t. Before the first key and after the last the
// pre- and post-loop decide (hold the end value, repeat, repeat with offset, ping-pong, or continue
// along the end tangent). evaluate allocates nothing and suits per-frame and per-particle use.
#pragma once

#include <libxml/tree.h>

#include <string>

#include "Animation/CompressionRecord.h"
#include "Animation/CurveKey.h"
#include "Containers/DynamicArray.h"
#include "IO/BinaryReader.h"
#include "IO/BinaryWriter.h"
#include "Math/Vector2.h"

namespace Orvane {

// Fixed width: loop types come straight from collection files, where any number may stand; numbers
// above CLT_Linear loop like CLT_Oscillate.
enum CurveLoopType : unsigned {
  CLT_Constant = 0,
  CLT_Cycle = 1,
  CLT_CycleOffset = 2,
  CLT_Oscillate = 3,
  CLT_Linear = 4
};

class Curve {
public:
  // Layout flags of version 2 collections: 8- or 16-bit quantised numbers (8 wins when both are
  // set), and keys that carry only position and value.
  enum WriteFlags { WF_Quantised8 = 1, WF_Quantised16 = 2, WF_PositionValueOnly = 4 };

  Curve();
  // The plain binary layout: key count, keys, pre-loop, post-loop, length, inverse length. A short
  // buffer fails the reader (the curve is then unusable and is dropped by the caller).
  explicit Curve(BinaryReader& reader);
  // The quantised layout of version 2 collections (flags not 0): key count and packed keys; loops
  // are Constant, length 0.
  Curve(BinaryReader& reader, unsigned flags, const CompressionRecord& positions,
        const CompressionRecord& values);
  virtual ~Curve();

  // A new curve of the kind the root element names ("XnaContent", or "Curve" with a "type"), read
  // from it; null for anything else.
  static Curve* loadFromXml(xmlNode* root);
  // The exact texts "Constant", "Cycle", "CycleOffset", "Oscillate", "Linear"; anything else Constant.
  static CurveLoopType curveLoopTypeFromString(const std::string& text);

  virtual void loadFromXmlNode(xmlNode* root) = 0;
  virtual unsigned getWriteSize(unsigned flags) const;
  virtual Vector2 getMinMaxNonTimeValue() const;
  virtual Vector2 getMinMaxKeyValue() const;
  virtual Vector2 getMinMaxKeyPosition() const;
  // The plain layout; returns the bytes written (getWriteSize(0)).
  virtual unsigned writeToBuffer(char* buffer) const;
  // The layout of flags, quantised with the two records; returns the bytes written.
  virtual unsigned writeToBuffer(char* buffer, unsigned flags, const CompressionRecord& positions,
                                 const CompressionRecord& values) const;
  virtual void computeTangents();

  float evaluate(float x) const;
  // False (and an error logged) when key is not strictly after the last key.
  bool addCurveKey(const CurveKey& key);
  // Position of the last key; 0 without keys.
  float getLastTime() const;
  // The number of whole lengths x lies past the first key, rounded toward minus infinity.
  float calcCycle(float x) const;
  // The segment [first, second] that holds x (a position on a key ends the segment before it) and the
  // fraction of x along it; 0 when its keys lie within 1e-10 of each other.
  float findSegment(float x, int& first, int& second) const;

  unsigned getKeyCount() const { return mKeys.size(); }
  const CurveKey& getKey(unsigned index) const { return mKeys[index]; }
  CurveLoopType getPreLoop() const { return mPreLoop; }
  CurveLoopType getPostLoop() const { return mPostLoop; }
  void setPreLoop(CurveLoopType loop) { mPreLoop = loop; }
  void setPostLoop(CurveLoopType loop) { mPostLoop = loop; }
  float getLength() const { return mLength; }

  // Bytes of one packed key of a quantised layout; 0 for flags 0.
  static unsigned quantisedKeySize(unsigned flags);

protected:
  // The value at x within the keys, plus offset.
  virtual float _evaluateCurve(float x, float offset) const = 0;

  // Reads a "Curve" element: PreLoop and PostLoop ("value" attribute) and Keys with Key children, each
  // handed to _addXmlKey; _keysLoaded runs after each Keys element.
  void _loadCurveElement(xmlNode* root, bool debugLogs);
  virtual bool _addXmlKey(xmlNode* keyElement, bool debugLogs);
  // A key at the element's "position" and "value", tangents 0.
  static CurveKey _readXmlKeyPoint(xmlNode* keyElement, bool debugLogs);
  virtual void _keysLoaded() {}

  static bool _isElement(const xmlNode* node, const char* name);
  static bool _textAttribute(xmlNode* element, const char* name, std::string& out);
  // 0 when the attribute is missing or not a number.
  static float _floatAttribute(xmlNode* element, const char* name);
  static CurveKey _makeKey(float position, float value);

  DynamicArray<CurveKey> mKeys;
  CurveLoopType mPreLoop;
  CurveLoopType mPostLoop;
  float mLength;
  float mInvLength;

private:
  float _evaluateLooped(float x, CurveLoopType loop) const;
  void _readQuantisedKey(BinaryReader& reader, unsigned flags, const CompressionRecord& positions,
                         const CompressionRecord& values);
  void _writeQuantisedKey(BinaryWriter& writer, const CurveKey& key, unsigned flags,
                          const CompressionRecord& positions, const CompressionRecord& values) const;
};

}  // namespace Orvane
