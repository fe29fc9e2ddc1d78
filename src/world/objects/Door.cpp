/*
 * Turns the particles that the linked generators report into door state: a received count for each
 * input, a full flag and a queue of increments waiting to be poured. Each update feeds first, then
 * steps the lights and the frame fade. outFire empties the queue into the release spout, and
 * checkFinish can set mIsOn only once that queue is empty, after which update stops feeding.
 * Generators, spout and fire wall are plain pointers, so notifyObjectDestroyed has to drop them
 * when their objects go.
 */
#include "world/objects/Door.h"

#include <algorithm>

#include "world/objects/Generator.h"
#include "Sound/SoundManager.h"
#include "world/objects/Spout.h"
#include "Utilities/Logger.h"

namespace Zelvo {

namespace {

const int kFullSoundGroup = 21;
const int kOpenSoundGroup = 22;
// Where the villain's reactions hang on the closing animation (seconds into "CLOSED").
const struct {
  float time;
  int value;
} kClosedMarkers[] = {{0.0f, 499}, {1.0f, 502}, {1.4433333f, 500}, {2.7733333f, 501}};

// What a fired increment pours at: the spout supply's own temperatures.
float supplyTemperature(unsigned setting) {
  if (setting == Generator::TS_Hot) return ZC::TEMP_THRESHOLD;
  if (setting == Generator::TS_Cold) return -ZC::TEMP_THRESHOLD;
  return 0.0f;
}

}  // namespace

Door::Door(Orvane::Vector2 position, float angle, Orvane::Vector2 scale)
    : InteractiveObject(position, angle, scale, false, false) {
  mType = IOT_Door;
  // The receiver must exist before the request below, which is given it as the callback. _gotSE
  // stores the sound when it arrives; until then mFullSound is null and the lights run without it.
  mSoundReceiver =
      Orvane::SharedPtr<Orvane::MemberCallback<Door> >(new Orvane::MemberCallback<Door>(this, &Door::_gotSE));
  Orvane::SoundManager::getInstancePtr()->newSoundFromGroup(
      kFullSoundGroup, Orvane::static_pointer_cast<Orvane::Callback>(mSoundReceiver), Orvane::PropertyList());
}

Door::~Door() {
  mSoundReceiver->unbind();
}

void Door::setProperties(const Orvane::PropertyList& p) {
  InteractiveObject::setProperties(p);
  _readSpriteIndex(p, "VroonDoorSpriteIndex", mVroonDoorSpriteIndex);
  _readSpriteIndex(p, "SmokeSpriteIndex", mSmokeSpriteIndex);
  _readSpriteIndex(p, "PurpleSmokeSpriteIndex", mPurpleSmokeSpriteIndex);
  _readSpriteIndex(p, "DoorSpriteIndex", mDoorSpriteIndex);
  _readSpriteIndex(p, "DoorFrameIndex", mFrameSpriteIndex);
  _readLightKeys(p);
  if (const Orvane::Property* animation = p.getValueForKey("DoorAnimation")) {
    // A name that matches none of the three keeps the current animation, LA_Pulse by default.
    const std::string name = animation->asString();
    if (name == "Blink") mDoorAnimation = LA_Blink;
    if (name == "BlinkAlt") mDoorAnimation = LA_BlinkAlt;
    if (name == "Pulse") mDoorAnimation = LA_Pulse;
  }
  // Has to come last, because it looks up sprites by the indices read above.
  _initFinished();
}

// Corners count only in full sets: both grid corners, or all four strip corners.
void Door::_readLightKeys(const Orvane::PropertyList& p) {
  // Read into locals first, so a failure on the second corner leaves both members as they were.
  int upperLeft = -1, lowerRight = -1;
  if (p.keyExists("LightUpperLeft") && p.keyExists("LightLowerRight") &&
      _readSpriteIndex(p, "LightUpperLeft", upperLeft) &&
      _readSpriteIndex(p, "LightLowerRight", lowerRight)) {
    mLightUpperLeftIndex = upperLeft;
    mLightLowerRightIndex = lowerRight;
  }
  const char* const keys[4] = {"LightUpperLeft1", "LightLowerRight1", "LightUpperLeft2", "LightLowerRight2"};
  int indices[4] = {-1, -1, -1, -1};
  for (int k = 0; k < 4; ++k)
    if (!p.keyExists(keys[k]) || !_readSpriteIndex(p, keys[k], indices[k]) || indices[k] < 0) return;
  for (int strip = 0; strip < 2; ++strip) {
    mStripCornerIndices[0].push_back(indices[2 * strip]);
    mStripCornerIndices[1].push_back(indices[2 * strip + 1]);
  }
}

void Door::_initFinished() {
  if (Orvane::Sprite* door = _foregroundSprite(mDoorSpriteIndex)) door->playAnimation("CLOSED");
  if (Orvane::Sprite* smoke = _foregroundSprite(mPurpleSmokeSpriteIndex)) smoke->setVisible(false);
  if (Orvane::Sprite* vroon = _foregroundSprite(mVroonDoorSpriteIndex)) {
    if (Orvane::SharedPtr<Orvane::SpriteAnimation> closed = vroon->getAnimation("CLOSED"))
      for (const auto& marker : kClosedMarkers) closed->addMarkerEvent(marker.time, marker.value);
  }
  _initLights();
}

void Door::update(float dt) {
  InteractiveObject::update(dt);
  mTickCooldown -= dt;
  // Feeding before the lights lets particles received in this frame count towards this frame's
  // light target.
  if (!mIsOn) _feed();
  _updateLights(dt);
  _updateFade(dt);
}

void Door::_feed() {
  for (InputData& input : mInputs) {
    const std::set<ZC::FluidType>& accepted = input.generator->mAcceptedFluids;
    // Overwritten for each input, with or without new particles, so the last input's fluid and
    // setting remain and outFire pours the whole queue with them. The set is ordered, so this is
    // its lowest value, or 0 if it is empty.
    mCurrentFluid = accepted.empty() ? 0 : *accepted.begin();
    mCurrentTemperatureSetting = input.generator->mTemperatureSetting;
    const int n = input.generator->getParticleData();
    if (n <= 0) continue;
    if (input.received >= input.required) {
      mWaterFull = true;
    } else {
      // The increment that fills an input is cut to what was still needed: with 20 required and 15
      // received, 8 new particles queue only 5, while received rises to 23 and getOverflow counts
      // the other 3.
      const int rest = input.required - input.received;
      mWaterFull = rest - n < 1;
      mIncrements.push_back(mWaterFull ? rest : n);
    }
    input.received += n;
  }
}

void Door::_updateFade(float dt) {
  if (mFadeDirection == FD_None) return;
  mFrameFade += mFadeDirection == FD_In ? dt : -dt;
  if (mFrameFade >= 0.5f || mFrameFade <= 0.0f) {
    mFadeDirection = FD_None;
    mFrameFade = std::max(0.0f, std::min(0.5f, mFrameFade));
  }
  const float a = std::max(0.0f, std::min(1.0f, 2.0f * mFrameFade));
  const uint8_t alpha = a >= 1.0f ? 255 : uint8_t(a * 255.0f);
  if (Orvane::Sprite* frame = _foregroundSprite(mFrameSpriteIndex))
    frame->setTint(Orvane::Color(alpha, alpha, alpha, alpha));
}

// The lights are not part of this call; they need a separate call to drawLights.
void Door::draw(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) {
  InteractiveObject::draw(batch, layer, debug, lineWidth);
}

void Door::open() {
  Orvane::Sprite* door = _foregroundSprite(mDoorSpriteIndex);
  if (mOpened || !door) return;
  door->playAnimation("OPEN");
  Orvane::SoundManager::getInstancePtr()->playSoundFromGroup(kOpenSoundGroup, 1.0f, 1.0f);
  mOpened = true;
}

void Door::close() {
  Orvane::Sprite* vroon = _foregroundSprite(mVroonDoorSpriteIndex);
  // Closing has its own sprite and flag, independent of open, and works once. With no sprite it
  // returns before setting the flag, so a later call can still succeed.
  if (mClosed || !vroon) return;
  vroon->playAnimation("CLOSED");
  for (const InputData& input : mInputs) input.generator->playRandomMeterAnimation(true);
  mClosed = true;
}

void Door::fadeDoor(bool in) {
  mFadeDirection = in ? FD_In : FD_Out;
}

void Door::addGenerator(Generator* generator) {
  if (!generator) return;
  mInputs.push_back({generator, 0, 0});
  generator->addDoor(this);
  // A new input changes every share, so all are set again. The division rounds down: three inputs
  // need 6 each, and more than 20 inputs would need 0.
  for (InputData& input : mInputs) input.required = int(REQUIRED_PARTICLES / unsigned(mInputs.size()));
  _setLightColors();
}

bool Door::removeGenerator(Generator* generator) {
  for (auto it = mInputs.begin(); it != mInputs.end(); ++it) {
    if (it->generator != generator) continue;
    // erase invalidates the iterator, so the loop has to end here. Of a generator added twice,
    // only the first entry goes.
    mInputs.erase(it);
    generator->removeDoor(this);
    return true;
  }
  return false;
}

bool Door::hasGenerator(Generator* generator) const {
  for (const InputData& input : mInputs)
    if (input.generator == generator) return true;
  return false;
}

std::vector<Generator*> Door::getGenerators() const {
  std::vector<Generator*> out;
  for (const InputData& input : mInputs) out.push_back(input.generator);
  return out;
}

void Door::addSpout(Spout* spout) {
  mReleaseSpout = spout;
}

void Door::addFireWall(InteractiveObject* fireWall) {
  mFireWall = fireWall;
}

void Door::notifyObjectDestroyed(InteractiveObject* other) {
  InteractiveObject::notifyObjectDestroyed(other);
  if (other == mReleaseSpout) mReleaseSpout = nullptr;
  if (other == mFireWall) mFireWall = nullptr;
  // The destroyed object is only compared by address; unlike removeGenerator, this makes no call
  // back into it.
  for (auto it = mInputs.begin(); it != mInputs.end();)
    it = it->generator == other ? mInputs.erase(it) : std::next(it);
}

int Door::getIncrement() const {
  return mIncrements.empty() ? 0 : mIncrements.front();
}

void Door::clearIncrement() {
  mIncrements.clear();
}

void Door::outFire() {
  while (!mIncrements.empty()) {
    // Without a spout the increments are still popped, so they are dropped and do not hold up
    // checkFinish.
    if (mReleaseSpout)
      mReleaseSpout->addParticles(mCurrentFluid, mIncrements.front(),
                                  supplyTemperature(mCurrentTemperatureSetting));
    mIncrements.pop_front();
  }
}

bool Door::_spoutBusy() const {
  // A blocked mouth, or a front entry whose fluid is -1, counts as not busy, so neither keeps the
  // door from finishing.
  return mReleaseSpout && !mReleaseSpout->mParticleQueue.empty() && !mReleaseSpout->mMouthBlocked &&
         mReleaseSpout->mParticleQueue.front().fluid != -1;
}

void Door::checkFinish() {
  if (!mWaterFull || !mIncrements.empty()) return;
  mIsOn = !_spoutBusy();
}

bool Door::isSpoutActive() const {
  if (!mReleaseSpout) return false;
  return _spoutBusy() || !mIncrements.empty();
}

std::set<ZC::FluidType> Door::getAcceptableFluids() const {
  std::set<ZC::FluidType> out;
  for (const InputData& input : mInputs)
    out.insert(input.generator->mAcceptedFluids.begin(), input.generator->mAcceptedFluids.end());
  return out;
}

int Door::getOverflow() const {
  int overflow = 0;
  // Clamped per input, so a shortage at one cannot hide a surplus at another: with 10 required
  // each, 13 and 4 received give 3, not -3.
  for (const InputData& input : mInputs) overflow += std::max(0, input.received - input.required);
  return overflow;
}

Orvane::Vector2 Door::getSmokeEmitterPos() const {
  const Orvane::Sprite* smoke = _foregroundSprite(mSmokeSpriteIndex);
  return smoke ? smoke->getWorldPosition() : Orvane::Vector2(0, 0);
}

Orvane::Sprite* Door::getDoorSprite() const {
  // This is the sprite that close animates, not the one that open animates.
  return _foregroundSprite(mVroonDoorSpriteIndex);
}

Orvane::Sprite* Door::getPurpleSmokeSprite() const {
  return _foregroundSprite(mPurpleSmokeSpriteIndex);
}

}  // namespace Zelvo
