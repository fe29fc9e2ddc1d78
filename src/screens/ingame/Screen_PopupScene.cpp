// The scene beside the popup's results: the running character (first storyline), the tube with
// the evil agent, the bird and the results skeleton drifting up through it (second storyline),
// or the two balloons of bonus levels, one drawn into an off-screen texture and one hanging on a
// string; and the wind ribbons, which run only while their switch is set.
#include <GLES/gl.h>

#include <cmath>
#include <cstdlib>

#include "Animation/Animation.h"
#include "Animation/SkeletalAnimation/Bone.h"
#include "Animation/SkeletalAnimation/CharacterManager.h"
#include "Animation/SkeletalAnimation/Skeleton.h"
#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "Containers/MemberCallback.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GraphicsGL.h"
#include "Graphics/Particles/BaseParticle.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/PlatformManager.h"
#include "world/objects/SeaweedStrand.h"
#include "Math/VectorTools.h"
#include "screens/ingame/Screen_Popup.h"
#include "Sound/SoundEffectInstance.h"
#include "Sound/SoundManager.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "Utilities/StringHelper.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {

using Orvane::SkeletonActor;
using Orvane::Vector2;
using Orvane::Widget;

// Builds, steps, draws and releases the scene beside the results. _setUpScene comes first, because
// the actors it makes and the tube switch it sets decide what the wind and the _prepare methods
// do; the _prepare methods also read sizes and places from layout widgets. Each frame then moves
// tiles, actors, balloons and ribbons, and animation events start follow-up animations or allow
// the next tap. Some actors belong to the character manager and are looked up again by id before
// use, while the balloons, their string and the ribbons are deleted in _releaseScene.
const char* const kScreenPopupSceneTag = "Screen_Popup";
constexpr int kCharacterId = 0;
constexpr int kEvilAgentId = 1002;
constexpr int kBirdId = 1003;
constexpr int kResultsActorId = 1005;
constexpr int kTubeTiles = 12;
constexpr int kWindSoundGroup = 390;
constexpr unsigned kWindSlots = 50;
constexpr int kBalloonAnimations = 10;
// The tile pictures of the tube: A every fourth tile, B between.
constexpr int kTubeTileA = 35;
constexpr int kTubeTileB = 36;
enum AnchorIds { W_Scene = 30, W_Bird = 31, W_ResultsActor = 33, W_TubeLabel = 34, W_BalloonArea = 190 };

Orvane::SharedPtr<Orvane::Texture> texture(const std::string& path) {
  return Orvane::TextureManager::getManager()->getTexture(path, Orvane::SharedPtr<Orvane::Callback>(),
                                                          Orvane::FileManager::PP_TryPlatformTags, false);
}

// The character manager's actor `id`, made and loaded when it has none.
SkeletonActor* managedActor(int id, const char* name, const std::string& skeleton,
                            const std::string& animations) {
  // An actor that already exists comes back as it is, and the name and paths passed in are
  // ignored. An evil agent left under its id would therefore be kept even when another skeleton is
  // asked for; _releaseScene removes that one.
  Orvane::CharacterManager* characters = Orvane::CharacterManager::getInstancePtr();
  SkeletonActor* actor = characters->getSkeletonActorWithID(id);
  if (actor != nullptr) return actor;
  actor = characters->createSkeletonActorWithID(id);
  if (actor == nullptr) return nullptr;
  actor->loadSkeletonWithAnimationDescriptions(name, skeleton, animations);
  actor->update(0);
  return actor;
}

// The caller owns the result. It is not known to the character manager and has to be deleted,
// which _releaseScene does for both balloons.
SkeletonActor* ownActor(const char* name, const char* skeleton, const char* animations, const Vector2& at,
                        float scale) {
  auto* actor = new SkeletonActor();
  actor->loadSkeletonWithAnimationDescriptions(name, skeleton, animations);
  actor->init(at, std::string(), Vector2(scale, scale), true);
  return actor;
}

// Ratio of the screen's diagonal to the design resolution's, so one factor serves both axes: a
// screen twice as wide and twice as high gives 2.
float diagonalFactor() {
  return Orvane::ScreenCoord::sScreenSize.length() / Orvane::ScreenCoord::sDesignRes.length();
}

