// Alerts on the desktop: SDL's message box over the window, which waits for its button. Headless
// there is nobody to read one: it is logged and cancelled on the next run loop turn. Either way
// the button (-1 when cancelled) is told on the next turn.
#pragma once

#include "services/AlertPresenter.h"

namespace ZelvoPlatform {

class RunLoop;

class SdlAlertPresenter : public AlertPresenter {
public:
  SdlAlertPresenter(RunLoop& runLoop, bool headless) : mRunLoop(runLoop), mHeadless(headless) {}

  using AlertPresenter::showAlert;
  void showAlert(const std::string& title, const std::string& message,
                 const std::vector<std::string>& buttons, int tag, ButtonChosen chosen) override;

  // The message broken into lines of at most columns columns (a wide-script character takes two):
  // at the last space, or within a word that has none; its own line breaks stay.
  static std::string wrapMessage(const std::string& message, size_t columns);
  static constexpr size_t kColumns = 44;

  // The box waits for its button while the window's clicks, touches and keys queue behind it;
  // let through once it has gone they would reach the screen under it (a link's button opened
  // the box again and again). They are dropped; other events stay queued.
  static void dropInputQueuedBehindTheBox();

  // What the player has been shown, for a walk that checks it.
  size_t shownCount() const { return mShownCount; }
  const std::string& lastMessage() const { return mLastMessage; }

private:
  RunLoop& mRunLoop;
  bool mHeadless;
  size_t mShownCount = 0;
  std::string mLastMessage;
};

}  // namespace ZelvoPlatform
