// Alerts on the desktop: SDL's message box over the window, which waits for its button. Headless
// there is nobody to read one: it is logged and cancelled on the next run loop turn. Either way
// the dismissal is told on the next turn.
#pragma once

#include "services/AlertPresenter.h"

namespace ZelvoPlatform {

class RunLoop;

class SdlAlertPresenter : public AlertPresenter {
public:
  SdlAlertPresenter(RunLoop& runLoop, bool headless) : mRunLoop(runLoop), mHeadless(headless) {}

  using AlertPresenter::showAlert;
  void showAlert(const std::string& title, const std::string& message, const std::string& button, int tag,
                 Dismissed dismissed) override;

private:
  RunLoop& mRunLoop;
  bool mHeadless;
};

}  // namespace ZelvoPlatform