// Multiplies the scale the skeleton already has. The signs stay, so a mirrored skeleton remains
// mirrored, but a repeated call adds up: 0.75 applied twice leaves 0.5625.
void scaleSkeleton(SkeletonActor* actor, float f) {
  if (actor == nullptr || actor->getSkeleton() == nullptr) return;
  actor->getSkeleton()->setLocalScale(actor->getSkeleton()->getLocalScale() * f);
}

bool finished(void* params) {
  auto* event = static_cast<Orvane::AnimationCallbackParameters*>(params);
  return event != nullptr && event->event == Orvane::AET_Finished;
}

int randomUpTo10000() {
  return std::rand() % 10001;
}

}  // namespace

// The screen itself is the key of the registration, which lets _unregisterFrom take it off again
// without keeping the callback. An actor without a skeleton has no animation manager and is passed
// over.
void Screen_Popup::_registerOn(SkeletonActor* actor, void (Screen_Popup::*callback)(void*)) {
  if (actor == nullptr || actor->getSkeleton() == nullptr) return;
  actor->getSkeleton()->getAnimationManager()->registerEventCallback(
      this, Orvane::SharedPtr<Orvane::Callback>(new Orvane::MemberCallback<Screen_Popup>(this, callback)));
}

void Screen_Popup::_unregisterFrom(SkeletonActor* actor) {
  if (actor != nullptr && actor->getSkeleton() != nullptr)
    actor->getSkeleton()->getAnimationManager()->unregisterEventCallback(this);
}

// Picks one of three scenes: bonus levels get the balloons in either storyline, otherwise the
// first storyline gets the running character and the second the tube. Any other storyline gets
// none, and the null pointers and mTubeMode then make the later steps do nothing. mEvilAgentName,
// mIsBonus and the current storyline have to be settled before the call.
void Screen_Popup::_setUpScene() {
  const int storyline = GameSettings::currentStoryline;
  if (storyline != ZC::SL_ZELVO && storyline != ZC::SL_VROON) return;
  // _setUpWind and _requestWindSound both return at once while this is false, so the wind needs
  // the switch set between this call and theirs.
  mWindEnabled = false;
  const Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  if (mIsBonus) {
    const float k = screen.x / Orvane::ScreenCoord::sDesignRes.x;
    mBalloon =
        ownActor("VROON_POPUP", "/Zelvo/Skeletons/vroon_bloatle.skeleton",
                 "/Zelvo/Animations/vroon_bloatle.xml", Vector2(0.5f * screen.x, 0.775f * screen.y), k);
    mBloatle = ownActor("Bloatle", "/Zelvo/Skeletons/bloatle.skeleton", "/Zelvo/Animations/bloatle.xml",
                        Vector2(0.5f * screen.x, 0.45f * screen.y), k);
    mStringBone =
        mBloatle->getSkeleton() != nullptr ? mBloatle->getSkeleton()->getBone("ikBoneName123") : nullptr;
    // Without the bone there is nothing to hang the string on. The balloons remain, and the code
    // that steps and draws the string tests for null.
    if (mStringBone == nullptr) return;
    mBalloonString = new SeaweedStrand();
    mBalloonString->init(3.0f, 0.2f * screen.y, 20, mStringBone->getWorldPosition(), 4.0f, 0, Vector2::UnitY);
    mBalloonString->setTexture(texture("/Zelvo/Textures/white.webp"));
    mBalloonString->mGravity = ZC::GRAVITY_MAG * 5 * Orvane::ScreenCoord::sResConvert.y;
    mBalloonString->mSwayAmplitude = 10;
    mBalloonString->mDamping = 0.98f;
    return;
  }
  if (storyline == ZC::SL_ZELVO) {
    mCharacter = managedActor(kCharacterId, "KIV", "/Zelvo/Skeletons/Armature_4.skeleton",
                              "/Zelvo/Animations/Armature_4.xml");
    _registerOn(mCharacter, &Screen_Popup::_animationEventCallback);
    return;
  }
  // Set before the actors are made and read by later steps: it chooses the ribbon texture and
  // width, lets the tiles be laid out and allows the label to be looked up.
  mTubeMode = true;
  mEvilAgent = managedActor(kEvilAgentId, "EVILAGENT", "/Zelvo/Skeletons/" + mEvilAgentName + ".skeleton",
                            "/Zelvo/Animations/" + mEvilAgentName + ".xml");
  _registerOn(mEvilAgent, &Screen_Popup::_animationEventCallbackEvilAgent);
  mBird = managedActor(kBirdId, "BIRD", "/Zelvo/Skeletons/bird.skeleton", "/Zelvo/Animations/bird.xml");
  _registerOn(mBird, &Screen_Popup::_animationEventCallbackBird);
  mResultsActor = managedActor(kResultsActorId, "EVILAGENT", "/Zelvo/Skeletons/zelvoresults.skeleton",
                               "/Zelvo/Animations/zelvoresults.xml");
  _registerOn(mResultsActor, &Screen_Popup::_animationEventCallbackZelvoresults);
}

