/*
 * Builds a scrolling list of challenge rows by cloning template widgets from the layout, and
 * starts the level behind the tapped button. enter requests the layout; _finishedLoadingWidgets
 * then gathers the templates, reads the challenges from the game database, has _buildRow put each
 * row into the widget manager and lets _assembleContent move them into one scroller. Two maps
 * filled during the build tie buttons to challenge ids or bonus level files, and _start looks the
 * tapped widget up in them. State that must outlive the screen, such as the last button tapped,
 * lives in GameSettings.
 */
#include "screens/meta/Screen_Challenges.h"

#include <algorithm>
#include <vector>

#include "settings/GameSettings.h"
#include "Graphics/BitmapFont.h"
#include "Graphics/FontManager.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_ScrollableGroup.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "game/SharedConstants.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/AchievementManager.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "Utilities/StringHelper.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {
const char* const kTag = "Screen_Challenges";
const char* const kUnfinishedIcon = "/Zelvo/Textures/vroon_ui_lev_icon_0_bloatle.png";
const char* const kFinishedIcon = "/Zelvo/Textures/vroon_ui_lev_icon_1_bloatle.png";
const char* const kUnlockedBadge = "/Zelvo/Textures/vroon_badge_challenge_unlocked.webp";
// Bounds of the sweep in _assembleContent, from the mining-laser button to the last id of the
// badge block. The content group, its markers and the scroller have ids from 13000 up, so the
// sweep cannot put the group into itself.
const int kFirstScrolledId = 8011;
const int kLastScrolledId = 9299;
// Taps in row 0 and on the first bonus button leave the list at its top.
const int kFirstRememberedId = 8603;
// Fractions of the template button's size, which _rowButton turns into edge paddings: a button 200
// wide gets 0.525 * 200 = 105 of horizontal padding.
const float kCaptionPaddingH = 0.525f;
const float kLevelCaptionPaddingV = 0.675f;
const float kBonusCaptionPaddingV = 0.525f;
// Share of the screen height kept free below the lowest widget, 40 on a screen 800 high.
const float kContentMargin = 0.05f;

// Keeps the field assignment and _applyTile together, so that no button here changes its look
// without the second step.
void setButtonTexture(Orvane::Widget_PushButton* button, Orvane::SharedPtr<Orvane::Texture> look) {
  button->mTexture = look;
  button->_applyTile();
}

Orvane::SharedPtr<Orvane::Texture> screenChallengesTexture(const std::string& path) {
  return Screen_Challenges::loadTexture(path);
}

// LevelInfo.Name holds a text key, so it goes through TextManager; a file without a row gives the
// literal ERR.
std::string levelTitle(const std::string& levelFile) {
  Orvane::DatabaseIterator it(ZC::GAME_DB_ID, "SELECT Name FROM LevelInfo WHERE Filename = ?",
                              Orvane::SQLBindings{levelFile});
  return it.next() ? Orvane::TextManager::getString(it.getStringAtIndex(0)) : std::string("ERR");
}

// A level of a pack kept out of the lists (the challenges' own bonus levels) has no number: it is
// labelled with its pack's title instead, so that neither its caption nor its title starts blank.
std::string levelLabel(const std::string& levelFile, bool withLevelWord) {
  const std::string shorthand = GameSettings::levelShorthand(levelFile, withLevelWord);
  if (!shorthand.empty()) return shorthand;
  Orvane::DatabaseIterator pack(ZC::GAME_DB_ID,
                                "SELECT p.TitleText FROM LevelInfo l JOIN LevelPackInfo p ON p.PackName = "
                                "l.PackName WHERE l.Filename = ?",
                                Orvane::SQLBindings{levelFile});
  return pack.next() ? Orvane::TextManager::getString(pack.getStringAtIndex(0)) : shorthand;
}
}  // namespace

