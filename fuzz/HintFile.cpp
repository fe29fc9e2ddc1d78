// Fuzz target: the level hint file's reader over arbitrary bytes, then the strips of every kept
// stroke, whole and half revealed; the caps on strokes and samples must hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "screens/ingame/Screen_Game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Zelvo::Screen_Game;
  std::vector<char> buffer(data, data + size);
  std::vector<Screen_Game::StrokeInfo> strokes;
  if (!Screen_Game::parseHintStrokes(buffer.data(), buffer.size(), strokes)) return 0;
  if (strokes.size() > Screen_Game::MAX_HINT_STROKES) std::abort();
  std::vector<Orvane::Vector2> verts;
  std::vector<Orvane::Vector2> dots;
  for (const Screen_Game::StrokeInfo& stroke : strokes) {
    if (stroke.samples.empty() || stroke.samples.size() > Screen_Game::MAX_HINT_SAMPLES) std::abort();
    for (float time : {-1.0f, 0.5f * Screen_Game::strokeDuration(stroke)}) {
      Screen_Game::strokeGeometry(stroke, 0.7f, time, verts, dots);
      if (verts.size() > 4 * stroke.samples.size() || dots.size() >= stroke.samples.size() + 1) std::abort();
    }
  }
  return 0;
}
