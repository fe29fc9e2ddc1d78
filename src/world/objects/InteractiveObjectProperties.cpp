/*
 * Applies a list of key and value properties to an object. The list is merged into the stored
 * properties, then small readers copy single keys into members and leave a member alone when its
 * key is absent. The groups run in a fixed order, because later ones use what earlier ones set:
 * the path sizes the motor tables, the turning speed gives the angle limit its sign, and the motor
 * is switched on after its settings are in place. Loading calls this for the file's defaults and
 * again for the level's values.
 */
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "world/objects/InteractiveObject.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"

namespace Zelvo {

namespace {

const float kInteractiveObjectPropertiesDegreesToRadians = 0.017453292f;
const float kInteractiveObjectPropertiesHalfPi = 1.5707963f;

typedef Orvane::PropertyList List;

// Builds the keys of numbered series: "PathPos" and 2 give "PathPos2".
std::string numbered(const char* key, size_t i) {
  return std::string(key) + std::to_string(i);
}

float finite(float value, const std::string& key) {
  if (std::isfinite(value)) return value;
  Orvane::Logger::printf("ZDL", Orvane::Logger::WARN, "object property %s is not a finite number; 0 used\n",
                         key.c_str());
  return 0.0f;
}

// Returns whether the key exists, so a non-finite value still counts as read and stores 0. The
// factor, used for degrees to radians, is applied after that check.
bool readFloat(const List& list, const std::string& key, float& out, float factor = 1.0f) {
  const Orvane::Property* p = list.getValueForKey(key);
  if (!p) return false;
  out = finite(p->asFloat(), key) * factor;
  return true;
}

bool readVector(const List& list, const std::string& key, Orvane::Vector2& out) {
  const Orvane::Property* p = list.getValueForKey(key);
  if (!p) return false;
  const Orvane::Vector2 v = p->asVector2();
  out = Orvane::Vector2(finite(v.x, key), finite(v.y, key));
  return true;
}

bool readInt(const List& list, const std::string& key, int& out) {
  const Orvane::Property* p = list.getValueForKey(key);
  if (!p) return false;
  out = p->asInt();
  return true;
}

// Any non-zero number is true here, unlike isOne, which accepts just 1.
bool readBool(const List& list, const std::string& key, bool& out) {
  int value = 0;
  if (!readInt(list, key, value)) return false;
  out = value != 0;
  return true;
}

// Keys that count only when written as exactly 1.
bool isOne(const List& list, const std::string& key) {
  int value = 0;
  return readInt(list, key, value) && value == 1;
}

bool present(const List& list, const char* key) {
  return list.keyExists(key);
}

// "%i" per space-separated word; a word that is not a number counts as 0.
std::vector<int> readIndices(const std::string& text) {
  std::vector<int> out;
  // Double spaces produce empty words, which are skipped, so "1  3" gives 1 and 3. The format also
  // takes other bases: "0x10" reads as 16 and "010" as 8.
  for (const std::string& word : Orvane::StringHelper::split(text, ' ')) {
    if (word.empty()) continue;
    int value = 0;
    std::sscanf(word.c_str(), "%i", &value);
    out.push_back(value);
  }
  return out;
}

// Ties a key to the member it fills, so one loop in _applyMotorTables serves all the tables.
struct MotorTable {
  const char* key;
  std::vector<float> InteractiveObject::*table;
  float factor;
};

// The move speeds must stay first: _applyMotorTables recognises them by their address.
const MotorTable kMotorTables[] = {
    {"MotorMoveSpeed", &InteractiveObject::mMotorMoveSpeeds, 1.0f},
    {"MotorWaitTime", &InteractiveObject::mMotorWaitTimes, 1.0f},
    {"MotorTurnSpeed", &InteractiveObject::mMotorTurnSpeeds, kInteractiveObjectPropertiesDegreesToRadians},
    {"MotorWaitTurn", &InteractiveObject::mMotorWaitTurns, kInteractiveObjectPropertiesDegreesToRadians},
};

// Any of these asks for a vacuum; the base angle, blowing and the centre offsets alone do not.
const char* const kVacuumTriggers[] = {"VacuumMaxD",     "VacuumForce",        "VacuumMaxForce",
                                       "VacuumOn",       "VacuumFriction",     "VacuumMinAngle",
                                       "VacuumMaxAngle", "VacuumRaycastOffset"};

// Includes the base angle, which cannot ask for a vacuum but must still be finite.
const char* const kVacuumFloats[] = {"VacuumMaxD",     "VacuumMinAngle",     "VacuumMaxAngle",
                                     "VacuumForce",    "VacuumMaxForce",     "VacuumBaseAngle",
                                     "VacuumFriction", "VacuumRaycastOffset"};

// Checks the whole group before _applyVacuum writes any of it, so a bad number never leaves the
// settings half changed.
bool vacuumKeysFinite(const List& list) {
  for (const char* key : kVacuumFloats) {
    const Orvane::Property* p = list.getValueForKey(key);
    if (p && !std::isfinite(p->asFloat())) return false;
  }
  for (const char* key : {"VacuumCenterOffsetA", "VacuumCenterOffsetB"}) {
    const Orvane::Property* p = list.getValueForKey(key);
    if (p && !(std::isfinite(p->asVector2().x) && std::isfinite(p->asVector2().y))) return false;
  }
  return true;
}

}  // namespace

void InteractiveObject::setProperties(const Orvane::PropertyList& properties) {
  for (const auto& pair : properties) mProperties.setValueForKey(pair.first, pair.second);
  // First, because the motor tables depend on the wood plug and draggable flags.
  _applyFlags(properties);
  _applyPin(properties);
  _applyPath(properties);
  readBool(properties, "PathIsClosed", mPathIsClosed);
  readFloat(properties, "GravityScale", mGravityScale);
  readBool(properties, "PopsBalloons", mPopsBalloons);
  readBool(properties, "FluidsCollide", mFluidsCollide);
  // Needs the new path, whose length sets the size of the tables.
  _applyMotorTables(properties);
  _applyMotorSettings(properties);
  // After the motor settings, since the sign of the turning speed decides the side of the angle
  // limit.
  _applySwitchBehavior(properties);
  readBool(properties, "ClearMaterialGrid", mClearMaterialGrid);
  // The path may have changed under a running motor, so its place is looked up again. Lists that
  // set a turning speed or a switch behaviour are left out.
  if (mMotorRunning && !present(properties, "DegreesPerSecond") && !present(properties, "SwitchBehavior"))
    _inferMotorPosition();
  _applyVacuum(properties);
  _applyTimers(properties);
  bool motorOn = false;
  // Late in the order, because setMotorOn acts on the switch behaviour, path and vacuum set above.
  if (readBool(properties, "MotorOn", motorOn)) setMotorOn(motorOn);
  if (present(properties, "IgnoreInEditorObjectSelect"))
    mIgnoreInEditorObjectSelect = isOne(properties, "IgnoreInEditorObjectSelect");
  _applyPumps(properties);
  _applyTouchSprites(properties);
  // Makes _motorAtEnd stop a plug at each end of its path.
  if (mWoodPlug) mKeepsExpandedShapes = true;
  // The number of parts _updateMotor divides a segment into: 4 gives stops at 0.25, 0.5 and 0.75.
  readInt(properties, "PathSegment", mPathSegments);
}

void InteractiveObject::_applyFlags(const Orvane::PropertyList& list) {
  if (const Orvane::Property* parent = list.getValueForKey("Parent")) mParentName = parent->asString();
  readBool(list, "Interactive", mInteractive);
  readFloat(list, "VelDamping", mVelDamping);
  readFloat(list, "OmegaDamping", mOmegaDamping);
  readFloat(list, "MaxDragVelocity", mMaxDragVelocity);
  readBool(list, "Draggable", mDraggable);
  readBool(list, "WoodPlug", mWoodPlug);
  readBool(list, "Mute", mMute);
  // The key is the inverse of the member, so it goes through a local value.
  bool noPulse = false;
  if (readBool(list, "NoPulse", noPulse)) mPulse = !noPulse;
}

// The offset follows the object's scale but not its angle.
void InteractiveObject::_applyPin(const Orvane::PropertyList& list) {
  Orvane::Vector2 offset;
  if (!readVector(list, "PinOffset", offset)) return;
  const Orvane::Vector2 position = getWorldPosition();
  // _applyPath runs later and sets type 1, so a list with both a pin and a path ends up with the
  // path.
  mConstraintType = 2;
  // At position (4, 0) with scale 2, an offset of (1, 0) puts the pin at (6, 0) and makes the arm
  // (-2, 0).
  mPinPoint = getLocalScale() * offset + position;
  mPinArm = position - mPinPoint;
  mPinBaseAngle = getLocalAngle();
  mPinAngle = 0;
  // A quarter turn either way unless the list says otherwise.
  mPinMinAngle = -kInteractiveObjectPropertiesHalfPi;
  mPinMaxAngle = kInteractiveObjectPropertiesHalfPi;
  readFloat(list, "PinMinAngle", mPinMinAngle, kInteractiveObjectPropertiesDegreesToRadians);
  readFloat(list, "PinMaxAngle", mPinMaxAngle, kInteractiveObjectPropertiesDegreesToRadians);
}

void InteractiveObject::_applyPath(const Orvane::PropertyList& list) {
  // The first point decides: without it the old path stays, with it the path is replaced as a
  // whole.
  if (!present(list, "PathPos0")) return;
  bool global = false;
  readBool(list, "PathIsGlobal", global);
  // Points are relative to where the object stands now, unless the path is global; the scale
  // applies in both cases.
  const Orvane::Vector2 base = global ? Orvane::Vector2(0, 0) : getWorldPosition();
  const Orvane::Vector2 scale = getWorldScale();
  mPathPoints.clear();
  Orvane::Vector2 value;
  // Ends at the first missing number: with PathPos0, PathPos1 and PathPos3 the path has two
  // points.
  for (size_t i = 0; readVector(list, numbered("PathPos", i), value); ++i)
    mPathPoints.push_back(scale * value + base);
  mConstraintType = 1;
}

void InteractiveObject::_applyMotorTables(const Orvane::PropertyList& list) {
  // One more than the points, so even an empty path has an entry to hold the general value.
  const size_t entries = mPathPoints.size() + 1;
  const float moveSpeed = mWoodPlug && mDraggable ? 10.0f : 1.0f;
  // Each table is filled from this list on each call, in rising priority: default, plain key,
  // numbered keys. For two points, MotorMoveSpeed 2 and MotorMoveSpeed0 5 give 5, 2, 2. The
  // numbered keys also end at the first gap.
  for (const MotorTable& motor : kMotorTables) {
    std::vector<float>& table = this->*motor.table;
    // Only the move speeds (the first table) default to something other than 0.
    table.assign(entries, &motor == kMotorTables ? moveSpeed : 0.0f);
    float value = 0;
    if (readFloat(list, motor.key, value, motor.factor)) table.assign(entries, value);
    for (size_t i = 0; i < entries && readFloat(list, numbered(motor.key, i), value, motor.factor); ++i)
      table[i] = value;
  }
}

void InteractiveObject::_applyMotorSettings(const Orvane::PropertyList& list) {
  readBool(list, "MotorPingPong", mMotorPingPong);
  readInt(list, "GearIndex", mGearIndex);
  readInt(list, "BgRotateIndex", mBgRotateIndex);
  readFloat(list, "MaxAlpha", mMaxAlpha);
  readFloat(list, "DegreesPerSecond", mRotateSpeed, kInteractiveObjectPropertiesDegreesToRadians);
}

// Gives the motor a behaviour other than plain on and off. These motors start running at once, and
// later setMotorOn calls pause or redirect them. An unknown name changes nothing.
void InteractiveObject::_applySwitchBehavior(const Orvane::PropertyList& list) {
  const Orvane::Property* behavior = list.getValueForKey("SwitchBehavior");
  if (!behavior) return;
  const std::string& name = behavior->asString();
  if (name == "ReverseDirection" || name == "Pause") {
    mSwitchBehavior = name == "Pause" ? 2 : 3;
    mMotorRunning = true;
    return;
  }
  if (name != "Gravity") return;
  mSwitchBehavior = 4;
  // An object that does not turn counts as turning forward, not as 0 / 0.
  const float sign = mRotateSpeed < 0 ? -1.0f : 1.0f;
  if (readFloat(list, "MaxRelativeAngle", mMaxRelativeAngle, kInteractiveObjectPropertiesDegreesToRadians))
    mMaxRelativeAngle *= sign;
  mMotorRunning = true;
  // Turns towards the start angle until setMotorOn(true) makes the factor 1.
  mMotorSpeedFactor = -1;
}

void InteractiveObject::_applyVacuum(const Orvane::PropertyList& list) {
  // Takes precedence over the other vacuum keys in the same list. The shape is removed first,
  // because the removal needs the index that is cleared next.
  if (isOne(list, "IgnoreVacuum")) {
    _removeVacuumShape();
    mVacuumShapeIndex = -1;
    return;
  }
  bool requested = false;
  for (const char* key : kVacuumTriggers) requested = requested || present(list, key);
  if (!requested) return;
  // A vacuum built from a number that is not finite would pull particles to infinity.
  if (!vacuumKeysFinite(list)) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR,
                           "vacuum of '%s' has a setting that is not finite; no vacuum\n", mFileName.c_str());
    return;
  }
  readFloat(list, "VacuumMaxD", mVacuumMaxD);
  readFloat(list, "VacuumMinAngle", mVacuumMinAngle);
  readFloat(list, "VacuumMaxAngle", mVacuumMaxAngle);
  readFloat(list, "VacuumForce", mVacuumForce);
  readFloat(list, "VacuumMaxForce", mVacuumMaxForce);
  readFloat(list, "VacuumBaseAngle", mVacuumBaseAngle);
  if (present(list, "VacuumOn")) {
    mVacuumOn = isOne(list, "VacuumOn");
    // Called in the middle of applying the list, so the receiver sees the force and angles but not
    // yet the keys below. Members are written afterwards, so it must not delete the object.
    const Orvane::SharedPtr<Orvane::Callback> callback = mVacuumStateCallback;
    ActiveStateCallbackData data = {this, 1, true};
    if (mVacuumOn && callback) callback->invoke(&data);
  }
  if (present(list, "VacuumBlows")) mVacuumBlows = isOne(list, "VacuumBlows");
  // Offset A alone sets both ends; B, read next, can then differ.
  if (readVector(list, "VacuumCenterOffsetA", mVacuumCenterOffsetA))
    mVacuumCenterOffsetB = mVacuumCenterOffsetA;
  readVector(list, "VacuumCenterOffsetB", mVacuumCenterOffsetB);
  readFloat(list, "VacuumFriction", mVacuumFriction);
  readFloat(list, "VacuumRaycastOffset", mVacuumRaycastOffset);
  // Replaces just the value for "none", so an index already assigned survives a second list.
  if (mVacuumShapeIndex == -1) mVacuumShapeIndex = 999;
}

