/*
 * Runs the pause menu over a level: it picks a layout for the kind of level, composes the title,
 * offers the power-ups for sale and leads to other screens. The power-up rows are read once when
 * the widgets are ready, filling the costs and a lookup from info button to text that the event
 * handler uses later. The same step arms the slide-in, which the update then plays from stored
 * home positions. The ways out depend on the shared game settings, and several change them before
 * the next screen opens, so the order of those assignments matters.
 */
#include "screens/ingame/Screen_MenuOverlay.h"
#include "screens/menus/Screen_Settings.h"

#include <algorithm>
#include <cmath>

#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/ScreenManager.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/ingame/Screen_Game.h"
#include "screens/ShareText.h"
#include "game/SharedConstants.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/ScreenCoord.h"

namespace Zelvo {

namespace {
const char* const kScreenMenuOverlayTag = "Screen_MenuOverlay";
const Screen_Overlay::Style kMenuOverlayStyle = {"MenuOverlay", true, true, false};
const char* const kVroonBonusPack = "LP_BONUS_VROON";
const int kFrenchLanguage = 3;
// Widgets in the bottom fifth slide up from below, the others down from above.
const float kBottomShare = 0.8f;
// Both factors multiply half the screen height. On a screen 800 high, a widget at y 700 is past
// the limit of 640 and starts 600 below its place; one at y 100 starts 800 above it.
const float kFromBelow = 1.5f;
const float kFromAbove = -2.0f;

void broadcast(int id, const Orvane::PropertyList& list) {
  Orvane::BroadcastManager::getInstancePtr()->messageTx(Orvane::Message(MSG_CATEGORY_GAME, id, list));
}

void resumeMusicIfPaused() {
  Orvane::SoundManager* sound = Orvane::SoundManager::getInstancePtr();
  if (sound->isMusicPaused()) sound->resumeMusic();
}

bool isVroonBonus() {
  return GameSettings::currentLevelIsBonus && GameSettings::currentLevelPackName == kVroonBonusPack;
}
}  // namespace

Screen_MenuOverlay::Screen_MenuOverlay()
    : Screen_Overlay(ST_MenuOverlay, kMenuOverlayStyle), mIsBonus(false), mIsSecret(false) {}

// The two flags choose the layout, so the list has to arrive before _layoutPath is asked. A
// missing key leaves its flag as it was.
void Screen_MenuOverlay::loadPropertyList(const Orvane::PropertyList& list) {
  if (list.keyExists("IsBonus")) mIsBonus = list["IsBonus"].asInt() == 1;
  if (list.keyExists("IsSecret")) mIsSecret = list["IsSecret"].asInt() == 1;
}

std::string Screen_MenuOverlay::layoutFor(int storyline, bool bonus, bool secret, bool challenge,
                                          bool weekly) {
  // Later tests win: weekly replaces any other variant, and bonus, secret and challenge replace
  // "_vroon" in that order of preference. A bonus level counts here in the Zelvo storyline alone,
  // so a Vroon one that is neither secret, challenge nor weekly keeps "_vroon".
  std::string variant;
  if (storyline == ZC::SL_VROON) variant = "_vroon";
  if (bonus && storyline == ZC::SL_ZELVO)
    variant = "_Bonus";
  else if (secret)
    variant = "_Secret";
  else if (challenge)
    variant = "_Challenges";
  if (weekly) variant = "_Weekly";
  return layoutPath("MenuOverlay", variant);
}

std::string Screen_MenuOverlay::_layoutPath() const {
  return layoutFor(GameSettings::currentStoryline, mIsBonus, mIsSecret, GameSettings::currentLevelIsChallenge,
                   GameSettings::currentLevelIsLOTW);
}

std::string Screen_MenuOverlay::titleText() const {
  const std::string& nameId = GameSettings::currentLevelName;
  // A level the database does not list is named by its file.
  const Screen_Game* game =
      static_cast<const Screen_Game*>(Orvane::ScreenManager::getScreenWithName(ST_Game));
  if (nameId.empty()) return game != nullptr ? Screen_Game::levelBaseName(game->mLevelPath) : std::string();
  std::string name = Orvane::TextManager::getString(nameId);
  const int index = GameSettings::currentLevelIndex;
  // The name ID "NULL" stands for a level without a name, which takes the base name of its file
  // from the level list. The index is checked because it may point outside that list.
  if (nameId == "NULL" && index >= 0 && index < static_cast<int>(GameSettings::mLevelList.size()))
    name = Screen_Game::levelBaseName(GameSettings::mLevelList[index]);
  std::string shorthand =
      GameSettings::levelShorthand(GameSettings::currentLevelPackIndex, index, GameSettings::currentStoryline,
                                   GameSettings::currentLevelIsBonus, false);
  // A shorthand "1-2" and a name "Pipes" give "1-2: Pipes", or "1-2 : Pipes" in French, which puts
  // a space before the colon.
  if (!shorthand.empty())
    shorthand += Orvane::TextManager::mCurrentLanguage == kFrenchLanguage ? " : " : ": ";
  else if (mIsSecret && !nameId.empty())
    name = Orvane::TextManager::getString(nameId);
  return shorthand + name;
}

void Screen_MenuOverlay::_updateCoins() {
  _setCaption(W_Balance, std::to_string(GameSettings::getCoins()));
}

void Screen_MenuOverlay::_widgetsReady() {
  _updateCoins();
  _setLabelText(W_Title, titleText());
  if (GameSettings::currentLevelIsChallenge || isVroonBonus()) _show(W_Next, false);
  if (isVroonBonus()) _setCaption(W_LevelSelect, Orvane::TextManager::getString("CHALLENGES"));
  // A bonus level reads no rows, so no info is stored and a tap on an info button finds nothing to
  // show.
  if (!GameSettings::currentLevelIsBonus) _readPowerUps();
  // Every button id, also those above the widget count, shares the smallest text scale.
  ScreenSettings::setTextToSmallestScale(mWidgetMgr, 0, mWidgetMgr->getHighestId(), Orvane::WT_PUSH_BUTTON);
  // Stores the current positions as the places to slide to. Anything that moves these widgets has
  // to run earlier, since the slide writes their positions until it ends.
  _armSlide();
}

void Screen_MenuOverlay::_readPowerUps() {
  Orvane::DatabaseIterator it(ZC::GAME_DB_ID, "ID, IconTexture, NameText, DiscribeText, CoinTexture, CostNum",
                              "PowerUpInfo", "");
  while (it.next()) {
    const int k = it.getIntAtIndex(0);
    // A row whose cost is refused gets neither info nor a state, and its widgets stay as the
    // layout has them.
    if (!_setCost(k, it.getStringAtIndex(5), kScreenMenuOverlayTag)) continue;
    const ButtonInfo info = {k, it.getStringAtIndex(2), it.getStringAtIndex(3), it.getStringAtIndex(1)};
    // Two neighbouring widgets open the same info, so the row is stored under both IDs.
    mButtonInfos[kindBase(k)] = info;
    mButtonInfos[kindBase(k) + 1] = info;
    _showKindState(k);
  }
}

// Bought, buyable (the hints whenever they are not in use, even when reported locked), or locked.
void Screen_MenuOverlay::_showKindState(int kind) {
  // The widgets of a kind lie in a block from b: b + 1 to b + 3 belong to the buyable state, b + 4
  // to b + 6 to the bought one, and b + 7 and b + 8 to the locked one. The bought branch hides b +
  // 2 and b + 3 because it also runs right after a sale, when they are still showing.
  const int b = kindBase(kind);
  // Kinds count from 1, so kind 1 has the first buy button and kind 3 the one two IDs further.
  // handleEvent reverses this sum.
  const int buy = W_BuyFirst + kind - 1;
  if (_kindInUse(kind) || _isBought(kind)) {
    for (int id = b + 2; id <= b + 3; ++id) _show(id, false);
    for (int id = b + 4; id <= b + 6; ++id) _show(id, true);
    _enable(buy, false);
    _show(buy, false);
    return;
  }
  if (kind == ZC::PT_HITS || _kindUnlocked(kind)) {
    _enable(b, true);
    for (int id = b + 1; id <= b + 3; ++id) _show(id, true);
    if (_cost(kind) != kUnknownCost) _setLabelText(b + 3, std::to_string(_cost(kind)));
    // Without a known cost there is nothing to charge, so the kind stays visible but cannot be
    // bought.
    if (_cost(kind) == kUnknownCost) _enable(buy, false);
    return;
  }
  _enable(b, false);
  for (int id = b + 1; id <= b + 6; ++id) _show(id, false);
  for (int id = b + 7; id <= b + 8; ++id) _show(id, true);
  _enable(buy, false);
  _show(buy, false);
}

void Screen_MenuOverlay::_armSlide() {
  const float bottom = kBottomShare * Orvane::ScreenCoord::sScreenSize.y;
  for (int id = kSlideFirst; id <= kSlideLast; ++id) {
    Orvane::Widget* widget = _widget(id);
    // Layouts differ in the widgets they hold, so gaps in the ID range are passed over.
    if (widget == nullptr) continue;
    const Orvane::Vector2 home = widget->getLocalPosition();
    const float f = home.y >= bottom ? kFromBelow : kFromAbove;
    mAnimations[widget] = {
        kSlideDuration, 0, kSlideDuration, true, home, Orvane::Vector2(0, f), 0, Orvane::Color(0, 0, 0, 255),
        {AT_Slide}};
  }
}

// Gives the share of the offset still to cover, eased by a cosine at both ends. Forward it falls
// from 1 to 0: with half the time left p is 0.5 and the result 0.5, with a quarter left about
// 0.15. Backward it rises from 0 to 1.
float Screen_MenuOverlay::slideEase(float timeLeft, float duration, bool forward) {
  float p = duration > 0 ? std::min(timeLeft / duration, 1.0f) : 0.0f;
  // The time left goes below zero on the last step, and clamping it lands the widget exactly on
  // its place. Written as a negated test, it also catches a NaN.
  if (!(p > 0)) p = 0;
  if (!forward) p = 1 - p;
  return (1 - std::cos(p * static_cast<float>(M_PI))) / 2;
}

void Screen_MenuOverlay::update(float elapsedSeconds, bool) {
  mWidgetMgr->update(elapsedSeconds);
  _updateLight(elapsedSeconds);
  const Orvane::Vector2 half = Orvane::ScreenCoord::sScreenSize * 0.5f;
  for (auto& entry : mAnimations) {
    AnimationInformation& slide = entry.second;
    // A finished slide is skipped, after which the widget's position is no longer written here.
    if (!(slide.timeLeft > 0)) continue;
    slide.timeLeft -= elapsedSeconds;
    const float k = slideEase(slide.timeLeft, slide.duration, slide.forward);
    entry.first->setLocalPosition(slide.homePosition + Orvane::Vector2(half.x * slide.offsetFactors.x * k,
                                                                       half.y * slide.offsetFactors.y * k));
  }
}

// Asks the level which kinds are in use; nothing shows it yet.
void Screen_MenuOverlay::_updateLight(float) {
  for (int kind = ZC::PT_HITS; kind <= ZC::PT_IMMUNITY; ++kind) _kindInUse(kind);
}

// The pause silenced every group: the back key resumes them all, as the buttons do.
void Screen_MenuOverlay::backKeyPressed() {
  Orvane::SoundManager::getInstancePtr()->setAllPaused(false);
  Screen_Overlay::backKeyPressed();
}

void Screen_MenuOverlay::_updateBuyButton(ZC::PropsType kind) {
  // The hints count as unlocked whatever the level reports, matching the buyable case in
  // _showKindState.
  const bool unlocked = kind == ZC::PT_HITS || _kindUnlocked(kind);
  // A refused sale leaves the buttons and the balance as they are.
  if (!_sell({kind, _cost(kind), unlocked, true, nullptr})) return;
  _showKindState(kind);
  _updateCoins();
}

void Screen_MenuOverlay::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret,
                                     Orvane::Widget* widget) {
  Orvane::SoundManager::getInstancePtr()->setAllPaused(false);
  if (widgetId >= W_BuyFirst && widgetId < W_BuyFirst + kKinds) {
    _updateBuyButton(static_cast<ZC::PropsType>(widgetId - W_BuyFirst + 1));
    return;
  }
  if (widgetId >= W_InfoFirst && widgetId <= W_InfoLast) {
    const auto info = mButtonInfos.find(widgetId);
    if (info != mButtonInfos.end())
      _showInfo(Orvane::TextManager::getString(info->second.nameText),
                Orvane::TextManager::getString(info->second.describeText), info->second.iconTexture);
    return;
  }
  switch (widgetId) {
    case W_Resume:
      backKeyPressed();
      break;
    case W_LevelSelect:
      _levelSelectPressed();
      break;
    case W_MainMenu:
      _mainMenuPressed();
      break;
    case W_Share:
      _sharePressed();
      break;
    case W_Next:
      _nextPressed();
      break;
    case W_Hub:
      // These settings are shared and outlive the menu, so the hub would otherwise be entered with
      // the level still marked as a challenge.
      GameSettings::currentLevelIsChallenge = false;
      GameSettings::currentLevelChallengeID = -1;
      ScreenSettings::goHub(false, Orvane::PropertyList());
      break;
    default:
      Screen_Settings::_handleAudioToggles(widgetId, ret, widget, mWidgetMgr, false);
      break;
  }
}

