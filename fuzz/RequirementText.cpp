// A level's requirement text comes with downloaded levels: any text must parse without reading or
// writing outside its buffers, and the rules it sets must answer without harm.
#include <cstddef>
#include <cstdint>
#include <string>

#include "world/GameState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  Zelvo::GameState state(nullptr);
  state.setAdditionalRequirements(text);
  state._notifyTouch();
  state._notifyExplosion(Orvane::Vector2(), nullptr);
  state.mWon = true;
  state.isGameWon();
  state.isGameOver();
  return 0;
}
