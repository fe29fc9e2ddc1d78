/*
 * Steps through a list of fluids, one per touch of a handle, as a state machine held in
 * mSwitchState. A touch starts the handle turning, update swings it and starts the current fluid's
 * "OUT", and the event at the end of "OUT" moves the index on and plays the next fluid's "IN",
 * whose end makes the converter idle again. Sprite indices have to be set by setProperties before
 * _initFinished hooks up the sprites.
 */
#include "world/objects/FluidConverter.h"

#include <algorithm>

#include "Math/VectorTools.h"
#include "Utilities/StringHelper.h"

namespace Zelvo {

namespace {

// 150 degrees a second in radians: the handle needs 0.5 s to reach kOutAngle at -75 degrees and,
// at double speed, 0.25 s to come back.
const float kTurnSpeed = 150.0f * 0.017453292f;
const float kOutAngle = -1.3089969f;
const float kLowestAngle = -1.5707964f;
const char* const kOut = "OUT";
const char* const kIn = "IN";
// Indexed by fluid type, so the order must follow the ZC fluid values.
const char* const kSpriteKeys[ZC::NUM_FLUID_TYPES] = {"SpriteIndexSteam",     "SpriteIndexWater",
                                                      "SpriteIndexBlackOoze", "SpriteIndexToxicWater",
                                                      "SpriteIndexOil",       "SpriteIndexBurningOil"};

std::string fluidKey(int i) {
  return "FluidType" + Orvane::StringHelper::intToStr(i);
}

}  // namespace

FluidConverter::FluidConverter(Orvane::Vector2 position, float angle, Orvane::Vector2 scale)
    : InteractiveObject(position, angle, scale, false, false) {
  mType = IOT_FluidConverter;
}

FluidConverter::~FluidConverter() {
  // The sprites share this receiver and may outlive the converter; unbinding stops a late event
  // from reaching a destroyed object.
  if (mAnimationReceiver) mAnimationReceiver->unbind();
}

void FluidConverter::setProperties(const Orvane::PropertyList& p) {
  InteractiveObject::setProperties(p);
  if (const Orvane::Property* type = p.getValueForKey("ConverterType")) {
    const std::string text = Orvane::StringHelper::toLower(type->asString());
    if (text == "static") mConverterType = CT_Static;
    if (text == "dynamic") {
      mConverterType = CT_Dynamic;
      mInteractive = true;
    }
  }
  if (const Orvane::Property* fluid = p.getValueForKey("FluidType"))
    mFluidTypes.assign(1, ZC::stringToFluidType(fluid->asString()));
  _readFluidList(p);
  for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f)
    if (const Orvane::Property* index = p.getValueForKey(kSpriteKeys[f]))
      mFluidSpriteIndices[f] = index->asInt();
  if (const Orvane::Property* index = p.getValueForKey("HandleSpriteIndex"))
    mHandleSpriteIndex = index->asInt();
  // The list must be complete before the starting fluid is looked up in it. With Water and Oil
  // listed, a start of Oil gives index 1; a fluid not in the list leaves index 0.
  if (mFluidTypes.empty()) mFluidTypes.push_back(ZC::FT_WATER);
  mCurrentIndex = 0;
  if (const Orvane::Property* start = p.getValueForKey("StartingFluidType")) {
    const auto at =
        std::find(mFluidTypes.begin(), mFluidTypes.end(), ZC::stringToFluidType(start->asString()));
    if (at != mFluidTypes.end()) mCurrentIndex = int(at - mFluidTypes.begin());
  }
}

// The numbered keys replace the list, and the stored properties keep exactly these.
void FluidConverter::_readFluidList(const Orvane::PropertyList& p) {
  if (!p.keyExists(fluidKey(0))) return;
  mFluidTypes.clear();
  for (int i = 0; const Orvane::Property* fluid = p.getValueForKey(fluidKey(i)); ++i)
    mFluidTypes.push_back(ZC::stringToFluidType(fluid->asString()));
  // Old keys go first: if three were stored and two are given now, the third would otherwise
  // survive in the stored properties.
  for (int i = 0; mProperties.keyExists(fluidKey(i)); ++i) mProperties.removeValueForKey(fluidKey(i));
  for (size_t i = 0; i < mFluidTypes.size(); ++i)
    mProperties.setValueForKey(fluidKey(int(i)), *p.getValueForKey(fluidKey(int(i))));
}

int FluidConverter::getCurrentFluid() const {
  if (mCurrentIndex < 0 || size_t(mCurrentIndex) >= mFluidTypes.size()) return ZC::FT_WATER;
  return mFluidTypes[size_t(mCurrentIndex)];
}