void Screen_MenuOverlay::_levelSelectPressed() {
  // The cases are tried from special to general: a level of no pack, a Vroon bonus level, any
  // other level that is no challenge, and last the challenges. The first two go to the challenge
  // list although neither needs the challenge flag, so they have to come before the general test.
  if (GameSettings::currentLevelPackName.empty() && !GameSettings::currentLevelIsChallenge &&
      !GameSettings::currentLevelIsLOTW) {
    // A level of no pack (the mining laser) is started from the challenge list: back there, in the
    // storyline the list was in, whatever storyline the level switched to.
    resumeMusicIfPaused();
    GameSettings::going2ChallengeScreen = true;
    GameSettings::currentStoryline = GameSettings::levelStartStoryline;
    ScreenSettings::goChallenges(W_LevelSelect);
    return;
  }
  if (isVroonBonus()) {
    resumeMusicIfPaused();
    GameSettings::going2ChallengeScreen = true;
    ScreenSettings::goChallenges(W_LevelSelect);
    return;
  }
  if (!GameSettings::currentLevelIsChallenge) {
    ScreenSettings::goLevelSelect(false);
    return;
  }
  resumeMusicIfPaused();
  GameSettings::going2ChallengeScreen = true;
  // Has to be read before the next line overwrites the storyline, or the flag would never be set.
  if (GameSettings::currentStoryline == ZC::SL_ZELVO) GameSettings::zelvoLevel2Challenge = true;
  GameSettings::currentStoryline = ZC::SL_VROON;
  ScreenSettings::goChallenges(W_LevelSelect);
}

