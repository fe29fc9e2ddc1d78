/*
 * Lets a developer rewrite saved progress by means of switches. Flipping a switch does nothing by
 * itself; the apply button reads them all in a fixed order, runs the database updates of those
 * that are on and then refreshes the screens. Which texts are shown and which tables are touched
 * depends on the current storyline. The panel slides in at the start and out before the screen is
 * popped, both driven by one signed timer. Build details are asked for by broadcast once the
 * widgets exist, and come back through messageRx.
 */
#include "screens/editor/Screen_DebugMenu.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_Toggle.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/ScreenManager.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/menus/Screen_Settings.h"
#include "game/SharedConstants.h"
#include "Text/TextManager.h"
#include "Utilities/AchievementManager.h"
#include "Utilities/ScreenCoord.h"
#include "Utilities/StringHelper.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {

using Orvane::DatabaseManager;

const char* const kLevelInfo = "LevelInfo";
const char* const kLevelPackInfo = "LevelPackInfo";
const char* const kSettings = "Settings";
// These values index ZC::LevelInfoColumns, which holds the column names, so they must follow the
// order of that array. The enums below do the same for their own arrays.
enum LevelInfoColumn {
  LI_PackName = 3,
  LI_Stars = 4,
  LI_Unlocked = 5,
  LI_TimesPlayed = 6,
  LI_TimesFinished = 7
};
enum LevelPackInfoColumn { LP_ID = 0, LP_Unlocked = 4 };
// Entry 0 of this array is used as the table's name, the others as names of its columns.
enum PlayerDataColumn { PD_Table = 0, PD_EventName = 2, PD_EventValue = 3 };
// Each prefix belongs to a different array: CI to the collectibles, EO to the evil objects, VC to
// the Vroon challenges and SE to the settings.
enum { CI_Unlocked = 1, EO_Unlocked = 4, VC_Completed = 2, SE_Name = 0, SE_Value = 1 };

// A column name joined to one of the fixed fragments of the statements.
std::string LI(LevelInfoColumn column, const char* fragment) {
  return std::string(ZC::LevelInfoColumns[column]) + fragment;
}

// The fragment becomes part of an SQL statement as it stands, with no quoting added, so callers
// pass only literals or numbers formatted in this file. It takes a string because one caller
// builds its value at run time.
std::string PD(PlayerDataColumn column, const std::string& fragment) {
  return ZC::PlayerDataColumns[column] + fragment;
}

void screenDebugMenuBroadcast(int id, const Orvane::PropertyList& list = Orvane::PropertyList()) {
  Orvane::BroadcastManager::getInstancePtr()->messageTx(Orvane::Message(MSG_CATEGORY_GAME, id, list));
}

// The toggles in the order apply reads them.
const int kApplyOrder[] = {Screen_DebugMenu::W_ResetToggle,   Screen_DebugMenu::W_UnlockToggle,
                           Screen_DebugMenu::W_StarsToggle,   Screen_DebugMenu::W_StorylineToggle,
                           Screen_DebugMenu::W_RewardsToggle, Screen_DebugMenu::W_BonusToggle,
                           Screen_DebugMenu::W_FingerToggle};

}  // namespace

const char* const Screen_DebugMenu::kLayout = "/Zelvo/Data/SN_DebugMenu.xml";
const char* const Screen_DebugMenu::kVersionLayout = "/Zelvo/Data/SN_DebugMenu_Version.xml";

// The timer starts above zero, which is the slide-in phase, so the panel begins to move with the
// updates and needs no separate start.
Screen_DebugMenu::Screen_DebugMenu()
    : QSScreen(ST_DebugMenu),
      MessageReceiver(MSG_CATEGORY_GAME),
      mSlideTimer(kSlideSeconds),
      mShowVersion(false),
      mBackPressed(false) {}

void Screen_DebugMenu::loadPropertyList(const Orvane::PropertyList& list) {
  // The mere presence of this key is enough, whatever its value; the refresh lists built by
  // _resetDatabase and _nextLanguage carry it.
  if (list.keyExists("ReloadFonts")) GameSettings::reloadGameFonts();
  const Orvane::Property* showVersion = list.getValueForKey("ShowVersion");
  // A list without the key keeps the earlier choice, so a refresh does not switch the version
  // layout off. The choice is read when enter builds the UI, so it has to be loaded before that.
  if (showVersion != nullptr) mShowVersion = showVersion->asInt() == 1;
}