const char* const Screen_Challenges::kLayout = "/Zelvo/Data/SN_Challenges.xml";
const char* const Screen_Challenges::kMiningLaserLevel = "/Zelvo/Levels/mining_lazer";
const char* const Screen_Challenges::kBonusPack = "LP_BONUS_VROON";

// The widgets each row is cloned from, looked up once and borrowed from the widget manager. The
// completed labels are not cloned: only their background textures are used, as the look of a
// finished challenge's button.
struct Screen_Challenges::Templates {
  Orvane::Widget_Label* panel;
  Orvane::Widget_Label* number;
  Orvane::Widget_Label* status;
  Orvane::Widget_Label* badge;
  Orvane::Widget_PushButton* bonus;
  Orvane::Widget_Label* titles[kColumns];
  Orvane::Widget_PushButton* buttons[kColumns];
  Orvane::Widget_Label* completed[kColumns];
  Orvane::Widget_Label* decorations[kDecorations];
  // Must hold before a row is built, because _buildRow uses these pointers without null checks.
  bool complete() const {
    for (int c = 0; c < kColumns; ++c)
      if (titles[c] == nullptr || buttons[c] == nullptr || completed[c] == nullptr) return false;
    for (Orvane::Widget_Label* decoration : decorations)
      if (decoration == nullptr) return false;
    return panel != nullptr && number != nullptr && status != nullptr && badge != nullptr && bonus != nullptr;
  }
};

Screen_Challenges::Screen_Challenges()
    : Screen_ScrollGroup(ST_Challenges), mAltPanelTexture("/Zelvo/Textures/vroon_challenge_panel.webp") {
  mWidgetMgr->mMultiTouch = true;
}

void Screen_Challenges::enter() {
  Screen_ScrollGroup::enter();
  _loadLayout(kLayout);
}

// The callback is empty, so callers get no notice of the load and just store the returned pointer
// in a widget.
Orvane::SharedPtr<Orvane::Texture> Screen_Challenges::loadTexture(const std::string& path) {
  return Orvane::TextureManager::getManager()->getTexture(path, Orvane::SharedPtr<Orvane::Callback>(),
                                                          Orvane::FileManager::PP_TryPlatformTags, false);
}

// Feeds the text scale in fitListText: a lower factor gives smaller text and so more characters
// per line before it wraps.
float Screen_Challenges::titleLanguageFactor() {
  switch (Orvane::TextManager::mCurrentLanguage) {
    case Orvane::JAPANESE:
      return 0.5f;
    case Orvane::KOREAN:
    case Orvane::CHINESE_SIMPLIFIED:
    case Orvane::CHINESE_TRADITIONAL:
    case Orvane::RUSSIAN:
      return 0.6f;
    default:
      return 0.7f;
  }
}

// Russian stands out upwards here, with 1.0 for the status line against 0.6 for its titles.
float Screen_Challenges::statusLanguageFactor() {
  return Orvane::TextManager::mCurrentLanguage == Orvane::RUSSIAN ? 1.0f : 0.7f;
}

// Works on the text already in the label, so that has to be set first. The scale brings the font's
// line height to the desired one and then applies both factors: a desired height of 20, a font
// line of 40, a language factor of 0.7 and a device factor of 1 give 0.35.
void Screen_Challenges::fitListText(Orvane::Widget_Label* label, float languageFactor) {
  const Orvane::BitmapFont* font = Orvane::FontManager::getInstancePtr()->getFont("normal");
  // Written as a negated comparison so that zero, negative and NaN line heights all fail before
  // the division below.
  if (label == nullptr || font == nullptr || !(font->mLineHeight > 0)) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "no \"normal\" font to fit the list's text with\n");
    return;
  }
  const float scale =
      ZC::DESIRED_TEXT_LINE_HEIGHT / font->mLineHeight * languageFactor * ScreenSettings::deviceTextFactor();
  // The wrap uses the same scale that is stored in the label afterwards, so the line breaks fit
  // the drawn text. The base width is multiplied by the world scale to give the width actually
  // available.
  label->setText(font->wrapString(label->mText, scale, label->mBaseSize.x * label->getWorldScale().x));
  label->mBaseTextScale = scale;
  label->mTextScale = scale;
  label->_setTextTopLeft();
}

