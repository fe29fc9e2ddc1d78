// The base of every object placed in a level: a scene-graph node with collision polygons, sprites,
// a property list, an optional motor, pin or path, an optional vacuum, touch handling, an on/off
// timer, two loop sounds and the callbacks through which it reports to the world. The world owns
// every object and deletes it; an object owns its sprites and pump pivots, not its children or
// pipes.
//
// One header, its definition split by concern:
//   InteractiveObject.cpp            construction, destruction, children, pipes, timers, sprites
//   InteractiveObjectLoading.cpp     the definition file, sprite arrival, default properties
//   InteractiveObjectProperties.cpp  setProperties and its keys
//   InteractiveObjectShapes.cpp      world polygons, boxes and geometry queries
//   InteractiveObjectMotion.cpp      the step, the drag decision and the touch handlers
//   InteractiveObjectMotor.cpp       motor commands, switch behaviours, gear and turning sprite
//   InteractiveObjectConstraints.cpp pin and path constraints, the wood-plug collision test
//   InteractiveObjectVacuum.cpp      the vacuum polygon, its occlusion and its pull
//   InteractiveObjectFluids.cpp      the default fluid response
//   InteractiveObjectDraw.cpp        sprites by layer, the wind zone, debug outlines
//   InteractiveObjectAnimations.cpp  named sprite animations, sounds, sprite sizes
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include <libxml/tree.h>

#include "Containers/Callback.h"
#include "Containers/MemberCallback.h"
#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "Graphics/Sprite.h"
#include "Graphics/Textures/Texture.h"
#include "Math/AABB.h"
#include "Math/Vector2.h"
#include "SceneGraph/Node.h"
#include "Sound/SoundEffectInstance.h"
#include "Utilities/PropertyList.h"
#include "game/ZC.h"

namespace Orvane {
class SpriteBatch;
struct BaseParticle;
}  // namespace Orvane

namespace Zelvo {

class World;
class Fluids;
class Pipe;
struct ParticleDescription;

enum InteractiveObjectType : int {
  IOT_AlgaeHider = 0,
  IOT_Object = 1,
  IOT_Bomb = 2,
  IOT_Collectible = 3,
  IOT_Door = 4,
  IOT_Fan = 5,
  IOT_Floater = 6,
  IOT_FluidConverter = 7,
  IOT_Generator = 8,
  IOT_IcyHot = 9,
  IOT_Portal = 10,
  IOT_Spout = 11,
  IOT_PortalSpout = 12,
  IOT_StarSeed = 13,
  IOT_Switch = 14,
  IOT_TemperatureBall = 15,
  IOT_TemperatureRay = 16,
  IOT_WaterBalloon = 17,
  IOT_Mirror = 18,
  IOT_MirrorStopper = 19,
  IOT_Grate = 20,
  IOT_Pipe = 21,
  IOT_BloatleVacuum = 22,
  IOT_EvilObject = 23,
  IOT_FireRay = 24,
  IOT_FireWall = 25,
};

class InteractiveObject : public Orvane::Node {
public:
  enum DrawLayer { DL_Back = 0, DL_Mid = 1, DL_Front = 2 };

  struct SpriteInfo {
    Orvane::Sprite* sprite;
    bool loaded;
    DrawLayer layer;
  };

  struct TimerSetting {
    bool on;
    float duration;
  };

  struct PumpInfo {
    Orvane::Node* node;
  };

  struct ActiveStateCallbackData {
    InteractiveObject* object;
    int kind;
    bool on;
  };

  struct VacuumActiveCallbackData {
    InteractiveObject* object;
    int kind;
  };

  // result 1: loaded; 4: not an object document; 5: the definition lacks a sprite the kind always
  // uses; else the file manager's read failure code.
  struct LoadedCallbackData {
    int result;
    InteractiveObject* object;
  };

  struct DefaultPropertiesCallbackData {
    std::string file;
    Orvane::PropertyList properties;
  };

  InteractiveObject(Orvane::Vector2 position, float angle, Orvane::Vector2 scale, bool isOn,
                    bool interactive);
  ~InteractiveObject() override;

