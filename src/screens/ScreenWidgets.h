// Small lookups the screens share: a layout widget of an expected type, and an ease curve that
// falls back to a straight line when it could not be read.
#pragma once

#include <algorithm>

#include "Animation/Curve.h"
#include "Graphics/GUI/WidgetManager.h"

namespace Zelvo {

// The widget of that id when it is of that type, else null.
template <class W>
W* widgetAs(const Orvane::WidgetManager* manager, int id, unsigned int type) {
  Orvane::Widget* widget = manager->getWidget(id);
  return widget != nullptr && widget->mWidgetType == type ? static_cast<W*>(widget) : nullptr;
}

// The curve at x when it is usable, else x held to 0..1.
inline float easeOrLinear(const Orvane::Curve* curve, bool usable, float x) {
  if (usable && curve != nullptr) return curve->evaluate(x);
  return std::min(1.0f, std::max(0.0f, x));
}

}  // namespace Zelvo
