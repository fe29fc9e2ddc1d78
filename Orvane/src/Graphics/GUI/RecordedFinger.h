// For the drag-scrolling widgets, which remember the id of a finger they were offered on touch-down
// but clear it only from their own release operations: a finger that a member took, or that was
// lifted before the widget held it, would keep that id forever and no later touch-down would stop
// the coasting. The id is forgotten once the manager no longer has such a finger.
#pragma once

#include "Graphics/GUI/WidgetManager.h"

namespace Orvane {

// True when recordedId names no finger that is still down. A finger offered on touch-down with the
// same id is a new one, so the recorded finger has gone; without a manager no finger can be down.
inline bool recordedFingerIsGone(const WidgetManager* manager, int recordedId, int offeredId) {
  if (recordedId == -1) return false;
  if (recordedId == offeredId || manager == nullptr) return true;
  return manager->getFingers().count(recordedId) == 0;
}

}  // namespace Orvane
