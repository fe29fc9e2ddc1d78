/*
 * Runs a timed picture screen whose update() moves from fading to holding to leaving. The layout
 * and the localized picture arrive through callbacks, so the warning label is looked up at each
 * use and may be absent. Once loading ends, fonts and sound are set up before the label is
 * touched. A shared guard cell ties the file lookup to the life of the screen.
 */
#include "screens/menus/Screen_IntroTitle.h"

#include "Containers/GuardedMemberCallback.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/ScreenManager.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/NotificationSingleton.h"
#include "screens/ScreenWidgets.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {
const char* const kLayout = "/Zelvo/Data/SN_IntroTitle.xml";
const char* const kSoundList = "/Zelvo/Audio/sounds.xml";
const unsigned int kSampleRate = 16000;
const char* const kLocalizedKey = "loc_texture";

void broadcast(int id) {
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(MSG_CATEGORY_GAME, id, Orvane::PropertyList()));
}
}  // namespace

// The guard is a shared heap cell holding this object's address, and the file callback receives a
// share of it.
Screen_IntroTitle::Screen_IntroTitle()
    : QSScreen(ST_IntroTitle),
      mFadeTimer(0),
      mFading(true),
      mHolding(false),
      mHoldTimer(0),
      mFirstLaunch(true),
      mGuard(new Screen_IntroTitle*(this)) {}

// Clears the address inside the cell, not the cell itself, which lives on while a pending callback
// shares it. That is how a late file answer can tell that the screen is gone.
Screen_IntroTitle::~Screen_IntroTitle() {
  *mGuard = nullptr;
}

void Screen_IntroTitle::loadPropertyList(const Orvane::PropertyList& list) {
  // Without the key the constructor's default stands, so the screen behaves as on a first launch.
  if (const Orvane::Property* firstLaunch = list.getValueForKey("FirstLaunch"))
    mFirstLaunch = firstLaunch->asInt() == 1;
}

void Screen_IntroTitle::enter() {
  _buildUI();
  broadcast(MSG_HIDE_ADS);
}

void Screen_IntroTitle::_buildUI() {
  _loadLayout(kLayout);
}

std::string Screen_IntroTitle::localizedWarningPath(Orvane::Language language) {
  if (language == Orvane::CHINESE_SIMPLIFIED) return std::string();
  // Castilian Spanish shares the Spanish picture.
  const Orvane::Language pictureLanguage =
      language == Orvane::CASTILIANSPANISH ? Orvane::SPANISH_NTSC : language;
  return "/Zelvo/Textures/warning_" + Orvane::TextManager::getISOCodeForLanguage(pictureLanguage) + ".webp";
}

// A layout that failed still gets the sound, fonts and subtitles: the rest of the game needs them.
void Screen_IntroTitle::_finishedLoadingWidgets(void*) {
  GameSettings::reloadGameFonts();
  // The first screen of a run is built before the game has fonts.
  mWidgetMgr->reloadFonts();
  setUpSound();
  NotificationSingleton::getInstancePtr()->registerForSubtitles();

  Orvane::Widget_Label* warning = _warningLabel();
  // Sound, fonts and subtitles are already set up here, so leaving early costs only the picture
  // swap and its starting fade.
  if (warning == nullptr || !warning->mBGTexture) return;
  const std::string localized = localizedWarningPath(Orvane::TextManager::mCurrentLanguage);
  if (!localized.empty()) {
    Orvane::PropertyList keys;
    // Tags the request; _fileExistsCallback() ignores an answer that doesn't carry this key.
    keys.setValueForKey(kLocalizedKey, Orvane::Property(1));
    Orvane::FileManager::getInstancePtr()->fileExists(
        localized,
        Orvane::GuardedMemberCallback<Screen_IntroTitle>::create(mGuard,
                                                                 &Screen_IntroTitle::_fileExistsCallback),
        keys, Orvane::FileManager::PP_TryPlatformTags);
  }
  warning->mFade = 0;
}

// The engine reads every sound through the file manager, so the content folder needs no setting here.
void Screen_IntroTitle::setUpSound() {
  // Works without a screen object, since it uses only the manager and constants. The manager is
  // initialised first because the later calls act on it.
  Orvane::SoundManager* sound = Orvane::SoundManager::getInstancePtr();
  std::string soundList = kSoundList;
  sound->init(soundList, kSampleRate);
  sound->updateMusicMuteStatus();
  sound->initDefaultSubtitleText();
  broadcast(MSG_MAP_LOCALIZED_VOICE);
  sound->setMusicVolume(ZC::MUSIC_VOL);
  sound->setSoundVolume(ZC::SFX_VOL);
  sound->setVoiceVolume(ZC::VOICE_VOL);
}

void Screen_IntroTitle::_fileExistsCallback(void* params) {
  const auto* result = static_cast<Orvane::FileManager::FileExistsCallbackParameters*>(params);
  // On a missing file or a foreign answer the layout's own picture simply stays.
  if (result == nullptr || !result->exists) return;
  if (result->userData == nullptr || !result->userData->keyExists(kLocalizedKey)) return;
  Orvane::Widget_Label* warning = _warningLabel();
  if (warning == nullptr) return;
  warning->setBGTexture(Orvane::TextureManager::getManager()->getTexture(
      result->path, Orvane::SharedPtr<Orvane::Callback>(), Orvane::FileManager::PP_TryPlatformTags, false));
}

Orvane::Widget_Label* Screen_IntroTitle::_warningLabel() {
  return widgetAs<Orvane::Widget_Label>(mWidgetMgr, W_Warning, Orvane::WT_LABEL);
}

void Screen_IntroTitle::_setWarningFade(float fade) {
  if (Orvane::Widget_Label* warning = _warningLabel()) warning->mFade = fade;
}

// The fade and the hold run from the first frame, whether or not the layout is there yet.
void Screen_IntroTitle::update(float elapsedSeconds, bool) {
  mWidgetMgr->update(elapsedSeconds);
  if (mFading) {
    // The test comes before the addition, so the fade ends one update after the timer passes its
    // length. With frames of 0.25 seconds, the fifth update brings it to 1.25 and the sixth ends
    // the fade.
    if (mFadeTimer > kFadeLength) {
      mFading = false;
      // Brings an overshoot such as 1.25 back to exactly full.
      _setWarningFade(1.0f);
      mHolding = true;
    } else {
      mFadeTimer += elapsedSeconds;
      // The timer serves directly as the fade value, which works because kFadeLength is one
      // second. Another length would need a division here.
      _setWarningFade(mFadeTimer);
    }
  }
  if (!mHolding) return;
  if (mHoldTimer > kHoldLength) {
    // Cleared before leaving, and followed by a return, because _leave() may destroy this object.
    mHolding = false;
    _leave();
    return;
  }
  mHoldTimer += elapsedSeconds;
}

void Screen_IntroTitle::_leave() {
  // The last member read on the way out; the code after it uses statics only.
  if (mFirstLaunch) {
    GameSettings::mAtIntroStroy = true;
    ScreenSettings::goIntroStory(ST_MainMenu, ST_MainMenu);
    Orvane::ScreenManager::commitScreenChanges();
    return;
  }
  GameSettings::mAtIntroStroy = false;
  ScreenSettings::goMainMenu(true);
  Orvane::ScreenManager::commitScreenChanges();
  // The main menu is entered and drawn in this very frame; this screen is gone after the update.
  Orvane::ScreenManager::update(0);
  Orvane::ScreenManager::draw(Orvane::DM_All);
}

void Screen_IntroTitle::draw(int layer) {
  if (layer == DL_Widgets) _drawWidgets();
}

}  // namespace Zelvo