// Only a built vacuum polygon is removed: it is always the last one.
void InteractiveObject::_removeVacuumShape() {
  if (mVacuumShapeIndex < 0 || mShapes.empty() || size_t(mVacuumShapeIndex) != mShapes.size() - 1) return;
  mShapes.pop_back();
  // The derived lists are trimmed only if longer, since they may not hold an entry for this shape.
  if (mGlobalShapes.size() > mShapes.size()) mGlobalShapes.pop_back();
  if (mExpandedShapes.size() > mShapes.size()) mExpandedShapes.pop_back();
}

// Each entry packs two values: x above 0.5 means true, and y goes along unchanged. Entries from
// earlier lists are not cleared here.
void InteractiveObject::_applyTimers(const Orvane::PropertyList& list) {
  Orvane::Vector2 entry;
  for (size_t i = 0; readVector(list, numbered("Timer", i), entry); ++i)
    addTimeQueueEntry(entry.x > 0.5f, entry.y);
}

void InteractiveObject::_applyPumps(const Orvane::PropertyList& list) {
  const Orvane::Property* indices = list.getValueForKey("PumpIndices");
  if (!indices) return;
  const std::vector<int> values = readIndices(indices->asString());
  // Offsets and background flags are numbered by place in the list, not by sprite: for "2 5",
  // PumpOffset1 belongs to sprite 5.
  for (size_t k = 0; k < values.size(); ++k) {
    Orvane::Vector2 offset;
    readVector(list, numbered("PumpOffset", k), offset);
    _insertPump(values[k], offset, isOne(list, numbered("PumpIsBG", k)));
  }
}

