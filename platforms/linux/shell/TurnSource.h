// Work the main run loop does on every turn besides firing display links: it must return at once
// (poll, never wait).
#pragma once

namespace ZelvoPlatform {

class TurnSource {
public:
  virtual ~TurnSource() = default;
  virtual void runTurn() = 0;
};

}  // namespace ZelvoPlatform
