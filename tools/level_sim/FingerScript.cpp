/*
 * Parses tap, stroke, bomb and burst options into script items, plays them into the world as
 * touches and explosions, and reports which cells were emptied. The kShapes table drives the
 * parsing, and beforeFrame relies on the limits checked there. Each item has its own frame
 * counter, which moves on by one per call, so beforeFrame must be called once per frame.
 */
#include "FingerScript.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "ToolOptions.h"

namespace ZelvoTools {

namespace {

struct Shape {
  const char* option;
  ScriptItem::Kind kind;
  int count;
  const char* form;
};

// The count covers the fields before any @STEP and must not exceed the five slots of
// ScriptItem::values.
const Shape kShapes[] = {{"--tap", ScriptItem::Tap, 2, "X,Y[@STEP]"},
                         {"--stroke", ScriptItem::Stroke, 5, "X0,Y0,X1,Y1,FRAMES[@STEP]"},
                         {"--bomb", ScriptItem::Bomb, 4, "X,Y,R,P[@STEP]"},
                         {"--burst", ScriptItem::Burst, 4, "X,Y,R,P[@STEP]"}};

// In the order of the material codes from MT_DIRT on, so code m is found at index m - 1.
const char* const kMaterialNames[] = {"dirt", "wood", "rock", "ice", "algae", "coal", "portal"};

const Shape* shapeOf(const std::string& option) {
  for (const Shape& shape : kShapes)
    if (option == shape.option) return &shape;
  return nullptr;
}

// Every field between commas, empty ones included.
std::vector<std::string> split(const std::string& text) {
  // Starting with one empty field makes "3,,4" give "3", "" and "4"; readFloat then refuses the
  // empty one.
  std::vector<std::string> fields(1);
  for (char c : text) {
    if (c == ',')
      fields.emplace_back();
    else
      fields.back() += c;
  }
  return fields;
}

bool readFloat(const std::string& text, float& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtof sets errno only on a range error, so an old value has to be cleared first.
  errno = 0;
  value = std::strtof(text.c_str(), &end);
  return errno == 0 && *end == '\0' && std::isfinite(value);
}

}  // namespace

bool isScriptOption(const std::string& option) {
  return shapeOf(option) != nullptr;
}

bool parseScriptItem(const std::string& option, const std::string& text, ScriptItem& item,
                     std::string& error) {
  const Shape* shape = shapeOf(option);
  if (!shape) return false;
  // Set ahead of the checks so that every later failure leaves it in place; only success clears
  // it. An unknown option has already returned, with error and item untouched.
  error = "bad " + option + " '" + text + "': expected " + shape->form;
  item = ScriptItem{shape->kind, 0, {0, 0, 0, 0, 0}};
  const size_t at = text.find('@');
  if (at != std::string::npos && !ZelvoTools::readWhole(text.substr(at + 1).c_str(), 0L, LONG_MAX, item.step))
    return false;
  // Without an '@', at is npos, so substr takes the whole text and the step stays 0.
  const std::vector<std::string> fields = split(text.substr(0, at));
  if (int(fields.size()) != shape->count) return false;
  for (int n = 0; n < shape->count; ++n)
    if (!readFloat(fields[size_t(n)], item.values[n])) return false;
  // As a float, a frame count of 0 or 2.5 would pass. This second read refuses both, and
  // beforeFrame divides by the count, so zero must not get through.
  long frames = 0;
  if (shape->kind == ScriptItem::Stroke &&
      !ZelvoTools::readWhole(fields.back().c_str(), 1L, LONG_MAX, frames))
    return false;
  error.clear();
  return true;
}

// The half cell leads to the cell's centre: with origin 0 and cell width 10, column 3 becomes 35.
Orvane::Vector2 FingerScript::_position(const Zelvo::World& world, float x, float y) const {
  const Zelvo::Grid& grid = *world.mGrid;
  return Orvane::Vector2(grid.mOrigin.x + (x + 0.5f) * grid.mCellWidth,
                         grid.mOrigin.y + (y + 0.5f) * grid.mCellHeight);
}

void FingerScript::beforeFrame(Zelvo::World& world, long steps) {
  for (size_t i = 0; i < mItems.size(); ++i) {
    const ScriptItem& item = mItems[i];
    long& frame = mFrames[i];
    // The step matters only until the item starts; after that its counter advances on every call,
    // even if steps has not changed.
    if (frame < 0 && steps < item.step) continue;
    ++frame;
    // Every item has a finger of its own.
    const int finger = int(i);
    const float* v = item.values;
    if (item.kind == ScriptItem::Bomb || item.kind == ScriptItem::Burst) {
      if (frame == 0)
        world.goExplosion(_position(world, v[0], v[1]), v[2], v[3], item.kind == ScriptItem::Burst, false);
      continue;
    }
    const Orvane::Vector2 from = _position(world, v[0], v[1]);
    if (item.kind == ScriptItem::Tap) {
      if (frame == 0) world.handleTouchDown(finger, from);
      if (frame == 1) world.handleTouchUp(finger, from);
      continue;
    }
    const long frames = long(v[4]);
    const Orvane::Vector2 to = _position(world, v[2], v[3]);
    // With 4 frames, the finger goes down on frame 0, moves a quarter of the way on each of frames
    // 1 to 4, and lifts on frame 5.
    const auto along = [&](long k) { return from + (to - from) * (float(k) / float(frames)); };
    if (frame == 0)
      world.handleTouchDown(finger, from);
    else if (frame <= frames)
      world.handleTouchMoved(finger, along(frame), along(frame - 1));
    else if (frame == frames + 1)
      world.handleTouchUp(finger, to);
  }
}

void writeDigReport(const Zelvo::World& world, const std::vector<uint8_t>& before, std::ostream& out) {
  long dug[ZC::MT_PORTAL + 1] = {};
  // Codes above MT_PORTAL are skipped because they would index past the end of dug.
  for (size_t i = 0; i < before.size() && i < world.mCells->size(); ++i)
    if ((*world.mCells)[i].material == ZC::MT_EMPTY && before[i] <= ZC::MT_PORTAL) ++dug[before[i]];
  out << "dug";
  for (int m = ZC::MT_DIRT; m <= ZC::MT_PORTAL; ++m) out << " " << kMaterialNames[m - 1] << "=" << dug[m];
  out << " strokes=" << world.mDigStrokeCount << "\n";
}

}  // namespace ZelvoTools