  // Slots 8 to 25, in this order.
  virtual void setProperties(const Orvane::PropertyList& properties);
  virtual void preUpdate(float dt);
  virtual void update(float dt);
  virtual void drawBackground(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth);
  virtual void draw(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth);
  virtual void particleHasCollided(Fluids* fluids, const ParticleDescription& particle, int shapeIndex,
                                   bool& removeParticle);
  virtual void objectHasCollided(int shapeIndex, InteractiveObject* other);
  virtual void handleTouchDown(const Orvane::Vector2& position);
  virtual void handleTouchMoved(const Orvane::Vector2& position, const Orvane::Vector2& previous);
  virtual void handleTouchUp(const Orvane::Vector2& position);
  virtual bool handleLostTouch();
  virtual float getTouchRadiusSlop();
  virtual bool shouldOccludeVacuums();
  virtual void notifyObjectDestroyed(InteractiveObject* other);
  virtual void _initFromXML(xmlDoc* doc, xmlNode* root);
  virtual void _initFinished();
  virtual void _spriteHasLoaded(Orvane::Sprite* sprite);
  virtual void _updateGlobalShape(bool force);

  // Loading. The completion callback is the last thing the load does, so its receiver may delete
  // the object.
  void init(std::string file, const Orvane::PropertyList& levelProperties,
            Orvane::SharedPtr<Orvane::Callback> onLoaded);
  static void getDefaultProperties(std::string file, Orvane::SharedPtr<Orvane::Callback> callback);
  void _initFileLoaded(void* readResult);
  void _spriteLoaded(void* spriteResult);
  static void _gotDefaultProperties(void* readResult);

  static int strToMoveEase(std::string ease);
  void addTimeQueueEntry(bool on, float duration);

  void addShape(std::vector<Orvane::Vector2> points);
  void addSprite(Orvane::Sprite* sprite, Orvane::Vector2 position, float angle, Orvane::Vector2 size,
                 bool foreground, DrawLayer layer);
  void removeAllSprites();
  void _updateSpriteTransforms();

  // Motion: the motor, constraints, gear breathing and the turning sprite.
  void setMotorOn(bool on);
  void _inferMotorPosition();
  void _applyCommand(int index, bool wait);
  void _goNextMotorCommand();
  void _updateMotor(float dt);
  void _applyConstraints();
  void _applyBreathWithAlpha(float dt, float maxAlpha);
  void _applayRotateBg(float dt);
  bool objectCollided();
  bool getMotorPath(std::vector<Orvane::Vector2>& points, bool& closed);
  void addChildObject(InteractiveObject*& child);
  bool isChildren(InteractiveObject*& other);
  void addPipeObject(Pipe*& pipe);

  // Geometry queries.
  void updateShapes();
  void _transformVertices(const std::vector<Orvane::Vector2>& local, const Orvane::Vector2& position,
                          float angle, const Orvane::Vector2& scale, std::vector<Orvane::Vector2>& out) const;
  bool contains(const Orvane::Vector2& p, int& shapeIndex) const;
  bool shapeContains(const Orvane::Vector2& p, int k) const;
  bool shapeLineIntersect(const Orvane::Vector2& a, const Orvane::Vector2& b, int k) const;
  bool shapeLineIntersect(std::vector<Orvane::Vector2> polygon, int k) const;
  float getClosestPointOnEdge(const Orvane::Vector2& p, int k, int edge, Orvane::Vector2& point,
                              Orvane::Vector2& normal, float& t) const;
  float getClosestPoint(const Orvane::Vector2& p, Orvane::Vector2& point, Orvane::Vector2& normal) const;
  float getClosestPointOnShape(const Orvane::Vector2& p, int k, Orvane::Vector2& point,
                               Orvane::Vector2& normal) const;
  float getClosestPointOnShape(const Orvane::Vector2& p, int k, Orvane::Vector2& point,
                               Orvane::Vector2& normal, int& edge) const;
  float getClosestPointOnShape(const Orvane::Vector2& p, int k, Orvane::Vector2& point,
                               Orvane::Vector2& normal, int& edge, float& t) const;
  Orvane::Vector2 getShapePointNormal(unsigned k, unsigned i);
  bool rayIntersect(const Orvane::Vector2& from, const Orvane::Vector2& to, float& distance,
                    Orvane::Vector2& point, Orvane::Vector2& normal, bool skipVacuum);
  Orvane::AABB* getColliedAABB();