// Runs a chain of checks before anything is built; each early return leaves the layout without
// rows, scroller or transition.
void Screen_Challenges::_finishedLoadingWidgets(void* result) {
  if (!_layoutLoaded(result)) return;
  Templates t;
  t.panel = _findLabel(W_RowPanel);
  t.number = _findLabel(W_RowNumber);
  t.status = _findLabel(W_Status);
  t.badge = _findLabel(W_Badge);
  t.bonus = _findButton(W_BonusButton);
  for (int c = 0; c < kColumns; ++c) {
    t.titles[c] = _findLabel(W_Title + c);
    t.buttons[c] = _findButton(W_LevelButton + c);
    t.completed[c] = _findLabel(W_CompletedLook + c);
  }
  for (int k = 0; k < kDecorations; ++k) t.decorations[k] = _findLabel(W_Decoration + k);
  if (!t.complete() || _findGroup(W_ContentGroup) == nullptr || _findWidget(W_ContentTop) == nullptr) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "%s lacks the list's templates: no list\n", kLayout);
    return;
  }
  // Rows are built for the second storyline alone, so currentStoryline has to be set before the
  // layout arrives.
  if (GameSettings::currentStoryline != ZC::SL_VROON) return;
  std::vector<Challenge> challenges;
  Orvane::DatabaseIterator it(ZC::GAME_DB_ID,
                              "SELECT ID, Desc, LevelName, Completed FROM VroonChallengeInfo");
  while (it.next())
    challenges.push_back(
        {it.getIntAtIndex(0), it.getStringAtIndex(1), it.getStringAtIndex(2), it.getBoolAtIndex(3)});
  if (challenges.empty()) return;
  // Integer division keeps full rows only: 10 challenges give 3 rows and the tenth is not listed.
  // _buildRow depends on this, as it reads kColumns entries from the pointer it is given.
  const int rows = static_cast<int>(challenges.size()) / kColumns;
  for (int r = 0; r < rows; ++r) _buildRow(t, r, &challenges[static_cast<size_t>(r * kColumns)]);
  // Needs all rows in the widget manager, since it finds them there by id.
  _assembleContent();
  _readyTransition();
}

// The clone is returned without being added to the widget manager; _buildRow does that and picks
// the layer.
Orvane::Widget_Label* Screen_Challenges::_rowLabel(Orvane::Widget_Label* templ, int id,
                                                   const Orvane::Vector2& offset, const std::string& text,
                                                   int hAlign) {
  Orvane::Widget_Label* label =
      ScreenSettings::copyAndFormatLabel(templ, id, 1, offset, "", "", false, false, false);
  // The layout hides its templates; their clones are the list.
  label->mVisible = true;
  // Panels, decorations and badges come without text and keep the template's font, padding and
  // alignment, so the hAlign passed for them has no effect.
  if (text.empty()) return label;
  label->setFont("normal");
  label->setPadding(0, 0, 0, 0);
  label->mVAlign = Orvane::Widget_Label::VA_CENTRE;
  label->mHAlign = static_cast<Orvane::Widget_Label::HAlign>(hAlign);
  label->setText(text);
  label->_setTextTopLeft();
  return label;
}

