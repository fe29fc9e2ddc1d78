// The alerts of tests and tools: one log line per alert, "alert TITLE | MESSAGE | BUTTON", with
// " | tag N" for a tagged one. The alerts stay up until the test dismisses them.
#pragma once

#include <vector>

#include "services/AlertPresenter.h"
#include "services/CallLog.h"

namespace ZelvoPlatform {

class RecordingAlertPresenter : public AlertPresenter {
public:
  explicit RecordingAlertPresenter(CallLog& log) : mLog(log) {}

  using AlertPresenter::showAlert;
  void showAlert(const std::string& title, const std::string& message, const std::string& button, int tag,
                 Dismissed dismissed) override {
    mLog.push_back("alert " + title + " | " + message + " | " + button +
                   (tag != 0 ? " | tag " + std::to_string(tag) : std::string()));
    mShown.push_back({tag, std::move(dismissed)});
  }

  // The player closes the newest alert; false when none is up.
  bool dismissNewest() {
    if (mShown.empty()) return false;
    const Shown alert = mShown.back();
    mShown.pop_back();
    if (alert.dismissed) alert.dismissed(alert.tag);
    return true;
  }
  size_t shownCount() const { return mShown.size(); }

private:
  struct Shown {
    int tag;
    Dismissed dismissed;
  };
  CallLog& mLog;
  std::vector<Shown> mShown;
};

}  // namespace ZelvoPlatform
