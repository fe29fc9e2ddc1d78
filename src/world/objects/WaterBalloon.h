// A soft balloon that holds fluid: it starts with the level's content, can hang on a spout and be
// filled by it, grows with what it holds, rises by its own lift and pops when tapped,
// overstretched, blasted, pressed into coal, touched by an object that pops balloons or hit by a
// beam. Every event goes to one callback, which the world installs; the world then releases the
// content through pop, convertToWater or convertToMaterial. The balloon owns its string; it
// points at the spout it hangs on and the spout points back, neither owning the other.
#pragma once

#include <string>
#include <vector>

#include "world/objects/Floater.h"
#include "fluids/ParticleDescription.h"
#include "world/objects/TemperatureRay.h"

namespace Zelvo {

class SeaweedStrand;
class Spout;

class WaterBalloon : public Floater {
public:
  enum WaterBalloonCallbackReason {
    WBR_FingerPop = 0,
    WBR_Overstretched = 1,
    WBR_NoSender = 2,
    WBR_ParticlesAdded = 3,
    WBR_ParticlesAddedOnSpout = 4,
    WBR_Detached = 5,
    WBR_Explosion = 6,
    WBR_Coal = 7,
    WBR_PopsBalloons = 8,
    WBR_HotBeam = 9,
    WBR_ColdBeam = 10,
    WBR_SludgeBeam = 11,
    WBR_TurfBeam = 12,
  };

  struct WaterBalloonCallbackData {
    WaterBalloon* balloon;
    WaterBalloonCallbackReason reason;
    // What was just added (3, 4), the whole content (pops) or nothing (5).
    std::vector<ZC::FluidType> fluids;
    ZC::FluidType added;
  };

  // The reasons of a pop (0 to 2, 6 to 12), as against additions and the detachment.
  static bool isBurst(int reason) {
    return (reason >= WBR_FingerPop && reason <= WBR_NoSender) ||
           (reason >= WBR_Explosion && reason <= WBR_TurfBeam);
  }

  WaterBalloon(Orvane::Vector2 position, float angle, Orvane::Vector2 scale);
  ~WaterBalloon() override;

  void setProperties(const Orvane::PropertyList& properties) override;
  void update(float dt) override;
  void drawBackground(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) override;
  void draw(Orvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) override;
  void handleTouchDown(const Orvane::Vector2& position) override;
  void handleTouchMoved(const Orvane::Vector2& position, const Orvane::Vector2& previous) override;
  void handleTouchUp(const Orvane::Vector2& position) override;
  bool handleLostTouch() override;
  float getTouchRadiusSlop() override;
  void notifyObjectDestroyed(InteractiveObject* other) override;
  void _initFinished() override;

  // How many of the n it took: what fits, nothing when full or flagged for removal.
  unsigned addFluidParticles(ZC::FluidType type, unsigned n);
  int numParticlesOfFluidType(int fluid) const;
  bool containsFluidType(int fluid) const;
  // A null spout lets go of the one it hangs on.
  void attachToSpout(Spout* spout);
  void _detachFromSpout();
  // Reports the reason with the whole content, then flags the balloon for removal; nothing
  // for a balloon already flagged.
  void doPop(WaterBalloonCallbackReason reason);
  // kind: a temperature beam's kind, 0 cold, 1 hot, 2 matter, 3 sludge, 4 turf.
  void hitByTemperatureRay(TemperatureRay::TemperatureType kind);
  void pop(Fluids* fluids);
  // The last water particle made; index -1 when none was.
  ParticleDescription convertToWater(Fluids* fluids);
  void convertToMaterial(ZC::MaterialType material);
  // Ignored while one runs; a duration that is not above 0 takes the final factor at once.
  void goScaleDown(float duration, float factor);

  void _updateScale();
  void _updateMass();
  void _drawAttachMouth(Orvane::SpriteBatch* batch, DrawLayer layer);
  // (count - min) / (max - min) within [0, 1]; 0 when the quotient is not positive.
  float _fill() const;

  std::vector<ZC::FluidType> mContents;
  bool mFingerPoppable = true;
  int mMinParticles = 15;
  int mMaxParticles = 50;
  Orvane::Vector2 mMinScale = Orvane::Vector2(2.35f, 2.35f);
  Orvane::Vector2 mMaxScale = Orvane::Vector2(4, 4);
  Spout* mAttachedSpout = nullptr;
  int mAttachVertIndex = 0;
  // -1 when the definition has no such sprite: no mouth is moved, shown or drawn.
  int mMouthSpriteIndex = 1;
  Orvane::Vector2 mMouthBaseScale = Orvane::Vector2(1, 1);
  float mMouthSpriteAttachScaleFactor = 2;
  float mMouthBaseAngle = 0;
  // 0 when the neck lies at the body origin: the stretch test is then off.
  float mAttachRadius = 1;
  float mStretchPopThresholdMin = 0.5f;
  float mStretchPopThresholdMax = 0.5f;
  float mStretchPopThreshold = 0.5f;
  int mStretchPopVertThreshold = 4;
  float mTouchTime = -1;
  Orvane::SharedPtr<Orvane::Callback> mCallback;
  SeaweedStrand* mString = nullptr;
  float mStringSegmentLength = 0;
  bool mScalingDown = false;
  float mScaleDownElapsed = 0;
  float mScaleDownDuration = 0;
  float mScaleDownFactor = 0.2f;

  // The string as the properties ask for it; made once the mouth sprite exists.
  struct StringSettings {
    bool wanted;
    float width;
    float length;
    int segments;
    float particleMass;
    std::string texture;
  };
  StringSettings mStringSettings = {false, 0.25f, 14.0f, 15, 3.0f, "/Zelvo/Textures/white.webp"};

private:
  WaterBalloonCallbackData mAddedReport = {nullptr, WBR_ParticlesAdded, std::vector<ZC::FluidType>(),
                                           ZC::FT_STEAM};

  void _readContent(const std::string& text);
  void _readStringSettings(const Orvane::PropertyList& list);
  void _makeString();
  // A pop or the detachment; additions report through mAddedReport.
  void _report(WaterBalloonCallbackReason reason, const std::vector<ZC::FluidType>& fluids);
  // Lays the content out as particles of fluid (-1: each its own) on a grid over the box.
  ParticleDescription _release(Fluids* fluids, int fluid, const Orvane::Vector2& centre);
  Orvane::Sprite* _mouth() const;
  Orvane::Vector2 _anchor();
  void _placeMouth(const Orvane::Vector2& anchor);
  bool _overstretched() const;
  void _pullStringOut(float dt);
};

}  // namespace Zelvo
