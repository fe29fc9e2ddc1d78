// The level select's list: the chapter's rows of LevelInfo and CollectibleInfo turned into the
// level buttons' looks and records, the gift boxes of dated levels and the collectible row.
#include <algorithm>

#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/Sprite.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "ScreenManagement/BroadcastManager.h"
#include "screens/menus/Screen_LevelSelect.h"
#include "game/SharedConstants.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/DateTime.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {
const char* const kScreenLevelSelectListTag = "Screen_LevelSelect";
const char* const kWeeklyPack = "LP_WEEKLY";
const char* const kClearTexture = "/Zelvo/Textures/clear.webp";
const char* const kTextureFolder = "/Zelvo/Textures/";
// The LevelInfo type with a start and end date. _tapLevel compares with the plain number 2, so
// both have to change together.
const int kDatedLevel = 2;
const int kCollectiblesPerChapter = 6;
// Vertical edge padding of Chinese captions as a share of the button's height.
const float kChinesePadding = 0.65f;
const Orvane::Color kLockedTint(150, 150, 150, 255);

// Positions in the column list that _loadLevelList selects. A column added or moved there has to
// be added or moved here too, or rows are read from the wrong fields.
enum LevelColumn {
  LC_Name,
  LC_Filename,
  LC_Stars,
  LC_Unlocked,
  LC_Found,
  LC_Type,
  LC_Start,
  LC_End,
  LC_IsBonus
};
// Positions in the column list of _loadCollectibles, under the same rule.
enum CollectibleColumn {
  CC_ID,
  CC_Unlocked,
  CC_HasViewed,
  CC_Type,
  CC_Icon,
  CC_Full,
  CC_BaseName,
  CC_LevelFile
};

// Keeps star counts within 0 to 3 because they are added to a template id. The open templates are
// 600 to 603 and 604 is the locked one, so an unclamped 4 would give an open level the locked
// look.
int clampStars(int stars) {
  return std::min(3, std::max(0, stars));
}

Orvane::SharedPtr<Orvane::Texture> texture(const std::string& path) {
  return Orvane::TextureManager::getManager()->getTexture(path, Orvane::SharedPtr<Orvane::Callback>(),
                                                          Orvane::FileManager::PP_TryPlatformTags, false);
}

// Shares the template's two textures.
void copyLook(Orvane::Widget_PushButton* button, const Orvane::Widget_PushButton* templ) {
  // Without a template the button keeps the textures from the layout.
  if (templ == nullptr) return;
  button->mTexture = templ->mTexture;
  button->mHilightTexture = templ->mHilightTexture;
  button->_applyTile();
}

// An empty name stands for "no texture"; _setUpBonusButton then leaves that side of the button
// alone.
std::string textureFileName(const Orvane::SharedPtr<Orvane::Texture>& texture) {
  return texture ? Orvane::StringHelper::removePath(texture->getFileName()) : std::string();
}
}  // namespace

void Screen_LevelSelect::_loadLevelList() {
  const std::string& pack = GameSettings::currentLevelPackName;
  // With no chapter chosen the PNG files of the level folder are asked for instead, and the level
  // buttons stay as the layout has them.
  if (pack.empty()) {
    Orvane::PropertyList list;
    list.setValueForKey(KEY_EXTENSION, Orvane::Property(std::string("png")));
    list.setValueForKey(KEY_DIR, Orvane::Property(std::string("/Content/Levels")));
    Orvane::BroadcastManager::getInstancePtr()->messageTx(
        Orvane::Message(MSG_CATEGORY_GAME, MSG_DEV_LIST_FILES, list));
  } else {
    Orvane::DatabaseIterator rows(
        ZC::GAME_DB_ID,
        "Name, Filename, Stars, Unlocked, CollectibleFound, Type, strftime('%s', StartDate),"
        " strftime('%s', EndDate), IsBonus",
        "LevelInfo", "PackName = ? AND IsBonus = 0", "ID ASC, IsBonus ASC", Orvane::SQLBindings{pack});
    // Read once, so the rows of one visit are all judged against the same moment.
    const long long now = static_cast<long long>(Orvane::DateTime::getCurrentUnixLocalTime());
    bool firstOpening = true;
    bool opened = false;
    int shown = 0;
    while (rows.next()) {
      // Rows beyond the twentieth are read but get neither button nor record.
      if (shown == kMaxLevels) continue;
      _setUpLevelButton(shown++, rows, now, firstOpening, opened);
    }
    // One sound for the visit, however many levels have opened.
    if (opened) Orvane::SoundManager::getInstancePtr()->playSoundFromGroup(kUnlockSoundGroup, 1.0f, 1.0f);
    // Hides the buttons left over: with 12 rows shown, 312 to 319 disappear; with 20 the loop does
    // not run.
    for (int id = W_FirstLevel + shown; id <= W_LastLevel; ++id)
      if (Orvane::Widget* button = mWidgetMgr->getWidget(id)) button->mVisible = false;
  }
  if (Orvane::Widget_PushButton* first = _button(W_FirstLevel)) {
    mButtonSize = first->getSize();
    mButtonFontScale = first->mFontScale;
  }
}

