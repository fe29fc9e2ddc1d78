/*
 * Keeps a layout on screen while menu resources are released. loadPropertyList sets the unload
 * flag and restarts the count, enter puts up the layout, and update advances the counter that draw
 * reads to know when to stop. The release sits in the last counted update, so the layout has had
 * earlier passes in which to be drawn.
 */
#include "screens/ingame/Screen_GameTransition.h"

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "game/GameMessages.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/Textures/TextureManager.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/ScreenManager.h"
#include "game/ScreenTypes.h"
#include "screens/NotificationSingleton.h"
#include "Sound/SoundManager.h"

namespace Zelvo {

const char* const Screen_GameTransition::kMenuAtlases[6] = {
    "/Zelvo/Textures/objects.imagelist",
    "/Zelvo/Textures/particles_confetti.imagelist",
    "/Zelvo/Textures/particles_in_game.imagelist",
    "/Zelvo/Textures/particles_menus.imagelist",
    "/Zelvo/Textures/gnomes.imagelist",
    "/Zelvo/Textures/gnomes_evil.imagelist",
};

Screen_GameTransition::Screen_GameTransition()
    : QSScreen(ST_GameTransition),
      MessageReceiver(MSG_CATEGORY_GAME),
      mUnloadCharacters(false),
      mStepCounter(0) {}

void Screen_GameTransition::loadPropertyList(const Orvane::PropertyList& list) {
  // Both fields are reset before the list is read, so a list without the key means no unloading,
  // even if an earlier one asked for it.
  mUnloadCharacters = false;
  mStepCounter = 0;
  if (list.keyExists("UnloadCharacters")) mUnloadCharacters = list["UnloadCharacters"].asInt() == 1;
}

void Screen_GameTransition::enter() {
  NotificationSingleton::getInstancePtr()->clearNotifications();
  _loadLayout(storylineLayoutPath("GameTransition"));
}

void Screen_GameTransition::update(float elapsedSeconds, bool /*isTopScreen*/) {
  // The count starts once the fade that brought the cover has gone.
  if (Orvane::ScreenManager::isTransitioning()) return;
  mWidgetMgr->update(elapsedSeconds);
  if (mStepCounter >= kDrawnSteps) return;
  // With kDrawnSteps at 3, the counter reads 0, 1 and 2 in the counted updates; the unloading
  // falls in the one that finds 2, and the increment to 3 then stops draw.
  if (mStepCounter == kDrawnSteps - 1 && mUnloadCharacters) {
    mUnloadCharacters = false;
    _unloadMenus();
  }
  ++mStepCounter;
}

// Each step reports its own failure and changes nothing then, so one missing piece does not
// keep the others loaded.
void Screen_GameTransition::_unloadMenus() {
  Orvane::CharacterManager::getInstancePtr()->removeSkeletonActorWithID(kMenuCharacterId);
  Orvane::SoundManager::teardown();
  for (const char* atlas : kMenuAtlases) Orvane::TextureManager::getManager()->unloadTextureAtlas(atlas);
  // Sent last, after all the release calls have been made.
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(MSG_CATEGORY_GAME, MSG_LEVEL_TRANSITION_DONE, Orvane::PropertyList()));
}

void Screen_GameTransition::draw(int layer) {
  if (layer != DL_Widgets || mStepCounter >= kDrawnSteps) return;
  _drawWidgets();
}

}  // namespace Zelvo
