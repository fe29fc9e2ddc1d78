// The developer's debug menu: a panel (group 400) that slides up over the current screen with
// option switches (420-430, each on the line of its text 440-450). Apply (460) rewrites the
// chosen parts of the game database (reset, unlock, three stars, storyline rewards, the finger
// dot) and rebuilds the screens below; 470 steps to the next language; the back key or 461 slides
// the panel out and pops it. Label 500 shows the build and database versions the shell reports.
#pragma once

#include "Math/Vector2.h"
#include "ScreenManagement/MessageReceiver.h"
#include "screens/QSScreen.h"
#include "Utilities/PropertyList.h"

namespace Zelvo {

class Screen_DebugMenu : public QSScreen, public Orvane::MessageReceiver {
public:
  enum WidgetId {
    W_Panel = 400,
    W_FirstMember = 401,
    W_Stripe = 410,
    W_ResetToggle = 420,
    W_UnlockToggle = 421,
    W_StarsToggle = 422,
    W_StorylineToggle = 423,
    W_RewardsToggle = 424,
    W_FingerToggle = 425,
    W_BonusToggle = 426,
    W_LastToggle = 430,
    W_FirstLabel = 440,
    W_LastSetLabel = 448,
    W_LastLabel = 450,
    W_Apply = 460,
    W_Back = 461,
    W_NextLanguage = 470,
    W_Version = 500,
    W_LastMember = 500
  };
  // A toggle's text label is this much further on.
  static constexpr int kLabelOffset = 20;
  static constexpr float kSlideSeconds = 0.25f;
  static const char* const kLayout;
  static const char* const kVersionLayout;

  Screen_DebugMenu();

  // "ReloadFonts" rebuilds the fonts; "ShowVersion" 1 picks the version layout.
  void loadPropertyList(const Orvane::PropertyList& list) override;
  void enter() override;
  void exit() override {}
  void update(float elapsedSeconds, bool isTopScreen) override;
  void draw(int layer) override;
  void backKeyPressed() override;
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;
  // The shell's build information (1024) fills the version label.
  bool messageRx(const Orvane::Message& message) override;

  // The cosine ease-in-out of a slide timer: 0 at rest, 1 at a whole slide's length.
  static float slideEase(float timer);
  // The option text the screen gives label id for a storyline; null keeps the layout's.
  static const char* optionText(int labelId, int storyline);
  // Value of the Settings row "DatabaseVersion", -1 without it.
  static int databaseVersion();

  // Positive while sliding in, 0 at rest, negative while sliding out.
  float mSlideTimer;
  bool mShowVersion;
  bool mBackPressed;

protected:
  void _finishedLoadingWidgets(void* result) override;

private:
  void _buildUI();
  void _gatherPanel();
  void _lineUpToggles();
  void _slide(float elapsedSeconds);
  // The panel's way from rest to out of sight: (W - w, -h).
  Orvane::Vector2 _travel() const;
  bool _isOn(int toggleId) const;
  void _apply();
  void _resetDatabase(Orvane::PropertyList& refresh);
  static void _unlockLevels();
  static void _giveAllStars();
  static void _storylineRewards();
  static void _achievementsOrEvilObjects();
  static void _finishBonusLevels();
  void _nextLanguage();
};

}  // namespace Zelvo
