/*
 * Runs the options screen: once the layout has loaded, the controls are set from the state they
 * stand for, and a tap on a switch changes that state first and then redraws the control from it.
 * handleEvent sends taps to navigation, the cloud setting, the quality cycle or the audio
 * switches. Whether cloud sync can be offered is asked by broadcast, and messageRx shows the
 * button when the answer is yes. Typed lookups give null for a missing or different widget, which
 * skips that control's update and leaves the others working.
 */
#include "screens/menus/Screen_Settings.h"

#include <algorithm>

#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_Toggle.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/DatabaseManager.h"
#include "IO/PlatformManager.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/NotificationSingleton.h"
#include "game/SharedConstants.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {
const char* const kReloadFonts = "ReloadFonts";
// The airplane sign before the language's own name.
const char* const kLanguagePrefix = "\xE2\x9C\x88 ";

// The caption names the level of to, not of from: the row from 64 to 128 carries "level 2", the
// level of 128.
struct QualityStep {
  int from;
  int to;
  const char* caption;
};
const QualityStep kQualitySteps[] = {
    {64, 128, "level 2"},   {128, 256, "level 3"}, {256, 512, "level 4"},
    {512, 1024, "level 5"}, {1024, 64, "level 1"},
};

// The caption of the level a memory class stands for; empty for a class outside the cycle.
std::string qualityCaption(int memoryClass) {
  for (const QualityStep& step : kQualitySteps)
    if (step.to == memoryClass) return step.caption;
  return std::string();
}

Orvane::SharedPtr<Orvane::Texture> texture(const char* path) {
  return Orvane::TextureManager::getManager()->getTexture(path, Orvane::SharedPtr<Orvane::Callback>(),
                                                          Orvane::FileManager::PP_TryPlatformTags, false);
}

// The cast relies on type being the kind that belongs to T, so callers must pass the two as a
// matching pair.
template <typename T>
T* widgetOf(Orvane::WidgetManager* manager, int id, unsigned int type) {
  return static_cast<T*>(Screen_Settings::_widgetOfType(manager, id, type));
}

void storeSwitch(const char* name, bool on) {
  Orvane::DatabaseManager::updateEntry(ZC::GAME_DB_ID, "Settings", std::string(ZC::SettingsColumns[1]) + "=?",
                                       std::string(ZC::SettingsColumns[0]) + "=?",
                                       Orvane::SQLBindings{on ? "1" : "0", name});
}

// A zero volume of either sign counts as off.
bool switchMusic(Orvane::SoundManager* sound, bool startMusic) {
  if (sound->getMusicVolume() == 0.0f) {
    sound->setMusicVolume(ZC::MUSIC_VOL);
    // Switching off stopped the music, so raising the volume alone would not bring it back. Group
    // 0 is also the one the settings backdrop starts.
    if (startMusic) sound->playMusicFromGroup(0, false);
    return true;
  }
  sound->setMusicVolume(0.0f);
  if (sound->isMusicPlaying()) sound->stopMusic();
  return false;
}

bool switchSound(Orvane::SoundManager* sound) {
  const bool on = sound->getSoundVolume() == 0.0f;
  sound->setSoundVolume(on ? ZC::SFX_VOL : 0.0f);
  // Asked for after the volume is set, so the click answers to the new state and not the old one.
  sound->playSoundFromGroup(Screen_Settings::kClickSoundGroup, 1.0f, 1.0f);
  return on;
}
}  // namespace

const char* const Screen_Settings::kMarkedNormal = "/Zelvo/Textures/UI_btn_big_on_normal.png";
const char* const Screen_Settings::kMarkedPressed = "/Zelvo/Textures/UI_btn_big_on_pressed.png";
const char* const Screen_Settings::kPlainNormal = "/Zelvo/Textures/UI_Setting_btn_big_normal.png";
const char* const Screen_Settings::kPlainPressed = "/Zelvo/Textures/UI_Setting_btn_big_pressed.png";

