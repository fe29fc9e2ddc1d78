/*
 * Turns a map of remaining seconds into button scales: each call counts the running entries down,
 * evaluates the squash and applies it to the widgets found.
 */
#include <algorithm>

#include "Animation/Curve.h"
#include "Graphics/GUI/WidgetManager.h"
#include "settings/ScreenSettings.h"
#include "game/ZC.h"

namespace Zelvo {

// The scale is set, not added to: added, a button would grow by about 1 every frame.
void ScreenSettings::updateJiggles(std::map<int, float>& jiggles, float elapsedSeconds,
                                   Orvane::WidgetManager* manager, const Orvane::Curve* curve) {
  for (auto& jiggle : jiggles) {
    if (jiggle.second <= 0) continue;
    // Runs before the widget lookup, so the time of a missing widget still runs out.
    const float k = jiggleSquash(jiggle.second, elapsedSeconds, curve);
    Orvane::Widget* widget = manager ? manager->getWidget(jiggle.first) : nullptr;
    if (widget == nullptr) continue;
    // The offset is target minus current scale: from (1.1, 0.9) with k = 0.05 it is (-0.05, 0.05),
    // giving (1.05, 0.95).
    widget->applyScaleOffset(Orvane::Vector2(1 + k, 1 - k) - widget->getLocalScale());
  }
}

float ScreenSettings::jiggleSquash(float& remaining, float elapsedSeconds, const Orvane::Curve* curve) {
  remaining = std::max(0.0f, remaining - elapsedSeconds);
  const float t = std::min(1.0f, std::max(0.0f, remaining / ZC::JIGGLE_DURATION));
  const float e = curve ? curve->evaluate(1 - t) : 1.0f;
  return ZC::JIGGLE_CURVE_FACTOR * (e - 1);
}

}  // namespace Zelvo
