/*
 * Drives a bank of twenty on/off states that the grid and the strips both draw from. Every update
 * compares the number of lit lights with a target worked out from the inputs' counts and lights at
 * most one more, then runs the sound burst, the blinking or flashing and, once mIsOn is set, the
 * finished pattern. Blinking, flashing and the finished pattern share mBlinkTimer and
 * mLightStates, so a change to one affects the others. _initLights must have run first, since
 * updating and drawing do nothing until the bank exists.
 */
#include <algorithm>
#include <cmath>

#include "world/objects/Door.h"
#include "world/objects/Generator.h"
#include "Graphics/SpriteBatch.h"
#include "Sound/SoundManager.h"

namespace Zelvo {

const Orvane::Color Door::COLOR_BOTTOM_HEAT(217, 83, 30, 255);
const Orvane::Color Door::COLOR_TOP_HEAT(253, 185, 19, 255);
const Orvane::Color Door::COLOR_BOTTOM_COOL(45, 149, 229, 255);
const Orvane::Color Door::COLOR_TOP_COOL(45, 223, 229, 255);
const Orvane::Color Door::COLOR_BOTTOM_BLKOOZE(126, 21, 180, 255);
const Orvane::Color Door::COLOR_TOP_BLKOOZE(255, 166, 243, 255);
const Orvane::Color Door::COLOR_OFF(53, 64, 73, 255);
const Orvane::Color Door::VROON_COLOR_OFF(104, 110, 86, 255);

namespace {

const int kTickSoundGroup = 20;
const int kDoorLightsFullSoundGroup = 21;
const float kLightStep = 0.025f;
const float kTickCooldown = 0.25f;
const float kFullBurst = 0.25f;
const float kBlinkPeriod = 0.5f;
const float kFinishedPeriod = 0.15f;
// Five lights make one grid column, one step of the tick's pitch and one ring of the pulse
// pattern.
const int kGroup = 5;

// from + trunc(t x (to - from)) per channel.
Orvane::Color blend(const Orvane::Color& from, const Orvane::Color& to, float t) {
  const auto channel = [t](uint8_t a, uint8_t b) {
    // Worked out in int so that a falling channel can go negative before it is added: from 20 to
    // 10 at t = 0.25 gives 20 - 2 = 18. t has to stay within 0 to 1 for the result to fit a byte,
    // and the callers keep it there.
    return uint8_t(int(a) + int(t * float(int(b) - int(a))));
  };
  return Orvane::Color(channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b),
                       channel(from.a, to.a));
}

void playTick(float pitch) {
  Orvane::SoundManager::getInstancePtr()->playSoundFromGroup(kTickSoundGroup, 1.0f, pitch);
}

}  // namespace

void Door::_initLights() {
  mLightCount = LIGHT_COUNT;
  mLightStates.assign(size_t(mLightCount), false);
  Orvane::Sprite* upperLeft = _foregroundSprite(mLightUpperLeftIndex);
  Orvane::Sprite* lowerRight = _foregroundSprite(mLightLowerRightIndex);
  if (upperLeft && lowerRight) {
    mLightUpperLeft = upperLeft->getLocalPosition();
    mLightLowerRight = lowerRight->getLocalPosition();
    // The corner sprites only mark the area to fill, so they are hidden once their positions are
    // taken. The positions are local, which is why drawing adds the door's world position.
    upperLeft->setVisible(false);
    lowerRight->setVisible(false);
  }
  if (mStripCornerIndices[0].size() < 2 || mStripCornerIndices[1].size() < 2) return;
  // The initialisation runs on every property reading; the corners are read afresh each time.
  for (int corner = 0; corner < 2; ++corner) {
    mStripCorners[corner].clear();
    for (int strip = 0; strip < 2; ++strip) {
      Orvane::Sprite* sprite = _foregroundSprite(mStripCornerIndices[corner][size_t(strip)]);
      // A missing sprite still adds an entry, so each list keeps two and the strip number stays a
      // valid index.
      mStripCorners[corner].push_back(sprite ? sprite->getLocalPosition() : Orvane::Vector2());
      if (sprite) sprite->setVisible(false);
    }
  }
}