Screen_Settings::Screen_Settings()
    : QSScreen(ST_Settings), MessageReceiver(MSG_CATEGORY_GAME), mLeaving(false) {}

void Screen_Settings::loadPropertyList(const Orvane::PropertyList& list) {
  if (list.keyExists(kReloadFonts)) GameSettings::reloadGameFonts();
}

void Screen_Settings::enter() {
  _buildUI();
  Orvane::PropertyList shown;
  shown.setValueForKey(KEY_SCREEN_NAME, Orvane::Property(static_cast<int>(ST_Settings)));
  // Sent once the layout has been asked for, which need not mean that the widgets are there yet.
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(MSG_CATEGORY_GAME, MSG_SCREEN_SHOWN, shown));
}

void Screen_Settings::_buildUI() {
  _loadLayout(layoutPath("Settings", ""));
}

void Screen_Settings::_finishedLoadingWidgets(void* result) {
  // Sent before the check, so this query goes out even when the layout did not load.
  _broadcast(MSG_DEV_QUERY_LINKED);
  if (!_layoutLoaded(result)) return;
  _updateAudioButtons(mWidgetMgr);
  _updateCloudButton();
  auto* language = widgetOf<Orvane::Widget_PushButton>(mWidgetMgr, W_Language, Orvane::WT_PUSH_BUTTON);
  if (language != nullptr) {
    language->mText = kLanguagePrefix + Orvane::TextManager::getString("LANGUAGE_NAME");
    // Each change of a button's text in this class is followed by _resizeFont; keep the two
    // together and in this order.
    language->_resizeFont();
  }
  // The button shows the level in force from the start, as a tap then shows the new one: a
  // "Change" that gave way to "level N" only after the tap had changed it hid what was set.
  auto* graphics = widgetOf<Orvane::Widget_PushButton>(mWidgetMgr, W_Graphics, Orvane::WT_PUSH_BUTTON);
  const std::string level = qualityCaption(Orvane::PlatformManager::getInstancePtr()->mMemoryClass);
  // A memory class outside the five levels has no caption, and the button then keeps the text its
  // layout gave it.
  if (graphics != nullptr && !level.empty()) {
    graphics->mText = level;
    graphics->_resizeFont();
  }
  _broadcast(MSG_QUERY_CLOUD_AVAILABLE);
  // A false flag asks for the banner once; setting it to true keeps later visits from asking until
  // the flag is cleared again.
  if (!GameSettings::finishChangingLanguage) {
    _broadcast(MSG_SHOW_DOWNLOAD_BANNER);
    GameSettings::finishChangingLanguage = true;
  }
}

void Screen_Settings::update(float elapsedSeconds, bool /*isTopScreen*/) {
  mWidgetMgr->update(elapsedSeconds);
}

void Screen_Settings::draw(int layer) {
  if (layer != DL_Background) _drawWidgets();
}

void Screen_Settings::backKeyPressed() {
  // Repeated presses would otherwise start the way back more than once. No method here resets the
  // flag, so it holds for the rest of this object's life.
  if (mLeaving) return;
  mLeaving = true;
  ScreenSettings::goMainMenu(false);
}

void Screen_Settings::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret,
                                  Orvane::Widget* widget) {
  switch (widgetId) {
    case W_Back:
      backKeyPressed();
      return;
    case W_Language:
      NotificationSingleton::getInstancePtr()->hideSubtitle();
      ScreenSettings::goLanguages();
      return;
    case W_Credits:
      ScreenSettings::goCredits(true);
      return;
    case W_Reset:
      ScreenSettings::goSettingsReset(true);
      return;
    case W_Cloud:
      // The setting is changed before the redraw, because _updateCloudButton reads it back to
      // choose look and caption.
      GameSettings::setCloudSyncSetting(!GameSettings::getCloudSyncSetting());
      _updateCloudButton();
      return;
    case W_Graphics:
      _cycleGraphicsQuality();
      return;
    case W_Extra:
      _broadcast(MSG_SETTINGS_EXTRA_BUTTON);
      return;
    case W_Ignored:
      return;
    default:
      // Anything but the sound and music switches passes through here without effect.
      _handleAudioToggles(widgetId, ret, widget, mWidgetMgr, true);
      return;
  }
}

