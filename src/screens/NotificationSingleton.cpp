/*
 * Steps and draws what lies over the screens: banners, a busy indicator, the subtitle line and the
 * voice download bar. installOverlay hooks the object into the screen manager, which then calls
 * update, draw and touchFirstResponder; achievements, sounds and broadcast messages bring in
 * content between those calls. Texts given to notify wait in a priority queue and one banner shows
 * at a time: update hands over the next text once the current banner is idle. The type map owns
 * the banners, and the current-banner pointer merely borrows from it. Callbacks are bound through
 * mSelf, which the destructor clears first.
 */
#include "screens/NotificationSingleton.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>

#include "Animation/CurveManager.h"
#include "Containers/GuardedMemberCallback.h"
#include "game/GameMessages.h"
#include "game/NotificationHooks.h"
#include "settings/GameSettings.h"
#include "Graphics/BitmapFont.h"
#include "Graphics/FontManager.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_ProgressBar.h"
#include "Graphics/GraphicsGL.h"
#include "Graphics/Textures/TextureManager.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/GameScreen.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/ScreenManager.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/HDAssetsNotification.h"
#include "screens/Notification.h"
#include "screens/ScreenProjection.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/AchievementManager.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "media/VoiceController.h"

namespace Zelvo {

const char* const NotificationSingleton::kStandardType = "standard";
const char* const NotificationSingleton::kHDAssetsType = "hd_assets";
const char* const NotificationSingleton::kStandardLayout =
    "/Zelvo/Data/Notifications/Standard_Notification.xml";
const char* const NotificationSingleton::kHDAssetsLayout =
    "/Zelvo/Data/Notifications/HD_Assets_notification.xml";

namespace {
typedef Orvane::GuardedMemberCallback<NotificationSingleton> OverlayCallback;

const char* const kNotificationSingletonTag = "ZDL";
const char* const kBusyTexture = "/Zelvo/Textures/BUSY_INDICATOR.webp";
const char* const kBounceCurve = "/Zelvo/Curves/zero_to_one_with_bounce.xml";
const char* const kEaseCurve = "/Zelvo/Curves/ease_in_out.xml";
const float kNotificationSingletonPi = 3.14159265358979f;
const float kLongestStep = 0.05f;
const float kBusyApproach = 0.2f;
const float kBusyTimeout = 60.0f;
// This and the next value count from the moment setBusy(false) resets the clock: the indicator
// stays put for 0.5 s, then has until 2 s to move away before it is no longer drawn.
const float kBusyLeaveDelay = 0.5f;
const float kBusyDrawnFor = 2.0f;
const int kBusyLayer = 99;
const float kVOHideDelay = 1.0f;
const float kSubtitleFadeOut = 0.25f;
// The rates, the opacity and the fade time belong together: 1.6 * 0.25 = 0.4 and 4 * 0.25 = 1, so
// backdrop and text reach their full values at the same moment and the falling targets begin
// without a jump. Change one and the others must follow.
const float kBackdropRate = 1.6f;
const float kTextRate = 4.0f;
const float kBackdropOpacity = 0.4f;
const float kHideSubtitleDelay = 0.1f;
// Two labels can share the id 0 because the subtitle and the download bar live in separate widget
// managers.
const int kSubtitleLabelId = 0;
const int kVOLabelId = 0;
const int kVOBarId = 1;

const struct {
  const char* speaker;
  Orvane::Color colour;
} kSpeakers[] = {
    {"Vroonhausen", Orvane::Color(116, 34, 179, 255)}, {"Major Quendle", Orvane::Color(6, 125, 84, 255)},
    {"Pim", Orvane::Color(40, 98, 119, 255)},          {"Tok", Orvane::Color(58, 93, 128, 255)},
    {"Lirae", Orvane::Color(131, 40, 85, 255)},
};

// Brings an angle into the range from -pi, excluded, to pi, included. An input of 3 pi / 2 is pi /
// 2 after the fmod and comes out as -pi / 2. As fmod keeps the sign of its input, results of 0 or
// less are lifted by a full turn, which also turns -pi into pi.
float wrapAngle(float angle) {
  float a = std::fmod(angle + kNotificationSingletonPi, 2 * kNotificationSingletonPi);
  if (a <= 0) a += 2 * kNotificationSingletonPi;
  return a - kNotificationSingletonPi;
}

float signOf(float value) {
  return value > 0 ? 1.0f : (value < 0 ? -1.0f : 0.0f);
}

Orvane::SharedPtr<Orvane::Texture> notificationSingletonTexture(const std::string& path) {
  return Orvane::TextureManager::getManager()->getTexture(path, Orvane::SharedPtr<Orvane::Callback>(),
                                                          Orvane::FileManager::PP_TryPlatformTags, false);
}

void destroyManager(Orvane::WidgetManager* manager) {
  manager->clearAndDestroyAllWidgets();
  delete manager;
}

// Empties a slot of the screen stack only when it still holds the overlay's own callback.
void releaseSlot(Orvane::SharedPtr<Orvane::Callback>& slot, const Orvane::SharedPtr<Orvane::Callback>& own) {
  if (slot == own) slot = Orvane::SharedPtr<Orvane::Callback>();
}
}  // namespace

namespace {

// The settings and the voice lines sit below the overlay and reach it through these.
[[maybe_unused]] const bool kNotificationHooksSet = [] {
  // makeOverlay decides whether a missing overlay is created for this call; without it the call
  // does nothing when there is none, so hiding a subtitle does not build an overlay by accident.
  NotificationHooks::hideSubtitle = [](bool makeOverlay) {
    if (makeOverlay || NotificationSingleton::instanceExists())
      NotificationSingleton::getInstancePtr()->hideSubtitle();
  };
  NotificationHooks::reloadFont = [] {
    if (NotificationSingleton::instanceExists()) NotificationSingleton::getInstancePtr()->reloadFont();
  };
  return true;
}();

}  // namespace

std::unique_ptr<NotificationSingleton>& NotificationSingleton::_instance() {
  static std::unique_ptr<NotificationSingleton> instance;
  return instance;
}

NotificationSingleton* NotificationSingleton::getInstancePtr() {
  std::unique_ptr<NotificationSingleton>& instance = _instance();
  if (!instance) instance.reset(new NotificationSingleton());
  return instance.get();
}

bool NotificationSingleton::instanceExists() {
  return _instance() != nullptr;
}

void NotificationSingleton::releaseInstance() {
  _instance().reset();
}

NotificationSingleton::NotificationSingleton()
    : MessageReceiver(MSG_CATEGORY_GAME),
      mCurrentNotification(nullptr),
      mCurrentPriority(kNoPriority),
      mRefreshPending(false),
      mBusyAngle(0),
      mBusy(false),
      mBusyTime(1.0f),
      mAdHeight(0),
      mSubtitleManager(nullptr),
      mSubtitleTime(0),
      mSubtitleColour(Orvane::Color::Black),
      mSubtitleBGAlpha(0),
      mSubtitleTextAlpha(0),
      mSubtitleMeasureScale(0.4f),
      mSubtitleHidden(false),
      mVODownloadActive(false),
      mVODownloadTime(1.0f),
      mVODownloadProgress(0),
      mVOProgressBar(nullptr),
      mVOLabel(nullptr),
      mVODownloadManager(nullptr),
      mSelf(new NotificationSingleton*(this)) {
  // The callback objects are kept as members because the destructor compares the screen manager's
  // slots with them to tell whether a slot is still its own.
  mUpdateCallback = OverlayCallback::create(mSelf, &NotificationSingleton::update);
  mDrawCallback = OverlayCallback::create(mSelf, &NotificationSingleton::draw);
  mTouchCallback = OverlayCallback::create(mSelf, &NotificationSingleton::touchFirstResponder);
  mAchievementCallback = OverlayCallback::create(mSelf, &NotificationSingleton::notifyAchievement);
  mSubtitleCallback = OverlayCallback::create(mSelf, &NotificationSingleton::subtitleCallback);

  const float w = Orvane::ScreenCoord::sScreenSize.x;
  // At a width of 800 the margin is 25: the indicator rests at (775, 25), waits off screen at
  // (855, 25) and is 40 wide.
  const float margin = 0.025f * w + 5;
  mBusyOnPosition = Orvane::Vector2(w - margin, margin);
  mBusyOffPosition = Orvane::Vector2(1.075f * w - 5, margin);
  mBusyPosition = mBusyOffPosition;
  mBusySize = Orvane::Vector2(0.05f * w, 0.05f * w);
  setBusyTexture(kBusyTexture);
  _buildSubtitleLine();
  _buildVODownloadBar();
  for (const auto& speaker : kSpeakers) mSpeakerColours[speaker.speaker] = speaker.colour;
}

NotificationSingleton::~NotificationSingleton() {
  *mSelf = nullptr;
  releaseSlot(Orvane::ScreenManager::mPostUpdateCallback, mUpdateCallback);
  releaseSlot(Orvane::ScreenManager::mPostDrawCallback, mDrawCallback);
  releaseSlot(Orvane::ScreenManager::mTouchFirstResponderCallback, mTouchCallback);
  clearNotifications();
  destroyManager(mSubtitleManager);
  destroyManager(mVODownloadManager);
}

void NotificationSingleton::_buildSubtitleLine() {
  const Orvane::Vector2 size = Orvane::ScreenCoord::sScreenSize;
  mSubtitleManager = new Orvane::WidgetManager(this, size);
  Orvane::Widget_Label* label = new Orvane::Widget_Label(
      kSubtitleLabelId, Orvane::Vector2(0.5f * size.x, 0.9f * size.y), Orvane::Vector2(size.x, 0.2f * size.y),
      Orvane::SharedPtr<Orvane::Texture>(), "TEST TEXT", "outlined", 0.05f, Orvane::Widget_Label::VA_CENTRE,
      Orvane::Widget_Label::HA_CENTRE);
  label->mBGColor = Orvane::Color(0, 0, 0, 191);
  label->mVisible = false;
  mSubtitleManager->addWidget(label, 0);
}

void NotificationSingleton::_buildVODownloadBar() {
  const Orvane::Vector2 size = Orvane::ScreenCoord::sScreenSize;
  mVODownloadManager = new Orvane::WidgetManager(this, size);
  mVOLabel = new Orvane::Widget_Label(kVOLabelId, Orvane::Vector2(0.5f * size.x, 0.9f * size.y),
                                      Orvane::Vector2(size.x, 0.2f * size.y));
  mVOLabel->setFont("normal");
  mVOLabel->mTextColor = Orvane::Color::White;
  mVOLabel->mVisible = false;
  mVOProgressBar = new Orvane::Widget_ProgressBar(
      kVOBarId, Orvane::Vector2(0.5f * size.x, 0.95f * size.y),
      Orvane::Vector2(0.3f * size.x, 0.01f * size.y),
      notificationSingletonTexture("/Zelvo/Textures/vo_download_bar.webp"),
      notificationSingletonTexture("/Zelvo/Textures/vo_download_bar_full.webp"), 0,
      Orvane::Widget_ProgressBar::FM_CUT);
  mVOProgressBar->updateValue(0);
  mVOProgressBar->mVisible = false;
  mVODownloadManager->addWidget(mVOLabel, 0);
  mVODownloadManager->addWidget(mVOProgressBar, 0);
}

void NotificationSingleton::installOverlay() {
  Orvane::ScreenManager::mPostUpdateCallback = mUpdateCallback;
  Orvane::ScreenManager::mPostDrawCallback = mDrawCallback;
  Orvane::ScreenManager::mTouchFirstResponderCallback = mTouchCallback;
  Orvane::AchievementManager::getInstancePtr()->mNotificationCallback = mAchievementCallback;
  // Emptied before the new banners are added, so a second install deletes the earlier pair and
  // frees the type names, which addNotification would otherwise refuse.
  clearNotifications();
  Notification* standard = new Notification();
  standard->buildUI(kStandardLayout);
  addNotification(kStandardType, standard);
  HDAssetsNotification* offer = new HDAssetsNotification();
  offer->buildUI(kHDAssetsLayout);
  offer->mRefreshOnDownload = &mRefreshPending;
  // The main label differs from the default id. The call works whether or not the layout has
  // arrived, since the id is also kept for the lookup at loading time.
  offer->setMainLabel(HDAssetsNotification::WI_OfferText);
  offer->mUseScaleGroup = true;
  addNotification(kHDAssetsType, offer);
  _giveInBehaviour(standard);
  _giveInBehaviour(offer);
}

// The curves are requested into the banner's own behaviour, so that one arriving later lands there.
void NotificationSingleton::_giveInBehaviour(Notification* banner) {
  Notification::NotificationTransitionBehavior& in = banner->mTransitionIn;
  Orvane::CurveManager* curves = Orvane::CurveManager::getManager();
  const Orvane::SharedPtr<Orvane::Callback> none;
  curves->getCurve(&in.scaleXCurve, kBounceCurve, none);
  curves->getCurve(&in.scaleYCurve, kBounceCurve, none);
  curves->getCurve(&in.colourCurve, kEaseCurve, none);
  in.position = Orvane::Vector2::Zero;
  in.scale = Orvane::Vector2::One;
  in.bgColour = Orvane::Color::White;
  in.textColour = Orvane::Color::White;
  // Curves that have not arrived count as 0 here, and goNotify measures again. No out-behaviour is
  // given, so these banners leave by running the same curves backwards.
  in.calcTransitionLength();
  banner->mTimeScale = 1.0f;
}

void NotificationSingleton::notify(const std::string& text, const std::string& type, float duration,
                                   int priority) {
  // A smaller number is more urgent, and equal ones do not interrupt. The content offer is queued
  // at 1 and achievements at 0, so an achievement sends a showing offer away, then waits in the
  // queue until that banner is idle.
  if (priority < mCurrentPriority && mCurrentNotification != nullptr &&
      mCurrentNotification->mState != Notification::NST_IDLE)
    mCurrentNotification->startAnimatingOut();
  mQueue.push(NotificationData{text, duration, priority, type});
}

void NotificationSingleton::notifyAchievement(void* record) {
  if (record == nullptr) return;
  const auto* unlocked = static_cast<const Orvane::AchievementManager::NotificationParameters*>(record);
  notify(unlocked->text, kStandardType, unlocked->duration, 0);
}

// On success the map takes ownership and clearNotifications deletes the banner. On false, returned
// for null or a type already present, the caller still owns what it passed.
bool NotificationSingleton::addNotification(const std::string& type, Notification* banner) {
  if (banner == nullptr || mNotifications.count(type) != 0) return false;
  mNotifications[type] = banner;
  return true;
}

void NotificationSingleton::clearNotifications() {
  for (auto& entry : mNotifications) delete entry.second;
  mNotifications.clear();
  while (!mQueue.empty()) mQueue.pop();
  // The current pointer is borrowed from the map just emptied and must not outlive its banners.
  _forgetCurrent();
}

void NotificationSingleton::_forgetCurrent() {
  mCurrentNotification = nullptr;
  mCurrentType.clear();
  mCurrentPriority = kNoPriority;
}

void NotificationSingleton::update(void* frameTime) {
  const float dt = frameTime != nullptr ? *static_cast<float*>(frameTime) : 0;
  _updateBanners(dt);
  VoiceController::getInstancePtr()->update(dt);
  const float step = dt > 0 ? std::min(dt, kLongestStep) : 0;
  mBusyTime += step;
  mVODownloadTime += step;
  _updateBusy(dt);
  _updateVODownloadBar();
  _updateSubtitle(dt);
  mSubtitleManager->update(dt);
  mVODownloadManager->update(dt);
}

void NotificationSingleton::_updateBanners(float dt) {
  // The place is refilled in the same update, so a waiting text follows without an empty frame. A
  // banner whose goNotify did nothing is still idle at this point and gives way in the same
  // manner.
  if (mCurrentNotification != nullptr && mCurrentNotification->update(dt) == Notification::NST_IDLE)
    _forgetCurrent();
  if (mCurrentNotification != nullptr || mQueue.empty()) return;
  // Copied before the pop, which destroys the entry top refers to. Popping ahead of the lookup
  // keeps a text of unknown type from blocking the queue.
  const NotificationData next = mQueue.top();
  mQueue.pop();
  const auto banner = mNotifications.find(next.type);
  // Possible once the banners have been cleared with texts still to come.
  if (banner == mNotifications.end()) {
    Orvane::Logger::printf(kNotificationSingletonTag, Orvane::Logger::ERROR,
                           "Notification of type [%s] has no banner: dropped\n", next.type.c_str());
    return;
  }
  mCurrentNotification = banner->second;
  mCurrentType = next.type;
  mCurrentPriority = next.priority;
  mCurrentNotification->goNotify(next.text, next.duration);
}

// mBusyTime has two uses, the time-out while busy and the leave delay afterwards, and both start
// here. Calling this again with true therefore gives the indicator another 60 s.
void NotificationSingleton::setBusy(bool busy) {
  mBusy = busy;
  mBusyTime = 0;
}

void NotificationSingleton::_updateBusy(float dt) {
  if (mBusy) {
    // Covers a fifth of the remaining distance per update, whatever dt is: from 80 away the first
    // two steps are 16 and 12.8. The angle does follow dt, at one turn a second.
    mBusyPosition += (mBusyOnPosition - mBusyPosition) * kBusyApproach;
    mBusyAngle = wrapAngle(mBusyAngle + dt * 2 * kNotificationSingletonPi);
    // The end of a download may never be reported.
    if (mBusyTime > kBusyTimeout) setBusy(false);
  } else if (mBusyTime > kBusyLeaveDelay) {
    mBusyPosition += (mBusyOffPosition - mBusyPosition) * kBusyApproach;
  }
}

void NotificationSingleton::setBusyTexture(const std::string& path) {
  mBusyTexture = notificationSingletonTexture(path);
}

void NotificationSingleton::draw(void* /*unused*/) {
  const Orvane::Vector2 size = Orvane::ScreenCoord::sScreenSize;
  ScreenProjection::apply(size.x, size.y);
  Orvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  if (mCurrentNotification != nullptr) mCurrentNotification->draw(mSpriteBatch);
  if ((mBusy || mBusyTime < kBusyDrawnFor) && mBusyTexture)
    mSpriteBatch.drawQuad(kBusyLayer, mBusyTexture, mBusyPosition, mBusyAngle, mBusySize,
                          Orvane::Color::White, Orvane::VCBM_MODULATE);
  // Flushed before the next batch starts, so the subtitle comes after the banner and the indicator
  // whatever their layers are.
  mSpriteBatch.flush();
  if (!mSubtitleHidden) {
    mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
    mSubtitleManager->drawAll(mSpriteBatch);
    mSpriteBatch.flush();
  }
  // The failure text stays on screen after the bar stopped, until the bar hides it.
  if (mVODownloadActive || mVOLabel->mVisible) {
    mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
    mVODownloadManager->drawAll(mSpriteBatch);
    mSpriteBatch.flush();
  }
  // Comes after the last flush because it may replace the whole screen stack.
  _refreshTopScreen();
}

// The level and chapter selects come back over their menu background, as the navigation leaves them.
void NotificationSingleton::_refreshTopScreen() {
  if (!mRefreshPending) return;
  const Orvane::GameScreen* top = Orvane::ScreenManager::peekTop();
  if (top == nullptr) return;
  // Read before the pops, after which top may point at a screen that is gone.
  const unsigned int id = top->mName;
  // Settings uses up the request without a rebuild. A screen not named in this method leaves it
  // pending, to be looked at again after the next draw, until one that is named comes to the top.
  if (id == ST_Settings) {
    mRefreshPending = false;
    return;
  }
  const bool overBackground = id == ST_LevelSelect || id == ST_WorldSelect;
  if (!overBackground && id != ST_Achievements && id != ST_MainMenu) return;
  Orvane::ScreenManager::beginScreenChanges(1);
  Orvane::ScreenManager::popAllScreens();
  // Pushed first so that it lies beneath the select screen.
  if (overBackground) Orvane::ScreenManager::pushScreen(ST_MenuBackground, Orvane::PropertyList());
  Orvane::ScreenManager::pushScreen(id, Orvane::PropertyList());
  Orvane::ScreenManager::commitScreenChanges();
  mRefreshPending = false;
}

void NotificationSingleton::touchFirstResponder(void* record) {
  if (record == nullptr || mCurrentNotification == nullptr) return;
  auto* touch = static_cast<Orvane::TouchResponderParameters*>(record);
  switch (touch->eventType) {
    case Orvane::TouchResponderParameters::TE_Down:
      // A press outside the banner, or on one that is leaving, stays unhandled and is left to the
      // screens. One inside is claimed even if it hits no widget, since the result of touchDown is
      // not looked at.
      if (mCurrentNotification->isLeaving() ||
          !mCurrentNotification->mWidgetManager.getBoundingArea().contains(touch->position))
        return;
      mCurrentNotification->touchDown(touch->touchId, touch->position);
      touch->handled = true;
      break;
    case Orvane::TouchResponderParameters::TE_Moved:
      // Passed on wherever the finger is and without claiming the touch, so a drag begun on the
      // banner can be followed beyond its edge.
      mCurrentNotification->touchMoved(touch->touchId, touch->position, touch->previousPosition);
      break;
    default:
      mCurrentNotification->touchUp(touch->touchId, touch->position);
      break;
  }
}

// The subtitle line's fonts go with the others: a rebuild of the fonts frees the old ones.
void NotificationSingleton::reloadFont() {
  for (auto& entry : mNotifications) entry.second->reloadFonts();
  mVODownloadManager->reloadFonts();
  mSubtitleManager->reloadFonts();
}

bool NotificationSingleton::messageRx(const Orvane::Message& message) {
  const Orvane::PropertyList& props = message.mProperties;
  switch (message.mId) {
    case MSG_AD_HEIGHT:
      // The reply to the query that _updateSubtitle broadcasts. A message without a height keeps
      // the last one.
      if (props.keyExists(KEY_HEIGHT)) mAdHeight = props[KEY_HEIGHT].asInt();
      return false;
    case MSG_DOWNLOAD_AVAILABILITY:
      // The type check stops a second offer while one is on screen. The duration of -1 keeps the
      // offer up until something sends it away.
      if (props.keyExists(KEY_IS_DOWNLOAD_AVAILABLE) && props[KEY_IS_DOWNLOAD_AVAILABLE].asInt() != 0 &&
          mCurrentType != kHDAssetsType)
        notify(Orvane::TextManager::getString("HD_ASSETS"), kHDAssetsType, -1.0f, 1);
      return true;
    case MSG_HIDE_DOWNLOAD_BANNER:
      mVOLabel->setText("");
      return false;
    default:
      return false;
  }
}

void NotificationSingleton::registerForSubtitles() {
  Orvane::SoundManager::getInstancePtr()->mSubtitleCallback = mSubtitleCallback;
}

Orvane::Widget_Label* NotificationSingleton::_subtitleLabel() const {
  return static_cast<Orvane::Widget_Label*>(mSubtitleManager->getWidget(kSubtitleLabelId));
}

void NotificationSingleton::loadSubtitles() {
  using Orvane::TextManager;
  static const std::string kPrefix = "SUB_";
  static const std::string kSpeaker = "_SPEAKER";
  const Orvane::Language language = TextManager::mCurrentLanguage;
  // Erased before the dictionary is searched, so a language without texts ends up with no table
  // rather than an outdated one.
  TextManager::mSubtitles.erase(language);
  const auto texts = TextManager::mDictionary.find(language);
  if (texts == TextManager::mDictionary.end()) return;
  std::map<std::string, TextManager::SubtitleInfo>& table = TextManager::mSubtitles[language];
  for (const auto& entry : texts->second) {
    const std::string& key = entry.first;
    // SUB_INTRO and SUB_INTRO_SPEAKER together give one entry, INTRO, with the text of the first
    // and the speaker of the second. The bare prefix and the speaker keys make no entries of their
    // own, and a line without a speaker key gets an empty speaker.
    if (key.compare(0, kPrefix.size(), kPrefix) != 0 || key.size() == kPrefix.size()) continue;
    // The size test must come first: the subtraction is unsigned, so for a shorter key it would
    // wrap round and make compare throw.
    if (key.size() > kSpeaker.size() &&
        key.compare(key.size() - kSpeaker.size(), kSpeaker.size(), kSpeaker) == 0)
      continue;
    const auto speaker = texts->second.find(key + kSpeaker);
    table[key.substr(kPrefix.size())] =
        TextManager::SubtitleInfo{entry.second, speaker != texts->second.end() ? speaker->second : ""};
  }
}

// A line without a subtitle shows nothing rather than the table's missing-text markers; with the
// player's subtitles switch off the text is kept but not shown.
void NotificationSingleton::subtitleCallback(void* record) {
  if (record == nullptr) return;
  const auto* played = static_cast<const Orvane::SoundManager::SubtitlePlayedParameters*>(record);
  Orvane::Logger::printf(kNotificationSingletonTag, Orvane::Logger::DEBUG,
                         "SUBTITLE! Text[%s] Duration[%f]\n", played->key.c_str(), played->duration);
  if (!Orvane::TextManager::subtitleExists(played->key)) return;
  const Orvane::TextManager::SubtitleInfo subtitle = Orvane::TextManager::getSubtitle(played->key);
  mSubtitleText = subtitle.text;
  const auto speaker = mSpeakerColours.find(subtitle.speaker);
  mSubtitleColour = speaker != mSpeakerColours.end() ? speaker->second : Orvane::Color::White;
  if (!GameSettings::subtitlesOn) return;
  // The opacities are not reset, so a line that follows another at once carries on from the
  // present fade instead of starting from nothing.
  mSubtitleTime = played->duration;
  Orvane::Widget_Label* label = _subtitleLabel();
  label->setText(mSubtitleText);
  label->mVisible = true;
  mSubtitleHidden = false;
}

// Cuts the remaining time to 0.1 s, which lies inside the fade-out: the targets fall to at most
// 1.6 * 0.1 = 0.16 for the backdrop and 4 * 0.1 = 0.4 for the text, and reach 0 a tenth of a
// second later.
void NotificationSingleton::hideSubtitle() {
  mSubtitleTime = kHideSubtitleDelay;
}

void NotificationSingleton::notifyVODownloadFailed() {
  mVOLabel->setText(Orvane::TextManager::getString("DOWNLOADING_FAILED"));
  // Shown until the bar's clock hides it, also when the bar itself never showed.
  mVOLabel->mVisible = true;
  // With the clock at 0 and the flag lowered, _updateVODownloadBar leaves the text alone for 1 s
  // and then hides it along with the bar.
  mVODownloadTime = 0;
  mVODownloadActive = false;
  adjustVONotificationTextSize();
}

// Works on the label as it stands, so call it after setText. Languages not listed use a factor of
// 1.
void NotificationSingleton::adjustVONotificationTextSize() {
  float factor = 1.0f;
  switch (Orvane::TextManager::mCurrentLanguage) {
    case Orvane::FRENCH_NTSC:
    case Orvane::ITALIAN:
    case Orvane::SPANISH_NTSC:
    case Orvane::CASTILIANSPANISH:
      factor = 1.7f;
      break;
    case Orvane::GERMAN:
    case Orvane::RUSSIAN:
    case Orvane::DUTCH:
    case Orvane::PORTUGUESE_BRAZILIAN:
      factor = 1.4f;
      break;
    case Orvane::JAPANESE:
    case Orvane::CHINESE_SIMPLIFIED:
    case Orvane::CHINESE_TRADITIONAL:
      factor = 0.85f;
      break;
    default:
      break;
  }
  ScreenSettings::wrapTextInLabel(mVOLabel, factor);
}

void NotificationSingleton::_updateVODownloadBar() {
  if (mVODownloadActive) {
    mVOProgressBar->updateValue(mVODownloadProgress);
    mVOLabel->mVisible = true;
    mVOProgressBar->mVisible = true;
  } else if (mVODownloadTime > kVOHideDelay) {
    mVOLabel->mVisible = false;
    mVOProgressBar->mVisible = false;
  }
}

// Kept above the ad banner, whose height the shell reports when asked.
void NotificationSingleton::_placeSubtitle() {
  if (mAdHeight == 0) return;
  const Orvane::Vector2 size = Orvane::ScreenCoord::sScreenSize;
  const Orvane::BitmapFont* font = Orvane::FontManager::getInstancePtr()->getFont("outlined");
  // A missing font gives a height of 0, and the line then sits 25 above the ad.
  const float h = font != nullptr ? font->measureString(mSubtitleText, 1.0f).y : 0;
  mSubtitleManager->mScreenSize = size;
  Orvane::Widget_Label* label = _subtitleLabel();
  // On a 640 by 480 screen with an ad 50 high and a text measured at 30: 30 * 0.4 * 640 / 320 =
  // 24, half of 24 + 50 is 37, and y becomes 480 - 50 - 37 = 393.
  label->setLocalPosition(Orvane::Vector2(
      size.x / 2, size.y - mAdHeight - 0.5f * (h * mSubtitleMeasureScale * size.x / 320.0f + 50.0f)));
  label->_setTextTopLeft();
}

// Goes quiet, ad query included, once a line has ended; subtitleCallback wakes it by clearing
// mSubtitleHidden.
void NotificationSingleton::_updateSubtitle(float dt) {
  if (mSubtitleHidden) return;
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(MSG_CATEGORY_GAME, MSG_QUERY_AD_HEIGHT, Orvane::PropertyList()));
  _placeSubtitle();
  if (mSubtitleTime <= 0) return;
  mSubtitleTime -= dt;
  const float t = mSubtitleTime;
  const float backdropTarget = t > kSubtitleFadeOut ? kBackdropOpacity : kBackdropRate * t;
  const float textTarget = t > kSubtitleFadeOut ? 1.0f : kTextRate * t;
  // One sign serves both fades, since backdrop and text move together at a fixed ratio of 0.4 to
  // 1. At the target it is 0 and nothing changes. In the last 0.25 s the targets sink with the
  // remaining time, and the min below keeps both values from lagging above them.
  const float s = signOf(backdropTarget - mSubtitleBGAlpha);
  const float b = mSubtitleBGAlpha + kBackdropRate * dt * s;
  mSubtitleBGAlpha = b > 0 ? std::min(backdropTarget, b) : 0;
  const float x = mSubtitleTextAlpha + kTextRate * dt * s;
  mSubtitleTextAlpha = x > 0 ? std::min(textTarget, x) : 0;
  Orvane::Widget_Label* label = _subtitleLabel();
  label->mTextColor = Orvane::Color(mSubtitleColour.r, mSubtitleColour.g, mSubtitleColour.b,
                                    static_cast<int>(mSubtitleTextAlpha * 255));
  label->mBGColor = Orvane::Color(0, 0, 0, static_cast<int>(mSubtitleBGAlpha * 255));
  if (t > 0) return;
  label->mVisible = false;
  mSubtitleHidden = true;
}

}  // namespace Zelvo