// Sorts a row into one of five cases: undated open or locked, dated open, ended or not yet stored
// as open; the last splits into waiting and opening by the clock. The record is written before the
// button is tested, so it exists even when the layout lacks the widget. firstOpening and opened
// carry over from row to row.
void Screen_LevelSelect::_setUpLevelButton(int index, const Orvane::DatabaseIterator& row, long long now,
                                           bool& firstOpening, bool& opened) {
  const std::string name = row.getStringAtIndex(LC_Name);
  const bool dated = row.getIntAtIndex(LC_Type) == kDatedLevel;
  const bool unlocked = row.getBoolAtIndex(LC_Unlocked);
  const int stars = clampStars(row.getIntAtIndex(LC_Stars));
  const long long start = row.getLongAtIndex(LC_Start);
  const long long end = row.getLongAtIndex(LC_End);
  // Added together with mButtonInfos[index], so that _tapLevel can use the same row number for
  // both.
  mLevelNames.push_back(name);
  ButtonInfo& info = mButtonInfos[index];
  info.mLevelFile = row.getStringAtIndex(LC_Filename);
  Orvane::Widget_PushButton* button = _button(W_FirstLevel + index);
  if (!dated) {
    info.mUnlocked = unlocked;
    if (button == nullptr) return;
    if (unlocked) {
      _applyOpenLook(button, index, stars);
      return;
    }
    copyLook(button, _button(W_LockedTemplate));
    button->mHilightColor = kLockedTint;
    button->mText.clear();
    button->_resizeFont();
    return;
  }
  if (unlocked) {
    // After its end a dated level is shown closed; its stored state stays open, since storing it
    // locked again would open it again on the next visit.
    info.mUnlocked = end == 0 || now < end;
    if (button == nullptr) return;
    if (info.mUnlocked)
      _applyOpenLook(button, index, stars);
    else
      _applyTransparentLook(button);
    return;
  }
  // The start counts as open and the end as closed: with start 100 and end 200, a level opens at
  // 100 and is closed again from 200 on, the end being checked in the branch above.
  info.mUnlocked = now >= start;
  if (button == nullptr) return;
  Orvane::Sprite* gift = _makeGift(index, button);
  if (!info.mUnlocked) {
    _addWaitingGift(gift, button);
    // The button stays visible under its box with a clear texture, so a tap still reaches
    // _tapLevel and shows the opening date.
    _applyTransparentLook(button);
    return;
  }
  _addOpeningGift(gift, button, index, firstOpening);
  firstOpening = false;
  opened = true;
  // Once stored, the next visit takes the branch for unlocked levels above and the box does not
  // play again.
  Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID, "UPDATE LevelInfo SET Unlocked = 1 WHERE Name = ?",
                                         Orvane::SQLBindings{name});
  // The look is applied before the size goes to zero, because the Chinese padding is worked out
  // from the button's height and would come out as 0. The button then grows back to mButtonSize
  // and mButtonFontScale.
  _applyOpenLook(button, index, stars);
  button->setBaseSize(Orvane::Vector2(0, 0));
  button->mFontScale = 0;
}

// Takes the template for the star count and numbers rows from 1: index 4 with 2 stars gets
// template 602 and the caption "5". stars has to be clamped already.
void Screen_LevelSelect::_applyOpenLook(Orvane::Widget_PushButton* button, int index, int stars) {
  copyLook(button, _button(W_OpenTemplate + stars));
  button->mText = std::to_string(index + 1);
  const int language = Orvane::TextManager::mCurrentLanguage;
  if (language == Orvane::CHINESE_SIMPLIFIED || language == Orvane::CHINESE_TRADITIONAL)
    button->mEdgePaddingV = kChinesePadding * button->getSize().y;
  button->_resizeFont();
}

void Screen_LevelSelect::_applyTransparentLook(Orvane::Widget_PushButton* button) {
  button->mTexture = texture(kClearTexture);
  const float s = button->getLocalScale().x;
  const Orvane::Vector2 size = button->mTexture ? button->mTexture->mSize : Orvane::Vector2(0, 0);
  // Gives the clear texture its own proportions at the button's horizontal scale: scale 0.5 with a
  // texture of 200 by 100 becomes 0.5 by 0.25. A missing texture or zero width falls back to equal
  // scales, which avoids dividing by zero.
  button->setLocalScale(Orvane::Vector2(s, size.x > 0 ? s * size.y / size.x : s));
}