void Screen_Popup::_setUpWind() {
  if (!mWindEnabled) return;
  // Deleting the old set first lets the method run again without leaking it. The texture below
  // depends on mTubeMode, so _setUpScene has to have run.
  delete mWindRibbons;
  mWindRibbons = new Orvane::RibbonParticleSet<10>(kWindSlots);
  mWindRibbons->mIntegrator.mDamping = 0.02f;
  mWindTexture = texture(mTubeMode ? "/Zelvo/Textures/particle_ash_wind_particle.webp"
                                   : "/Zelvo/Textures/particle_wind_ribbon_4.webp");
}

// Only asks for the sound; the instance arrives through _gotSE, and until then mWindSound may be
// empty. That is why the pause, resume and stop methods test it first.
void Screen_Popup::_requestWindSound() {
  if (!mWindEnabled) return;
  Orvane::SoundManager::getInstancePtr()->newSoundFromGroup(
      kWindSoundGroup,
      Orvane::SharedPtr<Orvane::Callback>(
          new Orvane::MemberCallback<Screen_Popup>(this, &Screen_Popup::_gotSE)),
      Orvane::PropertyList());
}

void Screen_Popup::_gotSE(void* params) {
  auto* loaded = static_cast<Orvane::SoundManager::GroupSoundLoadedParameters*>(params);
  // Drops an empty answer, one for another sound group and one without an instance. What passes is
  // kept in mWindSound so that it can be paused, resumed and stopped later.
  if (loaded == nullptr || loaded->groupId != kWindSoundGroup || !loaded->instance) return;
  mWindSound = loaded->instance;
  mWindSound->play(1.0f);
}

// Stacks the tiles upwards from y = 0, each one tile height above the last. With h = 100 they
// stand at 0, 100 and so on up to 1100. Tiles 0, 4 and 8 get kind 1, the other nine kind 2. The
// height comes from widget A alone, so B's picture is spaced by it as well, and without A there
// are no tiles.
void Screen_Popup::_prepareTubeTiles() {
  if (!mTubeMode) return;
  mTubeTileWidgetA = mWidgetMgr->getWidget(kTubeTileA);
  mTubeTileWidgetB = mWidgetMgr->getWidget(kTubeTileB);
  if (mTubeTileWidgetA == nullptr) return;
  const float h = mTubeTileWidgetA->mBaseSize.y * mTubeTileWidgetA->getWorldScale().y;
  mTubeTiles.clear();
  mTubeTileKinds.clear();
  for (int i = 0; i < kTubeTiles; ++i) {
    mTubeTiles.push_back(Vector2(0, i * h));
    mTubeTileKinds.push_back(i % 4 == 0 ? 1 : 2);
  }
}

// The drawn size of the area, its base size times its world scale. Without the widget it is zero,
// which _setupRenderBuffer takes as no picture to make.
Vector2 Screen_Popup::_balloonAreaSize() const {
  const Widget* area = mWidgetMgr->getWidget(W_BalloonArea);
  if (area == nullptr) return Vector2();
  const Vector2 scale = area->getWorldScale();
  return Vector2(area->mBaseSize.x * scale.x, area->mBaseSize.y * scale.y);
}

