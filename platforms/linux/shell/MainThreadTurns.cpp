/*
 * Passes each run-loop poll on to MainThread::drain, keeping no state.
 */
#include "shell/MainThreadTurns.h"

#include "foundation/MainThread.h"

namespace ZelvoPlatform {

void MainThreadTurns::runTurn() {
  MainThread::drain();
}

}  // namespace ZelvoPlatform
