// The main thread's run loop: between the platform's events it waits for the display links
// added to it and fires the one that is due. With no link it idles a refresh at a time. Each
// turn first runs the calls queued for it and polls its turn sources (network transfers).
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "shell/HostClock.h"
#include "shell/TurnSource.h"

namespace ZelvoPlatform {

class DisplayLink;

class RunLoop {
public:
  explicit RunLoop(HostClock& clock) : mClock(clock) {}

  HostClock& clock() { return mClock; }
  void addDisplayLink(DisplayLink* link);
  void removeDisplayLink(DisplayLink* link);
  size_t displayLinkCount() const { return mLinks.size(); }
  DisplayLink* displayLinkAt(size_t index) const { return mLinks[index]; }

  // Waits for the earliest link and fires it; true when one fired. Idle: false after a refresh.
  bool runOnce();

  // Called on the next turn, not this one: a call queued from a turn's work waits a turn.
  void performNextTurn(std::function<void()> call) { mNextTurn.push_back(std::move(call)); }
  void addTurnSource(TurnSource* source) { mSources.push_back(source); }
  void removeTurnSource(TurnSource* source);
  // The queued calls and the sources' polls, without waiting.
  void runTurnWork();

private:
  HostClock& mClock;
  std::vector<DisplayLink*> mLinks;   // not owned
  std::vector<TurnSource*> mSources;  // not owned
  std::vector<TurnSource*> mPolling;  // this turn's sources
  std::vector<std::function<void()>> mNextTurn;
  std::vector<std::function<void()>> mRunning;
};

}  // namespace ZelvoPlatform