// Like _rowLabel, leaves adding the clone to the caller. An empty caption is allowed and is used
// for the bonus button of an unfinished row.
Orvane::Widget_PushButton* Screen_Challenges::_rowButton(Orvane::Widget_PushButton* templ, int id,
                                                         const Orvane::Vector2& offset,
                                                         const std::string& caption, float paddingV) {
  Orvane::Widget_PushButton* button =
      ScreenSettings::copyAndFormatButton(templ, id, 1, offset, "", "", "", false, false);
  button->mVisible = true;
  button->mReactOnDown = false;
  button->setFont("outlined");
  button->mText = caption;
  const Orvane::Vector2 size = templ->getSize();
  button->mEdgePaddingH = kCaptionPaddingH * size.x;
  button->mEdgePaddingV = paddingV * size.y;
  // Comes last so that it works with the font, caption and paddings set above.
  button->_resizeFont();
  return button;
}

// Builds one row from exactly kColumns consecutive challenges. The ids are a block base plus an
// index; the decorations, four to a row, fill their block of 100 first, so the blocks stay apart
// for up to 25 rows (row 25 would start at 8500 + 100 = 8600, the first level button).
void Screen_Challenges::_buildRow(const Templates& t, int r, const Challenge* challenges) {
  // The gap between rows is a quarter of the template panel's vertical position: with a height of
  // 200 and a position of 240 the step is 260, and row 2 is shifted by 520.
  const float step = t.panel->getSize().y + 0.25f * t.panel->getWorldPosition().y;
  const Orvane::Vector2 offset(0, r * step);
  Orvane::Widget_Label* panel = _rowLabel(t.panel, W_RowPanel + r, offset, "", 0);
  // Every second row, starting with the second, gets the other panel texture.
  if (r % 2 == 1) panel->setBGTexture(screenChallengesTexture(mAltPanelTexture));
  Orvane::PropertyList number;
  number.setValueForKey("d", Orvane::Property(Orvane::StringHelper::intToStr(r + 1)));
  Orvane::Widget_Label* numberLabel = _rowLabel(
      t.number, W_RowNumber + r, offset,
      Orvane::StringHelper::formatString(Orvane::TextManager::getString("VROON_CHALLENGE_NUMBER"), number),
      Orvane::Widget_Label::HA_CENTRE);
  // Starts true and is cleared by the first unfinished challenge; it decides the status text, the
  // bonus caption and whether a bonus level is attached.
  bool rowComplete = true;
  for (int c = 0; c < kColumns; ++c) {
    const Challenge& challenge = challenges[c];
    Orvane::PropertyList keys;
    keys.setValueForKey("L", Orvane::Property(levelLabel(challenge.levelName, true)));
    keys.setValueForKey("N", Orvane::Property(levelTitle(challenge.levelName)));
    const std::string text =
        Orvane::StringHelper::formatString(Orvane::TextManager::getString("CHALLENGE_TITLE"), keys) + "\n" +
        Orvane::TextManager::getString(challenge.desc);
    // Numbers the challenges through the whole list: row 2, column 1 is 7, which gives title 8307
    // and button 8607.
    const int id = kColumns * r + c;
    Orvane::Widget_Label* title =
        _rowLabel(t.titles[c], W_Title + id, offset, text, Orvane::Widget_Label::HA_LEFT);
    // All columns take the first title's colour, whatever their own templates have.
    title->mTextColor = t.titles[0]->mTextColor;
    Orvane::Widget_PushButton* button =
        _rowButton(t.buttons[c], W_LevelButton + id, offset, levelLabel(challenge.levelName, false),
                   kLevelCaptionPaddingV);
    mWidgetMgr->addWidget(title, 3);
    mWidgetMgr->addWidget(button, 1);
    fitListText(title, titleLanguageFactor());
    // _start finds the challenge by this widget pointer, not by the widget id.
    mChallengeButtons[button] = challenge.id;
    if (challenge.completed) setButtonTexture(button, t.completed[c]->mBGTexture);
    rowComplete = rowComplete && challenge.completed;
  }
  for (int k = 0; k < kDecorations; ++k)
    mWidgetMgr->addWidget(_rowLabel(t.decorations[k], W_Decoration + kDecorations * r + k, offset, "", 0), 3);
  Orvane::Widget_Label* status =
      _rowLabel(t.status, W_Status + r, offset,
                Orvane::TextManager::getString(rowComplete ? "CHALLENGE_COMPLETE" : "BONUS_LEVEL_LOCKED"),
                Orvane::Widget_Label::HA_CENTRE);
  fitListText(status, statusLanguageFactor());
  Orvane::Widget_PushButton* bonus =
      _rowButton(t.bonus, W_BonusButton + r, offset, rowComplete ? Orvane::StringHelper::intToStr(r + 1) : "",
                 kBonusCaptionPaddingV);
  Orvane::Widget_Label* badge = _rowLabel(t.badge, W_Badge + r, offset, "", 0);
  mWidgetMgr->addWidget(panel, 3);
  mWidgetMgr->addWidget(numberLabel, 3);
  mWidgetMgr->addWidget(status, 3);
  mWidgetMgr->addWidget(bonus, 1);
  mWidgetMgr->addWidget(badge, 2);
  // For an unfinished row the bonus button gets no map entry, so _start finds nothing to play for
  // it.
  if (rowComplete) _attachBonusLevel(bonus, badge, r);
}