void Screen_Popup::_prepareBalloons() {
  if (mBalloon == nullptr) return;
  const Vector2 s = _balloonAreaSize();
  const float c = Orvane::PlatformManager::getInstancePtr()->mScreenScale;
  // The texture is sized in pixels while the balloon is placed in layout units: an area of 300 by
  // 200 on a screen scale of 2 gets 600 by 400 pixels.
  _setupRenderBuffer(static_cast<int>(s.x * c), static_cast<int>(s.y * c));
  if (Orvane::Skeleton* skeleton = mBalloon->getSkeleton()) {
    const float d = 0.85f * diagonalFactor();
    const Vector2 now = skeleton->getLocalScale();
    // Sets the size outright, in place of the one given when the balloon was made, and takes over
    // only the signs, so a mirrored axis stays mirrored: with d = 0.85, a scale of -1.3 becomes
    // -0.85.
    skeleton->setLocalScale(Vector2(now.x < 0 ? -d : d, now.y < 0 ? -d : d));
  }
  // These are coordinates inside the balloon's own picture, where _drawBalloons shows x from 0 to
  // s.x and y from -s.y to 0. For an area of 300 by 200 the balloon's origin is at (207, 5), just
  // over the upper edge.
  mBalloon->setPosition(Vector2(0.69f * s.x, 0.025f * s.y));
  _registerOn(mBalloon, &Screen_Popup::_animationEventCallbackVroon);
  mBalloon->playAnimation("BALLOON_IDLE", 0, Orvane::APM_Loop, -1, false);
  // _stepScene counts this down and then plays one of the numbered balloon animations, after which
  // _animationEventCallbackVroon returns to the idle loop.
  mBalloonTimer = 1.25f;
  if (mBloatle == nullptr) return;
  _registerOn(mBloatle, &Screen_Popup::_animationEventCallbackBloatle);
  mBloatle->playAnimation("bloatle_idle", 0, Orvane::APM_Loop, -1, false);
}

void Screen_Popup::_setupRenderBuffer(int width, int height) {
  if (width <= 0 || height <= 0) {
    Orvane::Logger::printf(kScreenPopupSceneTag, Orvane::Logger::WARN,
                           "no balloon picture area: the balloon is not drawn\n");
    // Letting go of an earlier texture matters here: _drawBalloons tests the pointer and would
    // otherwise go on drawing into a picture of the old size.
    mRenderBuffer = Orvane::SharedPtr<Orvane::RenderTexture2D>();
    return;
  }
  // Four bits a channel, alpha included. The alpha is needed because the picture is laid over the
  // widgets and must be clear around the balloon.
  mRenderBuffer = Orvane::createRenderTexture2D(static_cast<unsigned>(width), static_cast<unsigned>(height),
                                                Orvane::TICS_R4G4B4A4);
}

void Screen_Popup::_prepareActors() {
  const float h = Orvane::ScreenCoord::sScreenSize.y;
  const float d = diagonalFactor();
  // Starts an actor at its anchor's x but half a screen height below zero, and hands the anchor
  // back so the caller can move the actor onto it. A missing anchor gives x = 0 and a null result.
  auto place = [this, h](SkeletonActor* actor, int anchorId, const char* scene) {
    const Widget* anchor = mWidgetMgr->getWidget(anchorId);
    const float x = anchor != nullptr ? anchor->getLocalPosition().x : 0;
    actor->init(Vector2(x, -0.5f * h), scene != nullptr ? scene : "", Vector2(1, -1), true);
    actor->setAngle(0);
    return anchor;
  };
  if (mCharacter != nullptr) {
    place(mCharacter, W_Scene, "GeneralLevel");
    scaleSkeleton(mCharacter, 0.75f * d);
    // Played once. Its end reaches _animationEventCallback, which goes on to the steady run.
    mCharacter->playAnimation("Run_In", 0, Orvane::APM_PlayOnce, -1, false);
  }
  if (mEvilAgent != nullptr) {
    place(mEvilAgent, W_Scene, nullptr);
    scaleSkeleton(mEvilAgent, d);
    mEvilAgent->playAnimationFromGroup("Idle", Orvane::APM_PlayOnce, -1, true);
  }
  if (mBird != nullptr) {
    const Widget* anchor = place(mBird, W_Bird, nullptr);
    scaleSkeleton(mBird, d);
    mBird->playAnimation("Idle", 0, Orvane::APM_Loop, -1, false);
    // Puts the bird on its anchor once. From then on _driftWithTube moves it from wherever it
    // stands, unlike the character and the evil agent, which _stepScene can set on their anchor
    // again each frame.
    if (anchor != nullptr) mBird->setPosition(anchor->getLocalPosition());
  }
  if (mResultsActor != nullptr) {
    const Widget* anchor = place(mResultsActor, W_ResultsActor, nullptr);
    scaleSkeleton(mResultsActor, 0.75f * d);
    mResultsActor->playAnimation("Idle", 0, Orvane::APM_Loop, -1, false);
    if (anchor != nullptr) mResultsActor->setPosition(anchor->getLocalPosition());
    const Vector2 screen = Orvane::ScreenCoord::sScreenSize;
    // The tall phone's screen: the results skeleton would stand in the buttons.
    if (screen.x / screen.y == 0.5633803f && anchor != nullptr) {
      mResultsActor->setPosition(anchor->getLocalPosition() + Vector2(0, 0.275f * h));
      if (Orvane::Skeleton* skeleton = mResultsActor->getSkeleton())
        skeleton->setLocalScale(Vector2(skeleton->getLocalScale().x, skeleton->getLocalScale().y * 0.9f));
    }
  }
  // Outside tube mode the label is not looked up here; _stepScene and _drawActors pass over a null
  // label.
  if (mTubeMode) mTubeLabel = mWidgetMgr->getWidget(W_TubeLabel);
}

