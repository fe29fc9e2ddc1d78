// The desktop alert's text is wrapped before SDL lays the box out one line per line of text: a
// long message made a box wider than a small screen, its text cut at the screen's edge.
#include <gtest/gtest.h>

#include <string>

#include "shell/SdlAlertPresenter.h"

namespace {

using ZelvoPlatform::SdlAlertPresenter;

TEST(SdlAlertPresenterTest, WrapsTheMessageIntoLinesTheBoxCanHold) {
  const struct {
    const char* message;
    size_t columns;
    const char* wrapped;
  } cases[] = {
      {"Your saved progress could not be read, so the game has started anew.", 44,
       "Your saved progress could not be read, so\nthe game has started anew."},
      {"short enough", 44, "short enough"},
      {"", 44, ""},
      {"one two three", 7, "one two\nthree"},
      {"first line\nsecond", 44, "first line\nsecond"},
      // A word longer than a line is cut, rather than making the box wide.
      {"abcdefghij", 4, "abcd\nefgh\nij"},
      // Chinese has no spaces, and each character takes two columns.
      {"你的进度无法保存。", 8, "你的进度\n无法保存\n。"},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.message);
    EXPECT_EQ(SdlAlertPresenter::wrapMessage(entry.message, entry.columns), entry.wrapped);
  }
}

TEST(SdlAlertPresenterTest, NoWrappedLineIsWiderThanTheBoxColumns) {
  const std::string message =
      "Your progress could not be saved. The game will try again, and your coins and stars stay as they "
      "were.";
  const std::string wrapped = SdlAlertPresenter::wrapMessage(message, SdlAlertPresenter::kColumns);
  size_t start = 0;
  while (start < wrapped.size()) {
    size_t end = wrapped.find('\n', start);
    if (end == std::string::npos) end = wrapped.size();
    EXPECT_LE(end - start, SdlAlertPresenter::kColumns) << wrapped.substr(start, end - start);
    start = end + 1;
  }
  EXPECT_NE(wrapped.find('\n'), std::string::npos);
}

}  // namespace
