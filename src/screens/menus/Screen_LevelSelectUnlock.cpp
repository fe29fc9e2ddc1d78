// The level select's gift boxes: the waiting boxes of dated levels still to come (idling, jiggling
// when tapped) and the boxes of levels opening on this visit, which play "open" one after the
// other, burst into sparks, fade out and grow their buttons in.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "Containers/MemberCallback.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/Sprite.h"
#include "Graphics/Textures/TextureManager.h"
#include "settings/ScreenSettings.h"
#include "screens/menus/Screen_LevelSelect.h"
#include "Utilities/ScreenCoord.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {
// Used as rand() % 10001, so the draw runs from 0 to 10000 and the idle delay from 0 to 10000 *
// 0.0002 = 2 seconds.
const int kIdleDelaySteps = 10001;
const float kIdleDelayStep = 0.0002f;
const float kFadeSeconds = 1.0f;
// The fade lasts one second, so the button's grow curve is read from 0 to just under 1.5.
const float kGrowCurveSpeed = 1.5f;
const float kSparkFall = 32.0f;
const float kSparkLifetime = 1.5f;
const int kSparkTextureFirst = 2;
const int kSparkTextureCount = 4;
const float kPi = 3.14159265358979f;

// The scale that fits the box's current frame into its button's on-screen rectangle.
Orvane::Vector2 fitScale(const Orvane::Sprite& gift, const Orvane::Widget_PushButton& button) {
  // Both axes divide by the frame's longer side: a 100 x 50 frame on a 200 x 200 button gets (2,
  // 2) and covers 200 x 100, so a square button does not stretch the picture.
  const Orvane::Vector2 frame = gift.getCurrentSize();
  const float side = std::max(frame.x, frame.y);
  // A frame without a size would lead to a division by zero; the gift keeps scale 1 instead.
  if (side <= 0) return Orvane::Vector2(1, 1);
  const Orvane::Vector2 target = button.getSize();
  return Orvane::Vector2(target.x / side, target.y / side);
}

void fit(Orvane::Sprite& gift, const Orvane::Widget_PushButton& button) {
  gift.setLocalScale(fitScale(gift, button));
  gift.setLayer(button.getLayer() + 1);
}

// A divisor of zero or less yields 1, so the factor drops out of a product. _addOpeningGift relies
// on this when the picture is missing and its size is taken as (0, 0).
float ratio(float a, float b) {
  return b > 0 ? a / b : 1.0f;
}
}  // namespace

// Hands back a raw pointer that the screen must free; opening gifts are deleted in
// _destroyOpeningGifts. The three sprite files repeat by index, so 0, 3 and 6 share one.
Orvane::Sprite* Screen_LevelSelect::_makeGift(int index, Orvane::Widget_PushButton* button) {
  Orvane::Sprite* gift = new Orvane::Sprite("gift" + std::to_string(index), button->getWorldPosition(), 0,
                                            Orvane::Vector2(1, 1), 0);
  gift->setLayer(0);
  gift->setScreenSpace(true);
  gift->loadFromXML(mCalendarLevelIconSprites[index % 3], Orvane::SharedPtr<Orvane::Callback>());
  button->setLocalScale(Orvane::Vector2(1, 1));
  return gift;
}

void Screen_LevelSelect::_addWaitingGift(Orvane::Sprite* gift, Orvane::Widget_PushButton* button) {
  fit(*gift, *button);
  mPendingGifts.push_back(gift);
  mGiftIdleDelays[gift] = static_cast<float>(std::rand() % kIdleDelaySteps) * kIdleDelayStep;
  // The two maps point in opposite directions and have to be changed together, or one of them
  // keeps a stale pointer.
  mPendingGiftButtons[gift] = button;
  mButtonGifts[button] = gift;
}

