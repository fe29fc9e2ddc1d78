/*
 * Runs the main menu: a widget layout with skeleton actors standing on its anchor widgets, two
 * pulsing glows, an earthquake sprite and a looping ambience. On a first load enter() queues steps
 * that update() works through; on a return it builds the layout and heroes at once.
 * _finishedLoadingWidgets measures the drop distance and creates the critters, and from then on
 * update() copies widget positions to the actors. When the earthquake's start animation ends, a
 * short delay leads into the drop, which shifts the widgets from their recorded home positions and
 * finally announces the screen. exit() removes the actors, the sprite and the sound.
 */
#include "screens/menus/Screen_MainMenu.h"

#include <cmath>

#include "Animation/AnimationManager.h"
#include "Animation/AnimationTypes.h"
#include "Animation/CurveManager.h"
#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Containers/GuardedMemberCallback.h"
#include "Containers/MemberCallback.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetHelper.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/Sprite.h"
#include "Graphics/SpriteAnimation.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "IO/PlatformManager.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "game/ScreenTypes.h"
#include "screens/ScreenProjection.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/AchievementManager.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {

using Orvane::Property;
using Orvane::PropertyList;
using Orvane::Vector2;

const char* const kScreenMainMenuLayout = "/Zelvo/Data/SN_MainMenu_christmas.xml";
const char* const kLowMemoryLayout = "/Zelvo/Data/SN_MainMenu_LowLevel_christmas.xml";
const char* const kEarthquakeSprite = "/Zelvo/Sprites/ui_earthquake.sprite";
const char* const kTitleStem = "/Zelvo/Textures/Start_christmas_Title_";
const char* const kLocTexture = "loc_texture";
const char* const kStart = "START";
const char* const kIdle = "normal";
const float kHeroScale = 16.0f / 19.0f;
const float kHeroHeightShare = 0.67f;
const float kBrellowWidthShare = 0.68f;
const float kGrimboWidthShare = 0.32f;
const int kHeroLayer = 11;
const int kEarthquakeLayer = 5;
const int kFrontLayer = 20;
// The numbers in a shape depend on each other: 0.3 * 1.0 and 0.7 * 0.42857146 both come to 0.3, as
// does 0.5 * 0.6 in the slow one. Rise and fall therefore meet at the same height; changing one
// number alone makes the glow jump.
const Screen_MainMenu::GlowShape kFastGlow = {0.3f, 0.7f, 1.0f, 0.3f, 0.42857146f};
const Screen_MainMenu::GlowShape kSlowGlow = {0.5f, 0.5f, 0.6f, 0.3f, 0.6f};
// Tablets stand the heroes lower and the critters higher, clear of the ad banner.
const float kTabletHeroShift = 60;
const float kTabletSpiderShift = -60;
const float kTabletSnailShift = -30;

struct ActorFiles {
  const char* skeletonName;
  const char* skeleton;
  const char* animations;
};
const ActorFiles kBrellowFiles = {"BRELLOW", "/Zelvo/Skeletons/MainMenu_KIV.skeleton",
                                  "/Zelvo/Animations/MainMenu_KIV.xml"};
const ActorFiles kGrimboFiles = {"ZELVO", "/Zelvo/Skeletons/MainMenu_GRQ.skeleton",
                                 "/Zelvo/Animations/MainMenu_GRQ.xml"};
const ActorFiles kVolcanoFiles = {"VOLCANO", "/Zelvo/Skeletons/Volcano.skeleton",
                                  "/Zelvo/Animations/Volcano.xml"};
const ActorFiles kSpiderFiles = {"SPIDER", "/Zelvo/Skeletons/MainMenu_Spider.skeleton",
                                 "/Zelvo/Animations/MainMenu_Spider.xml"};
const ActorFiles kSnailFiles = {"SPIDER", "/Zelvo/Skeletons/MainMenu_Snail.skeleton",
                                "/Zelvo/Animations/MainMenu_Snail.xml"};

const ActorFiles& filesOf(int id) {
  switch (id) {
    case Screen_MainMenu::A_Brellow:
      return kBrellowFiles;
    case Screen_MainMenu::A_Grimbo:
      return kGrimboFiles;
    case Screen_MainMenu::A_Volcano:
      return kVolcanoFiles;
    case Screen_MainMenu::A_Spider:
      return kSpiderFiles;
    // An id without a case of its own ends up with the snail's files, so a new actor needs a case
    // here.
    default:
      return kSnailFiles;
  }
}

float diagonal(const Vector2& size) {
  return std::sqrt(size.x * size.x + size.y * size.y);
}

