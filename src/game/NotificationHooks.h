// What the code below the screens asks of the notification overlay (screens/NotificationSingleton),
// which sits above it: the overlay fills these in when its code is linked in. Unset, there is no
// overlay to reach, and a caller does nothing.
#pragma once

namespace Zelvo {

namespace NotificationHooks {

// Hides the subtitle line; with makeOverlay the overlay is made first when there is none yet.
inline void (*hideSubtitle)(bool makeOverlay) = nullptr;
// Points the overlay's widgets at the fonts loaded again; an overlay not yet made is left unmade.
inline void (*reloadFont)() = nullptr;

}  // namespace NotificationHooks

}  // namespace Zelvo