void Screen_MenuOverlay::_mainMenuPressed() {
  if (!GameSettings::currentLevelIsChallenge) {
    ScreenSettings::goMainMenu(false);
    return;
  }
  // From a challenge the way out depends on the pack's row: an unlocked pack opens the level
  // select, a locked one the chapter select. Without a row the menu stays open and the challenge
  // flag stays set.
  Orvane::DatabaseIterator it(
      ZC::GAME_DB_ID, "Unlocked", "LevelPackInfo", "Storyline=? AND PackName=?", "",
      Orvane::SQLBindings{GameSettings::currentStoryline, GameSettings::currentLevelPackName});
  if (!it.next()) return;
  if (it.getBoolAtIndex(0))
    ScreenSettings::goLevelSelect(false);
  else
    ScreenSettings::goChapterSelect(false, Orvane::PropertyList());
  GameSettings::currentLevelIsChallenge = false;
}

void Screen_MenuOverlay::_sharePressed() {
  // The photo is requested before the share message goes out. Without a game screen the message is
  // sent all the same, with its title and text.
  if (Screen_Game* game = _game()) game->takePhoto();
  Orvane::PropertyList share;
  share.setValueForKey(KEY_TITLE, Orvane::Property(Orvane::TextManager::getString("WEIBO_SHARE")));
  share.setValueForKey(KEY_SHARE_MESSAGE, Orvane::Property(ShareText::weiboContent()));
  broadcast(MSG_WEIBO_SHARE, share);
}

