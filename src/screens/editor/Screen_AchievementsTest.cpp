/*
 * Walks the achievement manager's table with one index and shows the entry it stands on in labels
 * that are looked up once the layout has loaded. Every change of the index ends in the same
 * refresh, which reads the table anew and skips labels that are missing. The manager is shared
 * with the rest of the game, so what the screen changes in it, the notification time and the
 * progress, is set back on leaving.
 */
#include "screens/editor/Screen_AchievementsTest.h"

#include <vector>

#include "Graphics/BitmapFont.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/Textures/TextureManager.h"
#include "ScreenManagement/ScreenManager.h"
#include "game/ScreenTypes.h"
#include "screens/ScreenProjection.h"
#include "screens/menus/Screen_Settings.h"
#include "Text/TextManager.h"
#include "Utilities/AchievementManager.h"
#include "Utilities/ScreenCoord.h"

namespace Zelvo {

const char* const Screen_AchievementsTest::kLayout = "/Zelvo/Data/SN_AchievementTest.xml";

Screen_AchievementsTest::Screen_AchievementsTest()
    : QSScreen(ST_AchievementsTest),
      mCurrent(0),
      mTitle(nullptr),
      mIcon(nullptr),
      mPreEarned(nullptr),
      mEarned(nullptr),
      mLeaving(false) {}

// The longer duration is written into the shared manager, so exit has to run afterwards to shorten
// it again.
void Screen_AchievementsTest::enter() {
  _buildUI();
  Orvane::AchievementManager::getInstancePtr()->mNotificationDuration = kNotificationSeconds;
}

void Screen_AchievementsTest::_buildUI() {
  _loadLayout(kLayout);
}

// Earned achievements of real play are cleared too: the screen is for developers only.
void Screen_AchievementsTest::exit() {
  Orvane::AchievementManager* achievements = Orvane::AchievementManager::getInstancePtr();
  achievements->resetAchievementProgress();
  // Writes a fixed constant, not the duration that enter found.
  achievements->mNotificationDuration = kDefaultNotificationSeconds;
}

void Screen_AchievementsTest::update(float elapsedSeconds, bool /*isTopScreen*/) {
  mWidgetMgr->update(elapsedSeconds);
}

void Screen_AchievementsTest::draw(int layer) {
  if (layer == DL_Background) return;
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  ScreenProjection::applyPremultiplied(Orvane::ScreenCoord::sScreenSize.x,
                                       Orvane::ScreenCoord::sScreenSize.y);
  mWidgetMgr->drawAll(mSpriteBatch);
  mSpriteBatch.flush();
}

void Screen_AchievementsTest::_finishedLoadingWidgets(void* result) {
  // After a failed load the label pointers stay null, and the refresh code has to cope with that.
  if (!_layoutLoaded(result)) return;
  // The static cast relies on the WT_LABEL asked for in the lookup; the two must be changed
  // together.
  auto label = [this](int id) {
    return static_cast<Orvane::Widget_Label*>(
        Screen_Settings::_widgetOfType(mWidgetMgr, id, Orvane::WT_LABEL));
  };
  mTitle = label(W_Title);
  mIcon = label(W_Icon);
  mPreEarned = label(W_PreEarned);
  mEarned = label(W_Earned);
  _updateUIForCurrentAchievement();
}

void Screen_AchievementsTest::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet&,
                                          Orvane::Widget*) {
  Orvane::AchievementManager* achievements = Orvane::AchievementManager::getInstancePtr();
  switch (widgetId) {
    case W_Next:
    case W_Previous:
      _step(widgetId == W_Next);
      break;
    case W_Back:
      backKeyPressed();
      break;
    case W_Unlock:
      // Covers an empty table, where index 0 is already out of range.
      if (mCurrent < achievements->mAchievements.size()) {
        achievements->reportAchievement(achievements->mAchievements[mCurrent].id, 100.0f, true);
        achievements->resetAchievementProgress();
      }
      break;
    default:
      break;
  }
}

void Screen_AchievementsTest::_step(bool forward) {
  const size_t count = Orvane::AchievementManager::getInstancePtr()->mAchievements.size();
  // Without entries the modulo below would divide by zero.
  if (count == 0) return;
  // Adding count before taking 1 away keeps the unsigned index from wrapping below zero: with 5
  // entries, back from 0 gives (0 + 5 - 1) % 5 = 4, and forward from 4 gives 5 % 5 = 0.
  mCurrent = forward ? (mCurrent + 1) % count : (mCurrent + count - 1) % count;
  _updateUIForCurrentAchievement();
}

void Screen_AchievementsTest::_updateUIForCurrentAchievement() {
  const std::vector<Orvane::Achievement>& table = Orvane::AchievementManager::getInstancePtr()->mAchievements;
  if (mCurrent >= table.size()) return;
  const Orvane::Achievement& achievement = table[mCurrent];
  if (mTitle != nullptr) mTitle->setText(Orvane::TextManager::getString(achievement.id));
  if (mIcon != nullptr) {
    mIcon->setBGTexture(Orvane::TextureManager::getManager()->getTexture(
        achievement.imagePath, Orvane::SharedPtr<Orvane::Callback>(), Orvane::FileManager::PP_TryPlatformTags,
        false));
  }
  _showDescription(mPreEarned, achievement.preEarnedDescription);
  _showDescription(mEarned, achievement.earnedDescription);
}

void Screen_AchievementsTest::_showDescription(Orvane::Widget_Label* target, const std::string& key) {
  // Both descriptions are measured with the font of mPreEarned, so without that label or its font
  // neither text is set.
  if (target == nullptr || mPreEarned == nullptr || mPreEarned->mFont == nullptr) return;
  // The base size is multiplied by the world scale to give the width the label really has, which
  // is the width the text must wrap to.
  const float width = target->mBaseSize.x * target->getWorldScale().x;
  target->setText(
      mPreEarned->mFont->wrapString(Orvane::TextManager::getString(key), kDescriptionScale, width));
  // Must be the scale the text was wrapped at, or the line breaks would no longer match the
  // label's width.
  target->mTextScale = kDescriptionScale;
  target->_setTextTopLeft();
}

void Screen_AchievementsTest::backKeyPressed() {
  // A second press, before the screen is gone, must not ask for another pop.
  if (mLeaving) return;
  mLeaving = true;
  Orvane::ScreenManager::popScreen(false);
  Orvane::ScreenManager::commitScreenChanges();
}

}  // namespace Zelvo
