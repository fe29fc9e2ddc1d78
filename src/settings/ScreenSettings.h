// Navigation between the game's screens and the text helpers every screen shares. Static
// functions only. The navigation queues pops and pushes of screen-type ids on
// Orvane::ScreenManager and commits them at once or behind the default fade, so nothing changes
// before the stack's next update; menu screens keep the menu background (519) beneath them,
// settings screens the settings background (527). The text helpers wrap a text into its widget at
// a device-dependent size, give a range of widgets one text scale, and clone template widgets.
#pragma once

#include <map>
#include <string>

#include "Math/Vector2.h"
#include "game/ScreenTypes.h"
#include "Utilities/PropertyList.h"

namespace Orvane {
class Curve;
class WidgetManager;
class Widget_Label;
class Widget_PushButton;
}  // namespace Orvane

namespace Zelvo {

class ScreenSettings {
public:
  ScreenSettings() = delete;

  // Arguments named unused have no effect; the callers keep them in their calls.
  static void goMainMenu(bool firstLoad);
  // Back to the first storyline when in the second, which rebuilds the whole stack.
  static void goHub(bool unused, Orvane::PropertyList props);
  // Adds "DollyToPackIndex" when the puppet show is on the stack.
  static void goChapterSelect(bool unused, Orvane::PropertyList props);
  static void goLevelSelect(bool unused);
  static void goCollectibles(int unused);
  static void goIntroTitle(Orvane::PropertyList props);
  static void goChallenges(int unused);
  // With withType, "BonusLevelType" is the collectible type of the current bonus level.
  static void goCollectiblesWithType(int unused, bool withType);
  static void goAchievements(int unused);
  // Pops back to the game screen, pushing it with props when it is not on the stack.
  static void goGame(Orvane::PropertyList props);
  static void goGameMenu(Orvane::PropertyList props);
  static void goHitBookShow(Orvane::PropertyList props);
  static void goPowerUp(Orvane::PropertyList props);
  static void goHints(Orvane::PropertyList props);
  static void goStory(Orvane::PropertyList props);
  static void goLevelResults(Orvane::PropertyList props);
  static void goDialogue(Orvane::PropertyList props);
  // The pack's outro, its intro, or the intro story film when there is one, else on at once.
  static void goPayoff(int packIndex, ScreenTypes nextScreen, ScreenTypes unused);
  static void goPreoff(int packIndex, ScreenTypes nextScreen, ScreenTypes unused);
  static void goIntroStory(ScreenTypes nextScreen, ScreenTypes unused);
  static void goSettings(bool unused, Orvane::PropertyList props);
  static void goSettingsProfile(bool unused);
  static void goSettingsReset(bool unused);
  static void goCredits(bool unused);
  static void goLanguages();
  static void goEditorLevelSelect(Orvane::PropertyList props);
  static void goDebugMenu(bool showVersion);
  static void goPerformanceTest();

  // Queues pops down to the screen id; pushes it with props when it was not there. True when the
  // screen was already on the stack. Commits nothing.
  static bool _popToRevealScreen(ScreenTypes id, Orvane::PropertyList props);
  static void popToRevealScreen(ScreenTypes id, Orvane::PropertyList props);
  // Keeps the menu background beneath the menu screen id; the background gets props too.
  static void _goMenuScreen(ScreenTypes id, bool unused, Orvane::PropertyList props);
  // Keeps the settings background (with an empty list) beneath the settings screen id.
  static void _goSettingsScreen(ScreenTypes id, bool unused, Orvane::PropertyList props);
  // Rebuilds the stack from fresh screens of the same ids, minus the top keepTop, behind the fade.
  static void refreshStack(Orvane::PropertyList props, int keepTop, bool withLoadingText);
  // Commits behind the engine's fade (id 1), optionally with the "LOADING" caption.
  static void _fadeCommitScreen(bool withLoadingText);
  static void _setDefaultTransitionProperties(Orvane::PropertyList& list, bool withLoadingText);
  // File-exists completion of the film check; receives FileManager::FileExistsCallbackParameters.
  static void _payoffFileExists(void* record);
  // The "BonusLevelType" of the current level: 0 when it is no bonus level or has no collectible.
  static int _bonusLevelCollectibleType();

  // 1 on a 320-pixel-wide screen, growing to 2 at 768 pixels and wider.
  static float deviceTextFactor();
  static void wrapTextInLabel(Orvane::Widget_Label* label, float lineFactor);
  static void wrapTextInButton(Orvane::Widget_PushButton* button, float lineFactor);
  // typeFilter 10 labels, 1 push buttons, -1 both; any other value changes nothing.
  static void setTextToSmallestScale(Orvane::WidgetManager* manager, int firstId, int lastId, int typeFilter);
  // The copies belong to the caller until it adds them to a manager. Null when a required text or
  // texture is empty.
  static Orvane::Widget_Label* copyAndFormatLabel(Orvane::Widget_Label* templ, int newId, int index,
                                                  const Orvane::Vector2& offset, const std::string& text,
                                                  const std::string& bgTexture, bool requireText,
                                                  bool requireTexture, bool localize);
  static Orvane::Widget_PushButton* copyAndFormatButton(Orvane::Widget_PushButton* templ, int newId,
                                                        int index, const Orvane::Vector2& offset,
                                                        const std::string& caption,
                                                        const std::string& texture,
                                                        const std::string& highlightTexture,
                                                        bool requireCaption, bool localize);
  // Tapped buttons squash to (1 + d, 1 - d) for ZC::JIGGLE_DURATION, d = (c - 1) x
  // ZC::JIGGLE_CURVE_FACTOR with c the bounce curve at 1 - remaining / duration (1 without a
  // curve). `jiggles` maps widget ids to seconds left; a jiggle starts by setting its entry to
  // ZC::JIGGLE_DURATION. Widgets that are gone are skipped.
  static void updateJiggles(std::map<int, float>& jiggles, float elapsedSeconds,
                            Orvane::WidgetManager* manager, const Orvane::Curve* curve);
  // One jiggle's step: counts remaining down by elapsedSeconds (not below 0) and returns d.
  static float jiggleSquash(float& remaining, float elapsedSeconds, const Orvane::Curve* curve);

private:
  enum Commit { C_Plain, C_Fade };
  // Pushes id over the stack, or over nothing with popAll, and commits.
  static void _go(ScreenTypes id, const Orvane::PropertyList& props, bool popAll, Commit commit);
  static void _checkMovie(const std::string& path, const Orvane::PropertyList& keys);
};

}  // namespace Zelvo
