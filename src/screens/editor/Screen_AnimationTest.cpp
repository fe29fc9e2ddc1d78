/*
 * Holds one skeleton actor at a time, picked by an index into a fixed table of skeleton and
 * animation files, and turns widget events into calls on it. The first actor's place and scale are
 * worked out through the camera, so camera properties affect them only if they are loaded before
 * enter. The actor is made before the layout is requested, because the finished layout starts an
 * animation on it at once. Stepping to another entry deletes the old actor and builds, places and
 * clears a new one. After exit there is no actor, and updating, drawing and playing allow for
 * that.
 */
#include "screens/editor/Screen_AnimationTest.h"

#include <string>

#include "Animation/AnimationManager.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "game/GameMessages.h"
#include "Graphics/Camera.h"
#include "Graphics/CameraController.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_Toggle.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/ScreenProjection.h"
#include "screens/menus/Screen_Settings.h"
#include "Sound/SoundManager.h"
#include "Utilities/ScreenCoord.h"
#include "Utilities/StringHelper.h"
#include "game/ZC.h"

namespace Zelvo {

// Stepping follows the order of the rows. The row count must match kActorCount: a missing row
// would compile but leave null paths at the end, which stepping would reach.
const Screen_AnimationTest::ActorFiles Screen_AnimationTest::SKELETON_ACTORS[kActorCount] = {
    {"/Zelvo/Skeletons/KIV_InGame.skeleton", "/Zelvo/Animations/KIV_InGame.xml"},
    {"/Zelvo/Skeletons/MainMenu_GRQ.skeleton", "/Zelvo/Animations/MainMenu_GRQ.xml"},
    {"/Zelvo/Skeletons/MainMenu_KIV.skeleton", "/Zelvo/Animations/MainMenu_KIV.xml"},
    {"/Zelvo/Skeletons/packLock.skeleton", "/Zelvo/Animations/packLock.xml"},
    {"/Zelvo/Skeletons/packImage.skeleton", "/Zelvo/Animations/packImage.xml"},
    {"/Zelvo/Skeletons/Volcano.skeleton", "/Zelvo/Animations/Volcano.xml"},
    {"/Zelvo/Skeletons/UI_Cut_in_4Water.skeleton", "/Zelvo/Animations/UI_Cut_in_4Water.xml"},
    {"/Zelvo/Skeletons/UI_Cut_in_Prompt.skeleton", "/Zelvo/Animations/UI_Cut_in_Prompt.xml"},
    {"/Zelvo/Skeletons/UI_Cut_in_Diversion.skeleton", "/Zelvo/Animations/UI_Cut_in_Diversion.xml"},
    {"/Zelvo/Skeletons/UI_Cut_in_Invincible.skeleton", "/Zelvo/Animations/UI_Cut_in_Invincible.xml"},
    {"/Zelvo/Skeletons/MainMenu_Spider.skeleton", "/Zelvo/Animations/MainMenu_Spider.xml"},
};

const char* const Screen_AnimationTest::kLayout = "/Zelvo/Data/SN_AnimationTest.xml";

Screen_AnimationTest::Screen_AnimationTest()
    : QSScreen(ST_AnimationTest),
      mCamera(new Orvane::Camera(Orvane::Vector2(32, 48), Orvane::Vector2(16, 24))),
      mCameraController(new Orvane::CameraController()),
      mActor(nullptr),
      mActorIndex(0),
      mAnimationName(nullptr),
      mLoop(nullptr),
      mCrossFade(nullptr),
      mLeaving(false) {}

// If exit has run, mActor is already null and deleting it does nothing. The controller goes before
// the camera it was initialised with.
Screen_AnimationTest::~Screen_AnimationTest() {
  delete mActor;
  delete mCameraController;
  delete mCamera;
}

void Screen_AnimationTest::loadPropertyList(const Orvane::PropertyList& list) {
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  if (const Orvane::Property* size = list.getValueForKey("CameraSize")) {
    // Only the height is taken from the property; the width is derived to keep the screen's
    // proportions. On a 320 by 480 screen a height of 48 gives 320 / 480 * 48 = 32.
    const float height = size->asVector2().y;
    mCamera->setSize(Orvane::Vector2(screen.x / screen.y * height, height));
  }
  if (const Orvane::Property* position = list.getValueForKey("CameraPos"))
    mCamera->setPosition(position->asVector2());
  // Runs after both properties so that the controller starts from the final camera; a property
  // that is absent leaves the constructor's value in place.
  mCameraController->initCamera(mCamera);
}

// Starts from fixed shares of the screen, (160, 204) on a 320 by 480 one, and adds the world
// offset, its y negated, after the camera has converted it to screen units. The result therefore
// changes with the camera's size.
Orvane::Vector2 Screen_AnimationTest::_characterPosition() const {
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  return Orvane::Vector2(0.5f * screen.x, 0.425f * screen.y) +
         mCamera->worldSizeToScreenSize(Orvane::Vector2(ZC::MUDLO_OFFSET.x, -ZC::MUDLO_OFFSET.y));
}

void Screen_AnimationTest::_loadCurrentActor() {
  // Null on the first call, which delete accepts. The new actor has no place yet, so the caller
  // must go on with init and then _clearActor.
  delete mActor;
  mActor = new Orvane::SkeletonActor();
  const ActorFiles& files = SKELETON_ACTORS[mActorIndex];
  mActor->loadSkeletonWithAnimationDescriptions("Actor" + Orvane::StringHelper::uIntToStr(mActorIndex),
                                                files.skeleton, files.animations);
}

void Screen_AnimationTest::_clearActor() {
  mActor->clearAnimationAndProps(Orvane::SkeletonActor::ASS_Muted);
}

// The entering scale is in world units and goes through the camera, as the position does. _buildUI
// must come after _clearActor: once the layout is loaded an animation starts, and clearing later
// would remove it.
void Screen_AnimationTest::enter() {
  _loadCurrentActor();
  const float scale = kEnteringScale;
  mActor->init(_characterPosition(), "", mCamera->worldSizeToScreenSize(Orvane::Vector2(scale, scale)), true);
  _clearActor();
  Orvane::SoundManager::getInstancePtr()->playMusicFromGroup(kMusicGroup, false);
  _buildUI();
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(MSG_CATEGORY_GAME, MSG_HIDE_ADS, Orvane::PropertyList()));
}