// Gives a finished row the bonus level at the same position in the pack, in the order the query
// returns its rows, and unlocks it in the database if it still is locked.
void Screen_Challenges::_attachBonusLevel(Orvane::Widget_PushButton* button, Orvane::Widget_Label* badge,
                                          int row) {
  badge->setBGTexture(screenChallengesTexture(kUnlockedBadge));
  Orvane::DatabaseIterator it(ZC::GAME_DB_ID,
                              "SELECT Unlocked, TimesFinished, Filename FROM LevelInfo WHERE PackName = ?",
                              Orvane::SQLBindings{std::string(kBonusPack)});
  // Counts records up to the row's own, so afterwards the iterator stands on the record that is
  // read below. For row 2 it steps three times and ends with levels at 3.
  int levels = 0;
  while (levels <= row && it.next()) ++levels;
  // The pack ran out. With three bonus levels, row 3 stops at 3 == 3 and keeps a visible button,
  // while row 4 stops at 3 < 4 and hides it; neither gets a map entry, so neither starts a level.
  if (levels <= row) {
    // A pack shorter than the challenges: the button stays only where the pack ran out here.
    if (levels < row) button->mVisible = false;
    setButtonTexture(button, screenChallengesTexture(kUnfinishedIcon));
    return;
  }
  const std::string filename = it.getStringAtIndex(2);
  mBonusLevelButtons[button] = filename;
  if (!it.getBoolAtIndex(0))
    Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID,
                                           "UPDATE LevelInfo SET Unlocked = 1 WHERE Filename = ?",
                                           Orvane::SQLBindings{filename});
  // The icon depends on the bonus level's own finish count, not on the row's challenges.
  setButtonTexture(button,
                   screenChallengesTexture(it.getIntAtIndex(1) >= 1 ? kFinishedIcon : kUnfinishedIcon));
}

