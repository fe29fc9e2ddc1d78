// The alerts of tests and tools: one log line per alert, "alert TITLE | MESSAGE | BUTTON".
#pragma once

#include "services/AlertPresenter.h"
#include "services/CallLog.h"

namespace ZelvoPlatform {

class RecordingAlertPresenter : public AlertPresenter {
public:
  explicit RecordingAlertPresenter(CallLog& log) : mLog(log) {}

  void showAlert(const std::string& title, const std::string& message, const std::string& button) override {
    mLog.push_back("alert " + title + " | " + message + " | " + button);
  }

private:
  CallLog& mLog;
};

}  // namespace ZelvoPlatform
