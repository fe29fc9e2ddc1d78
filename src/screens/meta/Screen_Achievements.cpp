/*
 * Shows the achievements as a three-column gallery and lets the player open one and, if it is not
 * yet earned, try the level tied to it. The entries come from the achievement manager, while the
 * database supplies the level file and whether the entry has been viewed. Building the gallery
 * fills mRows, keyed by button id; a tap looks the entry up there, keeps it as mSelectedButton and
 * opens a dialogue. The answer comes back as a message that starts a countdown, and update
 * launches the level when it runs out.
 */
#include "screens/meta/Screen_Achievements.h"

#include <vector>

#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "IO/PlatformManager.h"
#include "ScreenManagement/BroadcastManager.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/Screen_Dialogue.h"
#include "game/SharedConstants.h"
#include "Text/TextManager.h"
#include "Utilities/AchievementManager.h"
#include "Utilities/StringHelper.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {
const char* const kTextureFolder = "/Zelvo/Textures/";
const int kFirstTabButton = 701;
const int kLastTabButton = 749;
const int kColumns = 3;
const float kRowSpacing = 1.2f;
const float kBadgeScale = 2.2f;
const float kTabletCaptionScale = 1.5f;
const Orvane::Color kUnearnedTint(25, 25, 25, 255);

bool isTabButton(int id) {
  return id >= kFirstTabButton && id <= kLastTabButton;
}

// Passes null through, so it can wrap a copy call that may yield nothing, and returns the widget's
// own type to spare the caller a cast.
template <typename W>
W* shown(W* widget) {
  if (widget != nullptr) widget->mVisible = true;
  return widget;
}
}  // namespace

void Screen_Achievements::broadcast(int id, const Orvane::PropertyList& keys) {
  Orvane::BroadcastManager::getInstancePtr()->messageTx(Orvane::Message(MSG_CATEGORY_GAME, id, keys));
}

bool Screen_Achievements::onTablet() {
  return (Orvane::PlatformManager::getInstancePtr()->mDeviceType & Orvane::PlatformManager::kDeviceTablet) !=
         0;
}

const char* const Screen_Achievements::TAB_NAMES[1] = {"ACHIEVEMEMENTS"};
const char* const Screen_Achievements::kLayout = "/Zelvo/Data/SN_Achievements.xml";

Screen_Achievements::Screen_Achievements()
    : Screen_ScrollGroup(ST_Achievements),
      MessageReceiver(MSG_CATEGORY_GAME),
      mSelectedButton(nullptr),
      mLaunchCountdown(0) {
  mWidgetMgr->mMultiTouch = true;
}

void Screen_Achievements::enter() {
  Screen_ScrollGroup::enter();
  Orvane::PropertyList view;
  view.setValueForKey("method", Orvane::Property(std::string("page_view")));
  view.setValueForKey("location", Orvane::Property(std::string("screen_achievements")));
  broadcast(MSG_ANALYTICS_EVENT, view);
  _loadLayout(kLayout);
  Orvane::PropertyList shownKeys;
  shownKeys.setValueForKey("ScreenName", Orvane::Property(static_cast<int>(ST_Achievements)));
  broadcast(MSG_SCREEN_SHOWN, shownKeys);
}

// Inserts "_Detail" before the last four characters, taken as a dot and a three-letter extension:
// "Star.png" becomes "/Zelvo/Textures/Star_Detail.png". A name under four characters gets the
// suffix in front, which avoids an out-of-range substr.
std::string Screen_Achievements::detailImagePath(const std::string& image) {
  const size_t cut = image.size() >= 4 ? image.size() - 4 : 0;
  return kTextureFolder + image.substr(0, cut) + "_Detail" + image.substr(cut);
}

void Screen_Achievements::_finishedLoadingWidgets(void* result) {
  if (!_layoutLoaded(result)) return;
  mTabCount = 1;
  mTabNames.assign(TAB_NAMES, TAB_NAMES + 1);
  Orvane::Vector2 step(0, 0);
  _setupWidgets(1, step);
  step = step * kRowSpacing;
  // A copy: a report while the gallery is built must not move the entries under it.
  const std::vector<Orvane::Achievement> achievements =
      Orvane::AchievementManager::getInstancePtr()->mAchievements;
  // Each gallery widget is entered here under tab 0 while the entries are built, and
  // _finalizeWidgets then receives the whole map.
  std::map<Orvane::Widget*, int> tab;
  for (size_t i = 0; i < achievements.size(); ++i)
    _addAchievement(static_cast<int>(i), achievements[i], step, tab);
  // The reply, MSG_ACHIEVEMENTS_UI_STATE, makes the platform button visible in messageRx, so the
  // layout's widgets must already be loaded here.
  broadcast(MSG_QUERY_ACHIEVEMENTS_UI, Orvane::PropertyList());
  _finalizeWidgets(1, tab);
  _updateTabs();
  _readyTransition();
  if (Orvane::Widget* hidden = mWidgetMgr->getWidget(W_HiddenWhenBuilt)) hidden->mVisible = false;
}

