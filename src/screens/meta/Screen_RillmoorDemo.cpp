/*
 * Runs two flows that meet in the widgets: the opening and closing animation, and the download.
 * Once the layout has loaded, a TransitionInfo is stored for each widget found, and update plays
 * these entries by counting timeLeft down; closing rewinds the same entries with entering cleared.
 * The download button only sends a network query, and the reply in messageRx starts the transfer,
 * whose progress and failure messages come back the same way. mDownloadRequested stops a second
 * request, and mIsClosing stops a second close.
 */
#include "screens/meta/Screen_RillmoorDemo.h"

#include <GLES/gl.h>

#include <cmath>

#include "Containers/GuardedMemberCallback.h"
#include "game/GameMessages.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_ProgressBar.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GraphicsGL.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/ScreenManager.h"
#include "ScreenManagement/Transition.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/ScreenProjection.h"
#include "screens/Screen_Dialogue.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/ScreenCoord.h"
#include "Utilities/StringHelper.h"
#include "game/ZC.h"

namespace Zelvo {

bool downloading = false;

namespace {
const float kTransitionLength = 0.5f;
const float kHalfPi = 1.57079632679f;
const float kScreenRillmoorDemoPi = 3.14159265359f;
const int kNetworkErrorSoundGroup = 12;
const unsigned int kFadeTransition = 1;
// The last layer of the first batch, which the second draws again.
const int kSplitLayer = 4;
const char* const kLocTextureKey = "loc_texture";

// Messages go out in the same category this screen receives, but under ids that messageRx does not
// handle.
void demoBroadcast(int id, const Orvane::PropertyList& keys = Orvane::PropertyList()) {
  Orvane::BroadcastManager::getInstancePtr()->messageTx(Orvane::Message(MSG_CATEGORY_GAME, id, keys));
}

// c - trunc(p * c) on every channel.
Orvane::Color faded(const Orvane::Color& color, float p) {
  // A channel of 200 at p = 0.25 becomes 200 - 50 = 150; p = 1 gives 0 and p = 0 leaves the colour
  // alone. Alpha shrinks together with the colour, as the premultiplied blending set in draw
  // requires.
  auto channel = [p](int c) { return c - static_cast<int>(p * static_cast<float>(c)); };
  return Orvane::Color(channel(color.r), channel(color.g), channel(color.b), channel(color.a));
}
}  // namespace

Screen_RillmoorDemo::Screen_RillmoorDemo()
    : QSScreen(ST_RillmoorDemo),
      MessageReceiver(MSG_CATEGORY_GAME),
      mDownloadRequested(false),
      mIsClosing(false),
      mHasEntered(false),
      mGuard(new Screen_RillmoorDemo*(this)) {}

Screen_RillmoorDemo::~Screen_RillmoorDemo() {
  *mGuard = nullptr;
}

void Screen_RillmoorDemo::enter() {
  // draw shows no widgets until this is set.
  mHasEntered = true;
  _buildUI();
}

void Screen_RillmoorDemo::_buildUI() {
  _loadLayout(kLayoutPath);
}

void Screen_RillmoorDemo::_finishedLoadingWidgets(void* result) {
  // After a failed load mTransitions stays empty, so update has nothing to animate.
  if (!_layoutLoaded(result)) return;
  _localisePicture();
  auto* body = static_cast<Orvane::Widget_Label*>(mWidgetMgr->getWidget(W_Body));
  if (body != nullptr && body->mWidgetType == Orvane::WT_LABEL) ScreenSettings::wrapTextInLabel(body, 1.0f);
  // The progress bar and spinner stay hidden until a download starts, but still get transitions,
  // because _buildTransitions does not look at visibility.
  _setVisible(W_Progress, false);
  _setVisible(W_Spinner, false);
  _buildTransitions();
}

// An empty result means the layout's own picture is kept, which is the case for Dutch as well as
// English. Castilian Spanish shares the variant of the other Spanish.
std::string Screen_RillmoorDemo::pictureLanguageCode() {
  const std::string code = Orvane::TextManager::getISOCodeForCurrentLanguage();
  if (code == Orvane::TextManager::getISOCodeForLanguage(Orvane::ENGLISH_NTSC) ||
      code == Orvane::TextManager::getISOCodeForLanguage(Orvane::DUTCH))
    return "";
  if (code == Orvane::TextManager::getISOCodeForLanguage(Orvane::CASTILIANSPANISH))
    return Orvane::TextManager::getISOCodeForLanguage(Orvane::SPANISH_NTSC);
  return code;
}

void Screen_RillmoorDemo::_localisePicture() {
  auto* picture = static_cast<Orvane::Widget_Label*>(mWidgetMgr->getWidget(W_Picture));
  if (picture == nullptr || picture->mWidgetType != Orvane::WT_LABEL || !picture->mBGTexture) return;
  const std::string code = pictureLanguageCode();
  if (code.empty()) return;
  const std::string name = picture->mBGTexture->getFileName();
  // The code is joined to the stem with a hyphen, ahead of the extension. The plain picture stays
  // in place unless this variant is found.
  const std::string variant =
      Orvane::StringHelper::removeExtension(name) + "-" + code + Orvane::StringHelper::getExtension(name);
  Orvane::PropertyList keys;
  // The key travels with the request and returns in userData, where the callback uses it to
  // recognise a picture lookup.
  keys.setValueForKey(kLocTextureKey, Orvane::Property(1));
  Orvane::FileManager::getInstancePtr()->fileExists(
      variant,
      Orvane::GuardedMemberCallback<Screen_RillmoorDemo>::create(mGuard,
                                                                 &Screen_RillmoorDemo::_fileExistsCallback),
      keys);
}

void Screen_RillmoorDemo::_fileExistsCallback(void* result) {
  const auto* answer = static_cast<const Orvane::FileManager::FileExistsCallbackParameters*>(result);
  if (answer == nullptr || !answer->exists) return;
  if (answer->userData == nullptr || !answer->userData->keyExists(kLocTextureKey)) return;
  // Looked up afresh, so that no widget pointer has to stay valid while the answer is awaited.
  auto* picture = static_cast<Orvane::Widget_Label*>(mWidgetMgr->getWidget(W_Picture));
  if (picture == nullptr || picture->mWidgetType != Orvane::WT_LABEL) return;
  picture->setBGTexture(Orvane::TextureManager::getManager()->getTexture(
      answer->path, Orvane::SharedPtr<Orvane::Callback>(), Orvane::FileManager::PP_TryPlatformTags, false));
}

Orvane::Vector2 Screen_RillmoorDemo::awayPosition(const Orvane::Vector2& position,
                                                  const Orvane::Vector2& size,
                                                  const Orvane::Vector2& screen) {
  // On a 1000 x 600 screen a 200 x 100 widget at x = 300 waits at x = -200, and one at x = 600
  // waits at x = 1200. Between 450 and 550 it counts as centred and moves vertically: y = 200 goes
  // to -100, y = 400 to 700. The other coordinate is kept, so the slide is straight.
  if (position.x < 0.45f * screen.x) return Orvane::Vector2(-size.x, position.y);
  if (position.x > 0.55f * screen.x) return Orvane::Vector2(screen.x + size.x, position.y);
  if (position.y < 0.5f * screen.y) return Orvane::Vector2(position.x, -size.y);
  return Orvane::Vector2(position.x, screen.y + size.y);
}

void Screen_RillmoorDemo::_buildTransitions() {
  // Ids may have gaps, and the highest id itself is included.
  for (int id = 0; id <= mWidgetMgr->getHighestId(); ++id) {
    Orvane::Widget* widget = mWidgetMgr->getWidget(id);
    if (widget == nullptr) continue;
    TransitionInfo info;
    info.duration = kTransitionLength;
    // Taken before the first animation step, while the widget still stands where the layout put
    // it; every later position is computed from it.
    info.homePos = widget->getLocalPosition();
    if (id == W_Fade || id == W_Body || id == W_Badge) {
      info.types.push_back(TT_FADE);
      if (widget->mWidgetType == Orvane::WT_LABEL) {
        const auto* label = static_cast<const Orvane::Widget_Label*>(widget);
        if (label->mBGTexture) info.colorA = label->mBGColor;
        if (!label->mText.empty()) info.colorB = label->mTextColor;
      }
      if (id == W_Badge) info.types.push_back(TT_SCALE);
    } else {
      info.types.push_back(TT_SLIDE);
      const Orvane::Vector2 scale = widget->getWorldScale();
      // The base size times the world scale gives the scaled size that awayPosition expects.
      const Orvane::Vector2 size(widget->mBaseSize.x * scale.x, widget->mBaseSize.y * scale.y);
      info.awayPos = awayPosition(info.homePos, size, Orvane::ScreenCoord::sScreenSize);
    }
    // With the full time left and entering set, the first update starts from the away position or
    // from full transparency.
    info.timeLeft = info.duration;
    info.entering = true;
    mTransitions[widget] = info;
  }
}

void Screen_RillmoorDemo::update(float elapsedSeconds, bool isTopScreen) {
  // Everything stands still while another screen is on top, such as the network error dialogue;
  // the animation then carries on where it stopped.
  if (!isTopScreen) return;
  mWidgetMgr->update(elapsedSeconds);
  if (downloading) {
    Orvane::Widget* spinner = mWidgetMgr->getWidget(W_Spinner);
    // The step is added per update and not scaled by the elapsed time, so the turning speed
    // follows the frame rate.
    if (spinner != nullptr) spinner->applyAngleOffset(SPINNER_STEP);
  }
  // A false result means _animate has emptied mTransitions, so the loop must end without touching
  // its iterator again.
  for (auto& entry : mTransitions)
    if (!_animate(entry.second, entry.first, elapsedSeconds)) return;
}

bool Screen_RillmoorDemo::_animate(TransitionInfo& info, Orvane::Widget* widget, float elapsedSeconds) {
  // Tested before the time is reduced, so the frame that reaches zero is still applied below and
  // puts the widget exactly at its end state.
  if (info.timeLeft <= 0.0f) {
    if (!mIsClosing) return true;
    // info refers to an element of this map and must not be used after this line.
    mTransitions.clear();
    Orvane::ScreenManager::popScreen(false);
    Orvane::ScreenManager::commitScreenChanges();
    return false;
  }
  info.timeLeft -= elapsedSeconds;
  float r = info.timeLeft > 0.0f ? info.timeLeft / info.duration : 0.0f;
  if (r > 1.0f) r = 1.0f;
  // p is the distance from the resting state: 0 at home and opaque, 1 away or transparent. With
  // 0.125 of 0.5 seconds left, r is 0.25, so an entering widget has p = 0.25 and a leaving one p =
  // 0.75.
  const float p = info.entering ? r : 1.0f - r;
  for (TransitionType type : info.types) {
    if (type == TT_FADE) {
      const Orvane::Color a = faded(info.colorA, p);
      const Orvane::Color b = faded(info.colorB, p);
      if (widget->mWidgetType == Orvane::WT_PUSH_BUTTON) {
        auto* button = static_cast<Orvane::Widget_PushButton*>(widget);
        button->mTextColor = a;
        button->mColor = b;
      } else if (widget->mWidgetType == Orvane::WT_LABEL) {
        auto* label = static_cast<Orvane::Widget_Label*>(widget);
        label->mTextColor = b;
        if (label->mBGTexture) label->mBGColor = a;
      }
    } else if (type == TT_SLIDE) {
      // Eases the slide: p = 1 gives k = 1, p = 0.5 gives about 0.29 and p = 0 gives 0, so an
      // entering widget slows down as it nears home.
      const float k = 1.0f - std::cos(p * kHalfPi);
      widget->setLocalPosition(info.homePos + (info.awayPos - info.homePos) * k);
    } else {
      // p = 1 gives half size, p = 0.5 gives 0.75 and p = 0 full size, with a soft start and end.
      const float q = (1.0f - std::cos(p * kScreenRillmoorDemoPi)) / 2.0f;
      widget->setLocalScale(Orvane::Vector2(1.0f - q / 2.0f, 1.0f - q / 2.0f));
    }
  }
  return true;
}

void Screen_RillmoorDemo::draw(int layer) {
  if (layer == DL_Background) return;
  const Orvane::Vector2 size = Orvane::ScreenCoord::sScreenSize;
  ScreenProjection::apply(size.x, size.y);
  Orvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (!mHasEntered) return;
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  mWidgetMgr->drawLayerRange(mSpriteBatch, -1, kSplitLayer);
  // Flushed before the second batch starts, so the second range is drawn over a finished first
  // one.
  mSpriteBatch.flush();
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  mWidgetMgr->drawLayerRange(mSpriteBatch, kSplitLayer, -1);
  mSpriteBatch.flush();
}

void Screen_RillmoorDemo::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet&, Orvane::Widget*) {
  if (widgetId == W_Close) _closeButtonPressed();
  if (widgetId == W_Download) _checkNetworkConnection();
}