// The first box opening on a visit gives every opening box its fade scales.
void Screen_LevelSelect::_addOpeningGift(Orvane::Sprite* gift, Orvane::Widget_PushButton* button, int index,
                                         bool first) {
  if (first) {
    const Orvane::SharedPtr<Orvane::Texture> picture = Orvane::TextureManager::getManager()->getTexture(
        mCalendarLevelIconTextures[index % 3], Orvane::SharedPtr<Orvane::Callback>(),
        Orvane::FileManager::PP_TryPlatformTags, false);
    const Orvane::Vector2 frame = gift->getCurrentSize();
    const Orvane::Vector2 target = button->getSize();
    const Orvane::Vector2 texel = picture ? picture->mSize : Orvane::Vector2(0, 0);
    // The height also takes the picture's own proportions. A 120 x 120 button, a 100 x 100 frame
    // and a 128 x 64 picture give (1.2, 1.2 * 0.5) = (1.2, 0.6), and the end scale is (2.4, 1.2).
    mOpenStartScale =
        Orvane::Vector2(ratio(target.x, frame.x), ratio(target.y, frame.y) * ratio(texel.y, texel.x));
    mOpenEndScale = mOpenStartScale * 2.0f;
  }
  fit(*gift, *button);
  gift->setEventCallback(Orvane::SharedPtr<Orvane::Callback>(new Orvane::MemberCallback<Screen_LevelSelect>(
      this, &Screen_LevelSelect::_spriteAnimationEventCallback)));
  // These three lists share one index per gift, so they must grow and be cleared together.
  mOpeningGifts.push_back(gift);
  mOpeningProgress.push_back(0);
  mOpeningActive.push_back(false);
  mOpeningGiftButtons[gift] = button;
  mButtonGifts[button] = gift;
}

void Screen_LevelSelect::_updateWaitingGifts(float elapsedSeconds) {
  for (Orvane::Sprite* gift : mPendingGifts) {
    float& delay = mGiftIdleDelays[gift];
    // A delay that has run out stays at or below zero, which keeps the idle animation from being
    // started again on later updates.
    if (delay <= 0) continue;
    delay -= elapsedSeconds;
    if (delay > 0) continue;
    gift->playAnimation("idle");
    // The fit depends on the current frame's size, so it is worked out again once the animation
    // has been switched.
    fit(*gift, *mPendingGiftButtons[gift]);
  }
}

void Screen_LevelSelect::_updateGiftJiggles(float elapsedSeconds) {
  const Orvane::Curve* curve = mJiggleCurveLoaded ? mJiggleCurve.get() : nullptr;
  for (auto& jiggle : mGiftJiggles) {
    if (jiggle.second <= 0) continue;
    const float d = ScreenSettings::jiggleSquash(jiggle.second, elapsedSeconds, curve);
    const auto button = mPendingGiftButtons.find(jiggle.first);
    if (button == mPendingGiftButtons.end()) continue;
    const Orvane::Vector2 fitted = fitScale(*jiggle.first, *button->second);
    // Width gains what height loses: a fitted scale of (1.2, 1.2) with d = 0.1 aims at (1.3, 1.1).
    // The call gets the difference from the present scale, not the target itself.
    jiggle.first->applyScaleOffset(Orvane::Vector2(fitted.x + d, fitted.y - d) -
                                   jiggle.first->getLocalScale());
  }
}

void Screen_LevelSelect::_playUnlockAnimationForSprite(int index) {
  if (index < 0 || index >= static_cast<int>(mOpeningGifts.size())) return;
  Orvane::Sprite* gift = mOpeningGifts[index];
  gift->playAnimation("open");
  if (mParticles == nullptr) return;
  const Orvane::Vector2 centre =
      mOpeningGiftButtons[gift]->getWorldPosition() - Orvane::Vector2(0, 0.25f * mButtonSize.y);
  // Six to eight sparks are spread evenly round the circle from a random start; eight lie 45
  // degrees apart.
  const int count = 6 + std::rand() % 3;
  const float startDegrees = static_cast<float>(std::rand() % 361);
  const float radius = 0.01f * Orvane::ScreenCoord::sScreenSize.x;
  const Orvane::Vector2 size(mButtonSize.x / 3, mButtonSize.x / 3);
  for (int j = 0; j < count; ++j) {
    const float a = (startDegrees + 360.0f * j / count) * kPi / 180.0f;
    // Odd sparks get half the offset, so the burst has two rings: on a screen 1000 wide, 10 and 5.
    const float r = j % 2 == 1 ? radius * 0.5f : radius;
    const Orvane::Vector2 previous = centre - Orvane::Vector2(std::cos(a), std::sin(a)) * r;
    int slot = -1;
    const int textureIndex = kSparkTextureFirst + std::rand() % kSparkTextureCount;
    // The slot is filled in by addParticle and may index the particle list only when the call
    // succeeds; it starts at -1.
    if (mParticles->addParticle(1.0f, centre, previous, 0, size, Orvane::Vector2(0, 0), Orvane::Vector2(0, 0),
                                kSparkLifetime, 0, textureIndex, true, slot))
      mParticles->mParticles[slot].mFadeTime = 0;
  }
}