void Screen_AnimationTest::_buildUI() {
  _loadLayout(kLayout);
}

void Screen_AnimationTest::exit() {
  delete mActor;
  // Set to null because updates, draws and widget events that still arrive test this pointer.
  mActor = nullptr;
}

void Screen_AnimationTest::_finishedLoadingWidgets(void* result) {
  if (!_layoutLoaded(result)) return;
  mAnimationName = static_cast<Orvane::Widget_Label*>(
      Screen_Settings::_widgetOfType(mWidgetMgr, W_AnimationName, Orvane::WT_LABEL));
  mLoop = static_cast<Orvane::Widget_Toggle*>(
      Screen_Settings::_widgetOfType(mWidgetMgr, W_Loop, Orvane::WT_TOGGLE));
  mCrossFade = static_cast<Orvane::Widget_Toggle*>(
      Screen_Settings::_widgetOfType(mWidgetMgr, W_CrossFade, Orvane::WT_TOGGLE));
  // Follows the three lookups because _playAnimation reads both toggles for its mode and writes
  // the animation's name into the label.
  _playAnimation(PK_Next);
  auto* stripe = static_cast<Orvane::Widget_Label*>(
      Screen_Settings::_widgetOfType(mWidgetMgr, W_Stripe, Orvane::WT_LABEL));
  if (stripe != nullptr) stripe->setTileAnimation(ZC::LINES_TILE_SPEED);
}

void Screen_AnimationTest::update(float elapsedSeconds, bool /*isTopScreen*/) {
  if (mActor != nullptr) mActor->update(elapsedSeconds);
  mWidgetMgr->update(elapsedSeconds);
}

// The actor draws between the widgets up to layer 9 and those from layer 10 on.
void Screen_AnimationTest::draw(int layer) {
  if (layer == DL_Background) return;
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  ScreenProjection::applyPremultiplied(Orvane::ScreenCoord::sScreenSize.x,
                                       Orvane::ScreenCoord::sScreenSize.y);
  mWidgetMgr->drawLayerRange(mSpriteBatch, -1, 9);
  // The lower widgets are flushed before the actor's batch is started, so that the actor lands on
  // top of them.
  mSpriteBatch.flush();
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  if (mActor != nullptr) mActor->draw(&mSpriteBatch, true, false);
  mWidgetMgr->drawLayerRange(mSpriteBatch, 10, -1);
  mSpriteBatch.flush();
}