void Screen_DebugMenu::enter() {
  _buildUI();
}

void Screen_DebugMenu::_buildUI() {
  _loadLayout(mShowVersion ? kVersionLayout : kLayout);
}

// A label's id is its switch's id plus kLabelOffset, which is how the cases are written. The two
// empty results differ: nullptr leaves the layout's own text alone, while "" blanks the label, and
// _lineUpToggles then hides the row. Storylines other than the two named get nullptr for the
// options that depend on them.
const char* Screen_DebugMenu::optionText(int labelId, int storyline) {
  const bool zelvo = storyline == ZC::SL_ZELVO;
  const bool vroon = storyline == ZC::SL_VROON;
  switch (labelId) {
    case W_ResetToggle + kLabelOffset:
      return "Reset Database.";
    case W_UnlockToggle + kLabelOffset:
      return "Unlock all levels.";
    case W_StarsToggle + kLabelOffset:
      return "Zodedez all levels.";
    case W_StorylineToggle + kLabelOffset:
      return zelvo   ? "Unlock all collectibles."
             : vroon ? "Complete all challenges and unlock bonus levels."
                     : nullptr;
    case W_RewardsToggle + kLabelOffset:
      return zelvo ? "Unlock all achievements." : vroon ? "Unlock all evil objects." : nullptr;
    case W_FingerToggle + kLabelOffset:
      return "Show finger dot.";
    case W_BonusToggle + kLabelOffset:
      return "Complete all bonus levels";
    case W_BonusToggle + 1 + kLabelOffset:
    case W_BonusToggle + 2 + kLabelOffset:
      return "";
    default:
      return nullptr;
  }
}

void Screen_DebugMenu::_finishedLoadingWidgets(void* result) {
  if (!_layoutLoaded(result)) return;
  _gatherPanel();
  for (int id = W_FirstLabel; id <= W_LastSetLabel; ++id) {
    auto* label =
        static_cast<Orvane::Widget_Label*>(Screen_Settings::_widgetOfType(mWidgetMgr, id, Orvane::WT_LABEL));
    const char* text = optionText(id, GameSettings::currentStoryline);
    if (label != nullptr && text != nullptr) label->setText(text);
  }
  // Has to follow the loop above, since a row is hidden when its label's text is empty.
  _lineUpToggles();
  ScreenSettings::setTextToSmallestScale(mWidgetMgr, W_FirstLabel, W_LastLabel, -1);
  auto* finger = static_cast<Orvane::Widget_Toggle*>(
      Screen_Settings::_widgetOfType(mWidgetMgr, W_FingerToggle, Orvane::WT_TOGGLE));
  // Apply copies this switch into showFingerTexture whichever way it stands, so it must start out
  // matching the setting; otherwise applying some other option would turn the dot off.
  if (finger != nullptr && GameSettings::showFingerTexture) finger->mOn = true;
  auto* stripe = static_cast<Orvane::Widget_Label*>(
      Screen_Settings::_widgetOfType(mWidgetMgr, W_Stripe, Orvane::WT_LABEL));
  if (stripe != nullptr) stripe->setTileAnimation(ZC::LINES_TILE_SPEED);
  // Sent last because the answer is written into the W_Version label, which must already be
  // loaded.
  Orvane::PropertyList query;
  query.setValueForKey(KEY_VERBOSE, Orvane::Property(1));
  screenDebugMenuBroadcast(MSG_QUERY_BUILD_INFO, query);
}

// The slide moves only the panel, so the widgets in this id range are made its members to travel
// with it. Ids that the layout does not use are skipped.
void Screen_DebugMenu::_gatherPanel() {
  auto* panel = static_cast<Orvane::Widget_Group*>(
      Screen_Settings::_widgetOfType(mWidgetMgr, W_Panel, Orvane::WT_GROUP));
  if (panel == nullptr) return;
  for (int id = W_FirstMember; id <= W_LastMember; ++id) {
    Orvane::Widget* member = mWidgetMgr->getWidget(id);
    if (member != nullptr) panel->addWidget(member);
  }
}

