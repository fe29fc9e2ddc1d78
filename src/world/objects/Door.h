// One door of a portal. It counts what its input generators swallowed, shows the progress with a
// bank of twenty lights, turns full and then finished, opens or closes with its sprites, and
// keeps what it received as increments that the in-game screen fires out through its release
// spout. The world owns every door once it has adopted it; before that its portal does. A door
// points at its generators, spout and fire wall without owning them.
//
// One header, its definition split by concern:
//   Door.cpp        construction, properties, feeding, increments, opening, fading, finishing
//   DoorLights.cpp  the light bank: fill order, colours, ticks, blinking, flashing, drawing
#pragma once

#include <deque>
#include <set>
#include <vector>

#include "world/objects/InteractiveObject.h"

namespace Zelvo {

class Generator;
class Spout;

class Door : public InteractiveObject {
public:
  enum LightAnimation { LA_Blink = 1, LA_BlinkAlt = 2, LA_Pulse = 3 };
  enum FadeDirection { FD_None = 0, FD_In = 1, FD_Out = 2 };

  struct InputData {
    Generator* generator;
    int received;
    int required;
  };

  static const Orvane::Color COLOR_BOTTOM_HEAT;
  static const Orvane::Color COLOR_TOP_HEAT;
  static const Orvane::Color COLOR_BOTTOM_COOL;
  static const Orvane::Color COLOR_TOP_COOL;
  static const Orvane::Color COLOR_BOTTOM_BLKOOZE;
  static const Orvane::Color COLOR_TOP_BLKOOZE;
  static const Orvane::Color COLOR_OFF;
  static const Orvane::Color VROON_COLOR_OFF;

  static constexpr int LIGHT_COUNT = 20;
  // What a door needs in all, shared out between its inputs.
  static constexpr unsigned REQUIRED_PARTICLES = 20;

  Door(Orvane::Vector2 position, float angle, Orvane::Vector2 scale);
  ~Door() override;

  void setProperties(const Orvane::PropertyList& properties) override;
  void update(float dt) override;
  void draw(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) override;
  void notifyObjectDestroyed(InteractiveObject* other) override;
  void _initFinished() override;

  void open();
  void close();
  void fadeDoor(bool in);
  void addGenerator(Generator* generator);
  bool removeGenerator(Generator* generator);
  bool hasGenerator(Generator* generator) const;
  std::vector<Generator*> getGenerators() const;
  void addSpout(Spout* spout);
  void addFireWall(InteractiveObject* fireWall);
  int getIncrement() const;
  void clearIncrement();
  void outFire();
  bool isWaterFull() const { return mWaterFull; }
  void checkFinish();
  bool isSpoutActive() const;
  std::set<ZC::FluidType> getAcceptableFluids() const;
  int getOverflow() const;
  Orvane::Vector2 getSmokeEmitterPos() const;
  Orvane::Sprite* getDoorSprite() const;
  Orvane::Sprite* getPurpleSmokeSprite() const;

  // The light bank.
  void flashAllLights(const Orvane::Color& a, const Orvane::Color& b, int count, bool silent);
  void drawLights(Orvane::SpriteBatch* batch, DrawLayer layer);
  void _setLightColors();
  // Receives Orvane::SoundManager::GroupSoundLoadedParameters for group 21.
  void _gotSE(void* data);
  // The light that fill position p (0 = the first to come on) lights; p = light count gives the
  // light that blinks once all are lit.
  int lightForPosition(int p) const;
  bool hasStrips() const { return mStripCorners[0].size() >= 2 && mStripCorners[1].size() >= 2; }

  std::vector<InputData> mInputs;
  Spout* mReleaseSpout = nullptr;
  // The base type until fire walls exist; the door does not act on it.
  InteractiveObject* mFireWall = nullptr;
  int mCurrentFluid = 0;
  unsigned mCurrentTemperatureSetting = 0;
  bool mWaterFull = false;
  int mFrameSpriteIndex = -1;
  int mDoorSpriteIndex = -1;
  bool mOpened = false;
  int mVroonDoorSpriteIndex = -1;
  bool mClosed = false;
  int mSmokeSpriteIndex = -1;
  int mPurpleSmokeSpriteIndex = -1;

  // Light bank. The strip lists hold the upper-left sprites (index 0) and the lower-right ones
  // (index 1) of strips 1 and 2.
  int mLightUpperLeftIndex = -1;
  int mLightLowerRightIndex = -1;
  std::vector<int> mStripCornerIndices[2];
  Orvane::Vector2 mLightUpperLeft;
  Orvane::Vector2 mLightLowerRight;
  std::vector<Orvane::Vector2> mStripCorners[2];
  float mBlinkTimer = 0;
  int mFinishedLightState = 0;
  Orvane::Color mBottomColor = COLOR_BOTTOM_COOL;
  Orvane::Color mTopColor = COLOR_TOP_COOL;
  Orvane::SharedPtr<Orvane::SoundEffectInstance> mFullSound;
  float mFullSoundTimer = 0;
  float mTickCooldown = 0;
  int mDoorAnimation = LA_Pulse;
  int mLightCount = 0;
  int mLitCount = 0;
  float mLightStepTimer = 0;
  int mFlashTotal = -1;
  int mFlashesRemaining = -1;
  bool mSilentFlash = false;
  Orvane::Color mFlashColorA = Orvane::Color(0, 0, 0, 255);
  Orvane::Color mFlashColorB = Orvane::Color(0, 0, 0, 255);
  std::vector<bool> mLightStates;

  float mFrameFade = 0.5f;
  int mFadeDirection = FD_None;
  std::deque<int> mIncrements;

private:
  void _readLightKeys(const Orvane::PropertyList& properties);
  void _feed();
  void _updateFade(float dt);
  void _initLights();
  // The light states exist: the door's file has been read.
  bool _hasLightBank() const;
  void _updateLights(float dt);
  int _targetLitCount() const;
  void _lightNext();
  void _burstFullSound(float dt);
  void _blink(float dt);
  void _flashStep();
  void _animateFinished(float dt);
  void _drawGrid(Orvane::SpriteBatch* batch);
  void _drawStrips(Orvane::SpriteBatch* batch);
  bool _spoutBusy() const;

  // Answers that arrive after the destructor reach nobody.
  Orvane::SharedPtr<Orvane::MemberCallback<Door> > mSoundReceiver;
};

}  // namespace Zelvo
