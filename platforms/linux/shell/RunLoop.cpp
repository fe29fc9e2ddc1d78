#include "shell/RunLoop.h"

#include <algorithm>

#include "shell/DisplayLink.h"

namespace ZelvoPlatform {

void RunLoop::addDisplayLink(DisplayLink* link) {
  if (std::find(mLinks.begin(), mLinks.end(), link) == mLinks.end()) mLinks.push_back(link);
}

void RunLoop::removeDisplayLink(DisplayLink* link) {
  mLinks.erase(std::remove(mLinks.begin(), mLinks.end(), link), mLinks.end());
}

void RunLoop::removeTurnSource(TurnSource* source) {
  mSources.erase(std::remove(mSources.begin(), mSources.end(), source), mSources.end());
}

void RunLoop::runTurnWork() {
  mRunning.swap(mNextTurn);
  for (auto& call : mRunning) call();
  mRunning.clear();
  // A source's turn may remove sources (the referral store's page closing takes its presenter
  // away): one removed during this turn is not polled again.
  mPolling = mSources;
  for (TurnSource* source : mPolling) {
    if (std::find(mSources.begin(), mSources.end(), source) != mSources.end()) source->runTurn();
  }
  mPolling.clear();
}

bool RunLoop::runOnce() {
  runTurnWork();
  if (mLinks.empty()) {
    mClock.sleepUntil(mClock.ticks() + mClock.ticksFromSeconds(DisplayLink::kRefreshSeconds));
    return false;
  }
  DisplayLink* due = mLinks.front();
  for (DisplayLink* link : mLinks) {
    if (link->nextFireTicks() < due->nextFireTicks()) due = link;
  }
  mClock.sleepUntil(due->nextFireTicks());
  due->fire();
  return true;
}

}  // namespace ZelvoPlatform