// Screen diagonal over the design's: how much larger than designed the scenery is drawn.
float sceneryScale() {
  // A 2048 x 1536 screen against a 1024 x 768 design gives 2560 / 1280 = 2. A design without a
  // size gives 1.
  const float design = diagonal(Orvane::ScreenCoord::sDesignRes);
  return design > 0 ? diagonal(Orvane::ScreenCoord::sScreenSize) / design : 1.0f;
}

void setFade(Orvane::WidgetManager* manager, int id, float factor) {
  if (Orvane::Widget* widget = manager->getWidget(id)) widget->mFade = factor;
}

// Multiplies the scale the skeleton already has, so repeated calls compound: a factor of 2 applied
// twice gives 4.
void scaleSkeleton(Orvane::SkeletonActor* actor, float factor) {
  Orvane::Skeleton* skeleton = actor->getSkeleton();
  if (skeleton != nullptr) skeleton->setLocalScale(skeleton->getLocalScale() * factor);
}

// A missing actor or anchor is skipped and the actor stays where it was. This lets _followWidgets
// run while some actors do not exist, as with the volcano on low-memory devices.
void moveTo(Orvane::SkeletonActor* actor, Orvane::WidgetManager* manager, int anchor) {
  if (actor == nullptr) return;
  if (Orvane::Widget* widget = manager->getWidget(anchor)) actor->setPosition(widget->getWorldPosition());
}

bool isTablet() {
  return (Orvane::PlatformManager::getInstancePtr()->mDeviceType & Orvane::PlatformManager::kDeviceTablet) !=
         0;
}

}  // namespace

// Shared by all instances of the screen. While it is true, a finished layout has its home
// positions recorded and nothing more is set up.
bool Screen_MainMenu::mFirstLoadWidgets = true;

void Screen_MainMenu::_send(int id, const PropertyList& list) {
  Orvane::BroadcastManager::getInstancePtr()->messageTx(Orvane::Message(MSG_CATEGORY_GAME, id, list));
}

void Screen_MainMenu::_sendScreenShown(bool preAdsShow) {
  PropertyList shown;
  shown.setValueForKey(KEY_SCREEN_NAME, Property(static_cast<int>(ST_MainMenu)));
  // The key is left out when the flag is false rather than sent as 0, so a receiver can test for
  // its presence.
  if (preAdsShow) shown.setValueForKey(KEY_PRE_ADS_SHOW, Property(1));
  _send(MSG_SCREEN_SHOWN, shown);
}

// A duration of 0 in mDropIn means that no drop is running, and both glows begin in their rising
// half. mSelfMenu is a separate cell holding this screen's address, which the guarded callbacks
// are given in place of the bare pointer.
Screen_MainMenu::Screen_MainMenu()
    : QSScreen(ST_MainMenu),
      MessageReceiver(MSG_CATEGORY_GAME),
      mIsFirstLoad(false),
      mLoaded(false),
      mCurrentLoadStep(0),
      mLoadProgress(0),
      mLoadProgressTotal(0),
      mBrellowActor(nullptr),
      mGrimboActor(nullptr),
      mVolcanoActor(nullptr),
      mSpiderActor(nullptr),
      mSnailActor(nullptr),
      mEarthquakeSprite(nullptr),
      mDropIn{Vector2(0, 0), Vector2(0, 0), 0, 0},
      mDropDistance(0),
      mQuakeTriggered(false),
      mQuakeTimer(0),
      mGlowFast{true, false, 0},
      mGlowSlow{true, false, 0},
      mActorsFollowWidgets(false),
      mResumeAmbience(false),
      mStartupMessagesSent(false),
      mReferralStorePending(false),
      mSelfMenu(new Screen_MainMenu*(this)) {}

// Clearing the cell lets a guarded callback that outlives the screen, such as a late file or sound
// answer, see that it is gone. The sprite is already null if exit() has run, and deleting null
// does nothing.
Screen_MainMenu::~Screen_MainMenu() {
  *mSelfMenu = nullptr;
  delete mEarthquakeSprite;
}

// The limit itself counts as low memory. Besides the smaller layout, this test leaves out the
// volcano, the earthquake sprite and the network query at the end of _goEnter.
bool Screen_MainMenu::lowMemoryDevice() {
  return Orvane::PlatformManager::getInstancePtr()->mMemoryClass <= kLowMemoryClass;
}

std::string Screen_MainMenu::layoutFile() {
  return lowMemoryDevice() ? kLowMemoryLayout : kScreenMainMenuLayout;
}