// The step is a fixed amount for each call and does not depend on dt. _stepScene uses the same
// formula for the bird, the results actor and the label, so a change here has to be made there too
// or they slip against the tiles. A zero mTextureTile.y would divide by zero and ends the call.
void Screen_Popup::_stepTubeTiles() {
  if (!mTubeMode || mTubeTileWidgetA == nullptr || mTextureTile.y == 0) return;
  const float step = Orvane::ScreenCoord::sScreenSize.y * TUBE_TILE_SPEED_VROON.y / mTextureTile.y;
  const float h = mTubeTileWidgetA->mBaseSize.y * mTubeTileWidgetA->getWorldScale().y;
  for (Vector2& tile : mTubeTiles) {
    tile.y -= step;
    // A tile more than one height below zero goes to the top of the stack and keeps its overshoot,
    // so no gap opens. With h = 100, a tile at -105 moves to 1095, exactly 100 above the one now
    // at 995.
    if (tile.y < -h) tile = Vector2(0, tile.y + kTubeTiles * h);
  }
}

// The character manager's actors are asked for again: a level loaded below may have removed one.
void Screen_Popup::_refreshManagedActors() {
  Orvane::CharacterManager* characters = Orvane::CharacterManager::getInstancePtr();
  // Only pointers that are set are looked up again. One that is null stays null, so the scene does
  // not pick up an actor it never used, and one whose actor has gone becomes null and is skipped
  // from then on.
  if (mCharacter != nullptr) mCharacter = characters->getSkeletonActorWithID(kCharacterId);
  if (mEvilAgent != nullptr) mEvilAgent = characters->getSkeletonActorWithID(kEvilAgentId);
  if (mBird != nullptr) mBird = characters->getSkeletonActorWithID(kBirdId);
  if (mResultsActor != nullptr) mResultsActor = characters->getSkeletonActorWithID(kResultsActorId);
}

void Screen_Popup::_stepScene(float dt) {
  // Has to come before anything touches the actors, since a pointer from the last frame may no
  // longer be valid.
  _refreshManagedActors();
  _stepWind(dt);
  if (mCharacter != nullptr) {
    mCharacter->update(dt);
    if (const Widget* anchor = mWidgetMgr->getWidget(W_Scene))
      if (mDrawCharacter) mCharacter->setPosition(anchor->getLocalPosition());
  }
  if (mBalloon != nullptr) {
    mBalloon->update(dt);
    if (mBalloonTimer > 0) {
      mBalloonTimer -= dt;
      // Crossing zero fires once, because the outer test then fails. The number runs from 1 to 10,
      // not from 0.
      if (mBalloonTimer <= 0)
        mBalloon->playAnimation("BALLOON_" + std::to_string(std::rand() % kBalloonAnimations + 1), 0,
                                Orvane::APM_PlayOnce, -1, true);
    }
  }
  if (mBloatle != nullptr) {
    mBloatle->update(dt);
    if (const Widget* anchor = mWidgetMgr->getWidget(W_Scene))
      mBloatle->setPosition(anchor->getLocalPosition());
    if (mBalloonString != nullptr) {
      // Follows the bone after the balloon has been posed and moved above, so the string's end
      // stays on it within the same frame.
      if (mStringBone != nullptr) mBalloonString->setBottomPosition(mStringBone->getWorldPosition());
      // Each of the three steps gets the whole dt, not a third of it. Dividing dt would change how
      // the string swings.
      for (int i = 0; i < 3; ++i) mBalloonString->update(dt);
    }
  }
  if (mEvilAgent != nullptr) {
    mEvilAgent->update(dt);
    if (const Widget* anchor = mWidgetMgr->getWidget(W_Scene))
      if (mDrawCharacter) mEvilAgent->setPosition(anchor->getLocalPosition());
  }
  // Everything below divides by this value. With 0 the bird and the results actor are not even
  // updated, so they stand still in place and in pose.
  if (mTextureTile.y == 0) return;
  const float step = Orvane::ScreenCoord::sScreenSize.y * TUBE_TILE_SPEED_VROON.y / mTextureTile.y;
  for (SkeletonActor* actor : {mBird, mResultsActor}) {
    if (actor == nullptr) continue;
    actor->update(dt);
    _driftWithTube(actor, step);
  }
  if (mTubeLabel == nullptr) return;
  const Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  Vector2 at =
      mTubeLabel->getLocalPosition() + Vector2(-screen.x * TUBE_TILE_SPEED_VROON.x / mTextureTile.y, -step);
  if (at.y < -0.5f * screen.y) at.y -= 16.0f / 3.0f * screen.x;
  mTubeLabel->setLocalPosition(at);
  if (mTubeLabel->mWidgetType == Orvane::WT_LABEL)
    static_cast<Orvane::Widget_Label*>(mTubeLabel)->_setTextTopLeft();
}

