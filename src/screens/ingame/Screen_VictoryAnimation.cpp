// The victory screen's timed sequence: settles, coin flights, widget records with their pop
// effects, the character, the leave and intro timers, and the drawing.
#include <GLES/gl.h>

#include <cmath>
#include <cstdlib>

#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "IO/PlatformManager.h"
#include "settings/ScreenSettings.h"
#include "screens/ScreenProjection.h"
#include "screens/ingame/Screen_Game.h"
#include "screens/ingame/Screen_Victory.h"
#include "Sound/SoundManager.h"
#include "Utilities/ScreenCoord.h"
#include "Utilities/StringHelper.h"

namespace Zelvo {

namespace {

using Orvane::Vector2;
using Orvane::Widget;

constexpr float kPi = 3.14159265f;
constexpr int kCounterId = 170;
constexpr int kFirstStar = 120;
constexpr int kFirstCoin = 130;
constexpr int kLastCoin = 135;
constexpr int kCollectiblePicture = 162;
constexpr int kMemoryClassForEffects = 128;
constexpr int kSparkles = 6;
constexpr int kBeneathCharacterLayers = 4;

// The share of the movement still to come, from 1 down to 0. While the timer is above the duration
// it stays 1, which is the waiting time: 1.6 of 0.3 gives 1, 0.15 of 0.3 gives 0.5. A zero
// duration counts as finished.
float progress(float timer, float duration) {
  const float r = duration != 0 ? timer / duration : 0;
  return r <= 0 ? 0 : std::min(r, 1.0f);
}

bool tablet() {
  return (Orvane::PlatformManager::getInstancePtr()->mDeviceType & Orvane::PlatformManager::kDeviceTablet) !=
         0;
}

// Strictly more than 128: a device of exactly that memory class gets no particles.
bool effectsAllowed() {
  return Orvane::PlatformManager::getInstancePtr()->mMemoryClass > kMemoryClassForEffects;
}

}  // namespace

// Settles must run before the widget records. A waiting settle writes its peak of 1.1 to the star
// each frame, and the star's pop, still growing from 0, has to overwrite it. The other way round
// the stars would show at full size from the start.
void Screen_Victory::update(float dt, bool) {
  mElapsed += dt;
  mWidgetMgr->update(dt);
  if (mParticles != nullptr) mParticles->updateParticles(dt);
  _updateSettles(dt);
  _updateCoinFlights(dt);
  _updateWidgetRecords(dt);
  if (Orvane::SkeletonActor* actor = _character()) {
    actor->update(dt);
    // Follows the anchor each frame, so the character moves with the widget if the layout does.
    if (const Widget* anchor = mWidgetMgr->getWidget(30)) actor->setPosition(anchor->getLocalPosition());
  }
  _updateLeave(dt);
  _updateProfileTimer(dt);
  if (mMusicRetry) _startMusic();
}

void Screen_Victory::_updateSettles(float dt) {
  for (auto& entry : mSettleAnimations) {
    FuckingAnimationInformation& settle = entry.second;
    if (settle.timer <= 0) continue;
    settle.timer -= dt;
    const float r = settle.duration != 0 ? settle.timer / settle.duration : 0;
    // Runs from pi/2 down to -pi/2, so the scale eases from the peak to 1. With a peak of 1.1 the
    // halfway point is theta 0 and scale 1.05. The frame that crosses zero uses -pi/2 and so ends
    // on 1.
    const float theta = r <= 0 ? -kPi / 2 : std::min(r, 1.0f) * kPi - kPi / 2;
    const float scale = (settle.peak - 1) * (0.5f + 0.5f * std::sin(theta)) + 1;
    entry.first->setLocalScale(Vector2(scale, scale));
  }
}

void Screen_Victory::_updateCoinFlights(float dt) {
  const Widget* counter = mWidgetMgr->getWidget(kCounterId);
  for (auto& entry : mCoinFlights) {
    GoldAnimationInformation& flight = entry.second;
    if (flight.timer <= 0) continue;
    flight.timer -= dt;
    Widget* coin = flight.coin;
    // The timer in seconds serves as the fade, so the coin turns transparent during its last
    // second, which is its whole flight.
    coin->mFade = std::min(std::max(flight.timer, 0.0f), 1.0f);
    const float phi = progress(flight.timer, flight.duration) * kPi;
    // Falls from 1 at home to 0 at the target, slow at both ends. Without a counter the target is
    // the coin's home, and it fades on the spot.
    const float t = 0.5f - 0.5f * std::cos(phi);
    const Vector2 target = counter != nullptr ? counter->getLocalPosition() + Vector2(10, 0) : flight.home;
    coin->setLocalPosition(target + (flight.home - target) * t);
  }
  for (auto& entry : mCoinFlights) {
    GoldAnimationInformation& flight = entry.second;
    // Visibility marks a landing as not yet handled: hiding the coin below makes the sound, the
    // counting and the sparkles happen once.
    if (flight.timer > 0 || !flight.coin->mVisible) continue;
    flight.coin->mVisible = false;
    const int id = flight.coin->getWidgetNameAsInt();
    // The even ids 130, 132 and 134 give the sound groups 3033, 3034 and 3035.
    Orvane::SoundManager::getInstancePtr()->playSoundFromGroup(3033 + (id - kFirstCoin) / 2, 1.0f, 1.0f);
    if (counter != nullptr && counter->mWidgetType == Orvane::WT_PUSH_BUTTON) {
      auto* button = static_cast<Orvane::Widget_PushButton*>(mWidgetMgr->getWidget(kCounterId));
      // The shown text is itself the running count, so it must stay a plain number. Each coin adds
      // the 10 that _finishedLoadingWidgets() held back for it.
      button->mText = Orvane::StringHelper::intToStr(std::atoi(button->mText.c_str()) + 10);
      button->_resizeFont();
    }
    _sparkles(flight.coin->getLocalPosition());
  }
}

void Screen_Victory::_updateWidgetRecords(float dt) {
  for (auto& entry : mWidgetAnimations) {
    AnimationInformation& record = entry.second;
    if (record.timer <= 0) {
      record.timer -= dt;
      continue;
    }
    record.timer -= dt;
    float k = progress(record.timer, record.duration);
    // For widgets coming in, k falls from 1 (away) to 0 (in place); for those leaving it rises
    // from 0 to 1. The frame in which the timer passes zero still gets here and sets the exact end
    // state.
    if (!record.animatingIn) k = 1 - k;
    _applyKinds(entry.first, record, k, true);
  }
}

// Puts the widget into the state that belongs to k, without adding to earlier frames, so uneven
// frame times do no harm. _armRecords() passes `effects` as false to place a widget silently.
void Screen_Victory::_applyKinds(Widget* widget, AnimationInformation& record, float k, bool effects) {
  const Vector2 half = Orvane::ScreenCoord::sScreenSize * 0.5f;
  for (AnimationType kind : record.kinds) {
    switch (kind) {
      case AT_SlideIn:
      case AT_SlideInFadeIn:
        widget->setLocalPosition(record.home +
                                 Vector2(record.offset.x * half.x, record.offset.y * half.y) * k);
        if (kind == AT_SlideInFadeIn) widget->mFade = 1 - k;
        break;
      case AT_Pop: {
        // With the default peak of 0 this grows from 0 at k = 1 through 0.55 at k = 0.5 to 1.1 at
        // k = 0. It passes 1 shortly before the end, which is when sound and particles start.
        const float scale = 1.1f * (1 + (record.peak - 1) * (0.5f + 0.5f * std::sin(k * kPi - kPi / 2)));
        widget->setLocalScale(Vector2(scale, scale));
        if (effects && scale >= 1) _popEffects(widget, record);
        break;
      }
      case AT_FadeOut: {
        // All four channels fall together: k = 0.5 gives 255 - 127 = 128. The ends are set
        // outright, to white and to 0.
        const int a = k >= 1 ? 0 : 255 + static_cast<int>(-255.0f * k);
        const Orvane::Color tint = k <= 0 ? Orvane::Color::White : Orvane::Color(a, a, a, a);
        const float f = k <= 0 ? 0 : std::min(k, 1.0f);
        if (widget->mWidgetType == Orvane::WT_PUSH_BUTTON) {
          auto* button = static_cast<Orvane::Widget_PushButton*>(widget);
          button->mColor = tint;
          const Orvane::Color& saved = record.colour;
          auto channel = [f](unsigned char c) {
            // Always starts from the colour saved when leaving began: 200 at half way gives 200 -
            // 100 = 100.
            return static_cast<unsigned char>(c + static_cast<int>(f * -c));
          };
          button->mTextColor =
              Orvane::Color(channel(saved.r), channel(saved.g), channel(saved.b), channel(saved.a));
        } else if (widget->mWidgetType == Orvane::WT_LABEL) {
          auto* label = static_cast<Orvane::Widget_Label*>(widget);
          if (label->mBGTexture) label->mBGColor = tint;
          // Uses the seconds left instead of k, so a label stays opaque until its last second.
          label->mFade = std::min(std::max(record.timer, 0.0f), 1.0f);
        }
        break;
      }
      case AT_FadeIn:
        widget->mFade = 1 - k;
        break;
    }
  }
}

void Screen_Victory::_popEffects(Widget* widget, AnimationInformation& record) {
  // Stars not won and coins that don't fly have records too; being invisible, they end here
  // without sound or particles.
  if (record.popEffectsFired || !widget->mVisible) return;
  record.popEffectsFired = true;
  const int id = widget->getWidgetNameAsInt();
  if (id >= kFirstStar && id < kFirstStar + 3)
    Orvane::SoundManager::getInstancePtr()->playSoundFromGroup(3030 + id - kFirstStar, 1.0f, 1.0f);
  // Below the sound on purpose of order: devices without particles still hear the stars.
  if (!effectsAllowed()) return;
  const Vector2 at = widget->getLocalPosition();
  // Told apart by rising id: stars get a ring, coins sparkles, the collectible picture both.
  if (id < kFirstStar + 3) {
    _ring(at);
  } else if (id < kLastCoin) {
    _sparkles(at);
  } else if (id == kCollectiblePicture) {
    _sparkles(at);
    _ring(at);
  }
}

void Screen_Victory::_sparkles(const Vector2& at) {
  if (mParticles == nullptr || !effectsAllowed()) return;
  const bool big = tablet();
  const Vector2 size = big ? Vector2(30, 30) : Vector2(15, 15);
  for (int k = 0; k < kSparkles; ++k) {
    const float r = big ? (k % 2 == 0 ? 2.5f : 3.0f) : (k % 2 == 0 ? 1.0f : 1.5f);
    // Six directions 60 degrees apart (1.0472 is about pi/3). The previous position lies r behind
    // the centre, and r alternates so that neighbours differ.
    const Vector2 previous = at - Vector2(std::cos(k * 1.0472f), std::sin(k * 1.0472f)) * r;
    // Tablets get 1.2 to 1.4 s, other devices 0.6 to 0.7 s.
    const float life =
        big ? 1.2f + (std::rand() % 10001) * 0.00002f : 0.6f + (std::rand() % 10001) * 0.00001f;
    int index = -1;
    // Gives up the rest of the burst when a particle can't be added; `index` is used only after a
    // success.
    if (!mParticles->addParticle(1.0f, at, previous, 180.0f, size, Vector2(), Vector2(), life, 0, 1, false,
                                 index))
      return;
    mParticles->mParticles[index].mFadeTime = 0;
  }
}

// Grows from 50 to its end size without moving, as both positions are the same. The memory class
// is not tested here but in _popEffects(), so a new caller has to do that itself.
void Screen_Victory::_ring(const Vector2& at) {
  if (mParticles == nullptr) return;
  const Vector2 end = tablet() ? Vector2(200, 200) : Vector2(80, 80);
  int index = -1;
  if (mParticles->addParticle(1.0f, at, at, 180.0f, Vector2(50, 50), Vector2(), Vector2(), 0.6f, 0, 0, false,
                              end, false, index))
    mParticles->mParticles[index].mFadeTime = 0.2f;
}

// Each part is a batch of its own: the character stands between the widget layers.
void Screen_Victory::draw(int pass) {
  // Everything is drawn in the later passes; pass 0 leaves the screen untouched.
  if (pass == 0) return;
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  ScreenProjection::apply(Orvane::ScreenCoord::sScreenSize.x, Orvane::ScreenCoord::sScreenSize.y);
  mWidgetMgr->drawLayerRange(mSpriteBatch, 0, kBeneathCharacterLayers);
  mSpriteBatch.flush();
  if (Orvane::SkeletonActor* actor = _character()) {
    mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
    actor->draw(&mSpriteBatch, true, false);
    mSpriteBatch.flush();
  }
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  // Starts one above the last layer drawn beneath the character, so no layer is drawn twice. The
  // particles follow and lie over everything.
  mWidgetMgr->drawLayerRange(mSpriteBatch, kBeneathCharacterLayers + 1, -1);
  mSpriteBatch.flush();
  if (mParticles == nullptr) return;
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  mParticles->drawParticles(mSpriteBatch, mParticleTextures, Orvane::Color::White, 1);
  mSpriteBatch.flush();
}

}  // namespace Zelvo
