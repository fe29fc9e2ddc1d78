/*
 * Shows numbered logo images one after another and then moves on to the title. Each round starts
 * by asking whether a file exists; a positive answer puts the image on the label and starts the
 * fade-in, and update then carries it through hold and fade-out before asking for the next number.
 * Two flags pick the phase, hold being neither of them, and a negative answer ends the rounds.
 */
#include "screens/meta/Screen_Splash.h"

#include "Containers/GuardedMemberCallback.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "ScreenManagement/ScreenManager.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/ScreenWidgets.h"
#include "Utilities/StringHelper.h"

namespace Zelvo {

namespace {
const char* const kLayout = "/Zelvo/Data/SN_Splash.xml";
const char* const kIndexKey = "logo_texture_index";

}  // namespace

Screen_Splash::Screen_Splash()
    : QSScreen(ST_Splash),
      mFirstLaunch(true),
      mHoldTimer(0),
      mFadeTimer(0),
      mLogoIndex(0),
      mFadingIn(false),
      mFadingOut(false),
      mNextScreenDue(false),
      mGuard(new Screen_Splash*(this)) {}

// Clears the pointer that callbacks share through mGuard, so a file answer arriving after the
// screen is destroyed can tell that its target is gone.
Screen_Splash::~Screen_Splash() {
  *mGuard = nullptr;
}

std::string Screen_Splash::logoPath(int index) {
  return "/Zelvo/Splash/splash_logo_" + Orvane::StringHelper::intToStr(index) + ".png";
}

void Screen_Splash::loadPropertyList(const Orvane::PropertyList& list) {
  // Without the key mFirstLaunch keeps its value, true from the constructor; with it, 1 alone
  // counts as true, so 2 gives false.
  if (const Orvane::Property* firstLaunch = list.getValueForKey("FirstLaunch"))
    mFirstLaunch = firstLaunch->asInt() == 1;
}

void Screen_Splash::enter() {
  mHoldTimer = 0;
  mFadeTimer = 0;
  _buildUI();
}

void Screen_Splash::_buildUI() {
  _loadLayout(kLayout);
}

// Without the layout the logos still take their time, unseen.
void Screen_Splash::_finishedLoadingWidgets(void*) {
  _checkLogoFiles(mLogoIndex);
}

void Screen_Splash::_checkLogoFiles(int index) {
  Orvane::PropertyList keys;
  keys.setValueForKey(kIndexKey, Orvane::Property(index));
  Orvane::FileManager::getInstancePtr()->fileExists(
      logoPath(index),
      Orvane::GuardedMemberCallback<Screen_Splash>::create(mGuard, &Screen_Splash::_fileExistsCallback), keys,
      Orvane::FileManager::PP_TryPlatformTags);
}

void Screen_Splash::_fileExistsCallback(void* result) {
  const auto* answer = static_cast<Orvane::FileManager::FileExistsCallbackParameters*>(result);
  if (answer == nullptr || !answer->exists) {
    _nextScreen();
    return;
  }
  if (Orvane::Widget_Label* logo = widgetAs<Orvane::Widget_Label>(mWidgetMgr, W_Logo, Orvane::WT_LABEL))
    logo->setBGTexture(Orvane::TextureManager::getManager()->getTexture(
        answer->path, Orvane::SharedPtr<Orvane::Callback>(), Orvane::FileManager::PP_TryPlatformTags, false));
  mFadingIn = true;
  mHoldTimer = 0;
  mFadeTimer = 0;
}

void Screen_Splash::_nextScreen() {
  // Asked from enter, before the stack holds this screen, a pop of all would leave it under the
  // title: the first update asks again.
  if (Orvane::ScreenManager::getScreenWithName(mName) != this) {
    mNextScreenDue = true;
    return;
  }
  mNextScreenDue = false;
  Orvane::PropertyList keys;
  keys.setValueForKey("FirstLaunch", Orvane::Property(mFirstLaunch ? 1 : 0));
  ScreenSettings::goIntroTitle(keys);
}

void Screen_Splash::_setLogoFade(float fade) {
  if (Orvane::Widget_Label* logo = widgetAs<Orvane::Widget_Label>(mWidgetMgr, W_Logo, Orvane::WT_LABEL))
    logo->mFade = fade;
}

void Screen_Splash::update(float elapsedSeconds, bool) {
  mWidgetMgr->update(elapsedSeconds);
  // Retries a departure that _nextScreen put off; if the stack still lacks this screen, the flag
  // is set again and the next frame tries once more.
  if (mNextScreenDue) _nextScreen();
  if (mFadingIn) {
    if (mFadeTimer >= kFadeLength) {
      mFadingIn = false;
      _setLogoFade(1.0f);
    } else {
      mFadeTimer += elapsedSeconds;
      // The timer doubles as the fade value because kFadeLength is 1: 0.25 seconds in, the fade is
      // 0.25. Another length would need a division here and in the fade-out.
      _setLogoFade(mFadeTimer);
    }
  } else if (mFadingOut) {
    if (mFadeTimer >= kFadeLength) {
      mFadingOut = false;
      _setLogoFade(0);
      // After logo 0 has faded out, the next question is for splash_logo_1.png.
      ++mLogoIndex;
      _checkLogoFiles(mLogoIndex);
    } else {
      mFadeTimer += elapsedSeconds;
      _setLogoFade(1.0f - mFadeTimer);
    }
  } else {
    mHoldTimer += elapsedSeconds;
    if (mHoldTimer > kHoldLength) {
      mFadingOut = true;
      mFadeTimer = 0;
    }
  }
}

void Screen_Splash::draw(int layer) {
  if (layer == DL_Widgets) _drawWidgets();
}

}  // namespace Zelvo
