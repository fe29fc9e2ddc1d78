// The main thread's run loop: between the platform's events it waits for the display links
// added to it and fires the one that is due. With no link it idles a refresh at a time.
#pragma once

#include <cstddef>
#include <vector>

#include "shell/HostClock.h"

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

private:
  HostClock& mClock;
  std::vector<DisplayLink*> mLinks;  // not owned
};

}  // namespace ZelvoPlatform
