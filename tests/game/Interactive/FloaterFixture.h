// Floaters built as the object loader builds them, from an outline alone: properties, the
// outline, the world shapes placed at the object's transform, then the body.
#pragma once

#include <vector>

#include "world/objects/Floater.h"
#include "Utilities/PropertyList.h"

namespace ZelvoTest {

template <class Kind = Zelvo::Floater>
Kind* buildFloater(const std::vector<Orvane::Vector2>& outline, const Orvane::PropertyList& list,
                   Orvane::Vector2 at = Orvane::Vector2(0, 0),
                   Orvane::Vector2 scale = Orvane::Vector2(1, 1)) {
  Kind* f = new Kind(at, 0, scale);
  f->setProperties(list);
  if (!outline.empty()) f->addShape(outline);
  f->_updateGlobalShape(true);
  f->_initFinished();
  return f;
}

}  // namespace ZelvoTest
