// Suspension and return, memory warnings, the headphone rule, the accelerometer and the rotation
// rules.
#include "settings/GameSettings.h"
#include "Graphics/GraphicsGL.h"
#include "Graphics/Textures/TextureManager.h"
#include "ScreenManagement/ScreenManager.h"
#include "game/ScreenTypes.h"
#include "screens/NotificationSingleton.h"
#include "screens/ingame/Screen_Game.h"
#include "Sound/SoundManager.h"
#include "Utilities/Logger.h"
#include "Utilities/PropertyList.h"
#include "services/GameCenterClient.h"
#include "shell/AudioRoute.h"
#include "shell/DeviceHelpers.h"
#include "shell/EAGLView.h"
#include "shell/FacebookManager.h"
#include "shell/ZelvoGameViewController.h"

namespace ZelvoPlatform {

typedef ZelvoGameViewController VC;

namespace {

const char* const kSpeakerRoute = "Speaker";
const char* const kHeadphoneRoute = "Headphone";

// The in-game screen on top, when it is there.
Zelvo::Screen_Game* levelOnTop() {
  Orvane::GameScreen* top = Orvane::ScreenManager::peekTop();
  if (top == nullptr || top->mName != Zelvo::ST_Game) return nullptr;
  return static_cast<Zelvo::Screen_Game*>(top);
}

}  // namespace

void VC::suspended() {
  if (mIsSuspended) return;
  Orvane::SoundManager::getInstancePtr()->setAllPaused(true);
  stopAnimation();
  suspendMovie();
  // Fingers down when the window lost them never lift.
  if (view != nullptr) view->touchesCancelled(nullptr, 0);
  const Zelvo::Screen_Game* level = levelOnTop();
  if (level != nullptr && !level->didPushLevelResultsScreen()) {
    Orvane::PropertyList flags;
    flags.setValueForKey("IsBonus", Orvane::Property(Zelvo::GameSettings::currentLevelIsBonus ? 1 : 0));
    flags.setValueForKey("IsSecret", Orvane::Property(Zelvo::GameSettings::currentLevelIsSecret ? 1 : 0));
    flags.setValueForKey("IsWeekly", Orvane::Property(Zelvo::GameSettings::currentLevelIsLOTW ? 1 : 0));
    Orvane::ScreenManager::pushScreen(Zelvo::ST_MenuOverlay, flags);
    Orvane::ScreenManager::commitScreenChanges();
  }
  // The first bind after the return must reach GL, which may hand out the same names again.
  Orvane::GraphicsGL::getState().mFramebuffer = -1;
  mIsSuspended = true;
}

void VC::backFromSuspension() {
  if (!mIsSuspended) return;
  mIsSuspended = false;
  resumeMovie();
  if (gameCenterManager != nullptr) gameCenterManager->authenticateLocalPlayer();
  if (facebookManager) facebookManager->authenticateSession();
  Orvane::SoundManager* sound = Orvane::SoundManager::getInstancePtr();
  if (!sound->isInitialized()) Zelvo::GameSettings::reinitializeSoundManager();
  if (sound->updateMusicMuteStatus()) {
    sound->setAllPaused(true);
    delayMusicResume();
  } else {
    sound->setAllPaused(false);
  }
  if (view != nullptr) view->clearFramebuffer();
}

// The stack unpauses the sounds once the other audio stops, whatever the music switch says:
// with the switch off nothing else would ever unpause them.
void VC::delayMusicResume() {
  Orvane::ScreenManager::mSystemMusicIsPlaying = true;
}

void VC::regainedForeground() {
  Orvane::SoundManager* sound = Orvane::SoundManager::getInstancePtr();
  sound->updateMusicMuteStatus();
  Orvane::GameScreen* top = Orvane::ScreenManager::peekTop();
  if (top == nullptr) return;
  const Zelvo::Screen_Game* level = levelOnTop();
  if (level == nullptr) {
    sound->setAllPaused(false);
    return;
  }
  if (level->didPushLevelResultsScreen()) return;
  sound->setAllPaused(true);
  if (Zelvo::NotificationSingleton::instanceExists())
    Zelvo::NotificationSingleton::getInstancePtr()->hideSubtitle();
}

// A desktop has no base view controller to pass the warning to; what it would release (the
// view, when off screen) never is.
void VC::didReceiveMemoryWarning() {
  Orvane::TextureManager::getManager()->memoryWarning(true);
  Orvane::SoundManager::getInstancePtr()->optimize(true);
  if (Zelvo::GameSettings::isTakingScreenShot) return;
  // Whoever still shows the capture (the post dialog) keeps its own share of the pixels.
  screenShot = CapturedImage();
  screenShotBuffer.reset();
}

void VC::addHeadPhoneListener(AudioRoute* route) {
  if (audioRoute != nullptr) audioRoute->setChangeListener(nullptr);
  audioRoute = route;
  if (route == nullptr) return;
  preAudioRouteState = route->currentRoute();
  route->setChangeListener([this](const std::string& newRoute) { audioRouteChanged(newRoute); });
}

// Only pulling the headphones out during a movie moves it: it goes on a second earlier.
void VC::audioRouteChanged(const std::string& route) {
  if (route != kSpeakerRoute || !movieViewShown() || preAudioRouteState != kHeadphoneRoute) return;
  setMovieTime();
  setRestartMovie(true);
  resumeMovie();
  preAudioRouteState = route;
}

void VC::accelerometerDidAccelerate(double x, double y, double z) {
  const float sign = interfaceOrientation == IO_PortraitUpsideDown ? -1.0f : 1.0f;
  Orvane::ScreenManager::accelerometerChanged(sign * static_cast<float>(x), static_cast<float>(y),
                                              static_cast<float>(z));
}

bool VC::shouldAutorotate() const {
  return Zelvo::GameSettings::AllowDeviceRotation != 0;
}

bool VC::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) {
  if (!Zelvo::GameSettings::AllowDeviceRotation) return false;
  const bool accepted =
      orientation == IO_Portrait || (orientation == IO_PortraitUpsideDown && DeviceHelpers::isIpad());
  if (!accepted) return false;
  Zelvo::GameSettings::CurrentDeviceOrientation = orientation == IO_Portrait ? 0 : 1;
  return true;
}

unsigned VC::supportedInterfaceOrientations() {
  unsigned mask = 0;
  for (const InterfaceOrientation orientation :
       {IO_LandscapeRight, IO_LandscapeLeft, IO_Portrait, IO_PortraitUpsideDown}) {
    if (shouldAutorotateToInterfaceOrientation(orientation)) mask |= 1u << orientation;
  }
  return mask;
}

void VC::displayOrientationChanged(InterfaceOrientation orientation) {
  if (shouldAutorotate() && shouldAutorotateToInterfaceOrientation(orientation))
    interfaceOrientation = orientation;
  if (keyWindow) keyWindow->post(ViewWindow::N_DeviceOrientationDidChange);
}

}  // namespace ZelvoPlatform
