// Sprite, wind-zone and debug drawing arrive with the drawing stage.
#include "InteractiveObject.h"

namespace Zelvo {

void InteractiveObject::drawBackground(Orvane::SpriteBatch*, DrawLayer, bool, float) {}

void InteractiveObject::draw(Orvane::SpriteBatch*, DrawLayer, bool, float) {}

}  // namespace Zelvo