void Screen_MainMenu::loadMenuAtlases() {
  Orvane::TextureManager* textures = Orvane::TextureManager::getManager();
  const Orvane::SharedPtr<Orvane::Callback> none;
  for (const char* atlas : {"/Zelvo/Textures/ui_atlas.imagelist", "/Zelvo/Textures/ui_atlas_ingame.imagelist",
                            "/Zelvo/Textures/MainMenu_christmas.imagelist"})
    textures->loadTextureAtlas(atlas, none);
}

void Screen_MainMenu::enter() {
  PropertyList view;
  view.setValueForKey(KEY_METHOD, Property(std::string(ANALYTICS_PAGE_VIEW)));
  view.setValueForKey(KEY_LOCATION, Property(std::string("screen_main_menu")));
  _send(MSG_ANALYTICS_EVENT, view);
  loadMenuAtlases();
  Orvane::CurveManager::getManager()->loadCurveCollection("/Zelvo/Curves/GameCurves.bin",
                                                          Orvane::SharedPtr<Orvane::Callback>());
  // On a first load the building is spread over later updates, which keeps a single frame from
  // carrying all of it.
  if (mIsFirstLoad) {
    _queueLoadSteps();
  } else {
    GameSettings::currentLevelIsLOTW = false;
    _buildUI();
    // Places the widgets where the drop would have ended, so a returning player sees the finished
    // menu without the animation. It needs the home positions and mDropDistance, hence its place
    // after _buildUI.
    _offsetWidgets(Vector2(0, mDropDistance));
    _initBrellow();
    _initGrimbo();
    _goEnter();
    _sendScreenShown(false);
  }
  Orvane::SoundManager::getInstancePtr()->stopMusic();
}

void Screen_MainMenu::_buildUI() {
  _loadLayout(layoutFile());
}

// Has to run while the widgets are unshifted. _offsetWidgets adds its offset to these positions,
// so a home taken after a shift would contain that shift and have it added a second time.
void Screen_MainMenu::_recordHomePositions() {
  for (int id = 0; id <= W_LastHome; ++id) {
    if (Orvane::Widget* widget = mWidgetMgr->getWidget(id))
      mHomePositions[widget] = widget->getWorldPosition();
  }
}

void Screen_MainMenu::_finishedLoadingWidgets(void* result) {
  // A layout that fails to build ends the setup here: the drop distance keeps its old value and no
  // critters are created.
  if (!_layoutLoaded(result)) {
    Orvane::Logger::printf("Screen_MainMenu", Orvane::Logger::ERROR, "the main menu's layout %s did not build\n",
                           layoutFile().c_str());
    return;
  }
  if (mFirstLoadWidgets) {
    _recordHomePositions();
    return;
  }
  if (!lowMemoryDevice() && mIsFirstLoad) _initVolcano();
  PropertyList verbose;
  verbose.setValueForKey(KEY_VERBOSE, Property(1));
  _send(MSG_QUERY_VERSION, verbose);
  setFade(mWidgetMgr, W_Dimmed, 0.8f);
  // Both glows start invisible and stay so until _pulse writes their first brightness.
  setFade(mWidgetMgr, W_GlowFast, 0);
  setFade(mWidgetMgr, W_GlowSlow, 0);
  Orvane::Widget* title = mWidgetMgr->getWidget(W_Title);
  // The label type is checked before the cast. Simplified Chinese skips the lookup and keeps the
  // title texture from the layout.
  if (title != nullptr && title->mWidgetType == Orvane::WT_LABEL &&
      static_cast<Orvane::Widget_Label*>(title)->mBGTexture &&
      Orvane::TextManager::mCurrentLanguage != Orvane::CHINESE_SIMPLIFIED) {
    std::string code = Orvane::TextManager::getISOCodeForCurrentLanguage();
    // The title files use the short code: es-sp becomes es, and the name asked for is
    // /Zelvo/Textures/Start_christmas_Title_es.webp.
    if (code == "es-sp") code = "es";
    PropertyList ask;
    // This marker travels with the request and comes back as the answer's user data, where
    // _fileExistsCallback looks for it.
    ask.setValueForKey(kLocTexture, Property(1));
    Orvane::FileManager::getInstancePtr()->fileExists(kTitleStem + code + ".webp",
                                                      Orvane::GuardedMemberCallback<Screen_MainMenu>::create(
                                                          mSelfMenu, &Screen_MainMenu::_fileExistsCallback),
                                                      ask);
  }
  for (int id : {W_AnimationTest, W_AchievementsTest}) {
    if (Orvane::Widget* widget = mWidgetMgr->getWidget(id)) widget->mVisible = false;
  }
  if (!mIsFirstLoad) _recordHomePositions();
  // The distance is the top marker's y minus the bottom's: 100 and 700 give -600, and the sign
  // sets the direction of the drop. If either marker is missing, the earlier value stays, which is
  // 0 on a new screen.
  Orvane::Widget* top = mWidgetMgr->getWidget(W_DropTop);
  Orvane::Widget* bottom = mWidgetMgr->getWidget(W_DropBottom);
  if (top != nullptr && bottom != nullptr)
    mDropDistance = top->getLocalPosition().y - bottom->getLocalPosition().y;
  // From here on update() overrides the actors' positions with those of their anchor widgets.
  mActorsFollowWidgets = true;
  for (int id : {W_Microblog, W_Story}) {
    if (Orvane::Widget* widget = mWidgetMgr->getWidget(id)) widget->setLayer(kFrontLayer);
  }
  if (!lowMemoryDevice() && mIsFirstLoad) _initEarthquakeSprite();
  // The idle names differ in case between the two critters, and so do the tap names in their
  // callbacks. The comparison is case-sensitive, so each name has to match its own animation file.
  _initCritter(mSpiderActor, A_Spider, W_Spider, "default", &Screen_MainMenu::_spiderAnimationEventCallback);
  _initCritter(mSnailActor, A_Snail, W_Snail, "Default", &Screen_MainMenu::_snailAnimationEventCallback);
}

