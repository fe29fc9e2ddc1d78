// The platform's alerts: a title, a message and one button. An alert may carry a tag and ask to
// be told when it goes away (its button, or cancelled); the report comes after showAlert has
// returned, once. SdlAlertPresenter is the desktop's; RecordingAlertPresenter stands in for it in
// tests and tools.
#pragma once

#include <functional>
#include <string>

namespace ZelvoPlatform {

class AlertPresenter {
public:
  typedef std::function<void(int tag)> Dismissed;

  virtual ~AlertPresenter() = default;

  virtual void showAlert(const std::string& title, const std::string& message, const std::string& button,
                         int tag, Dismissed dismissed) = 0;
  // An alert nobody waits for.
  void showAlert(const std::string& title, const std::string& message, const std::string& button) {
    showAlert(title, message, button, 0, nullptr);
  }
};

}  // namespace ZelvoPlatform