void Door::_gotSE(void* data) {
  const auto* got = static_cast<Orvane::SoundManager::GroupSoundLoadedParameters*>(data);
  if (got->groupId == kDoorLightsFullSoundGroup) mFullSound = got->instance;
}

// The last fluid of the last input's set decides; without inputs the colours stay as they are.
void Door::_setLightColors() {
  if (mInputs.empty()) return;
  for (ZC::FluidType fluid : mInputs.back().generator->mAcceptedFluids) {
    if (fluid == ZC::FT_STEAM) {
      mBottomColor = COLOR_BOTTOM_HEAT;
      mTopColor = COLOR_TOP_HEAT;
    } else if (fluid == ZC::FT_BLACKOOZE) {
      mBottomColor = COLOR_BOTTOM_BLKOOZE;
      mTopColor = COLOR_TOP_BLKOOZE;
    } else {
      mBottomColor = COLOR_BOTTOM_COOL;
      mTopColor = COLOR_TOP_COOL;
    }
  }
}

void Door::flashAllLights(const Orvane::Color& a, const Orvane::Color& b, int count, bool silent) {
  mFlashTotal = mFlashesRemaining = count;
  mFlashColorA = a;
  mFlashColorB = b;
  // With everything off, the first flash step takes the colour branch and shows colour A before
  // any flash is spent.
  std::fill(mLightStates.begin(), mLightStates.end(), false);
  mBlinkTimer = 0;
  mSilentFlash = silent;
}

// A grid door fills its last column first, bottom row up; a two-strip door the first strip, then
// the second, each from its far end.
int Door::lightForPosition(int p) const {
  // r counts down from 19. On a grid, positions 0 to 4 give lights 15 to 19, the next five give 10
  // to 14, and so on. On strips, position 0 gives light 9 and position 10 gives light 19. Position
  // 20 makes r = -1, and as C++ remainders keep the sign, the result is light 5 or light 9, still
  // inside the bank.
  const int r = mLightCount - 1 - p;
  if (hasStrips()) return r % 10 + (r < 10 ? 10 : 0);
  return kGroup * (r / kGroup) + kGroup - 1 - r % kGroup;
}

// Each input lights its share; a share rounds down but the last input's rounds up, so three
// inputs light 6, 6 and 7. Once every input has what it needs all lights come on.
int Door::_targetLitCount() const {
  if (mInputs.empty()) return 0;
  const float share = float(mLightCount) / float(mInputs.size());
  int target = 0;
  bool complete = true;
  for (size_t i = 0; i < mInputs.size(); ++i) {
    const InputData& input = mInputs[i];
    complete = complete && input.received >= input.required;
    const float k = i + 1 < mInputs.size() ? std::floor(share) : std::ceil(share);
    float ratio = input.required > 0 ? float(input.received) / float(input.required) : 0.0f;
    if (input.required <= 0 && input.received > 0) ratio = 1.0f;
    // For three inputs needing 6 each, with 6, 3 and 0 received, this adds 6 + 3 + 0 = 9. All
    // three filled add up to only 19, and the complete flag supplies the twentieth light.
    target += ratio > 0 ? int(k * std::min(ratio, 1.0f)) : 0;
  }
  return complete ? mLightCount : std::min(target, mLightCount);
}

void Door::_updateLights(float dt) {
  // A door whose file never finished loading has no bank to light.
  if (!_hasLightBank()) return;
  // Lights are only added here; a target that falls, for example when a new input changes the
  // shares, turns none off.
  if (mLitCount < _targetLitCount()) {
    if (mLightStepTimer > 0)
      mLightStepTimer -= dt;
    else
      _lightNext();
  }
  _burstFullSound(dt);
  _blink(dt);
  if (mIsOn) _animateFinished(dt);
}