  // Fluid response and vacuum.
  void _handleCollision(Fluids* fluids, const ParticleDescription& particle, int shapeIndex);
  void _buildVaccuum();
  void _updateVacuum();
  void applyVacuumForce(Orvane::BaseParticle* particle);
  // Receives World::RaycastFilterData.
  void vacuumRaycastFilterCallback(void* record);

  // Drawing, animations and sounds.
  void debugDrawShapes(Orvane::SpriteBatch* batch, Orvane::Color color, float lineWidth);
  void debugDrawShape(unsigned k, Orvane::SpriteBatch* batch, Orvane::Color color, float lineWidth,
                      Orvane::Vector2 offset);
  void debugDrawAABB(Orvane::SpriteBatch* batch, Orvane::Color color, float lineWidth);
  void debugDrawConstraints(Orvane::SpriteBatch* batch, float lineWidth);
  void playTouchedAnimation();
  void playIdleAnimation();
  void playCollideAnimation();
  void stopSounds();
  Orvane::Vector2 getSpriteWorldSizeAt(int i) const;

  // Receives Orvane::SoundManager::GroupSoundLoadedParameters for groups 110 and 112.
  void _gotSE(void* data);

  std::string mFileName;
  std::string mParentName;
  World* mWorld = nullptr;
  Orvane::PropertyList mProperties;
  int mType = IOT_Object;
  bool mFlaggedForRemoval = false;
  std::vector<std::vector<Orvane::Vector2> > mShapes;
  std::vector<std::vector<Orvane::Vector2> > mGlobalShapes;
  std::vector<std::vector<Orvane::Vector2> > mExpandedShapes;
  bool mInteractive;
  bool mIsOn;
  bool mDraggable = false;
  Orvane::Vector2 mGrabOffset;
  Orvane::Vector2 mDragTarget;
  Orvane::Vector2 mTouchDownPosition;
  bool mTouched = false;
  bool mDragging = false;
  bool mDragEngaged = false;
  bool mWoodPlug = false;
  int mPathSegments = 1;
  Orvane::Vector2 mVelocity;
  float mAngularVelocity = 0;
  Orvane::Vector2 mPrevPosition;
  float mPrevAngle = 0;
  Orvane::Vector2 mInitialPosition;
  float mInitialAngle = 0;
  float mGravityScale = 0;
  Orvane::Vector2 mGravityDirection = Orvane::Vector2(0, -1);
  Orvane::AABB mAABB;
  Orvane::AABB mExpandedAABB;
  float mVelDamping = 0.99f;
  float mOmegaDamping = 0.99f;
  std::vector<SpriteInfo> mBackSprites;
  std::vector<SpriteInfo> mSprites;
  bool mIgnoreInEditorObjectSelect = false;
  int mConstraintType = 0;
  int mMotorOnCount = 0;
  bool mMotorRunning = false;
  bool mMotorBlocked = false;
  bool mMotorPingPong = false;
  int mMotorCommand = -1;
  std::vector<float> mMotorMoveSpeeds;
  std::vector<float> mMotorWaitTimes;
  std::vector<float> mMotorTurnSpeeds;
  std::vector<float> mMotorWaitTurns;
  bool mMotorWaiting = false;
  bool mMotorAtEnd = false;
  float mMotorT = 0;
  float mMotorRate = 1;
  bool mBreathing = false;
  float mBreathAlpha = 0;
  int mBreathDirection = 1;
  Orvane::Vector2 mMotorFrom;
  Orvane::Vector2 mMotorTo;
  float mMotorFromAngle = 0;
  float mMotorToAngle = 0;
  int mMotorDirection = 1;
  int mGearIndex = -1;
  int mBgRotateIndex = -1;
  bool mBgRotateContinuous = false;
  float mMaxAlpha = 1;
  std::vector<Orvane::Vector2> mPathPoints;
  bool mPathIsClosed = false;
  bool mPulse = true;
  Orvane::Vector2 mPinPoint;
  Orvane::Vector2 mPinArm;
  float mPinBaseAngle = 0;
  float mPinAngle = 0;
  float mPinMinAngle = 0;
  float mPinMaxAngle = 0;
  float mMaxDragVelocity = ZC::INTERACTIVE_OBJECT_MAX_DRAG_VEL;
  int mVacuumShapeIndex = -1;
  float mVacuumMinAngle = -45;
  float mVacuumMaxAngle = 45;
  float mVacuumMaxD = 8;
  float mVacuumForce = 20;
  float mVacuumMaxForce = 50;
  float mVacuumBaseAngle = 0;
  bool mVacuumOn = false;
  bool mVacuumBlows = false;
  Orvane::Vector2 mVacuumCenterOffsetA;
  Orvane::Vector2 mVacuumCenterOffsetB;
  float mVacuumFriction = 0.005f;
  float mVacuumRaycastOffset = 0;
  int mVacuumOcclusionCountdown = 0;
  std::vector<PumpInfo> mPumpNodes;
  std::vector<PumpInfo> mBackPumpNodes;
  Orvane::Vector2* mWindPositions = nullptr;
  Orvane::Vector2* mWindTexCoords = nullptr;
  Orvane::Color* mWindColors = nullptr;
  int mWindRayCount = 0;
  int mVacuumBasePoints = 0;
  float mStateTime = 0;
  float mAge = 0;
  float mWindMinScroll = 0.8f;
  float mWindMaxScroll = 2.0f;
  float mWindTexScaleU = 0.0325f;
  float mWindTexScaleV = 0.0325f;
  std::vector<TimerSetting> mTimers;
  int mTimerIndex = 0;
  float mTimerElapsed = 0;
  int mPendingLoads = 0;
  Orvane::SharedPtr<Orvane::Callback> mLoadedCallback;
  Orvane::SharedPtr<Orvane::Callback> mVacuumStateCallback;
  Orvane::SharedPtr<Orvane::Callback> mVacuumActiveCallback;
  float mRotateSpeed = 0;
  float mMotorSpeedFactor = 1;
  float mStartAngle = 0;
  float mMaxRelativeAngle = 0;
  int mSwitchBehavior = 0;
  bool mClearMaterialGrid = false;
  Orvane::SharedPtr<Orvane::SoundEffectInstance> mLoopSound;
  bool mMute = false;
  bool mFluidsCollide = true;
  bool mPopsBalloons = false;
  Orvane::SharedPtr<Orvane::SoundEffectInstance> mSecondSound;
  std::set<int> mTouchSprites;
  bool mCollidedWithPlug = false;
  bool mKeepsExpandedShapes = false;
  std::map<std::string, InteractiveObject*> mChildren;
  std::vector<Pipe*> mPipes;
  // The last bar shape a matter beam added; -1 when none. No base operation reads it.
  int mOutlineIndex = -1;