bool Screen_Settings::messageRx(const Orvane::Message& message) {
  if (message.mId != MSG_CLOUD_AVAILABILITY) return false;
  const Orvane::Property* available = message.mProperties.getValueForKey(KEY_ICLOUD_AVAILABLE);
  // A missing key or any value but 1 leaves the button as it was; it is not hidden again. The
  // message counts as handled either way.
  if (available != nullptr && available->asInt() == 1) {
    Orvane::Widget* cloud = mWidgetMgr->getWidget(W_Cloud);
    if (cloud != nullptr) cloud->mVisible = true;
    _updateCloudButton();
  }
  return true;
}

bool Screen_Settings::_handleAudioToggles(int widgetId, const Orvane::Widget::WidgetActionRet& /*ret*/,
                                          Orvane::Widget* /*widget*/, Orvane::WidgetManager* manager,
                                          bool startMusic) {
  if (widgetId != W_Sound && widgetId != W_Music) return false;
  Orvane::SoundManager* sound = Orvane::SoundManager::getInstancePtr();
  if (widgetId == W_Music) {
    // The switch returns the new state, and both the setting in memory and the stored row take
    // that one value, so they agree with the volume.
    const bool on = switchMusic(sound, startMusic);
    GameSettings::musicOn = on ? 1 : 0;
    storeSwitch("MusicOn", on);
  } else {
    const bool on = switchSound(sound);
    GameSettings::soundOn = on ? 1 : 0;
    storeSwitch("AudioOn", on);
  }
  _updateAudioButtons(manager);
  return true;
}

void Screen_Settings::_updateAudioButtons(Orvane::WidgetManager* manager) {
  Orvane::SoundManager* sound = Orvane::SoundManager::getInstancePtr();
  // Each toggle is paired with its label and the volume that decides both, read after a switch has
  // already changed it.
  const struct {
    int toggle;
    int label;
    float volume;
  } switches[] = {{W_Sound, W_SoundLabel, sound->getSoundVolume()},
                  {W_Music, W_MusicLabel, sound->getMusicVolume()}};
  for (const auto& s : switches) {
    auto* toggle = widgetOf<Orvane::Widget_Toggle>(manager, s.toggle, Orvane::WT_TOGGLE);
    if (toggle == nullptr) continue;
    // Overwrites whatever the tap did to the toggle, so that it cannot drift from the volume.
    toggle->mOn = s.volume > 0.0f;
    _updateToggleLabel(manager, toggle, s.label);
  }
}

void Screen_Settings::_updateToggleLabel(Orvane::WidgetManager* manager, Orvane::Widget_Toggle* toggle,
                                         int labelId) {
  auto* label = widgetOf<Orvane::Widget_Label>(manager, labelId, Orvane::WT_LABEL);
  // The toggle may be null, as Screen_SettingsProfile passes the result of its lookup straight in.
  if (label == nullptr || toggle == nullptr) return;
  label->setText(Orvane::TextManager::getString(toggle->mOn ? "ON" : "OFF"));
  label->mHAlign = toggle->mOn ? Orvane::Widget_Label::HA_RIGHT : Orvane::Widget_Label::HA_LEFT;
  label->_setTextTopLeft();
}

