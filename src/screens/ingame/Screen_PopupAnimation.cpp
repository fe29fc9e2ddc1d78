// The popup's frame: the widget records (slides, pops, fades, counters, wobbles), the scene, the
// leave and intro timers, and the drawing in its layer bands.
#include <algorithm>
#include <cmath>

#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "screens/ScreenProjection.h"
#include "screens/ingame/Screen_Popup.h"
#include "Utilities/ScreenCoord.h"
#include "Utilities/StringHelper.h"

namespace Zelvo {

namespace {

using Orvane::Vector2;
using Orvane::Widget;

// Steps and draws one frame of the popup. A record's timer counts down through a timed phase, in
// which slides, pops and fades follow a progress p, and then runs on below zero, where counters
// and wobbles use it as their clock. The scene steps after the records, so an actor tied to an
// anchor widget stands where that widget has just been put. Drawing lays widget layers 0 to 4
// beneath the tube and its actors, the higher layers over them and the balloons last.
constexpr float kPi = 3.14159265f;
constexpr int kLastLayerBeneathScene = 4;

}  // namespace

void Screen_Popup::update(float dt, bool) {
  if (!mUpdateEnabled) return;
  mWidgetMgr->update(dt);
  _stepTubeTiles();
  _updateWidgetRecords(dt);
  _stepScene(dt);
  _updateLeave(dt);
  _updateProfileTimer(dt);
  if (mMusicRetry) _startMusic();
}

void Screen_Popup::_updateWidgetRecords(float dt) {
  for (auto& entry : mWidgetAnimations) {
    AnimationInformation& record = entry.second;
    // Read before dt is taken off, so the frame that crosses zero is still a timed one and ends
    // exactly on p = 0. A timer of 0.01 with a dt of 0.02 goes to -0.01 and puts a slide on its
    // home, not just short of it.
    const bool timed = record.timer > 0;
    record.timer -= dt;
    if (!timed) {
      _applyOpenKinds(entry.first, record);
      continue;
    }
    const float r = record.duration != 0 ? record.timer / record.duration : 0;
    // A timer above the duration holds p at 1, so the surplus acts as a delay: with a duration of
    // 1.25, a timer of 2 gives 1 and a timer of 0.625 gives 0.5.
    float p = r <= 0 ? 0 : std::min(r, 1.0f);
    if (!record.animatingIn) p = 1 - p;
    _applyTimedKinds(entry.first, record, p);
  }
}

void Screen_Popup::_applyTimedKinds(Widget* widget, const AnimationInformation& record, float p) {
  const Vector2 half = Orvane::ScreenCoord::sScreenSize * 0.5f;
  for (AnimationType kind : record.kinds) {
    switch (kind) {
      case AT_Slide:
        // The offset counts in half screens: x = 2 is a whole screen width from home at p = 1.
        widget->setLocalPosition(record.home + Vector2(record.offset.x * half.x, record.offset.y * half.y) *
                                                   (0.5f - 0.5f * std::cos(p * kPi)));
        break;
      case AT_Pop: {
        // A peak of 3 gives a scale of 3 at p = 1, 2 at p = 0.5 and 1 at p = 0.
        const float scale = 1 + (record.peak - 1) * (0.5f + 0.5f * std::sin(p * kPi - kPi / 2));
        widget->setLocalScale(Vector2(scale, scale));
        break;
      }
      case AT_ColourFade: {
        const int a = p >= 1 ? 0 : static_cast<int>(255 - 255 * p);
        const Orvane::Color tint = p > 0 ? Orvane::Color(a, a, a, a) : Orvane::Color::White;
        const float f = p > 0 ? std::min(p, 1.0f) : 0;
        auto channel = [f](unsigned char c) {
          return static_cast<unsigned char>(c + static_cast<int>(f * -c));
        };
        const Orvane::Color& c = record.colour;
        const Orvane::Color second(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
        if (widget->mWidgetType == Orvane::WT_PUSH_BUTTON) {
          auto* button = static_cast<Orvane::Widget_PushButton*>(widget);
          button->mColor = tint;
          button->mTextColor = second;
        } else if (widget->mWidgetType == Orvane::WT_LABEL) {
          auto* label = static_cast<Orvane::Widget_Label*>(widget);
          if (label->mBGTexture) label->mBGColor = tint;
          label->mTextColor = second;
        }
        break;
      }
      case AT_CountUp:
      case AT_Wobble:
        break;
    }
  }
}

void Screen_Popup::_applyOpenKinds(Widget* widget, const AnimationInformation& record) {
  const float e = -record.timer;
  for (AnimationType kind : record.kinds) {
    if (kind == AT_CountUp) {
      // A target of 0 shows 0 at once.
      const float q = record.countTarget != 0 ? record.countRate * e / record.countTarget : 0;
      // The count is rate times elapsed seconds, capped at the target: rate 64 and target 128 show
      // 64 after one second and stay at 128 from the second one on.
      const int v = q > 0 ? static_cast<int>(std::min(q, 1.0f) * record.countTarget) : 0;
      const std::string text = Orvane::StringHelper::intToStr(v);
      if (widget->mWidgetType == Orvane::WT_PUSH_BUTTON) {
        auto* button = static_cast<Orvane::Widget_PushButton*>(widget);
        if (button->mText == text) continue;
        button->mText = text;
        button->_resizeFont();
      } else if (widget->mWidgetType == Orvane::WT_LABEL) {
        auto* label = static_cast<Orvane::Widget_Label*>(widget);
        if (label->mText != text) label->setText(text);
      }
    } else if (kind == AT_Wobble) {
      const float x = record.wobblePeriod != 0 ? e / record.wobblePeriod : 0;
      // The swing starts at three times the amplitude and eases to one over wobblePeriod, then
      // goes on at that size. A period of 0 keeps it at three times.
      const float theta = x <= 0 ? -kPi / 2 : std::min(x, 1.0f) * kPi - kPi / 2;
      widget->setLocalPosition(
          Vector2(record.home.x, record.home.y + (std::sin(theta) - 2) * record.wobbleAmplitude *
                                                     std::sin(record.timer * record.wobbleFrequency)));
    }
  }
}

// Each part is a batch of its own: the scene stands between the widget layers.
void Screen_Popup::draw(int pass) {
  if (pass == 0 || !mDrawEnabled) return;
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  ScreenProjection::apply(Orvane::ScreenCoord::sScreenSize.x, Orvane::ScreenCoord::sScreenSize.y);
  mWidgetMgr->drawLayerRange(mSpriteBatch, 0, kLastLayerBeneathScene);
  mSpriteBatch.flush();
  _drawTubeTiles();
  _drawActors();
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  mWidgetMgr->drawLayerRange(mSpriteBatch, kLastLayerBeneathScene + 1, -1);
  mSpriteBatch.flush();
  _drawBalloons();
}

}  // namespace Zelvo
