// The language picker, on the settings backdrop: one button with a picture per supported language,
// the current one marked. A confirmed change is applied over the next frames (text language, the
// shell's text tables, the stored choice, the fonts), never in the frame of the tap, and the
// picker then swaps itself for the options screen, which rebuilds its fonts.
#pragma once

#include <string>

#include "ScreenManagement/MessageReceiver.h"
#include "screens/QSScreen.h"
#include "Text/Language.h"

namespace Zelvo {

class Screen_Languages : public QSScreen, public Orvane::MessageReceiver {
public:
  enum WidgetId { W_Confirm = 1, W_Title = 11, W_ButtonTemplate = 100, W_PictureTemplate = 200 };
  // Confirm steps: input off, language applied, leaving.
  enum ConfirmStep { CS_InputOff = 1, CS_Apply = 2, CS_Leave = 3 };
  static constexpr float kRowStep = 0.125f;
  static constexpr float kPressDrop = 5.0f;
  static constexpr float kSwapFadeLength = 0.325f;

  Screen_Languages();

  void enter() override;
  void exit() override {}
  void update(float elapsedSeconds, bool isTopScreen) override;
  void draw(int layer) override;
  void backKeyPressed() override;
  bool consumesInput() override { return false; }
  void handleFocus(Orvane::Widget* widget, Orvane::FocusEvent event) override;
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;
  bool messageRx(const Orvane::Message& /*message*/) override { return false; }

  static std::string _getTextureNameForLanguages(Orvane::Language language);

  int mRowCount;
  Orvane::Language mSelectedLanguage;
  Orvane::Language mEntryLanguage;
  // 0 while no button is marked.
  int mSelectedButton;
  bool mConfirming;
  int mConfirmStep;
  bool mLeaving;

protected:
  void _finishedLoadingWidgets(void* result) override;

private:
  void _buildUI();
  void _setUpLanguages();
  void _handleLanguageButtonTap(int widgetId);
  void _markButton(int widgetId, bool selected);
  void _applyLanguage();
  // The picker's own texts in the language just applied, drawn with its fonts.
  void _showOwnTextsAgain();
};

}  // namespace Zelvo