void Screen_Achievements::_addAchievement(int i, const Orvane::Achievement& achievement,
                                          const Orvane::Vector2& step, std::map<Orvane::Widget*, int>& tab) {
  std::string levelFile;
  // Without a database row the entry counts as viewed and has no level file, so it gets no badge
  // and no offer to try a level.
  bool viewed = true;
  Orvane::DatabaseIterator it(ZC::GAME_DB_ID, "SELECT LevelFile, HasViewed FROM Achievements WHERE ID = ?",
                              Orvane::SQLBindings{achievement.id});
  if (it.next()) {
    levelFile = it.getStringAtIndex(0);
    viewed = it.getBoolAtIndex(1);
  }
  const bool earned = achievement.percentComplete >= 100;
  // Entries fill rows from left to right: i = 7 lands in row 2, column 1.
  const int row = i / kColumns;
  const int column = i % kColumns;
  const int templateId = column == 0 ? W_FirstColumn : column == 1 ? W_SecondColumn : W_ThirdColumn;
  const std::string image = Orvane::StringHelper::removePath(achievement.imagePath);
  // The extra 1 in the clone id keeps entry 0 off the template's own id.
  Orvane::Widget_PushButton* button = shown(ScreenSettings::copyAndFormatButton(
      _findButton(templateId), templateId + i + 1, row, step, "", image, "", false, false));
  if (button == nullptr) return;
  // An unearned entry hides what it is: a question mark over a nearly black picture, with its tint
  // at 25 of 255.
  if (!earned) {
    button->mText = "?";
    button->_resizeFont();
    if (onTablet()) button->mFontScale = kTabletCaptionScale;
    button->mColor = kUnearnedTint;
  }
  tab[button] = 0;
  bool isNew = false;
  Orvane::Widget_Label* badgeTemplate = _findLabel(W_NewBadge);
  Orvane::Widget* firstColumn = _findWidget(W_FirstColumn);
  // The badge needs both widgets, because its place is measured from the first column: with the
  // column at x = 100 and the badge template at 130, it sits 30 to the right of the button's
  // position.
  if (earned && !viewed && badgeTemplate != nullptr && firstColumn != nullptr) {
    Orvane::Widget_Label* badge = shown(ScreenSettings::copyAndFormatLabel(
        badgeTemplate, W_NewBadge + 1 + i, 0, Orvane::Vector2(0, 0), "", "", false, false, false));
    const Orvane::Vector2 at = button->getLocalPosition();
    const Orvane::Vector2 badgeAt = badgeTemplate->getLocalPosition();
    const Orvane::Vector2 columnAt = firstColumn->getLocalPosition();
    badge->setLocalPosition(
        Orvane::Vector2(at.x + (badgeAt.x - columnAt.x), at.y + 0.95f * columnAt.y - badgeAt.y));
    badge->_setTextTopLeft();
    badge->setLocalScale(Orvane::Vector2(kBadgeScale, kBadgeScale));
    tab[badge] = 0;
    isNew = true;
  }
  // Keyed by the clone's id, which is what handleEvent receives. The description is picked once
  // here, so an achievement earned while the screen is open keeps its earlier text.
  mRows[button->getWidgetNameAsInt()] =
      ButtonInfo(i, earned, isNew, achievement.id,
                 earned ? achievement.earnedDescription : achievement.preEarnedDescription, image, levelFile);
  if (column == 0) _addRowHead(i, row, step, tab);
}

void Screen_Achievements::_addRowHead(int i, int row, const Orvane::Vector2& step,
                                      std::map<Orvane::Widget*, int>& tab) {
  if (Orvane::Widget_Label* header = shown(
          ScreenSettings::copyAndFormatLabel(_findLabel(W_Header), W_Header + 1 + i, row, step,
                                             GameSettings::getChapterTitle(row), "", false, false, false)))
    tab[header] = 0;
  // No separator above the first row.
  if (i < kColumns) return;
  Orvane::Widget_Label* separator = _findLabel(W_Separator);
  if (separator == nullptr) return;
  const std::string texture =
      separator->mBGTexture ? Orvane::StringHelper::removePath(separator->mBGTexture->getFileName()) : "";
  if (Orvane::Widget_Label* copy = shown(ScreenSettings::copyAndFormatLabel(
          separator, W_Separator + 1 + i, row, step, "", texture, false, false, false)))
    tab[copy] = 0;
}

void Screen_Achievements::update(float elapsedSeconds, bool isTopScreen) {
  Screen_ScrollGroup::update(elapsedSeconds, isTopScreen);
  // Counts updates, not seconds: a countdown of 3 launches on the third update. Zero means nothing
  // is pending.
  if (mLaunchCountdown <= 0) return;
  if (--mLaunchCountdown == 0) _launchLevel();
}