// Moves an actor by the same vector as the tube label, starting from the skeleton's current world
// position. It divides by mTextureTile.y, which the caller has already found not to be 0.
void Screen_Popup::_driftWithTube(SkeletonActor* actor, float step) {
  if (actor->getSkeleton() == nullptr) return;
  const Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  Vector2 at = actor->getSkeleton()->getWorldPosition() +
               Vector2(-screen.x * TUBE_TILE_SPEED_VROON.x / mTextureTile.y, -step);
  if (at.y < -0.5f * screen.y) at.y -= 16.0f / 3.0f * screen.x;
  actor->setPosition(at);
}

// Makes a new ribbon in about one call out of ten. It starts at the height screen.y, at a random x
// across the width, with a travel d of 0.9 to 1.1 screen heights and at most a hundredth of the
// width sideways. The random numbers are drawn before the one in ten test, so a call with a ribbon
// set uses up the same count of them either way.
void Screen_Popup::_addWindParticles() {
  if (mWindRibbons == nullptr) return;
  const Vector2 screen = Orvane::ScreenCoord::sScreenSize;
  const Vector2 p(0.0000999f * randomUpTo10000() * screen.x, screen.y);
  const float dx = screen.x * (0.01f - 0.000002f * randomUpTo10000());
  const Vector2 d(dx, screen.y * (1.1f - 0.00002f * randomUpTo10000()));
  // The random part makes this 6/99 to 9/99, about 0.061 to 0.091, so f stays near the lower end
  // of its range.
  const float t = std::min(1.0f, (6 + 0.0003f * randomUpTo10000()) / 99);
  const float lo = mTubeMode ? 0.025f : 0.05f;
  const float hi = mTubeMode ? 0.06f : 0.12f;
  const float f = lo + (hi - lo) * t;
  const float s = screen.x * (0.0075f + 0.0000015f * randomUpTo10000());
  // f is the share of d between the ribbon's two starting positions, its move in one frame, so
  // frame time / f is the time for all of d and a ribbon lives 1.85 times that. With 0.02 s a
  // frame and f = 0.055 this is about 0.67 s.
  const float life = 1.85f * mLastFrameTime / f;
  const float fade = 0.5f + 0.00001f * randomUpTo10000();
  if (std::rand() % 10 != 0) return;
  int index = -1;
  if (mWindRibbons->addParticle(1.0f, p, p + d * f, 0, Vector2(s, s), Vector2(), Vector2(), life, 0, 0,
                                index))
    mWindRibbons->mParticles[static_cast<size_t>(index)].mFadeTime = life * fade;
}