  // Definition file path -> the callback waiting for its default properties.
  static std::map<std::string, Orvane::SharedPtr<Orvane::Callback> > mPropertiesCallbacks;
  // Shared by every vacuum so that their occlusion updates fall on different steps.
  static int mVacuumOcclusionStagger;

protected:
  // Null for an index outside the foreground list.
  Orvane::Sprite* _foregroundSprite(int index) const;
  // Keys of the kinds' own properties that level data may get wrong. A negative sprite index
  // means none (-1); one past the foreground list is refused with a warning; a value that is
  // not finite is refused with an error line. False when the key is absent or refused.
  bool _readSpriteIndex(const Orvane::PropertyList& list, const char* key, int& out) const;
  bool _readFiniteFloat(const Orvane::PropertyList& list, const char* key, float& out,
                        float factor = 1.0f) const;
  bool _readFiniteVector(const Orvane::PropertyList& list, const char* key, Orvane::Vector2& out) const;

  // Null for an index outside the background list.
  Orvane::Sprite* _backgroundSprite(int index) const;

  // Set by a kind's _initFinished when its definition cannot work: the load then fails.
  bool mDefinitionUnusable = false;

private:
  InteractiveObject(const InteractiveObject&) = delete;
  InteractiveObject& operator=(const InteractiveObject&) = delete;