void Screen_Achievements::_launchLevel() {
  if (mSelectedButton == nullptr) return;
  const std::string& levelFile = mSelectedButton->mText4;
  Orvane::DatabaseIterator it(ZC::GAME_DB_ID, "SELECT Unlocked FROM LevelInfo WHERE Filename = ?",
                              Orvane::SQLBindings{levelFile});
  // A level without a LevelInfo row counts as locked.
  const bool unlocked = it.next() && it.getBoolAtIndex(0);
  GameSettings::goPlayLevel(levelFile, unlocked, -1);
}

void Screen_Achievements::handleFocus(Orvane::Widget* widget, Orvane::FocusEvent event) {
  const int id = widget != nullptr ? widget->getWidgetNameAsInt() : 0;
  if (id == W_Silent || isTabButton(id)) return;
  QSScreen::handleFocus(widget, event);
}

void Screen_Achievements::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret,
                                      Orvane::Widget*) {
  // Input is ignored during the countdown, so a tap cannot change mSelectedButton before
  // _launchLevel reads it.
  if (!ret.flag || mLaunchCountdown > 0) return;
  if (widgetId == W_HiddenWhenBuilt || widgetId == W_Silent || isTabButton(widgetId)) return;
  if (widgetId == W_PlatformView) {
    broadcast(MSG_SHOW_PLATFORM_ACHIEVEMENTS, Orvane::PropertyList());
    return;
  }
  if (widgetId == W_Back) {
    backKeyPressed();
    return;
  }
  const auto entry = mRows.find(widgetId);
  if (entry != mRows.end()) _openDetail(widgetId, entry->second);
}

void Screen_Achievements::_openDetail(int widgetId, ButtonInfo& entry) {
  // Points into mRows, so the entry must stay there until the launch is done.
  mSelectedButton = &entry;
  // mFlag2 marks a fresh badge: opening the details stores the entry as viewed and hides its
  // badge.
  if (entry.mFlag2) {
    Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID,
                                           "UPDATE Achievements SET HasViewed = 1 WHERE ID = ?",
                                           Orvane::SQLBindings{entry.mText1});
    if (Orvane::Widget* badge = mWidgetMgr->getWidget(W_NewBadge + 1 + entry.mIndex)) badge->mVisible = false;
  }
  Orvane::PropertyList keys;
  // A second choice is offered for an unearned achievement that names a level. Choosing yes leads
  // to MSG_DIALOGUE_YES.
  if (!entry.mText4.empty() && !entry.mFlag1) {
    keys.setValueForKey("YesText", Orvane::Property(Orvane::TextManager::getString("TRY_NOW")));
    keys.setValueForKey("NoText", Orvane::Property(Orvane::TextManager::getString("OK")));
  }
  if (entry.mFlag1) {
    keys.setValueForKey("Image", Orvane::Property(detailImagePath(entry.mText3)));
    keys.setValueForKey("DialogueType", Orvane::Property(static_cast<int>(DT_Collectible)));
  } else {
    keys.setValueForKey("DialogueType", Orvane::Property(static_cast<int>(DT_AchDes)));
  }
  keys.setValueForKey("ID", Orvane::Property(kDetailDialogueId));
  keys.setValueForKey("Header", Orvane::Property(Orvane::TextManager::getString(entry.mText1)));
  keys.setValueForKey("Body", Orvane::Property(Orvane::TextManager::getString(entry.mText2)));
  // The flag lets one dialogue open at a time; messageRx clears it when the dialogue is answered.
  // A tap in between still selects the entry and starts its jiggle.
  if (!GameSettings::shouldIgnoreFingure) {
    GameSettings::shouldIgnoreFingure = true;
    ScreenSettings::goDialogue(keys);
  }
  mJiggles[widgetId] = ZC::JIGGLE_DURATION;
}

bool Screen_Achievements::messageRx(const Orvane::Message& message) {
  switch (message.mId) {
    case MSG_DIALOGUE_YES:
      // The ID must be that of the detail dialogue; a yes to another one is left unhandled and
      // does not touch the flag.
      if (mSelectedButton == nullptr || !message.mProperties.keyExists("ID") ||
          message.mProperties["ID"].asInt() != kDetailDialogueId)
        return false;
      GameSettings::shouldIgnoreFingure = false;
      mLaunchCountdown = kLaunchFrames;
      return true;
    // Clears the flag whichever dialogue was closed, and reports the message as unhandled.
    case MSG_DIALOGUE_BACK:
    case MSG_DIALOGUE_THIRD_BUTTON:
      GameSettings::shouldIgnoreFingure = false;
      return false;
    case MSG_ACHIEVEMENTS_UI_STATE:
      if (message.mProperties.keyExists("hasAchievementsUI") &&
          message.mProperties["hasAchievementsUI"].asInt() == 1)
        if (Orvane::Widget* view = mWidgetMgr->getWidget(W_PlatformView)) view->mVisible = true;
      return true;
    default:
      return false;
  }
}

void Screen_Achievements::backKeyPressed() {
  // A second press while the screen is leaving does nothing, so the chapter select is requested
  // once.
  if (mLeaving) return;
  mLeaving = true;
  ScreenSettings::goChapterSelect(true, Orvane::PropertyList());
}

}  // namespace Zelvo