void Screen_Popup::_stepWind(float dt) {
  if (!mWindEnabled || mWindRibbons == nullptr) return;
  // Runs before mLastFrameTime is renewed, so a new ribbon's life is worked out from the previous
  // frame's dt.
  _addWindParticles();
  mLastFrameTime = dt;
  mWindRibbons->updateParticles(dt);
  if (mWindRibbons->mLiveCount <= 0) return;
  // Live ribbons may have dead slots between them, so the loop goes up to the highest live index,
  // not the live count, and skips the dead ones. The cap keeps the index inside the array.
  const int last =
      std::min(mWindRibbons->mHighestLiveIndex, static_cast<int>(mWindRibbons->mParticles.size()) - 1);
  for (int i = 0; i <= last; ++i) {
    Orvane::RibbonParticle<10>& ribbon = mWindRibbons->mParticles[static_cast<size_t>(i)];
    if (!ribbon.mAlive) continue;
    Orvane::BaseParticle::pushTrail(ribbon.mTrail, ribbon.mPosition);
    const float omega = 0.075f * std::sin(50 * ribbon.mLifetime);
    ribbon.mAngle = omega;
    // The gap between the two positions is the ribbon's speed. Turning the previous position
    // around the current one bends the path without changing the speed, and the sine lets the bend
    // swing to both sides between -0.075 and 0.075.
    ribbon.mPreviousPosition =
        ribbon.mPosition - Orvane::VectorTools::rotate(ribbon.mPosition - ribbon.mPreviousPosition, omega);
  }
}

void Screen_Popup::_drawTubeTiles() {
  if (!mTubeMode || mTubeTiles.empty()) return;
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  for (size_t i = 0; i < mTubeTiles.size(); ++i) {
    // Two widgets serve all the tiles and are drawn again at each tile's place. Kinds and
    // positions share an index, so both lists have to be filled together.
    Widget* tile = mTubeTileKinds[i] == 1 ? mTubeTileWidgetA : mTubeTileWidgetB;
    if (tile != nullptr) tile->draw(&mSpriteBatch, mTubeTiles[i]);
  }
  mSpriteBatch.flush();
}

void Screen_Popup::_drawActors() {
  // Repeated here because drawing and updating have separate switches, and a draw can come without
  // an update before it.
  _refreshManagedActors();
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  if (mDrawCharacter) {
    if (mCharacter != nullptr) mCharacter->draw(&mSpriteBatch, true, false);
    if (mEvilAgent != nullptr) mEvilAgent->draw(&mSpriteBatch, true, false);
  }
  if (mBird != nullptr) mBird->draw(&mSpriteBatch, true, false);
  if (mResultsActor != nullptr) mResultsActor->draw(&mSpriteBatch, true, false);
  if (mTubeLabel != nullptr) mTubeLabel->draw(&mSpriteBatch);
  if (mWindEnabled && mWindRibbons != nullptr && mWindTexture)
    mWindRibbons->drawParticles(mSpriteBatch, mWindTexture, Orvane::Color::White, 4);
  mSpriteBatch.flush();
}

// The first balloon is drawn into the texture and shown as a quad on the area widget; the second
// and its string go straight to the screen. Without a usable texture only the first is left out.
void Screen_Popup::_drawBalloons() {
  if (mBalloon == nullptr) return;
  const Vector2 s = _balloonAreaSize();
  const bool buffered = mRenderBuffer && mRenderBuffer->hasGLTexture();
  if (buffered) {
    mRenderBuffer->bind();
    mRenderBuffer->setViewport();
    // Cleared to fully transparent, so the widgets show through around the balloon and nothing of
    // the last frame remains.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(0, 0, static_cast<int>(mRenderBuffer->mSize.x), static_cast<int>(mRenderBuffer->mSize.y));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The projection spans the area in layout units, not pixels, so the texture's resolution can
    // change without moving the balloon: 300 by 200 shows x from 0 to 300 and y from -200 to 0.
    glOrthof(0, s.x, -s.y, 0, 0.1f, 1.0f);
    glMatrixMode(GL_MODELVIEW);
    mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
    mBalloon->draw(&mSpriteBatch, true, false);
    // The batch has to be flushed while the texture is still bound, or the balloon would land on
    // the screen.
    mSpriteBatch.flush();
    // Puts back the framebuffer, the viewport and both matrices.
    mRenderBuffer->unbind();
  }
  mSpriteBatch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  if (const Widget* area = mWidgetMgr->getWidget(W_BalloonArea))
    if (buffered)
      mSpriteBatch.drawQuad(10, mRenderBuffer, area->getLocalPosition(), 0, s, Orvane::Color::White,
                            Orvane::VCBM_MODULATE);
  if (mBloatle != nullptr) mBloatle->draw(&mSpriteBatch, true, false);
  mSpriteBatch.flush();
  if (mBalloonString != nullptr) mBalloonString->draw(&mSpriteBatch);
}