void Screen_MainMenu::_fileExistsCallback(void* params) {
  auto* answer = static_cast<Orvane::FileManager::FileExistsCallbackParameters*>(params);
  // Without the file, or without the marker set by the request, the title keeps its present
  // texture.
  if (answer == nullptr || !answer->exists || answer->userData == nullptr ||
      !answer->userData->keyExists(kLocTexture))
    return;
  // The title is looked up again instead of being carried through the request, because the answer
  // may come after the widgets have changed.
  Orvane::Widget* title = mWidgetMgr->getWidget(W_Title);
  if (title == nullptr || title->mWidgetType != Orvane::WT_LABEL) return;
  static_cast<Orvane::Widget_Label*>(title)->setBGTexture(Orvane::TextureManager::getManager()->getTexture(
      answer->path, Orvane::SharedPtr<Orvane::Callback>(), Orvane::FileManager::PP_TryPlatformTags, false));
}

// An actor that already exists under the id is reused and its files are not loaded again. The
// character manager holds the actors by id, so callers must not delete the result; _removeActor
// gives it back. Null means that creation failed.
Orvane::SkeletonActor* Screen_MainMenu::actorFor(int id) {
  Orvane::CharacterManager* characters = Orvane::CharacterManager::getInstancePtr();
  Orvane::SkeletonActor* actor = characters->getSkeletonActorWithID(id);
  if (actor != nullptr) return actor;
  actor = characters->createSkeletonActorWithID(id);
  if (actor == nullptr) return nullptr;
  const ActorFiles& files = filesOf(id);
  actor->loadSkeletonWithAnimationDescriptions(files.skeletonName, files.skeleton, files.animations);
  actor->update(0);
  return actor;
}

void Screen_MainMenu::_initVolcano() {
  mVolcanoActor = actorFor(A_Volcano);
  if (mVolcanoActor == nullptr) return;
  // The position passed here is a placeholder that moveTo replaces at once. Scaling comes after
  // init, which is itself given a scale.
  mVolcanoActor->init(Vector2(1, 1), 0u, Vector2(1, 1), true);
  moveTo(mVolcanoActor, mWidgetMgr, W_Volcano);
  // Twice the scenery scale: a screen with double the design's diagonal gives a factor of 4.
  scaleSkeleton(mVolcanoActor, 2 * sceneryScale());
}

// The actor pointer is passed by reference, so the screen's own member is filled in, or set to
// null when no actor can be had.
void Screen_MainMenu::_initCritter(Orvane::SkeletonActor*& actor, int id, int anchor, const char* idle,
                                   void (Screen_MainMenu::*callback)(void*)) {
  actor = actorFor(id);
  if (actor == nullptr) return;
  actor->init(Vector2(1, 1), 0u, Vector2(1, 1), true);
  moveTo(actor, mWidgetMgr, anchor);
  scaleSkeleton(actor, sceneryScale());
  actor->playAnimation(idle, 0, Orvane::APM_Loop, -1, false);
  // This callback holds the bare screen pointer, unlike the guarded ones, so it has to be
  // unregistered before the screen goes away. _removeActor does that, using the same this as the
  // key.
  if (actor->getSkeleton() != nullptr)
    actor->getSkeleton()->getAnimationManager()->registerEventCallback(
        this,
        Orvane::SharedPtr<Orvane::Callback>(new Orvane::MemberCallback<Screen_MainMenu>(this, callback)));
}

