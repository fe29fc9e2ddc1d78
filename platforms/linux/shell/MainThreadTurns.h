// The foundation's main-thread queue, drained on every run-loop turn: calls from worker threads
// and delayed calls and timers run between frames.
#pragma once

#include "shell/TurnSource.h"

namespace ZelvoPlatform {

class MainThreadTurns : public TurnSource {
public:
  void runTurn() override;
};

}  // namespace ZelvoPlatform