void Screen_RillmoorDemo::backKeyPressed() {
  _closeButtonPressed();
}

void Screen_RillmoorDemo::_checkNetworkConnection() {
  demoBroadcast(MSG_QUERY_NETWORK);
}

bool Screen_RillmoorDemo::messageRx(const Orvane::Message& message) {
  switch (message.mId) {
    case MSG_NETWORK_STATUS:
      _networkStatus(message);
      return true;
    case MSG_DEMO_DOWNLOAD_PROGRESS:
      _downloadProgress(message);
      return true;
    case MSG_DEMO_DOWNLOAD_FAILED:
      _downloadFailed();
      return true;
    default:
      return false;
  }
}

void Screen_RillmoorDemo::_networkStatus(const Orvane::Message& message) {
  const Orvane::Property* connected = message.mProperties.getValueForKey(KEY_IS_CONNECTED);
  // A reply without the key counts as not connected.
  if (connected != nullptr && connected->asInt() == 1) {
    _downloadButtonPressed();
    return;
  }
  Orvane::PropertyList keys;
  keys.setValueForKey("DialogueType", Orvane::Property(static_cast<int>(DT_Ok)));
  keys.setValueForKey("Header", Orvane::Property(Orvane::TextManager::getString("WHOOPS")));
  keys.setValueForKey("Body", Orvane::Property(Orvane::TextManager::getString("ERROR_NETWORK")));
  Orvane::ScreenManager::pushScreen(ST_Dialogue, keys);
  Orvane::SoundManager::getInstancePtr()->playSoundFromGroup(kNetworkErrorSoundGroup, 1.0f, 1.0f);
  Orvane::ScreenManager::commitScreenChanges();
}