// Each switch sits on the line of its text; a switch without text is hidden with it.
void Screen_DebugMenu::_lineUpToggles() {
  for (int id = W_ResetToggle; id <= W_LastToggle; ++id) {
    Orvane::Widget* toggle = Screen_Settings::_widgetOfType(mWidgetMgr, id, Orvane::WT_TOGGLE);
    auto* label = static_cast<Orvane::Widget_Label*>(
        Screen_Settings::_widgetOfType(mWidgetMgr, id + kLabelOffset, Orvane::WT_LABEL));
    if (toggle == nullptr || label == nullptr) continue;
    toggle->setLocalPosition(Orvane::Vector2(toggle->getLocalPosition().x, label->getLocalPosition().y));
    if (!label->mText.empty()) continue;
    toggle->mVisible = false;
    label->mVisible = false;
  }
}

void Screen_DebugMenu::update(float elapsedSeconds, bool /*isTopScreen*/) {
  mWidgetMgr->update(elapsedSeconds);
  _slide(elapsedSeconds);
}

// Maps the time left to a share from 0 to 1 along half a cosine wave, ignoring the sign so that
// both directions use one curve. The result is 0 at 0 s, 0.5 at 0.125 s and 1 from 0.25 s on, so
// the panel moves only while less than a quarter of a second remains.
float Screen_DebugMenu::slideEase(float timer) {
  const float pi = 3.14159265358979f;
  return (1.0f - std::cos(pi * std::min(4.0f * std::fabs(timer), 1.0f))) / 2.0f;
}

// The whole distance of a full slide, in the panel's scaled size: a panel of 200 by 100 on a
// screen 320 wide travels (120, -100). Without a panel it is zero.
Orvane::Vector2 Screen_DebugMenu::_travel() const {
  Orvane::Widget* panel = mWidgetMgr->getWidget(W_Panel);
  if (panel == nullptr) return Orvane::Vector2(0, 0);
  const Orvane::Vector2 scale = panel->getWorldScale();
  const float w = panel->mBaseSize.x * scale.x;
  const float h = panel->mBaseSize.y * scale.y;
  return Orvane::Vector2(Orvane::ScreenCoord::sScreenSize.x - w, -h);
}

// The timer's sign is the phase: above zero the panel comes in, below zero it goes out, and zero
// is rest. Each call moves the panel by the difference between two points of the curve, so the
// steps add up to the same total at any frame rate. From 0.25 to 0.125 the share is 1 - 0.5 = 0.5;
// going out, from -0.25 to -0.125, it is 0.5 - 1 = -0.5, which undoes it.
void Screen_DebugMenu::_slide(float elapsedSeconds) {
  if (mSlideTimer == 0.0f) return;
  const float before = mSlideTimer;
  float share;
  if (before > 0.0f) {
    mSlideTimer = std::max(before - elapsedSeconds, 0.0f);
    share = slideEase(before) - slideEase(mSlideTimer);
  } else {
    mSlideTimer = before + elapsedSeconds;
    if (mSlideTimer >= 0.0f) {
      // Clamping any overshoot to exactly zero ends the slide, and the test at the top then keeps
      // the pop from being repeated.
      mSlideTimer = 0.0f;
      Orvane::ScreenManager::popScreen(false);
      Orvane::ScreenManager::commitScreenChanges();
    }
    share = slideEase(mSlideTimer) - slideEase(before);
  }
  Orvane::Widget* panel = mWidgetMgr->getWidget(W_Panel);
  if (panel != nullptr) panel->applyPositionOffset(_travel() * share);
}

void Screen_DebugMenu::draw(int layer) {
  if (layer != DL_Background) _drawWidgets();
}

void Screen_DebugMenu::backKeyPressed() {
  if (mBackPressed) return;
  mBackPressed = true;
  if (mSlideTimer == 0.0f) mSlideTimer = -kSlideSeconds;
}

void Screen_DebugMenu::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet&, Orvane::Widget*) {
  if (widgetId == W_Apply) _apply();
  if (widgetId == W_Back) backKeyPressed();
  if (widgetId == W_NextLanguage) _nextLanguage();
}

// A switch that the loaded layout does not have reads as off, so its option is passed over.
bool Screen_DebugMenu::_isOn(int toggleId) const {
  auto* toggle = static_cast<Orvane::Widget_Toggle*>(
      Screen_Settings::_widgetOfType(mWidgetMgr, toggleId, Orvane::WT_TOGGLE));
  return toggle != nullptr && toggle->mOn;
}