void Screen_Popup::_tapScene() {
  // One tap animation at a time. The flag stays set until a finished event reaches the callback of
  // the actor that was tapped.
  if (mTapPlaying) return;
  if (mCharacter != nullptr) {
    mTapPlaying = true;
    mCharacter->playAnimationFromGroup("Tap", Orvane::APM_PlayOnce, -1, true);
  } else if (mIsBonus && mBloatle != nullptr) {
    mTapPlaying = true;
    mBloatle->playAnimationFromGroup("Tap", Orvane::APM_PlayOnce, -1, false);
  } else if (mEvilAgent != nullptr) {
    mTapPlaying = true;
    mEvilAgent->playAnimationFromGroup("Tap", Orvane::APM_PlayOnce, -1, false);
  }
}

void Screen_Popup::_runOut() {
  if (mCharacter != nullptr) mCharacter->playAnimationFromGroup("Run_Out", Orvane::APM_PlayOnce, -1, true);
}

// The run is played once and started again at each end, so this callback is what keeps the
// character running after the run-in, after a tap and after each round.
void Screen_Popup::_animationEventCallback(void* params) {
  if (!finished(params) || mCharacter == nullptr) return;
  mTapPlaying = false;
  mCharacter->playAnimation("SimpleRun", 0, Orvane::APM_PlayOnce, -1, true);
}

void Screen_Popup::_animationEventCallbackEvilAgent(void* params) {
  if (finished(params)) mTapPlaying = false;
}

void Screen_Popup::_animationEventCallbackBloatle(void* params) {
  if (finished(params)) mTapPlaying = false;
}

// Nothing follows the bird's animation, since its idle loops by itself.
void Screen_Popup::_animationEventCallbackBird(void*) {}

void Screen_Popup::_animationEventCallbackZelvoresults(void*) {}

void Screen_Popup::_animationEventCallbackVroon(void* params) {
  if (!finished(params) || mBalloon == nullptr) return;
  auto* event = static_cast<Orvane::AnimationCallbackParameters*>(params);
  // The end of the idle is ignored, because starting it again would break into its own loop. The
  // name is lowered first, so the case used in the animation file does not matter. An event
  // without an animation counts as another one and leads back to the idle.
  if (event->animation != nullptr &&
      Orvane::StringHelper::toLower(event->animation->getName()) == "balloon_idle")
    return;
  mBalloon->playAnimation("BALLOON_IDLE", 0, Orvane::APM_Loop, -1, false);
}

void Screen_Popup::beingStacked() {
  if (mWindSound && mWindSound->getState() == Orvane::SoundEffectInstance::SES_Playing) mWindSound->pause();
}

void Screen_Popup::regainedTop() {
  // Resumes only what is paused, so a sound that has been stopped or has not arrived is not
  // started by coming back to the top.
  if (mWindSound && mWindSound->getState() == Orvane::SoundEffectInstance::SES_Paused) mWindSound->resume();
}

void Screen_Popup::exit() {
  if (mWindSound && mWindSound->getState() == Orvane::SoundEffectInstance::SES_Playing) mWindSound->stop();
}

// The texture's contents go with the old context, so one is made again from the area's current
// size. Nothing has to be copied over, as _drawBalloons fills it afresh each time.
void Screen_Popup::recreateGraphicsContext() {
  if (!mRenderBuffer) return;
  mRenderBuffer->invalidate();
  const Vector2 s = _balloonAreaSize();
  const float c = Orvane::PlatformManager::getInstancePtr()->mScreenScale;
  _setupRenderBuffer(static_cast<int>(s.x * c), static_cast<int>(s.y * c));
}

// The pointers are refreshed first so that no removed actor is touched. The callbacks come off
// next, while the skeletons still exist: the character, the bird and the results actor live on in
// the manager and would otherwise call a screen that is gone. The deleted pointers are set to
// null, so a second call finds nothing to delete.
void Screen_Popup::_releaseScene() {
  _refreshManagedActors();
  for (SkeletonActor* actor : {mCharacter, mEvilAgent, mBird, mResultsActor, mBalloon, mBloatle})
    _unregisterFrom(actor);
  if (mEvilAgent != nullptr)
    Orvane::CharacterManager::getInstancePtr()->removeSkeletonActorWithID(kEvilAgentId);
  mEvilAgent = nullptr;
  delete mWindRibbons;
  mWindRibbons = nullptr;
  delete mBalloon;
  mBalloon = nullptr;
  delete mBloatle;
  mBloatle = nullptr;
  delete mBalloonString;
  mBalloonString = nullptr;
}

}  // namespace Zelvo