void Screen_MenuOverlay::_nextPressed() {
  GameSettings::currentLevelIsChallenge = false;
  GameSettings::currentLevelChallengeID = -1;
  // Leaving starts once: a second tap would otherwise advance another level or open the next
  // screen twice.
  if (mLeaving) return;
  mLeaving = true;
  if (!GameSettings::nextLevelUnlockable()) {
    ScreenSettings::goLevelSelect(false);
    return;
  }
  if (GameSettings::onLastLevelInPack()) {
    // Held in a local, so that the payoff and the unlocking use the same pack even if the screen
    // change alters the setting.
    const int pack = GameSettings::currentLevelPackIndex;
    ScreenSettings::goPayoff(pack, ST_WorldSelect, ST_WorldSelect);
    unlockStoryEntriesAfter(pack);
    return;
  }
  Orvane::SoundManager::getInstancePtr()->stopMusic();
  ScreenSettings::goGame(Orvane::PropertyList());
  // The game screen is asked for after goGame has been called, and is then told to move on to the
  // next level.
  if (Screen_Game* game = _game()) game->nextLevel(true, true);
  broadcast(MSG_HIDE_ADS, Orvane::PropertyList());
}

void Screen_MenuOverlay::unlockStoryEntriesAfter(int pack) {
  const int packs = Orvane::DatabaseManager::numResults(ZC::GAME_DB_ID, "ID", "LevelPackInfo", "");
  // Each pack owns two entries from 2 * pack + 2, but the last two packs get one. With 5 packs,
  // pack 2 unlocks entries 6 and 7 since 2 < 3, while pack 3 unlocks entry 8 alone. The count
  // covers the packs of every storyline, as the query has no filter.
  const int last = pack < packs - 2 ? 2 * pack + 3 : 2 * pack + 2;
  for (int id = 2 * pack + 2; id <= last; ++id)
    Orvane::DatabaseManager::updateEntry(ZC::GAME_DB_ID, "IntroStoryInfo", "Unlocked=1", "ID=?",
                                         Orvane::SQLBindings{std::to_string(id)});
}

}  // namespace Zelvo
