// The platform's alerts: a title, a message and one or more buttons. An alert may carry a tag and
// ask to be told when it goes away (the index of its button, or -1 when cancelled); the report
// comes after showAlert has returned, once. SdlAlertPresenter is the desktop's;
// RecordingAlertPresenter stands in for it in tests and tools.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ZelvoPlatform {

class AlertPresenter {
public:
  typedef std::function<void(int tag)> Dismissed;
  typedef std::function<void(int tag, int buttonIndex)> ButtonChosen;

  virtual ~AlertPresenter() = default;

  // Buttons in their order; at least one.
  virtual void showAlert(const std::string& title, const std::string& message,
                         const std::vector<std::string>& buttons, int tag, ButtonChosen chosen) = 0;
  void showAlert(const std::string& title, const std::string& message, const std::string& button, int tag,
                 Dismissed dismissed) {
    showAlert(title, message, std::vector<std::string>{button}, tag,
              dismissed ? ButtonChosen([dismissed](int alertTag, int) { dismissed(alertTag); }) : nullptr);
  }
  // An alert nobody waits for.
  void showAlert(const std::string& title, const std::string& message, const std::string& button) {
    showAlert(title, message, button, 0, nullptr);
  }
};

}  // namespace ZelvoPlatform
