#include "shell/SdlAlertPresenter.h"

#include <SDL.h>

#include <cstdio>

#include "shell/RunLoop.h"

namespace ZelvoPlatform {

void SdlAlertPresenter::showAlert(const std::string& title, const std::string& message,
                                  const std::vector<std::string>& buttons, int tag, ButtonChosen chosen) {
  if (!mHeadless && !buttons.empty()) {
    // SDL lays the buttons out from the right; the alert's first one comes first to the reader.
    std::vector<SDL_MessageBoxButtonData> data;
    for (size_t index = buttons.size(); index-- > 0;) {
      const Uint32 flags = index == 0 ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
      data.push_back({flags, static_cast<int>(index), buttons[index].c_str()});
    }
    if (buttons.size() == 1) data[0].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    const SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION,
                                    SDL_GL_GetCurrentWindow(),
                                    title.c_str(),
                                    message.c_str(),
                                    static_cast<int>(data.size()),
                                    data.data(),
                                    nullptr};
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) == 0) {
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
