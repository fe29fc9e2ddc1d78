/*
 * Plays a show whose file and soundtrack are both requested in loadPropertyList and arrive through
 * callbacks bound to the shared cell mSelf. The file answer clears the loaded skeleton actors and
 * initialises the show, enter starts it, and update advances it until it reports its end. That end
 * and a tap during the skip prompt both go through _leave, which picks the next screen from
 * mNextScreen and the two intro flags. The back key takes its own route to the level select.
 */
#include "screens/meta/Screen_PuppetShow.h"

#include <GLES/gl.h>

#include <vector>

#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Containers/GuardedMemberCallback.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Canvas.h"
#include "Graphics/GraphicsGL.h"
#include "IO/FileManager.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/ScreenManager.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/NotificationSingleton.h"
#include "Sound/SoundManager.h"
#include "Utilities/Logger.h"
#include "game/ZC.h"

namespace Zelvo {

const char* const Screen_PuppetShow::kIntroShow = "/PuppetShows/intro_01.ps";

// A negative mSkipTimer means no prompt is up, and a negative mSoundtrackGroup means exit has no
// sound group to free.
Screen_PuppetShow::Screen_PuppetShow()
    : QSScreen(ST_PuppetShow),
      mSkipTimer(-1),
      mFinished(false),
      mNextScreen(ST_LevelSelect),
      mSoundtrackGroup(-1),
      mPackIntro(false),
      mIntroStory(false),
      mLeaving(false),
      mSelf(new Screen_PuppetShow*(this)) {}

// The callbacks hold the same cell, so blanking it lets an answer that arrives after destruction
// find no screen.
Screen_PuppetShow::~Screen_PuppetShow() {
  *mSelf = nullptr;
}

void Screen_PuppetShow::loadPropertyList(const Orvane::PropertyList& list) {
  std::string file;
  // A missing key is only logged: the empty path still goes to fileExists, and a negative answer
  // there opens the chapter select.
  if (const Orvane::Property* path = list.getValueForKey("PuppetShowFile"))
    file = path->asString();
  else
    Orvane::Logger::printf("PuppetShow", Orvane::Logger::ERROR, "opened without a PuppetShowFile\n");
  if (const Orvane::Property* next = list.getValueForKey("NextScreen")) mNextScreen = next->asInt();
  if (const Orvane::Property* group = list.getValueForKey("SoundtrackID")) mSoundtrackGroup = group->asInt();
  if (GameSettings::mAtPreoff) {
    mPackIntro = true;
    // Copied now, so _leave uses the level that was set when this show was opened.
    mLevelAfterPackIntro = GameSettings::mLevelAfterPreoff;
  }
  if (GameSettings::mAtIntroStroy) mIntroStory = true;
  // The key's presence decides, not the group's value; without it mSoundtrackGroup keeps -1.
  if (list.keyExists("SoundtrackID"))
    Orvane::SoundManager::getInstancePtr()->newSoundFromGroup(
        mSoundtrackGroup,
        Orvane::GuardedMemberCallback<Screen_PuppetShow>::create(mSelf, &Screen_PuppetShow::_gotSoundtrack),
        Orvane::PropertyList());
  Orvane::FileManager::getInstancePtr()->fileExists(
      file, Orvane::GuardedMemberCallback<Screen_PuppetShow>::create(mSelf, &Screen_PuppetShow::_fileExists),
      Orvane::PropertyList(), Orvane::FileManager::PP_TryPlatformTags);
}

void Screen_PuppetShow::_gotSoundtrack(void* params) {
  const auto* loaded = static_cast<Orvane::SoundManager::GroupSoundLoadedParameters*>(params);
  // Held twice: the screen needs it to stop the sound in exit, the show gets its own reference.
  mSoundtrack = loaded->instance;
  mShow.mSoundtrack = loaded->instance;
}

// The show's puppets replace the characters other screens loaded; those load theirs again.
void Screen_PuppetShow::_fileExists(void* params) {
  const auto* found = static_cast<Orvane::FileManager::FileExistsCallbackParameters*>(params);
  if (!found->exists) {
    ScreenSettings::goChapterSelect(false, Orvane::PropertyList());
    return;
  }
  Orvane::CharacterManager* characters = Orvane::CharacterManager::getInstancePtr();
  // The ids are collected first, because removing an actor while walking the collection could
  // invalidate the loop's iterator.
  std::vector<int> ids;
  for (const auto& actor : characters->getSkeletonActors()) ids.push_back(actor.first);
  for (int id : ids) characters->removeSkeletonActorWithID(id);
  // Uses the path from the answer, since the lookup may try platform tags and settle on another
  // name than the one asked for.
  mShow.init(found->path);
}

void Screen_PuppetShow::enter() {
  _buildUI();
  mShow.start();
  Orvane::SoundManager* sound = Orvane::SoundManager::getInstancePtr();
  sound->stopMusic();
  if (GameSettings::musicOn) sound->setMusicVolume(ZC::MUSIC_VOL);
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(MSG_CATEGORY_GAME, MSG_HIDE_ADS, Orvane::PropertyList()));
}