void Screen_Settings::_updateCloudButton() {
  auto* cloud = widgetOf<Orvane::Widget_PushButton>(mWidgetMgr, W_Cloud, Orvane::WT_PUSH_BUTTON);
  if (cloud == nullptr) return;
  // The layout's values are kept on the first call only. Later calls start from them again; taking
  // them from the button each time would add the shift once more on every redraw with sync off.
  if (!mCloudCaptionKept) {
    mCloudCaptionOffset = cloud->mTextOffset;
    mCloudCaptionHilightOffset = cloud->mTextHilightOffset;
    mCloudCaptionPadding = cloud->mEdgePaddingH;
    mCloudCaptionKept = true;
  }
  const bool on = GameSettings::getCloudSyncSetting();
  // Sync on shows the plain look, off the marked one, whose lamp the centred caption covered: the
  // caption then keeps to the plate right of the lamp.
  _setButtonLook(cloud, on ? kPlainNormal : kMarkedNormal, on ? kPlainPressed : kMarkedPressed);
  // The left margin becomes the lamp's part of the plate, where it is wider than the margin.
  const float margin = mCloudCaptionPadding / 2;
  // With a padding of 40 and a width of 400 the margin is 20 and the lamp takes 100, so with sync
  // off left is 100, the shift is 40 and the padding grows to 120. The caption is then centred
  // between 100 and 380, at 240 instead of 200. With sync on the shift is 0 and the padding is the
  // layout's own.
  const float left = on ? margin : std::max(margin, kMarkedLampShare * cloud->getSize().x);
  const Orvane::Vector2 shift((left - margin) / 2, 0);
  cloud->mTextOffset = mCloudCaptionOffset + shift;
  cloud->mTextHilightOffset = mCloudCaptionHilightOffset + shift;
  cloud->mEdgePaddingH = left + margin;
  cloud->mText = Orvane::TextManager::getString(on ? "CLOUD_SYNC_ON" : "CLOUD_SYNC_OFF");
  cloud->_resizeFont();
}

Orvane::Widget* Screen_Settings::_widgetOfType(Orvane::WidgetManager* manager, int id, unsigned int type) {
  Orvane::Widget* widget = manager->getWidget(id);
  return widget != nullptr && widget->mWidgetType == type ? widget : nullptr;
}

void Screen_Settings::_broadcast(int messageId) {
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(MSG_CATEGORY_GAME, messageId, Orvane::PropertyList()));
}

void Screen_Settings::_setButtonLook(Orvane::Widget_PushButton* button, const char* normal,
                                     const char* pressed) {
  button->mTexture = texture(normal);
  button->mHilightTexture = texture(pressed);
  // Comes last, once both textures have been replaced.
  button->_applyTile();
}

std::string Screen_Settings::_cycleMemoryClass() {
  Orvane::PlatformManager* platform = Orvane::PlatformManager::getInstancePtr();
  std::string caption;
  for (const QualityStep& step : kQualitySteps) {
    if (platform->mMemoryClass != step.from) continue;
    platform->mMemoryClass = step.to;
    caption = step.caption;
    // Without this the changed class would match the next row in turn: 64 would run through 128,
    // 256, 512 and 1024 and end at 64 again.
    break;
  }
  // Rebuilt from its parts instead of adding the new class to the old word, where the former class
  // would stay set: 128 combined with 256 gives 384. This also runs when no row matched.
  platform->mPlatformFlags = platform->mResolutionClass | platform->mDeviceType |
                             static_cast<unsigned>(platform->mGPUClass) |
                             static_cast<unsigned>(platform->mMemoryClass);
  return caption;
}

void Screen_Settings::_cycleGraphicsQuality() {
  const std::string caption = _cycleMemoryClass();
  // Follows the change of class, so the reload meets the new level; it happens even when the
  // button is missing.
  GameSettings::reloadFluidTextures();
  auto* button = widgetOf<Orvane::Widget_PushButton>(mWidgetMgr, W_Graphics, Orvane::WT_PUSH_BUTTON);
  if (button == nullptr) return;
  button->mText = caption;
  button->_resizeFont();
}

}  // namespace Zelvo
