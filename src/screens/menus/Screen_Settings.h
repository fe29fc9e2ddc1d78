// The options screen, on the settings backdrop: sound and music switches (the sound manager's
// volumes are the state, the Settings rows remember it), the cloud-sync switch (its Settings row
// is the state), the graphics quality cycle (the device's memory class until the next start) and
// the ways to the languages, the credits and the reset confirmation. The audio helpers are static
// so the in-game overlays switch sound the same way over their own widgets.
#pragma once

#include <string>

#include "ScreenManagement/MessageReceiver.h"
#include "screens/QSScreen.h"

namespace Orvane {
class WidgetManager;
class Widget_PushButton;
class Widget_Toggle;
}  // namespace Orvane

namespace Zelvo {

class Screen_Settings : public QSScreen, public Orvane::MessageReceiver {
public:
  enum WidgetId {
    W_Back = 100,
    W_Sound = 110,
    W_Music = 111,
    W_Language = 120,
    W_Credits = 122,
    W_Reset = 124,
    W_Cloud = 125,
    W_Graphics = 131,
    W_SoundLabel = 310,
    W_MusicLabel = 311,
    W_Extra = 1000,
    W_Ignored = 1001
  };
  static const int kClickSoundGroup = 10;
  // The two big-button looks of the settings screens: marked ("on") and plain.
  static const char* const kMarkedNormal;
  static const char* const kMarkedPressed;
  static const char* const kPlainNormal;
  static const char* const kPlainPressed;
  // The part of the marked look's width, from its left edge, that its lamp and the lamp's glow take.
  static constexpr float kMarkedLampShare = 0.25f;

  Screen_Settings();

  void enter() override;
  void exit() override {}
  void update(float elapsedSeconds, bool isTopScreen) override;
  void draw(int layer) override;
  // "ReloadFonts" (any value) rebuilds the game fonts before the layout loads.
  void loadPropertyList(const Orvane::PropertyList& list) override;
  void backKeyPressed() override;
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;
  bool messageRx(const Orvane::Message& message) override;

  // Switches sound (110) or music (111) by the volume now set, not by the toggle's own state, and
  // stores the row; false, doing nothing, for any other id. startMusic false leaves the music to
  // the caller (the in-game overlays).
  static bool _handleAudioToggles(int widgetId, const Orvane::Widget::WidgetActionRet& ret,
                                  Orvane::Widget* widget, Orvane::WidgetManager* manager, bool startMusic);
  static void _updateAudioButtons(Orvane::WidgetManager* manager);
  static void _updateToggleLabel(Orvane::WidgetManager* manager, Orvane::Widget_Toggle* toggle, int labelId);
  // Moves the device's memory class one quality level on (1024 wraps to 64) and gives the level's
  // caption; a class outside the five levels stays and gives "". The flags word follows.
  static std::string _cycleMemoryClass();
  // The widget of that id when it is of that kind, else null; the settings screens share it.
  static Orvane::Widget* _widgetOfType(Orvane::WidgetManager* manager, int id, unsigned int type);
  // A game message with no keys.
  static void _broadcast(int messageId);
  // The button's normal and pressed textures, by content path.
  static void _setButtonLook(Orvane::Widget_PushButton* button, const char* normal, const char* pressed);

  bool mLeaving;

protected:
  void _finishedLoadingWidgets(void* result) override;

private:
  void _buildUI();
  void _updateCloudButton();
  // The cloud button's caption as its layout places it; the marked look moves it clear of the lamp.
  Orvane::Vector2 mCloudCaptionOffset;
  Orvane::Vector2 mCloudCaptionHilightOffset;
  float mCloudCaptionPadding = 0;
  bool mCloudCaptionKept = false;
  void _cycleGraphicsQuality();
};

}  // namespace Zelvo