// Measures the extent of all list widgets, sizes the content group to it and hands the group to a
// vertical scroller that fills the screen.
void Screen_Challenges::_assembleContent() {
  auto* group = static_cast<Orvane::Widget_Group*>(mWidgetMgr->getWidget(W_ContentGroup));
  Orvane::Widget* top = mWidgetMgr->getWidget(W_ContentTop);
  const float topY = top->getWorldPosition().y;
  float bottom = 0;
  for (int id = kFirstScrolledId; id <= kLastScrolledId; ++id) {
    Orvane::Widget* widget = mWidgetMgr->getWidget(id);
    if (widget == nullptr) continue;
    group->addWidget(widget);
    // Positions are centres, so the lower edge is half the scaled height further down. Unused ids
    // were skipped above.
    bottom = std::max(bottom,
                      widget->getWorldPosition().y + widget->getSize().y * widget->getWorldScale().y * 0.5f);
  }
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  bottom += kContentMargin * screen.y;
  // The qualified call runs Widget's own version and bypasses any override in Widget_Group. The
  // centre lies midway between the edges: a top of 100 and a bottom of 900 give y 500 and, below,
  // a height of 800.
  group->Orvane::Widget::setLocalPosition(Orvane::Vector2(screen.x * 0.5f, (topY + bottom) * 0.5f));
  group->setBaseSize(Orvane::Vector2(group->mBaseSize.x, bottom - topY));
  group->addWidget(top);
  if (Orvane::Widget* end = mWidgetMgr->getWidget(W_ContentEnd)) group->addWidget(end);
  auto* scroller = new Orvane::Widget_ScrollableGroup(W_Scroller, screen * 0.5f, screen);
  scroller->setGroup(group);
  scroller->setDirectionMask(Orvane::Vector2(0, 1));
  scroller->snapTo(Orvane::Vector2(0, -1));
  mWidgetMgr->addWidget(scroller, 0);
  const int last = GameSettings::lastChallengeAttempt;
  // Goes back to the button tapped last time, if it exists in this list: 8609, the first of row 3,
  // is scrolled to, while 8601 in row 0 is not.
  if (last != -1 && last >= kFirstRememberedId && last != W_BonusButton &&
      mWidgetMgr->getWidget(last) != nullptr)
    scroller->snapTo(last);
}

void Screen_Challenges::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret,
                                    Orvane::Widget* widget) {
  if (!ret.flag) return;
  switch (widgetId) {
    case W_Back:
      _back();
      return;
    case W_MiningLaser:
      GameSettings::goPlayLevel(kMiningLaserLevel, false, -1);
      Orvane::AchievementManager::getInstancePtr()->reportAchievement("ACH_MINING_LASER", 100, true);
      GameSettings::going2ChallengeScreen = false;
      return;
    default:
      // The id stored after this is what _assembleContent scrolls to when the list is next built.
      // The back and mining-laser buttons return before it and leave the earlier value alone.
      _start(widget);
      GameSettings::lastChallengeAttempt = widgetId;
      return;
  }
}

// A button is in at most one of the two maps, so one call starts at most one level.
void Screen_Challenges::_start(Orvane::Widget* widget) {
  GameSettings::challenge2game = true;
  const auto challenge = mChallengeButtons.find(widget);
  if (challenge != mChallengeButtons.end()) {
    bool available = false;
    std::string levelName;
    std::string requirements;
    // Looks the challenge up again by its id, because the map holds no level name.
    GameSettings::getChallengeInfo(challenge->second, available, levelName, requirements);
    GameSettings::currentLevelIsChallenge = true;
    GameSettings::goPlayLevel(levelName, true, challenge->second);
    GameSettings::going2ChallengeScreen = false;
    GameSettings::zelvoLevel2Challenge = false;
  }
  const auto bonus = mBonusLevelButtons.find(widget);
  if (bonus == mBonusLevelButtons.end()) return;
  // Clears the mark that an earlier challenge may have left. Bonus levels pass -1 as they have no
  // challenge id.
  GameSettings::currentLevelIsChallenge = false;
  GameSettings::goPlayLevel(bonus->second, false, -1);
}

// Restores the first storyline if the list was entered with zelvoLevel2Challenge set. The music
// check has to come before going2ChallengeScreen is cleared, as it reads that flag; leaving itself
// is left to backKeyPressed.
void Screen_Challenges::_back() {
  if (GameSettings::zelvoLevel2Challenge) {
    GameSettings::zelvoLevel2Challenge = false;
    GameSettings::currentStoryline = ZC::SL_ZELVO;
  }
  if (GameSettings::going2ChallengeScreen) Orvane::SoundManager::getInstancePtr()->pauseMusic();
  GameSettings::going2ChallengeScreen = false;
  backKeyPressed();
}

}  // namespace Zelvo
