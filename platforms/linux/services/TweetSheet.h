// The platform's tweet sheet: a text, an optional picture and a completion handler, presented
// modally over the game; the completion runs once the player has sent or cancelled. The desktop
// has none (the bridge then has no presenter); RecordingTweetSheetPresenter stands in for tests.
#pragma once

#include <functional>
#include <string>

#include "shell/CapturedImage.h"

namespace ZelvoPlatform {

struct TweetSheet {
  std::string initialText;
  CapturedImage image;  // empty: text only
  std::function<void()> completion;
};

class TweetSheetPresenter {
public:
  virtual ~TweetSheetPresenter() = default;

  // The presenter keeps the sheet while it is up.
  virtual void presentSheet(TweetSheet sheet, bool animated) = 0;
  virtual void dismissSheet(bool animated) = 0;
};

}  // namespace ZelvoPlatform