void Screen_DebugMenu::_apply() {
  Orvane::PropertyList refresh;
  // Resetting stands first in the order: after the others it would throw away what they had just
  // written, while this way one press can start from a fresh database and unlock things in it.
  for (int toggle : kApplyOrder) {
    // The finger dot follows its switch whichever way it stands.
    if (toggle == W_FingerToggle) {
      // Tested separately because _isOn also returns false for a missing switch, which would turn
      // the dot off without anyone asking.
      if (Screen_Settings::_widgetOfType(mWidgetMgr, W_FingerToggle, Orvane::WT_TOGGLE) != nullptr)
        GameSettings::showFingerTexture = _isOn(W_FingerToggle);
      continue;
    }
    if (!_isOn(toggle)) continue;
    switch (toggle) {
      case W_ResetToggle:
        _resetDatabase(refresh);
        break;
      case W_UnlockToggle:
        _unlockLevels();
        break;
      case W_StarsToggle:
        _giveAllStars();
        break;
      case W_StorylineToggle:
        _storylineRewards();
        break;
      case W_RewardsToggle:
        _achievementsOrEvilObjects();
        break;
      case W_BonusToggle:
        _finishBonusLevels();
        break;
      default:
        break;
    }
  }
  // Runs after all updates, so that the refreshed screens read the new data. The list is empty
  // unless a reset has put the font key into it.
  ScreenSettings::refreshStack(refresh, 1, true);
}

// The shell swaps in the shipped database inside the screenDebugMenuBroadcast; the rest acts on the new one.
void Screen_DebugMenu::_resetDatabase(Orvane::PropertyList& refresh) {
  screenDebugMenuBroadcast(MSG_RESET_DATABASE);
  // Set before the language message goes out, so that receivers already find the new language.
  Orvane::TextManager::mCurrentLanguage = static_cast<Orvane::Language>(GameSettings::systemLanguage);
  screenDebugMenuBroadcast(MSG_LANGUAGE_CHANGED);
  Orvane::AchievementManager::getInstancePtr()->resetAchievementProgress();
  refresh.setValueForKey("ReloadFonts", Orvane::Property(1));
}

// Times played is set to 1, not raised, so a higher count is lost. Only the pack LP_BONUS is left
// out; levels of LP_BONUS_VROON do match the condition. Packs with a negative id stay as they are.
void Screen_DebugMenu::_unlockLevels() {
  const std::string notBonus = LI(LI_PackName, "<>'LP_BONUS'");
  DatabaseManager::updateEntry(ZC::GAME_DB_ID, kLevelInfo, LI(LI_Unlocked, "=1"), notBonus);
  DatabaseManager::updateEntry(ZC::GAME_DB_ID, kLevelInfo, LI(LI_TimesPlayed, "=1"), notBonus);
  DatabaseManager::updateEntry(ZC::GAME_DB_ID, kLevelPackInfo,
                               std::string(ZC::LevelPackInfoColumns[LP_Unlocked]) + "=1",
                               std::string(ZC::LevelPackInfoColumns[LP_ID]) + ">=0");
}

// Three stars everywhere, and the rate-me prompt due at the next finished level.
void Screen_DebugMenu::_giveAllStars() {
  const char* playerData = ZC::PlayerDataColumns[PD_Table];
  DatabaseManager::updateEntry(kLevelInfo, LI(LI_Stars, "=3"), "");
  DatabaseManager::updateEntry(playerData, PD(PD_EventValue, "=1"),
                               PD(PD_EventName, "='RateMePromptEligible'"));
  // The stored number is one less than the finishes summed over all levels: 12 finishes give 11,
  // and none give -1.
  const int finished = DatabaseManager::sumColAsInt(ZC::LevelInfoColumns[LI_TimesFinished], kLevelInfo, "");
  DatabaseManager::updateEntry(playerData,
                               PD(PD_EventValue, "=" + Orvane::StringHelper::intToStr(finished - 1)),
                               PD(PD_EventName, "='RateMePromptNumToPrompt'"));
}