void Screen_MainMenu::_initEarthquakeSprite() {
  // Frees the sprite of an earlier call, so running the setup twice does not leak it.
  delete mEarthquakeSprite;
  mEarthquakeSprite = new Orvane::Sprite("earthquake", Vector2(0, 0), 0, Vector2(1, 1), 0);
  mEarthquakeSprite->loadFromXML(kEarthquakeSprite, Orvane::SharedPtr<Orvane::Callback>());
  mEarthquakeSprite->setEventCallback(Orvane::GuardedMemberCallback<Screen_MainMenu>::create(
      mSelfMenu, &Screen_MainMenu::_spriteAnimationEventCallback));
  if (Orvane::Widget* anchor = mWidgetMgr->getWidget(W_Earthquake)) {
    mEarthquakeSprite->setLocalPosition(anchor->getWorldPosition());
    // Stretches the sprite over its anchor: a 300 x 200 widget at scale 2 and a 100 x 100 frame
    // give (6, 4). An empty frame is passed over, since its size is the divisor.
    const Vector2 size = mEarthquakeSprite->getCurrentSize();
    if (size.x > 0 && size.y > 0)
      mEarthquakeSprite->setLocalScale(anchor->getWorldScale() * anchor->mBaseSize / size);
  }
  mEarthquakeSprite->setVisible(false);
  mEarthquakeSprite->setLayer(kEarthquakeLayer);
}

void Screen_MainMenu::_offsetWidgets(const Vector2& offset) {
  // Positions are rebuilt from the homes and not from where the widgets are now, so calling this
  // on each step of the drop does not add the offsets up.
  for (auto& home : mHomePositions) home.first->setLocalPosition(home.second + offset);
  if (!isTablet()) return;
  const std::pair<int, float> shifts[] = {{W_Brellow, kTabletHeroShift},
                                          {W_Grimbo, kTabletHeroShift},
                                          {W_Spider, kTabletSpiderShift},
                                          {W_Snail, kTabletSnailShift}};
  for (const auto& shift : shifts) {
    Orvane::Widget* widget = mWidgetMgr->getWidget(shift.first);
    // The shift builds on the position the loop above has just restored. For a widget with a
    // recorded home at y = 100, an offset of 50 and a shift of 60 give 210 however often this
    // runs.
    if (widget != nullptr) widget->setLocalPosition(widget->getLocalPosition() + Vector2(0, shift.second));
  }
}

void Screen_MainMenu::_initHero(Orvane::SkeletonActor*& actor, int id, float xShare, bool withCallback) {
  actor = actorFor(id);
  if (actor == nullptr) return;
  if (withCallback && actor->getSkeleton() != nullptr)
    actor->getSkeleton()->getAnimationManager()->registerEventCallback(
        this, Orvane::SharedPtr<Orvane::Callback>(new Orvane::MemberCallback<Screen_MainMenu>(
                  this, &Screen_MainMenu::_animationEventCallback)));
  const Vector2 size = Orvane::ScreenCoord::sScreenSize;
  const float design = Orvane::ScreenCoord::sDesignRes.x;
  // Heroes scale with the screen's width alone: 2048 against a design width of 1024 gives 2 * 16 /
  // 19, about 1.68.
  const float s = design > 0 ? size.x / design * kHeroScale : kHeroScale;
  // On a 1000 x 600 screen this puts Brellow at (680, 402) and Grimbo at (320, 402). The spot
  // holds until _followWidgets moves the heroes to their anchors.
  actor->init(Vector2(xShare * size.x, kHeroHeightShare * size.y), 0u, Vector2(s, s), true);
  actor->setAngle(0);
  if (actor->getSkeleton() != nullptr) actor->getSkeleton()->setLayer(kHeroLayer);
  actor->playAnimation(kIdle, 0, Orvane::APM_Loop, -1, false);
}

void Screen_MainMenu::_initBrellow() {
  // Just this hero reports animation events; the handler then resets both heroes, so a second
  // registration is not needed.
  _initHero(mBrellowActor, A_Brellow, kBrellowWidthShare, true);
}

void Screen_MainMenu::_initGrimbo() {
  _initHero(mGrimboActor, A_Grimbo, kGrimboWidthShare, false);
}

void Screen_MainMenu::_animationEventCallback(void* params) {
  auto* event = static_cast<Orvane::AnimationCallbackParameters*>(params);
  if (event == nullptr || event->event != Orvane::AET_Finished || mBrellowActor == nullptr) return;
  const std::string name = mBrellowActor->getCurrentAnimationName();
  // Other animations, the idle loop among them, may finish without effect. After these two, both
  // heroes restart their idle in the same call and so begin it together.
  if (name != "Water" && name != "Flying_pan") return;
  for (Orvane::SkeletonActor* hero : {mBrellowActor, mGrimboActor}) {
    if (hero != nullptr) hero->playAnimation(kIdle, 0, Orvane::APM_Loop, -1, false);
  }
}

