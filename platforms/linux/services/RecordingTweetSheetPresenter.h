// The tweet sheet of tests and tools: logs "tweet present TEXT | image WxH|none" and "tweet
// dismiss", keeps the presented sheet, and closes it when the test says the player did.
#pragma once

#include "services/CallLog.h"
#include "services/TweetSheet.h"

namespace ZelvoPlatform {

class RecordingTweetSheetPresenter : public TweetSheetPresenter {
public:
  explicit RecordingTweetSheetPresenter(CallLog& log) : mLog(log) {}

  void presentSheet(TweetSheet sheet, bool animated) override;
  void dismissSheet(bool animated) override;

  // The player sent or cancelled: the sheet's completion runs. False when none is up.
  bool finish();

  bool mShown = false;
  TweetSheet mSheet;

private:
  CallLog& mLog;
};

}  // namespace ZelvoPlatform