// For SL_VROON this also finishes the bonus levels, as the option's text says. A storyline that is
// neither of the two changes nothing.
void Screen_DebugMenu::_storylineRewards() {
  if (GameSettings::currentStoryline == ZC::SL_VROON) {
    DatabaseManager::updateEntry(ZC::GAME_DB_ID, "VroonChallengeInfo",
                                 std::string(ZC::VroonChallengeInfoColumns[VC_Completed]) + "=1", "");
    _finishBonusLevels();
  } else if (GameSettings::currentStoryline == ZC::SL_ZELVO) {
    DatabaseManager::updateEntry(ZC::GAME_DB_ID, "CollectibleInfo",
                                 std::string(ZC::CollectibleInfoColumns[CI_Unlocked]) + "=1", "");
  }
}

void Screen_DebugMenu::_achievementsOrEvilObjects() {
  if (GameSettings::currentStoryline == ZC::SL_VROON) {
    DatabaseManager::updateEntry(ZC::GAME_DB_ID, "EvilObjectInfo",
                                 std::string(ZC::EvilObjectInfoColumns[EO_Unlocked]) + "=1", "");
  } else if (GameSettings::currentStoryline == ZC::SL_ZELVO) {
    Orvane::AchievementManager* achievements = Orvane::AchievementManager::getInstancePtr();
    // The ids are copied out first, so the reporting loop does not walk the manager's table while
    // the manager is being called.
    std::vector<std::string> ids;
    for (const Orvane::Achievement& achievement : achievements->mAchievements) ids.push_back(achievement.id);
    for (const std::string& id : ids) achievements->reportAchievement(id, 100.0f, true);
  }
}

// The storyline's bonus pack played and finished once.
void Screen_DebugMenu::_finishBonusLevels() {
  const char* pack = nullptr;
  if (GameSettings::currentStoryline == ZC::SL_VROON) pack = "='LP_BONUS_VROON'";
  if (GameSettings::currentStoryline == ZC::SL_ZELVO) pack = "='LP_BONUS'";
  // Without a bonus pack for the storyline there is no condition to build, so nothing is written.
  if (pack == nullptr) return;
  // The two assignments are joined by the comma in the first fragment and run as one update. They
  // set fixed values, so a second run, as when the storyline and bonus switches are both on for
  // SL_VROON, gives the same result.
  DatabaseManager::updateEntry(ZC::GAME_DB_ID, kLevelInfo,
                               LI(LI_TimesFinished, "=1, ") + LI(LI_TimesPlayed, "=1"),
                               LI(LI_PackName, pack));
}

void Screen_DebugMenu::_nextLanguage() {
  GameSettings::nextLanguage();
  Orvane::PropertyList refresh;
  refresh.setValueForKey("ReloadFonts", Orvane::Property(1));
  // The language is changed before this call, so a screen that reloads its fonts on the refresh
  // does so for the new one.
  ScreenSettings::refreshStack(refresh, 0, false);
}

// Looks the value up by name through a bound parameter and uses only the first row. If there is no
// such row the result is -1, and that is what the version label then shows.
int Screen_DebugMenu::databaseVersion() {
  Orvane::DatabaseIterator row(ZC::GAME_DB_ID, ZC::SettingsColumns[SE_Value], kSettings,
                               std::string(ZC::SettingsColumns[SE_Name]) + " = ?", "",
                               Orvane::SQLBindings{std::string("DatabaseVersion")});
  return row.next() ? row.getIntAtIndex(0) : -1;
}

bool Screen_DebugMenu::messageRx(const Orvane::Message& message) {
  // Other messages of the category are reported as not handled; this one counts as handled even if
  // there is no label to show it.
  if (message.mId != MSG_BUILD_INFO_TEXT) return false;
  const Orvane::Property* buildInfo = message.mProperties.getValueForKey(KEY_BUILD_INFO);
  const Orvane::Property* version = message.mProperties.getValueForKey(KEY_VERSION);
  auto* label = static_cast<Orvane::Widget_Label*>(
      Screen_Settings::_widgetOfType(mWidgetMgr, W_Version, Orvane::WT_LABEL));
  if (label != nullptr) {
    // A property missing from the message becomes an empty string, so the database version stays
    // in its place after both line breaks.
    label->setText((buildInfo ? buildInfo->asString() : std::string()) + "\n" +
                   (version ? version->asString() : std::string()) +
                   "\nDB Version: " + Orvane::StringHelper::intToStr(databaseVersion()));
  }
  return true;
}

}  // namespace Zelvo