void Door::_lightNext() {
  ++mLitCount;
  mLightStepTimer = kLightStep;
  // Sets all positions up to the count, not just the new one, which also restores lights that
  // blinking or a flash has switched off. The count cannot pass the bank, as the target is capped
  // at mLightCount.
  for (int p = 0; p < mLitCount; ++p) mLightStates[size_t(lightForPosition(p))] = true;
  mBlinkTimer = 0;
  if (mLitCount < mLightCount) {
    // Every fifth light ticks regardless; those between tick only when the cooldown that update
    // runs down has expired. The pitch climbs per group: at 10 lights q is 2 of 4, giving 1.325.
    if (mLitCount % kGroup == 0 || mTickCooldown <= 0) {
      const int q = mLitCount / kGroup, total = mLightCount / kGroup;
      playTick(1.0f + 0.65f * std::min(float(q) / float(total), 1.0f));
      mTickCooldown = kTickCooldown;
    }
    for (const InputData& input : mInputs) input.generator->playRandomMeterAnimation(false);
    return;
  }
  if (mFullSound && mFullSound->getState() != Orvane::SoundEffectInstance::SES_Playing) {
    // _burstFullSound leaves the sound paused, so a later burst resumes it; only a stopped sound
    // is started with play.
    if (mFullSound->getState() == Orvane::SoundEffectInstance::SES_Stopped)
      mFullSound->play(1.0f);
    else
      mFullSound->resume();
  }
  mFullSoundTimer = kFullBurst;
}

// The full sound plays for a quarter of a second, then pauses.
void Door::_burstFullSound(float dt) {
  if (!(mFullSoundTimer > 0) || !mFullSound) return;
  mFullSoundTimer -= dt;
  if (mFullSoundTimer <= 0 && mFullSound->getState() == Orvane::SoundEffectInstance::SES_Playing)
    mFullSound->pause();
}

void Door::_blink(float dt) {
  mBlinkTimer += dt;
  if (!(mBlinkTimer > kBlinkPeriod)) return;
  mBlinkTimer = 0;
  if (mFlashesRemaining < 1) {
    // The next light to come on blinks as a marker. With all twenty lit, the position equals the
    // light count and an already lit light blinks instead.
    const size_t next = size_t(lightForPosition(mLitCount));
    mLightStates[next] = !mLightStates[next];
    return;
  }
  _flashStep();
}

// The flash starts at colour A and drifts to B; each time the lights go off one flash is spent.
void Door::_flashStep() {
  // Light 0 stands for the whole bank, which flashAllLights left uniform and flip keeps uniform. A
  // count of 2 shows A at t = 1, goes dark, shows the halfway mix at t = 0.5, then goes dark and
  // takes back the input colours. The pitch falls with t, from 0.8 to 0.55 in this case.
  if (!mLightStates[0]) {
    const float t = std::max(0.0f, std::min(1.0f, float(mFlashesRemaining) / float(mFlashTotal)));
    if (!mSilentFlash) playTick(0.55f + 0.25f * std::sin(3.14159265f * t - 1.570796f));
    mBottomColor = mTopColor = blend(mFlashColorB, mFlashColorA, t);
  } else if (--mFlashesRemaining < 1) {
    _setLightColors();
  }
  mLightStates.flip();
}

