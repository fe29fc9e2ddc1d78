// The engine follows a finger by a small int. Fingers are keyed by their device and the device's
// finger number (numbers repeat across devices and after a lift), given the smallest free id from
// 1 on their first touch and freed when they lift; the mouse is always 0. Fixed capacity: no
// allocation per event.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ZelvoPlatform {

class TouchIds {
public:
  static constexpr int64_t kMouseDevice = -1;
  static constexpr int kMouseId = 0;
  static constexpr size_t kCapacity = 16;

  struct Finger {
    bool down = false;
    int64_t device = 0;
    int64_t finger = 0;
    int id = 0;
    float lastX = 0;  // view fractions
    float lastY = 0;
  };

  // The finger's entry, made on a first touch; null when every slot is held.
  Finger* begin(int64_t device, int64_t finger);
  // Null for a finger that is not down.
  Finger* find(int64_t device, int64_t finger);
  void end(Finger* finger) { finger->down = false; }
  Finger& slot(size_t index) { return mFingers[index]; }

private:
  bool idInUse(int id) const;

  Finger mFingers[kCapacity];
};

}  // namespace ZelvoPlatform
