/*
 * Records the fingers that land on an area, along with where each started and was last seen, and
 * leaves it to the caller to act on them. A catch enters the finger in mCaughtFingers; letting go
 * moves its id to mLostFingers, where it waits for lostFingerHandled. update reports the sizes of
 * both tables on each call, so a caller can read the counts, look up positions by id and then
 * acknowledge each lost finger.
 */
#include "Graphics/GUI/Widget_FingerCatcher.h"

#include <algorithm>

namespace Orvane {

Widget_FingerCatcher::Widget_FingerCatcher(int id, Vector2 position, Vector2 size)
    : Widget(id, WT_FINGER_CATCHER, position, size, WO_PORTRAIT, 1), mCatchEntered(false) {}

Vector2 Widget_FingerCatcher::getLostFingerPosition(int id) const {
  const std::map<int, Vector2>::const_iterator found = mLastPositions.find(id);
  // An unknown id gives (0, 0), which looks the same as a real position at the origin.
  return found != mLastPositions.end() ? found->second : Vector2(0, 0);
}

Vector2 Widget_FingerCatcher::getFingerStartPosition(int id) const {
  const std::map<int, Vector2>::const_iterator found = mStartPositions.find(id);
  return found != mStartPositions.end() ? found->second : Vector2(0, 0);
}

void Widget_FingerCatcher::lostFingerHandled(int id) {
  const std::list<int>::iterator found = std::find(mLostFingers.begin(), mLostFingers.end(), id);
  if (found == mLostFingers.end()) return;
  mLostFingers.erase(found);
  // Without this the table would hold one entry per finger ever seen, for the catcher's life.
  if (mCaughtFingers.count(id) != 0) return;
  // Positions go only when the id is not caught again; a finger that is back under the same id
  // still needs them.
  mLastPositions.erase(id);
  mStartPositions.erase(id);
}

void Widget_FingerCatcher::reset() {
  mCaughtFingers.clear();
}

bool Widget_FingerCatcher::update(float /*elapsed*/, WidgetActionRet& ret) {
  ret.int1 = static_cast<int>(mCaughtFingers.size());
  ret.int2 = static_cast<int>(mLostFingers.size());
  return true;
}

bool Widget_FingerCatcher::_catchFinger(int fingerId, FingerInfo* finger) {
  CaughtFingerInfo info = {0, finger};
  mCaughtFingers[fingerId] = info;
  mLastPositions[fingerId] = finger->position;
  // A new finger's previous position is still the point it went down at.
  mStartPositions[fingerId] = finger->previousPosition;
  return true;
}

bool Widget_FingerCatcher::_keepFinger(int fingerId, FingerInfo* finger) {
  mLastPositions[fingerId] = finger->position;
  const std::map<int, CaughtFingerInfo>::iterator caught = mCaughtFingers.find(fingerId);
  // A finger dropped by reset may still move, so find is used instead of operator[], which would
  // create an entry.
  if (caught != mCaughtFingers.end()) ++caught->second.age;
  return false;
}

bool Widget_FingerCatcher::_releaseFinger(int fingerId, FingerInfo* finger) {
  const std::map<int, CaughtFingerInfo>::iterator caught = mCaughtFingers.find(fingerId);
  if (caught != mCaughtFingers.end()) {
    // Only a finger still in the caught table is queued as lost, so one dropped by reset adds no
    // entry.
    mCaughtFingers.erase(caught);
    mLostFingers.push_back(fingerId);
  }
  mLastPositions[fingerId] = finger->position;
  return true;
}

bool Widget_FingerCatcher::acceptNewFingerDown(int fingerId, FingerInfo* finger) {
  return _catchFinger(fingerId, finger);
}

bool Widget_FingerCatcher::acceptNewFingerEntered(int fingerId, FingerInfo* finger) {
  // mCatchEntered starts false, and the short circuit then records nothing for a finger that
  // slides in.
  return mCatchEntered && _catchFinger(fingerId, finger);
}

bool Widget_FingerCatcher::releaseFingerMoved(int fingerId, FingerInfo* finger) {
  return _keepFinger(fingerId, finger);
}

bool Widget_FingerCatcher::releaseFingerStayed(int fingerId, FingerInfo* finger) {
  return _keepFinger(fingerId, finger);
}

void Widget_FingerCatcher::releaseFingerUp(int fingerId, FingerInfo* finger) {
  _releaseFinger(fingerId, finger);
}

bool Widget_FingerCatcher::releaseFingerLeft(int fingerId, FingerInfo* finger) {
  return _releaseFinger(fingerId, finger);
}

void Widget_FingerCatcher::notifyFingerLost(int fingerId, FingerInfo* finger) {
  _releaseFinger(fingerId, finger);
}

}  // namespace Orvane
