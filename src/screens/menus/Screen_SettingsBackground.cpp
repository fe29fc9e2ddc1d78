/*
 * Draws the backdrop's widgets in three passes from the lowest layer up, switching the GL blend
 * function between them, and starts music group 0 on entry when nothing is playing.
 */
#include "screens/menus/Screen_SettingsBackground.h"

#include <GLES/gl.h>

#include "game/GameMessages.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GraphicsGL.h"
#include "game/ScreenTypes.h"
#include "screens/ScreenProjection.h"
#include "Sound/SoundManager.h"
#include "Utilities/ScreenCoord.h"

namespace Zelvo {

Screen_SettingsBackground::Screen_SettingsBackground()
    : QSScreen(ST_SettingsBackground), MessageReceiver(MSG_CATEGORY_GAME), mLeaving(false) {}

void Screen_SettingsBackground::enter() {
  Orvane::SoundManager* sound = Orvane::SoundManager::getInstancePtr();
  if (!sound->isMusicPlaying()) sound->playMusicFromGroup(0, false);
  _loadLayout(layoutPath("SettingsBackground", ""));
}

void Screen_SettingsBackground::update(float elapsedSeconds, bool /*isTopScreen*/) {
  mWidgetMgr->update(elapsedSeconds);
}

void Screen_SettingsBackground::backKeyPressed() {
  mLeaving = true;
}

void Screen_SettingsBackground::_drawBand(int minLayer, int maxLayer) {
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  mWidgetMgr->drawLayerRange(mSpriteBatch, minLayer, maxLayer);
  // Flushed before returning, since draw changes the blending next and sprites still waiting would
  // be drawn with the wrong one.
  mSpriteBatch.flush();
}

void Screen_SettingsBackground::draw(int layer) {
  if (layer == DL_Background) return;
  ScreenProjection::apply(Orvane::ScreenCoord::sScreenSize.x, Orvane::ScreenCoord::sScreenSize.y);
  _drawBand(0, 0);
  // Opaque white leaves the picture beneath as it is, opaque mid-grey halves it, and fully clear
  // black changes nothing.
  Orvane::GraphicsGL::setAlphaBlending(true, GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
  _drawBand(1, 1);
  // Also the blending that stays in force after this screen has drawn.
  Orvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  _drawBand(2, -1);
}

}  // namespace Zelvo
