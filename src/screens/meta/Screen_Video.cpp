/*
 * Plays a movie by broadcasting messages and lets the player skip it with two taps. The properties
 * must be loaded before enter, which builds the widgets and starts the movie at once. The first
 * tap shows a prompt, and update then runs its slide-in, hold and slide-out while sending the
 * current shrink height each frame. A tap while the prompt is up and the message that the movie
 * has finished both lead to progressToNextScreen, which acts once and picks the screen to open.
 */
#include "screens/meta/Screen_Video.h"

#include <algorithm>

#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Canvas.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/Textures/TextureManager.h"
#include "Math/Rect.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/ScreenManager.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/ScreenCoord.h"
#include "Utilities/StringHelper.h"

namespace Zelvo {

namespace {
// Sends in the same category this screen listens to, which is why messageRx has to choose by
// message id.
void send(int id, const Orvane::PropertyList& keys) {
  Orvane::BroadcastManager::getInstancePtr()->messageTx(Orvane::Message(MSG_CATEGORY_GAME, id, keys));
}

Orvane::SharedPtr<Orvane::Texture> texture(const char* path) {
  return Orvane::TextureManager::getManager()->getTexture(path, Orvane::SharedPtr<Orvane::Callback>(),
                                                          Orvane::FileManager::PP_TryPlatformTags, false);
}

// Adds dt to a slide's clock, held at the slide's length; true when the slide has run out.
bool advanceSlide(float& time, float elapsedSeconds) {
  const float sum = time + elapsedSeconds;
  time = std::min(sum, Screen_Video::kSlideSeconds);
  return sum >= Screen_Video::kSlideSeconds;
}
}  // namespace

Screen_Video::Screen_Video()
    : QSScreen(ST_Video),
      MessageReceiver(MSG_CATEGORY_GAME),
      mPackIndex(0),
      mPromptShown(false),
      mShrinkHeight(0),
      mShrinkTarget(0),
      mSlideInRunning(false),
      mSlideInTime(0),
      mSlideOutRunning(false),
      mSlideOutTime(0),
      mHoldRunning(false),
      mHoldTime(0),
      mNextScreen(-1),
      mResumeAllowed(true) {}

void Screen_Video::loadPropertyList(const Orvane::PropertyList& list) {
  if (const Orvane::Property* url = list.getValueForKey("MovieURL")) mMovieURL = url->asString();
  if (const Orvane::Property* level = list.getValueForKey("NextLevelName"))
    mNextLevelName = level->asString();
  // Keys left out keep the constructor's values, so mNextScreen stays -1 and the choice on leaving
  // falls to the level name or the pack index.
  if (const Orvane::Property* pack = list.getValueForKey("PackIndex")) mPackIndex = pack->asInt();
  if (const Orvane::Property* next = list.getValueForKey("NextScreen")) mNextScreen = next->asInt();
}

void Screen_Video::enter() {
  _sendAnimationEvent("animation_start");
  _buildUI();
  mShrinkHeight = 1.0f;
  Orvane::SoundManager::getInstancePtr()->stopMusic();
  send(MSG_HIDE_ADS, Orvane::PropertyList());
}

void Screen_Video::_buildUI() {
  const Orvane::Vector2 size = Orvane::ScreenCoord::sScreenSize;
  const Orvane::Vector2 centre = size * 0.5f;
  auto* canvas = new Orvane::Widget_Canvas(W_Canvas, centre, size);
  auto* backdrop = new Orvane::Widget_Label(W_Backdrop, centre, size, texture("/Zelvo/Textures/black.webp"));
  auto* prompt = new Orvane::Widget_Label(W_Prompt, Orvane::Vector2(0.5f * size.x, 0.96f * size.y),
                                          Orvane::Vector2(0.95f * size.x, kPromptBand * size.y),
                                          texture("/Zelvo/Textures/transparent_black.webp"),
                                          Orvane::TextManager::getString("CINEMATIC_SKIP_PROMPT"), "normal",
                                          0.05f, 0.05f, 0.2f, 0.2f, Orvane::Widget_Label::VA_CENTRE,
                                          Orvane::Widget_Label::HA_CENTRE);
  prompt->mTextColor = Orvane::Color(255, 255, 255, 255);
  prompt->setLayer(6);
  // The slide-in heads for the prompt's own height in pixels, so the two must keep using the same
  // kPromptBand.
  mShrinkTarget = kPromptBand * size.y;
  prompt->mVisible = false;
  mWidgetMgr->addWidget(canvas, 5);
  mWidgetMgr->addWidget(backdrop, 0);
  mWidgetMgr->addWidget(prompt, 6);
  playMovie(mMovieURL);
}

void Screen_Video::playMovie(std::string url) {
  const Orvane::Vector2 size = Orvane::ScreenCoord::sScreenSize;
  Orvane::PropertyList keys;
  keys.setValueForKey(KEY_MOVIE_URL, Orvane::Property(url));
  // Both sizes are cut to whole pixels: a 1080 by 1921 screen gives 1080 and 864, from 864.45.
  keys.setValueForKey(KEY_RECT,
                      Orvane::Property(Orvane::Rect(0, 0, static_cast<float>(static_cast<int>(size.x)),
                                                    static_cast<float>(static_cast<int>(0.45f * size.y)))));
  keys.setValueForKey(KEY_LOOP, Orvane::Property(0));
  send(MSG_PLAY_MOVIE, keys);
}

void Screen_Video::exit() {
  send(MSG_STOP_MOVIE, Orvane::PropertyList());
}

void Screen_Video::update(float elapsedSeconds, bool /*isTopScreen*/) {
  mWidgetMgr->update(elapsedSeconds);
  _stepPrompt(elapsedSeconds);
  Orvane::PropertyList shrink;
  shrink.setValueForKey(KEY_SHRINK_HEIGHT, Orvane::Property(mShrinkHeight));
  send(MSG_SHRINK_MOVIE, shrink);
  // Sent every frame until progressToNextScreen clears the flag, so that no resume follows once
  // the screen is leaving.
  if (mResumeAllowed) send(MSG_RESUME_MOVIE, Orvane::PropertyList());
}

// A phase that ends in a frame hands the rest of that frame to the next phase.
void Screen_Video::_stepPrompt(float elapsedSeconds) {
  if (mSlideInRunning) {
    if (advanceSlide(mSlideInTime, elapsedSeconds)) {
      mSlideInRunning = false;
      mSlideInTime = 0;
      mHoldRunning = true;
    } else {
      // Closes a share of the remaining gap, and the share grows with the slide's clock. When time
      // times rate is 0.1, a height of 1 with a target of 101 becomes 11.
      mShrinkHeight += (mShrinkTarget - mShrinkHeight) * mSlideInTime * kSlideRate;
    }
  }
  if (mHoldRunning) {
    // The frame that ends the slide-in also lands here and counts in full, so with a frame of 0.02
    // seconds the hold starts at 0.02.
    mHoldTime += elapsedSeconds;
    if (mHoldTime > kHoldSeconds) {
      mHoldRunning = false;
      mHoldTime = 0;
      mSlideOutRunning = true;
    }
  }
  if (!mSlideOutRunning) return;
  if (advanceSlide(mSlideOutTime, elapsedSeconds)) {
    mSlideOutRunning = false;
    mSlideOutTime = 0;
    _setPromptVisible(false);
  } else {
    mShrinkHeight -= mShrinkHeight * mSlideOutTime * kSlideRate;
  }
}

void Screen_Video::handleEvent(int, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget*) {
  if (mLeaving || ret.int1 != Orvane::Widget_Canvas::G_TAP) return;
  // The prompt counts as shown from the first tap until the slide-out ends, so a second tap in any
  // of the three phases skips the movie. After that, a tap brings the prompt back.
  if (!mPromptShown) {
    _setPromptVisible(true);
    mSlideInRunning = true;
    return;
  }
  // Must go out before progressToNextScreen, which clears mAtIntroStroy; afterwards a skipped
  // intro would be reported under a pack number.
  _sendAnimationEvent("animation_skip");
  progressToNextScreen(nullptr);
}

bool Screen_Video::messageRx(const Orvane::Message& message) {
  if (message.mId != MSG_MOVIE_FINISHED) return false;
  progressToNextScreen(nullptr);
  return true;
}

void Screen_Video::progressToNextScreen(void*) {
  if (mLeaving) return;
  mLeaving = true;
  GameSettings::mAtIntroStroy = false;
  _setPromptVisible(false);
  mResumeAllowed = false;
  // Comes before the next screen is opened, since a later pop would remove that one too.
  Orvane::ScreenManager::popAllScreens();
  // A main menu or story request wins over a level name. Any other value of mNextScreen is passed
  // over, and without a level name the chapter list opens: mPackIndex 2 sends 3.
  if (mNextScreen == ST_MainMenu) {
    ScreenSettings::goMainMenu(true);
  } else if (mNextScreen == ST_Story) {
    ScreenSettings::goStory(Orvane::PropertyList());
  } else if (!mNextLevelName.empty()) {
    GameSettings::goPlayLevel(mNextLevelName, true, -1);
  } else {
    Orvane::PropertyList keys;
    keys.setValueForKey("DollyToPackIndex", Orvane::Property(mPackIndex + 1));
    ScreenSettings::goChapterSelect(false, keys);
  }
}

void Screen_Video::draw(int layer) {
  if (layer != DL_Background) _drawWidgets();
}

void Screen_Video::_setPromptVisible(bool visible) {
  mPromptShown = visible;
  // The flag above is set even when the widget is absent, so the two-tap rule does not depend on
  // the look-up.
  if (Orvane::Widget* prompt = mWidgetMgr->getWidget(W_Prompt)) prompt->mVisible = visible;
}

void Screen_Video::_sendAnimationEvent(const char* action) {
  Orvane::PropertyList event;
  event.setValueForKey("method", Orvane::Property("game_action"));
  // Packs are reported counting from 1, so index 0 becomes "1" and stays distinct from the intro's
  // "0".
  event.setValueForKey(
      "context",
      Orvane::Property(GameSettings::mAtIntroStroy
                           ? std::string("0")
                           : Orvane::StringHelper::intToStr(GameSettings::currentLevelPackIndex + 1)));
  event.setValueForKey("action", Orvane::Property(action));
  send(MSG_ANALYTICS_EVENT, event);
}

}  // namespace Zelvo