// Walks the collectible table and sets up the six that belong to this chapter, in two groups of
// three with a bonus button after each. The weekly chapter hides its bonus buttons, and other
// storylines get no records, so taps there do nothing.
void Screen_LevelSelect::_loadCollectibles() {
  if (GameSettings::currentLevelPackName == kWeeklyPack) {
    for (int id : {W_FirstBonus, W_SecondBonus}) {
      if (Orvane::Widget* bonus = mWidgetMgr->getWidget(id)) {
        bonus->setEnabled(false);
        bonus->mVisible = false;
      }
    }
    return;
  }
  if (GameSettings::currentStoryline != ZC::SL_ZELVO) return;
  Orvane::DatabaseIterator rows(
      ZC::GAME_DB_ID, "ID, Unlocked, HasViewed, Type, IconTexture, FullTexture, BaseName, LevelFile",
      "CollectibleInfo");
  // Chapter position 2 gives 12, so ids 13 to 18 belong to it; id 15 has k = 3 and completes the
  // first group. The rows have to come in ascending id, since a bonus button is set up from what
  // the rows before it left in groupFound and bonusFile.
  const int first = kCollectiblesPerChapter * GameSettings::currentLevelPackIndex;
  std::string bonusFile;
  bool groupFound = true;
  while (rows.next()) {
    const int id = rows.getIntAtIndex(CC_ID);
    // Ids count from 1; a chapter without a position has no collectibles.
    if (id < 1 || id <= first || id > first + kCollectiblesPerChapter) continue;
    const int k = (id - 1) % kCollectiblesPerChapter + 1;
    _setUpCollectible(rows, k, groupFound, bonusFile);
    if (k == 3) _setUpBonusButton(W_FirstBonus, groupFound, bonusFile);
    if (k == 6) _setUpBonusButton(W_SecondBonus, groupFound, bonusFile);
  }
}

void Screen_LevelSelect::_setUpCollectible(const Orvane::DatabaseIterator& row, int k, bool& groupFound,
                                           std::string& bonusFile) {
  const std::string levelFile = row.getStringAtIndex(CC_LevelFile);
  // The level file is kept for the group's bonus button; a row without one leaves the earlier
  // value in place.
  if (!levelFile.empty()) bonusFile = levelFile;
  const bool unlocked = row.getBoolAtIndex(CC_Unlocked);
  // The first row of a group starts afresh; one locked collectible then keeps the flag false to
  // the end of its group.
  if (k == 1 || k == 4) groupFound = true;
  groupFound = groupFound && unlocked;

  // k from 1 to 6 gives widgets 12000 to 17000, well above the level buttons' ids.
  const int widgetId = W_CollectibleBase + 1000 * k;
  if (Orvane::Widget_PushButton* button = _button(widgetId)) {
    button->mTexture = texture(kTextureFolder + row.getStringAtIndex(CC_Icon));
    button->_applyTile();
    if (!unlocked) {
      button->setEnabled(false);
      button->mText = "?";
      button->mDisabledTextColor = Orvane::Color::White;
      button->_resizeFont();
    }
  }
  const std::string baseName = row.getStringAtIndex(CC_BaseName);
  // Type 0 has separate texts for header and body, so a base name "X" gives NAME_X and
  // PERSONALITY_X; other types use the base name as the key for both.
  const bool named = row.getIntAtIndex(CC_Type) == 0;
  Col_ButtonInfo& info = mColButtonInfos[widgetId];
  info.mId = row.getIntAtIndex(CC_ID);
  info.mUnlocked = unlocked;
  info.mNew = GameSettings::minionAtlasDidExist && unlocked && !row.getBoolAtIndex(CC_HasViewed);
  info.mHeaderKey = named ? "NAME_" + baseName : baseName;
  info.mBodyKey = named ? "PERSONALITY_" + baseName : baseName;
  info.mImage = row.getStringAtIndex(CC_Full);
  // Left empty on purpose: a file here would make _tapCollectible start a level instead of showing
  // the collectible.
  info.mLevelFile.clear();
}

// Rebuilds the bonus record from scratch, which leaves its id at -1, and picks the button's
// textures. An unearned button, or one whose level is not in the table, keeps the pictures it has.
void Screen_LevelSelect::_setUpBonusButton(int widgetId, bool earned, const std::string& bonusFile) {
  Col_ButtonInfo& info = mColButtonInfos[widgetId];
  info = Col_ButtonInfo();
  info.mUnlocked = earned;
  info.mLevelFile = bonusFile;
  Orvane::Widget_PushButton* button = _button(widgetId);
  if (button == nullptr) return;
  std::string normal = textureFileName(button->mTexture);
  std::string pressed = textureFileName(button->mHilightTexture);
  if (earned) {
    Orvane::DatabaseIterator level(ZC::GAME_DB_ID, "Stars, Unlocked", "LevelInfo", "Filename = ?", "",
                                   Orvane::SQLBindings{bonusFile});
    if (level.next()) {
      if (const Orvane::Widget_PushButton* templ =
              _button(W_BonusTemplate + clampStars(level.getIntAtIndex(0)))) {
        normal = textureFileName(templ->mTexture);
        pressed = textureFileName(templ->mHilightTexture);
      }
      // Opens the level in the database the first time its group is complete; later visits skip
      // the write.
      if (!level.getBoolAtIndex(1))
        Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID,
                                               "UPDATE LevelInfo SET Unlocked = 1 WHERE Filename = ?",
                                               Orvane::SQLBindings{bonusFile});
    }
  }
  // Loaded again by bare file name from the texture folder, so the templates' pictures have to lie
  // directly in it.
  if (!normal.empty()) button->mTexture = texture(kTextureFolder + normal);
  if (!pressed.empty()) button->mHilightTexture = texture(kTextureFolder + pressed);
  button->_applyTile();
}

}  // namespace Zelvo