namespace {
// Back to the idle loop once the tap animation has finished.
void returnToIdle(void* params, Orvane::SkeletonActor* actor, const char* tap, const char* idle) {
  auto* event = static_cast<Orvane::AnimationCallbackParameters*>(params);
  if (event == nullptr || event->event != Orvane::AET_Finished || actor == nullptr) return;
  // The name check keeps the end of some other animation from restarting the idle loop.
  if (actor->getCurrentAnimationName() == tap) actor->playAnimation(idle, 0, Orvane::APM_Loop, -1, false);
}
}  // namespace

void Screen_MainMenu::_spiderAnimationEventCallback(void* params) {
  returnToIdle(params, mSpiderActor, "click", "default");
}

void Screen_MainMenu::_snailAnimationEventCallback(void* params) {
  returnToIdle(params, mSnailActor, "Click", "Default");
}

void Screen_MainMenu::_spriteAnimationEventCallback(void* params) {
  auto* event = static_cast<Orvane::Sprite::SpriteEventCallbackParameters*>(params);
  // The event is tested as a bit mask, so a finish is recognised even when other bits are set with
  // it.
  if (event == nullptr || (event->event & Orvane::SpriteAnimation::EVENT_FINISHED) == 0 || !event->animation)
    return;
  // Sets a flag and leaves the rest to update(), which waits for kQuakeDelay before it starts the
  // drop.
  if (event->animation->getName() == kStart) mQuakeTriggered = true;
}

void Screen_MainMenu::_goEnter() {
  mWidgetMgr->reloadFonts();
  // Volumes are set before the ambience is requested, so it does not start at a volume the player
  // has switched off.
  _applySoundSwitches();
  Orvane::SoundManager::getInstancePtr()->newSoundFromGroup(
      kAmbienceSoundGroup,
      Orvane::GuardedMemberCallback<Screen_MainMenu>::create(mSelfMenu, &Screen_MainMenu::_gotSE),
      PropertyList());
  Orvane::AchievementManager::getInstancePtr()->sendAchievementsToPlatform();
  if (lowMemoryDevice()) return;
  GameSettings::checkForZEPTVO = false;
  if (GameSettings::languageIsSupported(Orvane::TextManager::mCurrentLanguage)) _send(MSG_QUERY_NETWORK);
}

// A switch of the Settings table sets its volume full or off; without its row the volume stays and
// the switch reads as missing.
bool Screen_MainMenu::_applySoundSwitch(const char* name, void (Orvane::SoundManager::*setVolume)(float),
                                        float fullVolume, bool missing) {
  int on = 0;
  if (!settingValue(name, on)) return missing;
  (Orvane::SoundManager::getInstancePtr()->*setVolume)(on != 0 ? fullVolume : 0.0f);
  return on != 0;
}

// A missing row is treated differently per switch: sound keeps its current state, while music,
// voice and subtitles count as on.
void Screen_MainMenu::_applySoundSwitches() {
  using Orvane::SoundManager;
  GameSettings::soundOn =
      _applySoundSwitch("AudioOn", &SoundManager::setSoundVolume, ZC::SFX_VOL, GameSettings::soundOn != 0)
          ? 1
          : 0;
  GameSettings::musicOn =
      _applySoundSwitch("MusicOn", &SoundManager::setMusicVolume, ZC::MUSIC_VOL, true) ? 1 : 0;
  GameSettings::voiceOn = _applySoundSwitch("VoiceOn", &SoundManager::setVoiceVolume, ZC::VOICE_VOL, true);
  int subtitles = 1;
  settingValue("SubtitlesOn", subtitles);
  GameSettings::subtitlesOn = subtitles != 0;
}

void Screen_MainMenu::_gotSE(void* params) {
  auto* answer = static_cast<Orvane::SoundManager::GroupSoundLoadedParameters*>(params);
  if (answer == nullptr || !answer->instance) return;
  // Answers for other sound groups are dropped, so they cannot replace the ambience that update()
  // restarts and exit() stops.
  if (answer->groupId != kAmbienceSoundGroup && answer->groupId != kAltAmbienceSoundGroup) return;
  mAmbience = answer->instance;
  mAmbience->play(1.0f);
}