void Screen_AnimationTest::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet&,
                                       Orvane::Widget*) {
  switch (widgetId) {
    case W_NextAnimation:
    case W_PreviousAnimation:
    case W_Replay:
      // The widget id is passed on as the kind, so the PlayKind values must stay equal to the ids
      // of these three buttons.
      _playAnimation(widgetId);
      break;
    case W_Back:
      backKeyPressed();
      break;
    case W_Pause:
      _togglePause();
      break;
    case W_PreviousActor:
      // The index is unsigned, so zero is caught before the subtraction: back from 0 goes to 10,
      // and below, forward from 10 goes to 0.
      mActorIndex = mActorIndex == 0 ? kActorCount - 1 : mActorIndex - 1;
      _reloadCurrentActor();
      break;
    case W_NextActor:
      mActorIndex = mActorIndex + 1 >= kActorCount ? 0 : mActorIndex + 1;
      _reloadCurrentActor();
      break;
    default:
      break;
  }
}

void Screen_AnimationTest::_playAnimation(int kind) {
  if (mActor == nullptr) return;
  // A toggle that the layout lacks counts as off, here and for the cross-fade, giving a single run
  // without blending.
  const Orvane::AnimationPlaybackMode mode =
      mLoop != nullptr && mLoop->mOn ? Orvane::APM_Loop : Orvane::APM_PlayOnce;
  const bool crossFade = mCrossFade != nullptr && mCrossFade->mOn;
  if (kind == PK_Next || kind == PK_Previous) {
    // The actor itself chooses the neighbouring animation and returns its name, which is the only
    // source for the label.
    const std::string name = mActor->playNextAnimation(kind == PK_Next, mode, crossFade);
    if (mAnimationName != nullptr) mAnimationName->setText(name);
    return;
  }
  // Replaying keeps the current animation, so the label needs no change, but the toggles are read
  // afresh and can alter how it runs this time.
  mActor->_playAnimation(mActor->getCurrentAnimation(), Orvane::SkeletonActor::ASS_Always, 0.0f, mode, -1,
                         crossFade);
}

void Screen_AnimationTest::_togglePause() {
  Orvane::Skeleton* skeleton = mActor != nullptr ? mActor->getSkeleton() : nullptr;
  if (skeleton == nullptr) return;
  Orvane::AnimationManager* animations = skeleton->getAnimationManager();
  // The playing state is asked of the animation manager each time instead of being kept in the
  // screen, so it cannot drift when an animation is started by another button.
  if (animations->isCurrentAnimationPlaying())
    animations->pauseCurrentAnimation();
  else
    animations->playCurrentAnimation();
}

void Screen_AnimationTest::_showInGameWidgets(bool inGame) {
  // Showing and hiding cover different ranges: for the in-game character 502 and 503 are made
  // visible, for the others 502 to 505 are all hidden. Widgets 504 and 505 are thus never turned
  // on here.
  const int last = inGame ? W_FirstInGame + 1 : W_LastInGame;
  for (int id = W_FirstInGame; id <= last; ++id) {
    Orvane::Widget* widget = mWidgetMgr->getWidget(id);
    if (widget != nullptr) widget->mVisible = inGame;
  }
}

// The in-game character is shown at its in-game scale, the others at their own size, centred.
void Screen_AnimationTest::_reloadCurrentActor() {
  _loadCurrentActor();
  // Decided by the file path, which only the first row matches, so renaming that skeleton file
  // means changing this text too.
  const bool inGame =
      Orvane::StringHelper::stringContains(SKELETON_ACTORS[mActorIndex].skeleton, "KIV_InGame");
  _showInGameWidgets(inGame);
  const Orvane::Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  // Here the in-game scale is used as it is, without the camera conversion that enter applies to
  // its own scale.
  if (inGame)
    mActor->init(_characterPosition(), "", Orvane::Vector2(ZC::KIV_InGameScale, ZC::KIV_InGameScale), true);
  else
    mActor->init(Orvane::Vector2(0.5f * screen.x, 0.5f * screen.y), "", Orvane::Vector2(1, 1), true);
  _clearActor();
  // The layer is held by the skeleton, which is new with each actor, so it has to be set again
  // after every change.
  if (mActor->getSkeleton() != nullptr) mActor->getSkeleton()->setLayer(kActorLayer);
}

void Screen_AnimationTest::backKeyPressed() {
  // Keeps repeated presses from asking for the main menu more than once.
  if (mLeaving) return;
  mLeaving = true;
  ScreenSettings::goMainMenu(false);
}

}  // namespace Zelvo
