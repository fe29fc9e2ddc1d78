/*
 * Builds a language picker by copying two layout templates into a button and a picture for each
 * listed language. A tap only moves the mark and the pending choice; nothing is applied until
 * confirm. If the choice differs from the language found on entry, update() applies it and leaves
 * in separate steps with input switched off. Confirming without a change leaves at once, and both
 * routes end in backKeyPressed().
 */
#include "screens/menus/Screen_Languages.h"

#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/ScreenManager.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/menus/Screen_Settings.h"
#include "Text/TextManager.h"
#include "Utilities/ScreenCoord.h"

namespace Zelvo {

namespace {
const unsigned int kScreenLanguagesFadeTransition = 1;
// Row i has the id kFirstButton + i, so the template's own id is never a row.
const int kFirstButton = Screen_Languages::W_ButtonTemplate + 1;
const int kLastTappable = 300;
// The distance from a button's id to its picture's id. Building and focus handling both rely on
// it, so the two id ranges must not overlap.
const int kPictureOffset = Screen_Languages::W_PictureTemplate - Screen_Languages::W_ButtonTemplate;
const char* const kTitleText = "LANGUAGES_TITLE";
const char* const kConfirmText = "LANGUAGES_CONFIRM";

}  // namespace

Screen_Languages::Screen_Languages()
    : QSScreen(ST_Languages),
      MessageReceiver(MSG_CATEGORY_GAME),
      mRowCount(0),
      mSelectedLanguage(Orvane::ENGLISH_NTSC),
      mEntryLanguage(Orvane::ENGLISH_NTSC),
      mSelectedButton(0),
      mConfirming(false),
      mConfirmStep(0),
      mLeaving(false) {}

// Only the two Chinese scripts have a case of their own; every other language gets the English
// picture.
std::string Screen_Languages::_getTextureNameForLanguages(Orvane::Language language) {
  switch (language) {
    case Orvane::CHINESE_SIMPLIFIED:
      return "KTB_UI_lg_chinese_simp.png";
    case Orvane::CHINESE_TRADITIONAL:
      return "KTB_UI_lg_chinese_trad.png";
    default:
      return "KTB_UI_lg_english.png";
  }
}

void Screen_Languages::enter() {
  Screen_Settings::_broadcast(MSG_HIDE_ADS);
  _buildUI();
}

void Screen_Languages::_buildUI() {
  _loadLayout(layoutPath("Languages", ""));
}

void Screen_Languages::_finishedLoadingWidgets(void* result) {
  if (_layoutLoaded(result)) _setUpLanguages();
}

void Screen_Languages::_setUpLanguages() {
  auto* buttonTemplate = static_cast<Orvane::Widget_PushButton*>(
      Screen_Settings::_widgetOfType(mWidgetMgr, W_ButtonTemplate, Orvane::WT_PUSH_BUTTON));
  auto* pictureTemplate = static_cast<Orvane::Widget_Label*>(
      Screen_Settings::_widgetOfType(mWidgetMgr, W_PictureTemplate, Orvane::WT_LABEL));
  // Without both templates no row is made, and mRowCount stays 0, so _handleLanguageButtonTap()
  // turns every id away.
  if (buttonTemplate == nullptr || pictureTemplate == nullptr) return;
  Orvane::Vector2 position = buttonTemplate->getLocalPosition();
  const Orvane::Vector2 none(0, 0);
  for (int i = 0; i < GameSettings::mLanguageCount; ++i) {
    const auto language = static_cast<Orvane::Language>(GameSettings::mLanguageList[i]);
    const int id = kFirstButton + i;
    Orvane::Widget_PushButton* row =
        ScreenSettings::copyAndFormatButton(buttonTemplate, id, 0, none, "", "", "", false, false);
    Orvane::Widget_Label* flag =
        ScreenSettings::copyAndFormatLabel(pictureTemplate, id + kPictureOffset, 0, none, "",
                                           _getTextureNameForLanguages(language), false, true, false);
    if (row == nullptr || flag == nullptr) {
      // Neither copy has been added to the widget manager yet, so a half-made pair is freed here.
      // Deleting the null one does nothing.
      delete row;
      delete flag;
      continue;
    }
    // The step is a share of the screen height and is added before placing, so the first row sits
    // one step below the template.
    position.y += Orvane::ScreenCoord::sScreenSize.y * kRowStep;
    row->setLocalPosition(position);
    flag->setLocalPosition(position);
    flag->_setTextTopLeft();
    mWidgetMgr->addWidget(row, 0);
    mWidgetMgr->addWidget(flag, 0);
    ++mRowCount;
    // If the current language isn't in the list, both language fields keep their equal starting
    // values and no row is marked. Confirm then leaves without changing anything.
    if (language != Orvane::TextManager::mCurrentLanguage) continue;
    mSelectedLanguage = mEntryLanguage = language;
    mSelectedButton = id;
    _markButton(id, true);
  }
  // The templates are only patterns for the copies and would otherwise show above the rows.
  buttonTemplate->mVisible = false;
  pictureTemplate->mVisible = false;
}

void Screen_Languages::_markButton(int widgetId, bool selected) {
  auto* button = static_cast<Orvane::Widget_PushButton*>(
      Screen_Settings::_widgetOfType(mWidgetMgr, widgetId, Orvane::WT_PUSH_BUTTON));
  if (button == nullptr) return;
  Screen_Settings::_setButtonLook(
      button, selected ? Screen_Settings::kMarkedNormal : Screen_Settings::kPlainNormal,
      selected ? Screen_Settings::kMarkedPressed : Screen_Settings::kPlainPressed);
}

// Rows exist only for the list's languages; any other id finds no row.
void Screen_Languages::_handleLanguageButtonTap(int widgetId) {
  // Turns the id back into a list index: kFirstButton + 2 is the third language.
  const int row = widgetId - kFirstButton;
  if (row < 0 || row >= mRowCount) return;
  const auto language = static_cast<Orvane::Language>(GameSettings::mLanguageList[row]);
  // A second tap on the chosen row must stop here. Going on would mark the button and then unmark
  // the same one as the old choice.
  if (language == mSelectedLanguage) return;
  _markButton(widgetId, true);
  // Zero means that no row has been marked yet.
  if (mSelectedButton != 0) _markButton(mSelectedButton, false);
  mSelectedLanguage = language;
  mSelectedButton = widgetId;
}

void Screen_Languages::update(float elapsedSeconds, bool /*isTopScreen*/) {
  mWidgetMgr->update(elapsedSeconds);
  if (!mConfirming) return;
  // Each update handles one step, so frames can be drawn between switching input off, applying the
  // language and leaving. The increment below makes each step run once.
  if (mConfirmStep == CS_Apply) _applyLanguage();
  if (mConfirmStep == CS_Leave) backKeyPressed();
  ++mConfirmStep;
}

void Screen_Languages::_applyLanguage() {
  // Set before everything else: the calls that follow take no language argument, and the texts
  // read at the end must come in the new one.
  Orvane::TextManager::mCurrentLanguage = mSelectedLanguage;
  Screen_Settings::_broadcast(MSG_LANGUAGE_CHANGED);
  GameSettings::setLanguageInDB();
  GameSettings::reloadGameFonts();
  _showOwnTextsAgain();
}

// The fonts just loaded replace the ones every widget on the stack was drawing with, and the picker
// stays on the screen while it fades out: its title and confirm caption are read again in the new
// language (the old one's characters may have no glyph in the new fonts).
void Screen_Languages::_showOwnTextsAgain() {
  Orvane::Widget* title = mWidgetMgr->getWidget(W_Title);
  // The type is checked before the cast, so a layout that uses another kind of widget under this
  // id is left alone.
  if (title != nullptr && title->mWidgetType == Orvane::WT_LABEL)
    static_cast<Orvane::Widget_Label*>(title)->mText = Orvane::TextManager::getString(kTitleText);
  Orvane::Widget* confirm = mWidgetMgr->getWidget(W_Confirm);
  if (confirm != nullptr && confirm->mWidgetType == Orvane::WT_PUSH_BUTTON)
    static_cast<Orvane::Widget_PushButton*>(confirm)->mText = Orvane::TextManager::getString(kConfirmText);
  for (int i = 0; i < Orvane::ScreenManager::getScreenCount(); ++i) {
    Orvane::GameScreen* screen = Orvane::ScreenManager::getScreenAt(i);
    if (screen != nullptr && screen->mWidgetMgr != nullptr) screen->mWidgetMgr->reloadFonts();
  }
}

void Screen_Languages::draw(int layer) {
  if (layer != DL_Background) _drawWidgets();
}

// The picture is a separate widget and wouldn't follow its button, so it is shifted by hand
// whenever the button is pressed or let go.
void Screen_Languages::handleFocus(Orvane::Widget* widget, Orvane::FocusEvent event) {
  QSScreen::handleFocus(widget, event);
  if (widget == nullptr) return;
  const int id = widget->getWidgetNameAsInt();
  if (id < kFirstButton || id > kLastTappable) return;
  Orvane::Widget* picture = mWidgetMgr->getWidget(id + kPictureOffset);
  if (picture == nullptr) return;
  if (event == Orvane::FE_DOWN || event == Orvane::FE_RELEASED_STAYED)
    picture->applyPositionOffset(Orvane::Vector2(0, kPressDrop));
  // Takes back exactly what the press added. The offsets are relative, so a press followed by
  // leaving or lifting comes to kPressDrop - kPressDrop = 0.
  if (event == Orvane::FE_LEFT || event == Orvane::FE_UP)
    picture->applyPositionOffset(Orvane::Vector2(0, -kPressDrop));
}

void Screen_Languages::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet&, Orvane::Widget*) {
  if (widgetId == W_Confirm) {
    // Compared with the language on entry, so choosing another row and then returning to the first
    // counts as no change and skips the database write and font reload.
    if (mSelectedLanguage == mEntryLanguage) {
      backKeyPressed();
      return;
    }
    mConfirming = true;
    mConfirmStep = CS_InputOff;
    // Input goes off before the language is applied in a later update, and touches in progress are
    // dropped, so no further tap can alter the choice in between.
    mWidgetMgr->mEnabled = false;
    mWidgetMgr->_clearFingers();
    return;
  }
  if (widgetId >= kFirstButton && widgetId <= kLastTappable) _handleLanguageButtonTap(widgetId);
}

void Screen_Languages::backKeyPressed() {
  // Reached from the back key, an unchanged confirm and the last confirm step; the flag keeps a
  // second call from swapping the screen again.
  if (mLeaving) return;
  mLeaving = true;
  Screen_Settings::_broadcast(MSG_HIDE_DOWNLOAD_BANNER);
  GameSettings::finishChangingLanguage = false;
  Orvane::PropertyList keys;
  // Sent on every way out, even when the language stayed the same.
  keys.setValueForKey("ReloadFonts", Orvane::Property(1));
  Orvane::ScreenManager::swapScreen(ST_Settings, keys);
  Orvane::ScreenManager::commitScreenChanges(kScreenLanguagesFadeTransition, kSwapFadeLength);
}

}  // namespace Zelvo