  void _readShapes(xmlNode* shapes);
  void _readSprites(xmlNode* sprites);
  void _readSprite(xmlNode* element);
  bool _markSpriteLoaded(std::vector<SpriteInfo>& list, Orvane::Sprite* sprite);
  // One load share is done; the last one finishes the object and tells mLoadedCallback.
  void _finishLoadShare(int result);

  void _applyFlags(const Orvane::PropertyList& list);
  void _applyPin(const Orvane::PropertyList& list);
  void _applyPath(const Orvane::PropertyList& list);
  void _applyMotorTables(const Orvane::PropertyList& list);
  void _applyMotorSettings(const Orvane::PropertyList& list);
  void _applySwitchBehavior(const Orvane::PropertyList& list);
  void _applyVacuum(const Orvane::PropertyList& list);
  void _removeVacuumShape();
  void _applyTimers(const Orvane::PropertyList& list);
  void _applyPumps(const Orvane::PropertyList& list);
  void _insertPump(int index, const Orvane::Vector2& offset, bool background);
  void _applyTouchSprites(const Orvane::PropertyList& list);

  void _transformShape(size_t k, const Orvane::Vector2& position, float angle, const Orvane::Vector2& scale);
  void _growBoxBySprites(const std::vector<SpriteInfo>& list);
  const std::vector<Orvane::Vector2>* _shape(int k, bool expanded) const;
  float _closestOnPolygon(const Orvane::Vector2& p, int k, bool expanded, Orvane::Vector2& point,
                          Orvane::Vector2& normal, int& edge, float& t) const;

  void _advanceTimer(float dt);
  void _decideDrag();
  void _engageDrag();
  void _pushBackFromPlug();
  void _updateLoopPitch();
  void _pulsePumps();
  void _setMotorPose(float t);
  void _motorAtEnd();
  void _rotateMotor(float dt);
  void _switchPlainMotor(bool on, int count);
  void _showGearState();
  void _applyPin();
  void _applyPathConstraint();
  int _lastMotorSegment() const;
  float _motorTableValue(const std::vector<float>& table, int i, float fallback) const;
  void _appendChildShapes(Orvane::AABB& box);
  bool _hitsPlug(InteractiveObject* other);
  InteractiveObject* _collideAnimationTarget(InteractiveObject* plug);

  bool _hasVacuumShape() const;
  void _vacuumBase(Orvane::Vector2& start, Orvane::Vector2& end) const;
  void _occludeVacuum();
  bool _vacuumSettingsUsable() const;
  void _allocateWind();

  void _drawSprites(const std::vector<SpriteInfo>& list, DrawLayer layer, Orvane::SpriteBatch* batch);
  void _drawWindZone(Orvane::SpriteBatch* batch);
  void _fillWindStrip(float scroll, int alpha, float k);
  void _playNamedAnimation(const char* name, bool restart);
  // The loop sound when it may be touched: present, delivered and not muted.
  Orvane::SoundEffectInstance* _usableLoopSound() const;

  void _requestSounds();
  void _deleteSpriteList(std::vector<SpriteInfo>& list);
  void _deletePumpList(std::vector<PumpInfo>& list);

  // Answers that arrive after the destructor reach nobody.
  Orvane::SharedPtr<InteractiveObject*> mSelf;
  Orvane::SharedPtr<Orvane::MemberCallback<InteractiveObject> > mSoundReceiver;
  // The caller's list may be gone before the read answers.
  Orvane::PropertyList mLevelProperties;
  // Made once: the occlusion rays run every fifth step.
  Orvane::SharedPtr<Orvane::Callback> mVacuumRayFilter;
  // The objects that may block an occlusion's rays, kept between occlusions for its room alone.
  std::vector<InteractiveObject*> mVacuumBlockers;
  Orvane::SharedPtr<Orvane::Texture> mWindTexture;
};

}  // namespace Zelvo
