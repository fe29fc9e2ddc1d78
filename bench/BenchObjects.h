// Level objects the world benchmarks place by hand: a box outline, adoption by the world, and a
// property list from text pairs.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Math/Vector2.h"
#include "Utilities/PropertyList.h"
#include "world/World.h"

namespace ZelvoBench {

// Clockwise with y up, so edge perpendiculars point out.
inline std::vector<Orvane::Vector2> box(float x0, float y0, float x1, float y1) {
  return {Orvane::Vector2(x0, y0), Orvane::Vector2(x0, y1), Orvane::Vector2(x1, y1), Orvane::Vector2(x1, y0)};
}

// The world owns what it adopts.
template <class Kind>
Kind& place(Zelvo::World& world, Kind* object) {
  object->mWorld = &world;
  world.mObjects.push_back(object);
  return *object;
}

inline Orvane::PropertyList keys(std::initializer_list<std::pair<const char*, const char*> > pairs) {
  Orvane::PropertyList list;
  for (const auto& pair : pairs) list[pair.first] = Orvane::Property(std::string(pair.second));
  return list;
}

}  // namespace ZelvoBench
