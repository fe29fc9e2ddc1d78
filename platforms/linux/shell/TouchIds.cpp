/*
 * Keeps touches in a fixed array, where an entry that is not down is free and its old values are
 * ignored.
 */
#include "shell/TouchIds.h"

namespace ZelvoPlatform {

TouchIds::Finger* TouchIds::find(int64_t device, int64_t finger) {
  for (Finger& entry : mFingers) {
    if (entry.down && entry.device == device && entry.finger == finger) return &entry;
  }
  return nullptr;
}

bool TouchIds::idInUse(int id) const {
  for (const Finger& entry : mFingers) {
    if (entry.down && entry.id == id) return true;
  }
  return false;
}

TouchIds::Finger* TouchIds::begin(int64_t device, int64_t finger) {
  // A repeated touch-down keeps its entry and id.
  if (Finger* held = find(device, finger)) return held;
  int id = kMouseId;
  if (device != kMouseDevice) {
    // With 1 and 3 in use, a new finger gets 2.
    for (id = 1; idInUse(id);) ++id;
  }
  for (Finger& entry : mFingers) {
    if (entry.down) continue;
    entry.down = true;
    entry.device = device;
    entry.finger = finger;
    entry.id = id;
    return &entry;
  }
  return nullptr;
}

}  // namespace ZelvoPlatform