void Screen_RillmoorDemo::_downloadProgress(const Orvane::Message& message) {
  const Orvane::Property* progress = message.mProperties.getValueForKey(KEY_DOWNLOAD_PROGRESS);
  const float value = progress != nullptr ? progress->asFloat() : 0.0f;
  Orvane::Widget* bar = mWidgetMgr->getWidget(W_Progress);
  if (bar != nullptr && bar->mWidgetType == Orvane::WT_PROGRESS_BAR)
    static_cast<Orvane::Widget_ProgressBar*>(bar)->updateValue(value);
  // Only exactly 1 counts as complete; 0.99 just moves the bar.
  if (value != 1.0f) return;
  // From here a press on close is ignored, so it cannot send the stop message or replace the
  // loading screen with the hub.
  mIsClosing = true;
  Orvane::ScreenManager::popAllScreens();
  Orvane::PropertyList keys;
  keys.setValueForKey("UnloadCharacters", Orvane::Property(1));
  Orvane::ScreenManager::pushScreen(ST_GameTransition, keys);
  Orvane::ScreenManager::commitScreenChanges();
}

void Screen_RillmoorDemo::_downloadFailed() {
  _setVisible(W_Download, true);
  _setVisible(W_Progress, false);
  Orvane::Widget* bar = mWidgetMgr->getWidget(W_Progress);
  // Emptied so that a new attempt does not open with the old progress.
  if (bar != nullptr && bar->mWidgetType == Orvane::WT_PROGRESS_BAR)
    static_cast<Orvane::Widget_ProgressBar*>(bar)->updateValue(0.0f);
  _setVisible(W_Spinner, false);
  downloading = false;
  // Without this the restored button would do nothing, because _downloadButtonPressed returns
  // while a request is marked.
  mDownloadRequested = false;
}

