/*
 * Moves a frame by its centre: width 320 centred at 160 gives x 0.
 */
#include "services/AdPlacement.h"

namespace ZelvoPlatform {

void AdPlacement::setCenter(float x, float y) {
  frame.x = x - frame.width * 0.5f;
  frame.y = y - frame.height * 0.5f;
}

}  // namespace ZelvoPlatform