// The event is not matched to a sprite: mOpeningIndex names the gift taken to have finished. That
// gift starts to fade and the next one starts to open, so the two overlap. After the last gift the
// index equals the list's size and further events are ignored.
void Screen_LevelSelect::_spriteAnimationEventCallback(void* params) {
  const auto* event = static_cast<Orvane::Sprite::SpriteEventCallbackParameters*>(params);
  if (event == nullptr || event->event != Orvane::SpriteAnimation::EVENT_FINISHED) return;
  if (mOpeningIndex < 0 || mOpeningIndex >= static_cast<int>(mOpeningGifts.size())) return;
  mOpeningActive[mOpeningIndex] = true;
  ++mOpeningIndex;
  if (mOpeningIndex < static_cast<int>(mOpeningGifts.size())) _playUnlockAnimationForSprite(mOpeningIndex);
}

void Screen_LevelSelect::_updateOpeningGifts(float elapsedSeconds) {
  bool complete = false;
  const size_t count = mOpeningGifts.size();
  for (size_t i = 0; i < count; ++i) {
    Orvane::Sprite* gift = mOpeningGifts[i];
    gift->update(elapsedSeconds);
    if (!mOpeningActive[i]) continue;
    float& p = mOpeningProgress[i];
    p += elapsedSeconds;
    if (p < kFadeSeconds) {
      // Elapsed time serves directly as the share of the fade, which holds because kFadeSeconds is
      // 1. At p = 0.5 the tint is 255 - 127 = 128 and the scale 1.5 times the start. Colour and
      // alpha drop together.
      const int c = 255 - static_cast<int>(255 * p);
      gift->setTint(Orvane::Color(c, c, c, c));
      gift->setLocalScale(mOpenStartScale + (mOpenEndScale - mOpenStartScale) * p);
      // Without a curve the button has its full size from the first fading step.
      const float g = mGrowCurve ? mGrowCurve->evaluate(kGrowCurveSpeed * p) : 1.0f;
      Orvane::Widget_PushButton* button = mOpeningGiftButtons[gift];
      button->setBaseSize(mButtonSize * g);
      button->mFontScale = g * mButtonFontScale;
    } else if (i + 1 == count) {
      // Cleanup waits until after the loop, since it deletes the sprites and empties the lists
      // being walked. Gifts that finish earlier are merely switched off and stay allocated until
      // the last one is done.
      complete = true;
    } else {
      mOpeningActive[i] = false;
    }
  }
  if (complete) _destroyOpeningGifts();
}

void Screen_LevelSelect::_destroyOpeningGifts() {
  for (Orvane::Sprite* gift : mOpeningGifts) {
    // The button's entry goes before the sprite is deleted, so no lookup by button can return a
    // dead gift. The gift-to-button map is still needed here and is cleared last.
    mButtonGifts.erase(mOpeningGiftButtons[gift]);
    delete gift;
  }
  mOpeningGifts.clear();
  mOpeningProgress.clear();
  mOpeningActive.clear();
  mOpeningGiftButtons.clear();
}

void Screen_LevelSelect::_advanceParticles(float elapsedSeconds) {
  if (mParticles == nullptr) return;
  mParticles->updateParticles(elapsedSeconds);
  for (int i = 0; i <= mParticles->mHighestLiveIndex && i < static_cast<int>(mParticles->mParticles.size());
       ++i) {
    Orvane::Particle& spark = mParticles->mParticles[i];
    // The pull is added after updateParticles has run, so it can affect a spark from the next
    // update at the earliest.
    if (spark.mAlive && spark.mUserFlag) spark.mForce.y += kSparkFall;
  }
}

}  // namespace Zelvo
