// The platform's alerts: a title, a message and one button, no answer. SdlAlertPresenter is the
// desktop's; RecordingAlertPresenter stands in for it in tests and tools.
#pragma once

#include <string>

namespace ZelvoPlatform {

class AlertPresenter {
public:
  virtual ~AlertPresenter() = default;

  virtual void showAlert(const std::string& title, const std::string& message, const std::string& button) = 0;
};

}  // namespace ZelvoPlatform
