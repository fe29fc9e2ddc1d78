// The alerts of tests and tools: one log line per alert, "alert TITLE | MESSAGE | BUTTON", the
// buttons joined by " / " when there are several, with " | tag N" for a tagged one. The alerts
// stay up until the test dismisses them.
#pragma once

#include <vector>

#include "services/AlertPresenter.h"
#include "services/CallLog.h"

namespace ZelvoPlatform {

class RecordingAlertPresenter : public AlertPresenter {
public:
  explicit RecordingAlertPresenter(CallLog& log) : mLog(log) {}

  using AlertPresenter::showAlert;
  void showAlert(const std::string& title, const std::string& message,
                 const std::vector<std::string>& buttons, int tag, ButtonChosen chosen) override {
    std::string names;
    for (const std::string& button : buttons) names += (names.empty() ? "" : " / ") + button;
    mLog.push_back("alert " + title + " | " + message + " | " + names +
                   (tag != 0 ? " | tag " + std::to_string(tag) : std::string()));
    mShown.push_back({tag, std::move(chosen)});
  }

  // The player closes the newest alert with a button (-1: cancelled); false when none is up.
  bool dismissNewest(int buttonIndex = 0) {
    if (mShown.empty()) return false;
    const Shown alert = mShown.back();
    mShown.pop_back();
    if (alert.chosen) alert.chosen(alert.tag, buttonIndex);
    return true;
  }
  size_t shownCount() const { return mShown.size(); }

private:
  struct Shown {
    int tag;
    ButtonChosen chosen;
  };
  CallLog& mLog;
  std::vector<Shown> mShown;
};

}  // namespace ZelvoPlatform
