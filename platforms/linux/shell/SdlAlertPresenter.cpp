#include "shell/SdlAlertPresenter.h"

#include <SDL.h>

#include <cstdio>

#include "shell/RunLoop.h"

namespace ZelvoPlatform {

void SdlAlertPresenter::showAlert(const std::string& title, const std::string& message,
                                  const std::string& button, int tag, Dismissed dismissed) {
  if (!mHeadless) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0,
         button.c_str()}};
    const SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION,
                                    SDL_GL_GetCurrentWindow(),
                                    title.c_str(),
                                    message.c_str(),
                                    1,
                                    buttons,
                                    nullptr};
    int pressed = 0;
    if (SDL_ShowMessageBox(&box, &pressed) == 0) {
      if (dismissed) mRunLoop.performNextTurn([dismissed, tag] { dismissed(tag); });
      return;
    }
    std::fprintf(stderr, "zelvo: no message box: %s\n", SDL_GetError());
  }
  // The game logs errors only; an alert is for the person at the screen, so it goes out as the
  // shell's own messages do.
  std::fprintf(stderr, "zelvo: alert: %s: %s [%s]\n", title.c_str(), message.c_str(), button.c_str());
  const std::string cancelled = title;
  mRunLoop.performNextTurn([cancelled, dismissed, tag] {
    std::fprintf(stderr, "zelvo: alert cancelled: %s\n", cancelled.c_str());
    if (dismissed) dismissed(tag);
  });
}

}  // namespace ZelvoPlatform