void Screen_RillmoorDemo::_downloadButtonPressed() {
  // Two quick presses send two network queries and may bring two replies; only the first reply
  // requests the asset.
  if (mDownloadRequested) return;
  mDownloadRequested = true;
  _setVisible(W_Download, false);
  _setVisible(W_Progress, true);
  _setVisible(W_Spinner, true);
  downloading = true;
  Orvane::PropertyList keys;
  keys.setValueForKey(KEY_ASSET_NAME, Orvane::Property(std::string(kDemoAssetName)));
  demoBroadcast(MSG_DOWNLOAD_DEMO_ASSET, keys);
}

void Screen_RillmoorDemo::_closeButtonPressed() {
  if (mIsClosing) return;
  mIsClosing = true;
  // Sent whether or not a download is running.
  demoBroadcast(MSG_STOP_DOWNLOADS);
  for (auto& entry : mTransitions) {
    // With the time refilled and entering false, p starts at 0, so the way out begins at the home
    // position even for a widget that was still arriving.
    entry.second.timeLeft = entry.second.duration;
    entry.second.entering = false;
  }
  Orvane::ScreenManager::popAllScreens();
  // The background goes in first so that the hub lies above it; one commit then applies the whole
  // change with a single fade.
  Orvane::ScreenManager::pushScreen(ST_MenuBackground);
  Orvane::ScreenManager::pushScreen(ST_Hub);
  Orvane::PropertyList fade;
  fade.setValueForKey(Orvane::Transition::tk_pauseLength,
                      Orvane::Property(ZC::DEFAULT_TRANSITION_FADE_PAUSE_LENGTH));
  Orvane::ScreenManager::commitScreenChanges(kFadeTransition, ZC::DEFAULT_TRANSITION_FADE_LENGTH, fade);
}

void Screen_RillmoorDemo::_setVisible(int widgetId, bool visible) {
  Orvane::Widget* widget = mWidgetMgr->getWidget(widgetId);
  if (widget != nullptr) widget->mVisible = visible;
}

}  // namespace Zelvo