Orvane::Sprite* FluidConverter::_fluidSprite(int fluid) const {
  if (fluid < 0 || fluid >= ZC::NUM_FLUID_TYPES) return nullptr;
  return _foregroundSprite(mFluidSpriteIndices[fluid]);
}

void FluidConverter::handleTouchDown(const Orvane::Vector2&) {
  // Touches during a switch are ignored, so a sequence cannot restart halfway.
  if (mConverterType == CT_Dynamic && mSwitchState == SS_Idle) mSwitchState = SS_TurningBack;
}

// A fluid without a sprite has no "OUT" to wait for: it is switched at once, and the converter
// is idle again when the handle is back.
void FluidConverter::update(float dt) {
  InteractiveObject::update(dt);
  if (mSwitchState == SS_TurningBack || mSwitchState == SS_Returning) {
    mHandleAngle += (mSwitchState == SS_TurningBack ? -1.0f : 2.0f) * dt * kTurnSpeed;
    if (mSwitchState == SS_TurningBack && mHandleAngle <= kOutAngle) {
      Orvane::Sprite* sprite = _fluidSprite(getCurrentFluid());
      // Set before _updateFluidSprite, which may move the state on to SS_Appearing; setting it
      // afterwards would overwrite that.
      mSwitchState = SS_Returning;
      if (sprite)
        sprite->playAnimation(kOut);
      else
        _updateFluidSprite(1);
    }
    // A long step cannot overshoot: a dt of 1 would turn the handle to -150 degrees and is held at
    // -90.
    mHandleAngle = mHandleAngle > kLowestAngle ? std::min(mHandleAngle, 0.0f) : kLowestAngle;
    if (mSwitchState == SS_Returning && mHandleAngle >= 0 && !_fluidSprite(getCurrentFluid()))
      mSwitchState = SS_Idle;
  } else {
    // Idle and appearing both keep the handle at rest, so it snaps there if "OUT" ends before the
    // swing back does.
    mHandleAngle = 0;
  }
  _updateHandleSprite();
}

void FluidConverter::_updateHandleSprite() {
  Orvane::Sprite* handle = _foregroundSprite(mHandleSpriteIndex);
  if (!handle) return;
  // Turned from the stored rest position each time, not from the last one, so rounding errors do
  // not build up.
  handle->setLocalPosition(Orvane::VectorTools::rotate(mHandleRestPosition, mHandleAngle));
  handle->setLocalAngle(mHandleAngle);
}

// Only a fluid with a sprite plays "IN"; the converter waits for it only then.
void FluidConverter::_updateFluidSprite(int step) {
  const int size = int(mFluidTypes.size());
  // A step of 0 only refreshes the sprites. Otherwise the index wraps at both ends: in a list of
  // 3, index 2 plus 1 becomes 0.
  if (step != 0 && size > 0) {
    mCurrentIndex += step;
    if (mCurrentIndex >= size) mCurrentIndex = 0;
    if (mCurrentIndex < 0) mCurrentIndex = size - 1;
  }
  const int current = getCurrentFluid();
  for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f) {
    Orvane::Sprite* sprite = _fluidSprite(f);
    if (!sprite) continue;
    sprite->setVisible(f == current);
    if (f == current) sprite->playAnimation(kIn);
  }
  if (_fluidSprite(current)) mSwitchState = SS_Appearing;
}

void FluidConverter::_animationEvent(void* params) {
  const auto* event = static_cast<const Orvane::Sprite::SpriteEventCallbackParameters*>(params);
  if (event->event != Orvane::SpriteAnimation::EVENT_FINISHED || !event->animation) return;
  const std::string& name = event->animation->getName();
  // The index moves only once "OUT" has ended, so the old fluid stays current while its sprite
  // disappears.
  if (name == kOut) _updateFluidSprite(1);
  if (name == kIn) mSwitchState = SS_Idle;
}

void FluidConverter::_initFinished() {
  InteractiveObject::_initFinished();
  for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f) {
    Orvane::Sprite* sprite = _fluidSprite(f);
    if (!sprite) continue;
    if (!mAnimationReceiver)
      mAnimationReceiver = Orvane::SharedPtr<Orvane::MemberCallback<FluidConverter> >(
          new Orvane::MemberCallback<FluidConverter>(this, &FluidConverter::_animationEvent));
    sprite->setEventCallback(Orvane::static_pointer_cast<Orvane::Callback>(mAnimationReceiver));
  }
  // Comes after the callbacks are set: this plays the first "IN" and puts the converter in
  // SS_Appearing, and only the event at its end makes it idle and open to touches.
  _updateFluidSprite(0);
  mHandleAngle = 0;
  if (Orvane::Sprite* handle = _foregroundSprite(mHandleSpriteIndex))
    mHandleRestPosition = handle->getLocalPosition();
}

}  // namespace Zelvo
