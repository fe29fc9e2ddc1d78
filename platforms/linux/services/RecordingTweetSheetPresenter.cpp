/*
 * Holds one sheet at a time: presenting replaces the last, and dismissing only clears mShown, so a
 * test can still read the sheet afterwards.
 */
#include "services/RecordingTweetSheetPresenter.h"

namespace ZelvoPlatform {

void RecordingTweetSheetPresenter::presentSheet(TweetSheet sheet, bool animated) {
  mSheet = std::move(sheet);
  mShown = true;
  // Reads mSheet, because the sheet parameter has already been moved from.
  const std::string picture =
      mSheet.image.empty() ? std::string("none")
                           : std::to_string(mSheet.image.width) + "x" + std::to_string(mSheet.image.height);
  mLog.push_back("tweet present " + mSheet.initialText + " | image " + picture +
                 (animated ? " animated" : ""));
}

void RecordingTweetSheetPresenter::dismissSheet(bool animated) {
  mShown = false;
  mLog.push_back(std::string("tweet dismiss") + (animated ? " animated" : ""));
}

bool RecordingTweetSheetPresenter::finish() {
  // An empty completion also gives false, since calling an empty std::function throws. mShown
  // stays as it is here; only dismissSheet clears it.
  if (!mShown || !mSheet.completion) return false;
  // The handler dismisses the sheet, which may replace mSheet: run a copy.
  const std::function<void()> completion = mSheet.completion;
  completion();
  return true;
}

}  // namespace ZelvoPlatform
