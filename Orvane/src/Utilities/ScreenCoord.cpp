#include "Utilities/ScreenCoord.h"

namespace Orvane {

Vector2 ScreenCoord::sScreenSize;
Vector2 ScreenCoord::sDesignRes;
Vector2 ScreenCoord::sResConvert;
Vector2 ScreenCoord::sRealScreenSize;
Vector2 ScreenCoord::sRealScreenConvert;

}  // namespace Orvane
