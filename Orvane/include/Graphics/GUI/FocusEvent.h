// The focus changes a widget manager reports to its screen, each sent right after the widget's
// answer that caused it.
#pragma once

namespace Orvane {

enum FocusEvent {
  FE_DOWN = 0,             // took a finger put down on it
  FE_ENTERED = 1,          // took a moving finger, also by hand-over
  FE_LEFT = 2,             // let a finger go that was off its rectangle
  FE_RELEASED_MOVED = 3,   // let a finger go that moved on it
  FE_RELEASED_STAYED = 4,  // let a finger go that stayed still on it
  FE_UP = 5,               // its finger was lifted
  FE_LOST = 6,             // its finger was handed to another widget
};

}  // namespace Orvane
