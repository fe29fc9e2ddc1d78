/*
 * Builds a blank screen under the title's id and hands it out by writing it into the record that
 * the loader callback receives.
 */
#include "shell/TitleScreenStandIn.h"

#include "ScreenManagement/ScreenManager.h"
#include "ScreenTypes.h"

namespace ZelvoPlatform {

TitleScreenStandIn::TitleScreenStandIn() : BlankScreen(Zelvo::ST_IntroTitle) {}

void TitleScreenStandIn::screenFromName(void* parameters) {
  auto* record = static_cast<Orvane::ScreenLoaderParameters*>(parameters);
  if (record->screenName == Zelvo::ST_IntroTitle) record->screen = new TitleScreenStandIn();
}

}  // namespace ZelvoPlatform
