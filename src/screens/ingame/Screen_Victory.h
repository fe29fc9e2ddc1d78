// The level-results screen, pushed above the in-game screen when a level is won. It plays a timed
// sequence over its layout (stars pop with rings, coins fly into the counter, scores fade in,
// buttons slide in, the collectible pops) while the character runs in beside it, then asks the
// in-game screen below to replay or to load the next level, or leaves for a menu.
//
// The character belongs to the character manager (actor 0) and is looked up at each use: a bonus
// level loaded below may delete it while this screen still runs. The particle set is owned.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "Graphics/Particles/ParticleSet.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Vector2.h"
#include "screens/ingame/Screen_Results.h"
#include "Utilities/PropertyList.h"

namespace Orvane {
class SkeletonActor;
}

namespace Zelvo {

class Screen_Game;

class Screen_Victory : public Screen_Results {
public:
  enum AnimationType { AT_SlideIn = 0, AT_Pop = 1, AT_FadeOut = 2, AT_SlideInFadeIn = 5, AT_FadeIn = 6 };

  struct AnimationInformation {
    AnimationInformation()
        : timer(0),
          delay(0),
          duration(1.25f),
          animatingIn(true),
          offset(0.5f, 0),
          peak(0),
          colour(0, 0, 0, 255),
          popEffectsFired(false) {}
    float timer;
    float delay;
    float duration;
    bool animatingIn;
    Orvane::Vector2 home;
    Orvane::Vector2 offset;
    float peak;
    Orvane::Color colour;
    std::vector<AnimationType> kinds;
    // A pop's sound and effects come once, though its scale may stay at its peak several frames.
    bool popEffectsFired;
  };

  struct GoldAnimationInformation {
    GoldAnimationInformation() : timer(0), delay(0), duration(1.0f), coin(nullptr) {}
    float timer;
    float delay;
    float duration;
    Orvane::Widget* coin;
    Orvane::Vector2 home;
  };

  struct FuckingAnimationInformation {
    FuckingAnimationInformation() : timer(0), delay(0), duration(0), peak(1) {}
    float timer;
    float delay;
    float duration;
    float peak;
  };

  static const float INTRO_DURATION;
  static const Orvane::Vector2 TUBE_TILE_SPEED;

  Screen_Victory();
  ~Screen_Victory() override;

  void enter() override;
  void exit() override;
  void recreateGraphicsContext() override {}
  void beingStacked() override {}
  void regainedTop() override {}
  void update(float dt, bool isTop) override;
  void draw(int pass) override;
  void loadPropertyList(const Orvane::PropertyList& list) override;
  void backKeyPressed() override;
  void accelerometerChanged(float, float, float) override {}
  void handleFocus(Orvane::Widget* widget, Orvane::FocusEvent event) override;
  bool messageRx(const Orvane::Message& message) override;
  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;

  void _animationEventCallback(void* params);
  void _animateWidgetsOut();

  int mCoins;
  int mPrevStars;
  int mScoreStars;
  int mScoreTime;
  int mScoreOverflow;
  bool mIsBonus;
  bool mIsWeekly;
  std::string mCollectibleID;
  bool mHasCollectible;
  std::map<Orvane::Widget*, AnimationInformation> mWidgetAnimations;
  std::map<Orvane::Widget*, GoldAnimationInformation> mCoinFlights;
  std::map<Orvane::Widget*, FuckingAnimationInformation> mSettleAnimations;
  bool mTapPlaying;
  float mElapsed;
  bool mAchievementsChecked;
  Orvane::ParticleSet* mParticles;
  std::vector<Orvane::SharedPtr<Orvane::Texture> > mParticleTextures;
  // The screen had a character at enter; whether actor 0 still exists is asked at each use.
  bool mHasCharacter;
  bool mBackKeyUsed;

protected:
  void _finishedLoadingWidgets(void* result) override;
  void _likeFailed() override;

private:
  void _buildUI();
  // Actor 0 while this screen shows it, else null.
  Orvane::SkeletonActor* _character() const;
  void _stopListening();
  bool _playCharacterGroup(const char* group, bool crossFade);

  // Set-up of the loaded layout (Screen_Victory.cpp).
  void _setUpStars();
  void _setUpCoins();
  void _setUpCharacter();
  void _setUpCollectible();
  void _buildRecords();
  void _armRecords();

  // The timed sequence (Screen_VictoryAnimation.cpp).
  void _updateSettles(float dt);
  void _updateCoinFlights(float dt);
  void _updateWidgetRecords(float dt);
  void _applyKinds(Orvane::Widget* widget, AnimationInformation& record, float k, bool effects);
  void _popEffects(Orvane::Widget* widget, AnimationInformation& record);
  void _sparkles(const Orvane::Vector2& at);
  void _ring(const Orvane::Vector2& at);

  // The microblog button (Screen_VictorySharing.cpp).
  void _shareToMicroblog();
  void _showShareButton(bool shown);
};

}  // namespace Zelvo