// Advances one glow and reports whether factor was written. On the step where the direction flips
// it returns false and leaves factor alone, so the widget keeps its last brightness for that step.
// The timer restarts at 0 and the overshoot is discarded.
bool Screen_MainMenu::stepGlow(GlowPulse& glow, float dt, const GlowShape& shape, float& factor) {
  glow.timer += dt;
  const float turnAt = glow.rising ? shape.riseTime : shape.fallTime;
  if (glow.timer > turnAt) {
    glow.rising = !glow.rising;
    glow.falling = !glow.rising;
    glow.timer = 0;
    return false;
  }
  // With a rise rate of 0.6 the glow stands at 0.15 after 0.25 seconds; falling from a peak of 0.3
  // at the same rate it passes 0.15 after another 0.25.
  factor = glow.rising ? shape.riseRate * glow.timer : shape.peak - shape.fallRate * glow.timer;
  return true;
}

// Follows 1 - cos over a quarter turn, so the drop starts slowly and speeds up: half the time
// covers 1 - cos(45 degrees), about 0.29 of the way. Shares outside 0 to 1 are clamped, and a
// duration of zero or less counts as finished.
float Screen_MainMenu::dropShare(float elapsed, float duration) {
  const float quarterTurn = static_cast<float>(std::acos(0.0));
  const float r = duration > 0 ? elapsed / duration : 1.0f;
  float a = 0;
  if (r >= 1)
    a = quarterTurn;
  else if (r > 0)
    a = r * quarterTurn;
  return 1.0f - std::cos(a);
}

void Screen_MainMenu::update(float elapsedSeconds, bool isTopScreen) {
  // Under another screen everything pauses, the queued load steps included.
  if (!isTopScreen) return;
  if (mEarthquakeSprite != nullptr) {
    mEarthquakeSprite->update(elapsedSeconds);
    if (Orvane::Widget* anchor = mWidgetMgr->getWidget(W_Earthquake))
      mEarthquakeSprite->setLocalPosition(anchor->getWorldPosition());
  }
  if (mQuakeTriggered) {
    mQuakeTimer += elapsedSeconds;
    if (mQuakeTimer >= kQuakeDelay) {
      mQuakeTriggered = false;
      mQuakeTimer = 0;
      // The drop begins at the home positions and ends mDropDistance away, the same offset that
      // enter() applies on a return visit.
      mDropIn = DropAnimation{Vector2(0, 0), Vector2(0, mDropDistance), 0, kDropDuration};
    }
  }
  _pulse(mGlowFast, W_GlowFast, kFastGlow, elapsedSeconds);
  _pulse(mGlowSlow, W_GlowSlow, kSlowGlow, elapsedSeconds);
  if (isTablet()) _send(MSG_QUERY_AD_HEIGHT);
  if (mResumeAmbience) {
    mResumeAmbience = false;
    // The sound is restarted only from the stopped state, so a request to resume does not play it
    // over itself.
    if (mAmbience && mAmbience->getState() == Orvane::SoundEffectInstance::SES_Stopped) mAmbience->play(1.0f);
  }
  // One load step runs per update. Until loading is complete the widgets and actors are not
  // advanced, and the startup messages wait as well.
  if (!mLoaded) {
    _runLoadStep();
  } else {
    if (!mStartupMessagesSent) {
      mStartupMessagesSent = true;
      _send(MSG_AUTHENTICATE_PLATFORM_PLAYER);
      // The check for a positive interval comes first, because the remainder by zero is undefined.
      // The counter is raised after the test, so an interval of 3 sends the message at counts 0, 3
      // and 6.
      if (GameSettings::NUM_ZEPT_Notify > 0 &&
          GameSettings::mZEPTHDNotifyTimes % GameSettings::NUM_ZEPT_Notify == 0)
        _send(MSG_CHECK_CONTENT_CATALOG);
      ++GameSettings::mZEPTHDNotifyTimes;
    }
    mWidgetMgr->update(elapsedSeconds);
    for (Orvane::SkeletonActor* actor :
         {mBrellowActor, mGrimboActor, mVolcanoActor, mSpiderActor, mSnailActor}) {
      if (actor != nullptr) actor->update(elapsedSeconds);
    }
  }
  // The drop moves the widgets before the actors copy their positions; in the other order the
  // actors would trail one frame behind.
  _updateDrop(elapsedSeconds);
  if (mActorsFollowWidgets) _followWidgets();
}

void Screen_MainMenu::_pulse(GlowPulse& glow, int id, const GlowShape& shape, float dt) {
  Orvane::Widget* widget = mWidgetMgr->getWidget(id);
  // Without its widget a glow's timer stands still too.
  if (widget == nullptr) return;
  float factor = 0;
  if (stepGlow(glow, dt, shape, factor)) widget->mFade = factor;
}