void Screen_PuppetShow::_buildUI() {
  _loadLayout(layoutPath("PuppetShow", ""));
}

void Screen_PuppetShow::exit() {
  if (mSoundtrack) mSoundtrack->stop();
  // The screen's reference is dropped before the group it came from is freed.
  mSoundtrack = Orvane::SharedPtr<Orvane::SoundEffectInstance>();
  if (mSoundtrackGroup >= 0) Orvane::SoundManager::getInstancePtr()->freeGroup(mSoundtrackGroup, true);
}

void Screen_PuppetShow::beingStacked() {
  QSScreen::beingStacked();
  mShow.pause();
}

void Screen_PuppetShow::regainedTop() {
  mShow.resume();
}

void Screen_PuppetShow::update(float elapsedSeconds, bool /*isTopScreen*/) {
  mWidgetMgr->update(elapsedSeconds);
  // The show keeps returning false after its end, and some states leave this screen open, so
  // mFinished limits the automatic _leave to one call.
  if (!mShow.update(elapsedSeconds) && !mFinished) {
    mFinished = true;
    _leave();
  }
  if (mSkipTimer > 0) {
    // With 0.03 left, a frame of 0.05 seconds gives -0.02: the prompt goes away and the next tap
    // counts as a first one again.
    mSkipTimer -= elapsedSeconds;
    if (mSkipTimer <= 0) _showPrompt(false);
  }
}

void Screen_PuppetShow::_leave() {
  const int next = mNextScreen;
  // The order sets the precedence: ST_Story wins over both intro flags, and the intro story over
  // the pack intro.
  if (next == ST_Story) {
    ScreenSettings::goStory(Orvane::PropertyList());
  } else if (mIntroStory) {
    if (next == ST_MainMenu) ScreenSettings::goMainMenu(true);
  } else if (mPackIntro) {
    if (next == ST_Game) GameSettings::goPlayLevel(mLevelAfterPackIntro, false, -1);
  } else if (next == ST_WorldSelect) {
    ScreenSettings::goChapterSelect(false, Orvane::PropertyList());
  }
  if (!mIntroStory) return;
  mIntroStory = false;
  GameSettings::mAtIntroStroy = false;
}

void Screen_PuppetShow::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret,
                                    Orvane::Widget*) {
  if (widgetId == W_Restart) {
    // Only the file key is passed, so the new screen keeps its default next screen and asks for no
    // soundtrack.
    Orvane::PropertyList keys;
    keys.setValueForKey("PuppetShowFile", Orvane::Property(kIntroShow));
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::pushScreen(ST_PuppetShow, keys);
    Orvane::ScreenManager::commitScreenChanges();
    return;
  }
  if (widgetId != W_Canvas) return;
  if (ret.int1 == Orvane::Widget_Canvas::G_TAP) {
    if (mSkipTimer < 0) {
      mSkipTimer = kPromptSeconds;
      _showPrompt(true);
    } else {
      _leave();
    }
  } else if (ret.int1 == Orvane::Widget_Canvas::G_DRAG) {
    // The camera refuses the change while one of its moves runs.
    mShow.mCamera.changePosition(Orvane::Vector2(-ret.float1, ret.float2));
  }
}

void Screen_PuppetShow::backKeyPressed() {
  if (mLeaving) return;
  mLeaving = true;
  NotificationSingleton::getInstancePtr()->hideSubtitle();
  ScreenSettings::goLevelSelect(false);
}

// The show's pictures are drawn with premultiplied alpha.
void Screen_PuppetShow::draw(int layer) {
  Orvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (layer != DL_Widgets) return;
  // The show is drawn first so that the widgets, the skip prompt among them, lie on top of it.
  mShow.draw();
  _drawWidgets();
}

void Screen_PuppetShow::_showPrompt(bool visible) {
  if (Orvane::Widget* prompt = mWidgetMgr->getWidget(W_SkipPrompt)) prompt->mVisible = visible;
}

}  // namespace Zelvo