// The pivot goes between the object and the sprite without moving the sprite in the world.
void InteractiveObject::_insertPump(int index, const Orvane::Vector2& offset, bool background) {
  std::vector<SpriteInfo>& sprites = background ? mBackSprites : mSprites;
  // An index without a sprite is skipped, and the pumps after it keep their own offsets.
  if (index < 0 || size_t(index) >= sprites.size() || !sprites[size_t(index)].sprite) return;
  Orvane::Sprite* sprite = sprites[size_t(index)].sprite;
  auto* pivot = new Orvane::Node("PumpOffsetNode", -1);
  pivot->setLocalPosition(offset);
  pivot->setLocalAngle(0.0f);
  pivot->setLocalScale(Orvane::Vector2(1, 1));
  // Taken before the sprite is detached, as its world position depends on its parent.
  const Orvane::Vector2 world = sprite->getWorldPosition();
  if (sprite->getParent()) sprite->getParent()->removeChild(sprite);
  addChild(pivot);
  pivot->addChild(sprite);
  // Only after the pivot has joined the object, so the conversion includes the object's own
  // transform. From then on _pulsePumps scales the pivot, and the sprite swells about that point.
  sprite->setLocalPosition(pivot->inverseTransformPoint(world));
  (background ? mBackPumpNodes : mPumpNodes).push_back(PumpInfo{pivot});
}

