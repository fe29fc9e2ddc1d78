/*
 * Shows the cut-scenes as a scrolling list and starts the one tapped. When the layout is loaded,
 * IntroStoryInfo fills mSceneButtons and locked scenes are greyed out, then the widgets are moved
 * into a scroller. The table is keyed by button id, and handleEvent translates taps on a scene's
 * extra widget to that same key before playScene picks the movie.
 */
#include "screens/menus/Screen_Story.h"

#include <algorithm>

#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_ScrollableGroup.h"
#include "IO/DatabaseIterator.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "game/SharedConstants.h"
#include "Sound/SoundManager.h"
#include "Utilities/ScreenCoord.h"

namespace Zelvo {

namespace {
// The menu music groups of the two storylines' menus.
bool menuMusicPlaying() {
  const int group = Orvane::SoundManager::getInstancePtr()->getCurrentMusicGroup();
  return group == 0 || group == 1;
}
}  // namespace

Screen_Story::Screen_Story() : QSScreen(ST_Story), MessageReceiver(MSG_CATEGORY_GAME), mLeaving(false) {}

void Screen_Story::enter() {
  _buildUI();
  // Menu music that is already running goes on without a restart; group 1 starts only when
  // something else, or nothing, is playing.
  if (!menuMusicPlaying() && GameSettings::musicOn)
    Orvane::SoundManager::getInstancePtr()->playMusicFromGroup(1, false);
}

void Screen_Story::_buildUI() {
  _loadLayout(layoutPath("Story", ""));
}

void Screen_Story::_finishedLoadingWidgets(void* result) {
  if (!_layoutLoaded(result)) return;
  {
    // The inner block ends the database iterator before the scroller is built.
    Orvane::DatabaseIterator row(ZC::GAME_DB_ID, "ID, Unlocked", "IntroStoryInfo", "");
    while (row.next()) {
      const int id = row.getIntAtIndex(0);
      // Any value other than 1 counts as locked.
      const bool unlocked = row.getIntAtIndex(1) == 1;
      if (!unlocked) _lockScene(id);
      mSceneButtons[W_SceneButton + id] = ButtonInfo(id, unlocked);
    }
  }
  _buildScroller();
}

// The locked look is label 5000's background, on both faces of the button.
void Screen_Story::_lockScene(int sceneId) {
  auto* button = static_cast<Orvane::Widget_PushButton*>(mWidgetMgr->getWidget(W_SceneButton + sceneId));
  // The type is checked before any push-button member is used, because the cast itself checks
  // nothing.
  if (button != nullptr && button->mWidgetType == Orvane::WT_PUSH_BUTTON) {
    const auto* look = static_cast<Orvane::Widget_Label*>(mWidgetMgr->getWidget(W_LockedLook));
    if (look != nullptr && look->mWidgetType == Orvane::WT_LABEL) {
      button->mTexture = look->mBGTexture;
      button->_applyTile();
      button->mHilightTexture = look->mBGTexture;
      button->_applyTile();
    }
    button->setEnabled(false);
  }
  // The extra widget is hidden even when the scene has no button.
  if (Orvane::Widget* extra = mWidgetMgr->getWidget(W_SceneExtra + sceneId)) extra->mVisible = false;
}

// The group is placed before the rows join it, so that each row keeps its place under the top
// marker: rows that joined first would be carried along by the move.
void Screen_Story::_buildScroller() {
  // Without the group or the top marker the widgets stay where the layout put them and no scroller
  // is made.
  auto* content = static_cast<Orvane::Widget_Group*>(mWidgetMgr->getWidget(W_Content));
  Orvane::Widget* topWidget = mWidgetMgr->getWidget(W_ContentTop);
  if (content == nullptr || content->mWidgetType != Orvane::WT_GROUP || topWidget == nullptr) return;
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  const float top = topWidget->getWorldPosition().y;
  float bottom = 0;
  // Finds the lowest edge among ids 999 to 4999: a widget's y is its centre, so half its scaled
  // height is added. Gaps in the ids are skipped.
  for (int id = W_FirstMoved; id <= W_LastMoved; ++id)
    if (const Orvane::Widget* widget = mWidgetMgr->getWidget(id))
      bottom = std::max(
          bottom, widget->getWorldPosition().y + widget->mBaseSize.y * widget->getWorldScale().y * 0.5f);
  // A quarter of a screen is left free below the last row. With a screen height of 800, top 100
  // and lowest edge 1500, bottom becomes 1700, the group's centre 900 and its height 1600.
  bottom += 0.25f * screen.y;
  // The qualified name calls Widget's own version, past any override in the group class.
  content->Orvane::Widget::setLocalPosition(Orvane::Vector2(0.5f * screen.x, (top + bottom) * 0.5f));
  content->setBaseSize(Orvane::Vector2(content->mBaseSize.x, bottom - top));
  for (int id = W_FirstMoved; id <= W_LastMoved; ++id)
    if (Orvane::Widget* widget = mWidgetMgr->getWidget(id)) content->addWidget(widget);
  // The marker's id, 102, lies outside the loop's range, so it joins separately.
  content->addWidget(topWidget);
  auto* scroller = new Orvane::Widget_ScrollableGroup(W_Scroller, screen * 0.5f, screen);
  scroller->setGroup(content);
  // Only the vertical direction is let through.
  scroller->setDirectionMask(Orvane::Vector2(0, 1));
  mWidgetMgr->addWidget(scroller, 0);
  scroller->snapTo(Orvane::Vector2(0, -1));
}

void Screen_Story::update(float elapsedSeconds, bool /*isTopScreen*/) {
  mWidgetMgr->update(elapsedSeconds);
}

void Screen_Story::draw(int layer) {
  if (layer != DL_Background) _drawWidgets();
}

void Screen_Story::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet&, Orvane::Widget*) {
  if (widgetId == W_Back) {
    backKeyPressed();
    return;
  }
  // -1 stands for a tap on neither range. A tap on extra widget 4007 becomes key 2007, the button
  // of scene 7.
  int key = -1;
  if (widgetId >= W_SceneButton && widgetId < W_SceneButton + 1000) key = widgetId;
  if (widgetId >= W_SceneExtra && widgetId < W_SceneExtra + 1000)
    key = widgetId - (W_SceneExtra - W_SceneButton);
  const auto entry = mSceneButtons.find(key);
  // Scenes without a row in IntroStoryInfo are ignored like locked ones.
  if (entry == mSceneButtons.end() || !entry->second.unlocked) return;
  playScene(entry->second.sceneId);
}

void Screen_Story::playScene(int sceneId) {
  // Scene 5 gives (5 - 1) / 2, the intro of pack 2; scene 6 gives 6 / 2 - 1, the outro of the same
  // pack.
  if (sceneId == 0) {
    GameSettings::mAtIntroStroy = true;
    ScreenSettings::goIntroStory(ST_Story, ST_MainMenu);
  } else if (sceneId > 0 && sceneId % 2 == 1) {
    ScreenSettings::goPreoff((sceneId - 1) / 2, ST_Story, ST_Story);
  } else if (sceneId > 0) {
    ScreenSettings::goPayoff(sceneId / 2 - 1, ST_Story, ST_Story);
  }
}

void Screen_Story::backKeyPressed() {
  if (mLeaving) return;
  mLeaving = true;
  ScreenSettings::goMainMenu(false);
}

}  // namespace Zelvo