void Door::_animateFinished(float dt) {
  if (mFinishedLightState == 0) mFinishedLightState = 1;
  if (mFinishedLightState == 1) {
    // Runs once to seed the pattern with three on, three off; the line after it also lights 15 on
    // a grid or 18 on strips.
    for (int i = 0; i < mLightCount; ++i) mLightStates[size_t(i)] = (i / 3) % 2 == 0;
    mLightStates[size_t(mLightCount - (hasStrips() ? 2 : kGroup))] = true;
    mFinishedLightState = 2;
  }
  // _blink has already added dt to this timer in the same update, so a step comes after about
  // 0.075 seconds.
  mBlinkTimer += dt;
  if (mBlinkTimer < kFinishedPeriod) return;
  mBlinkTimer = 0;
  const bool first = mLightStates[0];
  // The pulse moves each light one place along within its group of five, the last wrapping to the
  // first. It must read from a copy, or the first value written would spread through the group.
  const std::vector<bool> old = mLightStates;
  for (int i = 0; i < mLightCount; ++i) {
    const size_t at = size_t(i);
    if (mDoorAnimation == LA_Blink) {
      mLightStates[at] = !first;
    } else if (mDoorAnimation == LA_BlinkAlt) {
      mLightStates[at] = i % 2 == 0 ? !first : first;
    } else {
      const int start = i - i % kGroup;
      mLightStates[at] = old[size_t(i == start ? start + kGroup - 1 : i - 1)];
    }
  }
}

bool Door::_hasLightBank() const {
  return mLightCount == LIGHT_COUNT && mLightStates.size() == size_t(LIGHT_COUNT);
}

void Door::drawLights(Orvane::SpriteBatch* batch, DrawLayer layer) {
  if (!_hasLightBank()) return;
  if (layer == DL_Front) _drawGrid(batch);
  if (layer == DL_Mid && hasStrips()) _drawStrips(batch);
}

// Four columns of five rows; the bottom row sits lower and is flatter.
void Door::_drawGrid(Orvane::SpriteBatch* batch) {
  const Orvane::Vector2 door = getWorldPosition();
  const Orvane::Vector2 span = mLightLowerRight - mLightUpperLeft;
  const float w = span.x * 0.25f, h = span.y * 0.2f;
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < kGroup; ++r) {
      const float x = mLightUpperLeft.x + door.x + (float(c) + 0.5f) * w;
      const bool last = r == kGroup - 1;
      // With a span of 100 the first four rows centre on 10, 30, 50 and 70, and the last on 85
      // with a height of 15 instead of 20.
      const float y = last ? mLightUpperLeft.y + door.y + 0.7f * span.y + 0.75f * h
                           : mLightUpperLeft.y + door.y + (float(r) + 0.5f) * h;
      const Orvane::Color colour = mLightStates[size_t(kGroup * c + r)]
                                       ? blend(mTopColor, mBottomColor, std::min(float(r) * 0.25f, 1.0f))
                                       : COLOR_OFF;
      batch->drawQuadColored(0, Orvane::Vector2(x, y), 0, Orvane::Vector2(w, last ? 0.75f * h : h), colour);
    }
  }
}

// Two strips of ten, brightest in the middle.
void Door::_drawStrips(Orvane::SpriteBatch* batch) {
  const Orvane::Vector2 door = getWorldPosition();
  for (int s = 0; s < 2; ++s) {
    const Orvane::Vector2 ul = mStripCorners[0][size_t(s)], lr = mStripCorners[1][size_t(s)];
    const float step = (lr.x - ul.x) * 0.1f, height = lr.y - ul.y;
    const float y = ul.y + door.y + height * 0.5f;
    for (int k = 0; k < 10; ++k) {
      // t rises from 0 at both ends to 8/9 at lights 4 and 5, so the middle comes close to
      // mTopColor without reaching it.
      const float t = std::max(0.0f, std::min(1.0f, float(k <= 4 ? k : 9 - k) * 2.0f / 9.0f));
      const Orvane::Color colour =
          mLightStates[size_t(10 * s + k)] ? blend(mBottomColor, mTopColor, t) : VROON_COLOR_OFF;
      batch->drawQuadColored(0, Orvane::Vector2(ul.x + door.x + (float(k) + 0.5f) * step, y), 0,
                             Orvane::Vector2(step, height), colour);
    }
  }
}

}  // namespace Zelvo