void Screen_MainMenu::_updateDrop(float dt) {
  if (mDropIn.duration <= 0) return;
  mDropIn.elapsed += dt;
  const bool ends = mDropIn.elapsed > mDropIn.duration;
  // The last step asks for the full share whatever the elapsed time, so a long frame still lands
  // the widgets exactly on the target.
  const float k = ends ? dropShare(1, 0) : dropShare(mDropIn.elapsed, mDropIn.duration);
  // Zero marks the drop as over, so the messages below go out once per drop.
  if (ends) mDropIn.duration = 0;
  _offsetWidgets(mDropIn.from + (mDropIn.to - mDropIn.from) * k);
  if (!ends) return;
  // Called for its side effect: it stores the title ad's position in GameSettings before the
  // message to centre the ad goes out. The widgets must already be in their final place.
  getTitleAdPosition();
  _send(MSG_CENTER_AD_VIEW);
  _sendScreenShown(true);
}

void Screen_MainMenu::_followWidgets() {
  moveTo(mBrellowActor, mWidgetMgr, W_Brellow);
  moveTo(mGrimboActor, mWidgetMgr, W_Grimbo);
  moveTo(mVolcanoActor, mWidgetMgr, W_Volcano);
  moveTo(mSpiderActor, mWidgetMgr, W_Spider);
  moveTo(mSnailActor, mWidgetMgr, W_Snail);
}

Vector2 Screen_MainMenu::getTitleAdPosition() {
  Orvane::Widget* widget = mWidgetMgr->getWidget(W_TitleAd);
  // Without the widget the caller gets (0, 0), while the position stored earlier stays unchanged.
  if (widget == nullptr) return Vector2(0, 0);
  GameSettings::burstlyTitlePos = widget->getWorldPosition();
  return GameSettings::burstlyTitlePos;
}

void Screen_MainMenu::draw(int layer) {
  if (layer == DL_Background) return;
  // The menu blends with a source factor of one, whatever the screen below left set.
  ScreenProjection::applyPremultiplied(Orvane::ScreenCoord::sScreenSize.x,
                                       Orvane::ScreenCoord::sScreenSize.y);
  // Each start and flush pair finishes its batch before the next one begins, so the order of the
  // blocks decides what covers what: low widget layers, volcano with layers 5 to 9, earthquake,
  // then critters and heroes with the widgets from layer 10. Moving a draw call to another block
  // changes its depth.
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  mWidgetMgr->drawLayerRange(mSpriteBatch, -1, 4);
  mSpriteBatch.flush();
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  if (mVolcanoActor != nullptr) mVolcanoActor->draw(&mSpriteBatch, true, false);
  mWidgetMgr->drawLayerRange(mSpriteBatch, 5, 9);
  mSpriteBatch.flush();
  if (mEarthquakeSprite != nullptr) {
    mSpriteBatch.start();
    mEarthquakeSprite->draw(&mSpriteBatch);
    mSpriteBatch.flush();
  }
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  for (Orvane::SkeletonActor* actor : {mSpiderActor, mSnailActor, mGrimboActor, mBrellowActor}) {
    if (actor != nullptr) actor->draw(&mSpriteBatch, true, false);
  }
  mWidgetMgr->drawLayerRange(mSpriteBatch, 10, -1);
  mSpriteBatch.flush();
}

// Unregistering comes first because it needs the skeleton, which may go with the actor. The
// removal by id runs even when the member is null, and the member is cleared so that update() and
// draw() skip it.
void Screen_MainMenu::_removeActor(Orvane::SkeletonActor*& actor, int id) {
  if (actor != nullptr && actor->getSkeleton() != nullptr)
    actor->getSkeleton()->getAnimationManager()->unregisterEventCallback(this);
  Orvane::CharacterManager::getInstancePtr()->removeSkeletonActorWithID(id);
  actor = nullptr;
}

void Screen_MainMenu::exit() {
  _send(MSG_HIDE_ADS);
  _removeActor(mBrellowActor, A_Brellow);
  _removeActor(mGrimboActor, A_Grimbo);
  if (mEarthquakeSprite != nullptr) {
    // The start animation is taken off the sprite before the sprite is deleted, and the pointer is
    // then cleared because the destructor deletes it too.
    mEarthquakeSprite->removeAnimation(kStart);
    delete mEarthquakeSprite;
    mEarthquakeSprite = nullptr;
  }
  _removeActor(mVolcanoActor, A_Volcano);
  _removeActor(mSpiderActor, A_Spider);
  _removeActor(mSnailActor, A_Snail);
  // The instance is kept after stopping; nothing is stopped if the ambience never arrived or is
  // not playing.
  if (mAmbience && mAmbience->getState() == Orvane::SoundEffectInstance::SES_Playing) mAmbience->stop();
}

}  // namespace Zelvo