void InteractiveObject::_applyTouchSprites(const Orvane::PropertyList& list) {
  const Orvane::Property* touch = list.getValueForKey("TouchSprites");
  if (!touch) return;
  // Added to the indices from earlier lists, which stay.
  for (int index : readIndices(touch->asString())) mTouchSprites.insert(index);
}

// Any negative index is stored as -1, meaning no sprite, and counts as read. An index that names
// no foreground sprite returns false and leaves out as it was, so sprites must exist before this
// is used.
bool InteractiveObject::_readSpriteIndex(const List& list, const char* key, int& out) const {
  const Orvane::Property* p = list.getValueForKey(key);
  if (!p) return false;
  const int index = p->asInt();
  if (index >= 0 && !_foregroundSprite(index)) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::WARN, "level object '%s': %s %d names no sprite; ignored\n",
                           getName(), key, index);
    return false;
  }
  out = index < 0 ? -1 : index;
  return true;
}

// Unlike readFloat, a non-finite value is refused: the result is false and out keeps its earlier
// value.
bool InteractiveObject::_readFiniteFloat(const List& list, const char* key, float& out, float factor) const {
  const Orvane::Property* p = list.getValueForKey(key);
  if (!p) return false;
  const float value = p->asFloat();
  if (!std::isfinite(value)) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR,
                           "level object '%s': %s is not a finite number; ignored\n", getName(), key);
    return false;
  }
  out = value * factor;
  return true;
}

// One non-finite component refuses the whole vector, so out never mixes old and new values.
bool InteractiveObject::_readFiniteVector(const List& list, const char* key, Orvane::Vector2& out) const {
  const Orvane::Property* p = list.getValueForKey(key);
  if (!p) return false;
  const Orvane::Vector2 value = p->asVector2();
  if (!std::isfinite(value.x) || !std::isfinite(value.y)) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "level object '%s': %s is not finite; ignored\n",
                           getName(), key);
    return false;
  }
  out = value;
  return true;
}

}  // namespace Zelvo
