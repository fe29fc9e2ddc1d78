// The desktop alert's text is wrapped before SDL lays the box out one line per line of text: a
// long message made a box wider than a small screen, its text cut at the screen's edge.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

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


// What a person did to the window while the box waited is dropped once it has gone: the clicks
// on a link's button behind the box opened it again, one box per click. Other events stay.
TEST(SdlAlertPresenterTest, InputQueuedBehindTheBoxIsDroppedAndTheRestKept) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  const Uint32 user = SDL_RegisterEvents(1);
  ASSERT_NE(user, static_cast<Uint32>(-1));
  for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP), Uint32(SDL_MOUSEMOTION),
                      Uint32(SDL_FINGERDOWN), Uint32(SDL_FINGERUP), Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP),
                      user, Uint32(SDL_QUIT)}) {
    SDL_Event event = {};
    event.type = type;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }
  SdlAlertPresenter::dropInputQueuedBehindTheBox();
  std::vector<Uint32> left;
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) left.push_back(event.type);
  EXPECT_EQ(left, (std::vector<Uint32>{user, Uint32(SDL_QUIT)}));
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
