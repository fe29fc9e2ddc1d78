#include "shell/SdlAlertPresenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "shell/RunLoop.h"

namespace ZelvoPlatform {

namespace {

// Columns a character takes: the wide scripts (three- and four-byte UTF-8) two, others one.
size_t alertColumns(unsigned char lead) {
  return lead >= 0xE0 ? 2 : 1;
}

size_t alertCharacterBytes(unsigned char lead) {
  return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

}  // namespace

std::string SdlAlertPresenter::wrapMessage(const std::string& message, size_t columns) {
  std::string wrapped;
  std::string line;
  size_t lineColumns = 0;
  size_t lastSpace = std::string::npos;  // in line
  size_t columnsAtSpace = 0;
  for (size_t i = 0; i < message.size();) {
    const unsigned char lead = static_cast<unsigned char>(message[i]);
    const size_t bytes = std::min(alertCharacterBytes(lead), message.size() - i);
    if (message[i] == '\n') {
      wrapped += line + '\n';
      line.clear();
      lineColumns = 0;
      lastSpace = std::string::npos;
      ++i;
      continue;
    }
    if (message[i] == ' ') {
      lastSpace = line.size();
      columnsAtSpace = lineColumns;
    }
    line.append(message, i, bytes);
    lineColumns += alertColumns(lead);
    i += bytes;
    if (lineColumns <= columns) continue;
    // Over the width: break at the last space, else before this character.
    if (lastSpace != std::string::npos) {
      wrapped += line.substr(0, lastSpace) + '\n';
      line.erase(0, lastSpace + 1);
      lineColumns -= columnsAtSpace + 1;
    } else {
      wrapped += line.substr(0, line.size() - bytes) + '\n';
      line.erase(0, line.size() - bytes);
      lineColumns = alertColumns(lead);
    }
    lastSpace = std::string::npos;
  }
  return wrapped + line;
}

void SdlAlertPresenter::dropInputQueuedBehindTheBox() {
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
  SDL_FlushEvents(SDL_FINGERDOWN, SDL_MULTIGESTURE);
}

void SdlAlertPresenter::showAlert(const std::string& title, const std::string& message,
                                  const std::vector<std::string>& buttons, int tag, ButtonChosen chosen) {
  ++mShownCount;
  mLastMessage = message;
  if (!mHeadless && !buttons.empty()) {
    // SDL lays the buttons out from the right; the alert's first one comes first to the reader.
    std::vector<SDL_MessageBoxButtonData> data;
    for (size_t index = buttons.size(); index-- > 0;) {
      const Uint32 flags = index == 0 ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
      data.push_back({flags, static_cast<int>(index), buttons[index].c_str()});
    }
    if (buttons.size() == 1) data[0].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    // SDL lays a box out one line per line of text, and places a box with a parent window off by
    // the window's own position where no window manager places it, partly off the screen: the
    // text is wrapped, and the box is centred on the screen instead.
    const std::string text = wrapMessage(message, kColumns);
    const SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION,
                                    nullptr,
                                    title.c_str(),
                                    text.c_str(),
                                    static_cast<int>(data.size()),
                                    data.data(),
                                    nullptr};
    int pressed = -1;
    const int shown = SDL_ShowMessageBox(&box, &pressed);
    dropInputQueuedBehindTheBox();
    if (shown == 0) {
      if (chosen) mRunLoop.performNextTurn([chosen, tag, pressed] { chosen(tag, pressed); });
      return;
    }
    std::fprintf(stderr, "zelvo: no message box: %s\n", SDL_GetError());
  }
  // The game logs errors only; an alert is for the person at the screen, so it goes out as the
  // shell's own messages do.
  std::string names;
  for (const std::string& button : buttons) names += (names.empty() ? "" : ", ") + button;
  std::fprintf(stderr, "zelvo: alert: %s: %s [%s]\n", title.c_str(), message.c_str(), names.c_str());
  const std::string cancelled = title;
  mRunLoop.performNextTurn([cancelled, chosen, tag] {
    std::fprintf(stderr, "zelvo: alert cancelled: %s\n", cancelled.c_str());
    if (chosen) chosen(tag, -1);
  });
}

}  // namespace ZelvoPlatform
