// The in-game screen the factory makes for 513: the abstract in-game screen with the storyline's
// character and the ends of a level. The character (the world's hero, which the world and the
// character manager own; none on the other storyline or in a bonus level) runs in beside the
// portal, answers taps, draws its gun to fire the portal's fluid at the fire wall, fails when the
// level is lost and cheers and runs out when it is won. A lost level is tried again once the loss
// has sunk in and the fail animation has ended (at once in a bonus level).
//
// One header, the definition split by concern:
//   Screen_Game_ZelvoStory.cpp           construction, the load steps, placement, focus, taps, the
//                                        lost and won states
//   Screen_Game_ZelvoStoryCharacter.cpp  the character's animations: the gun, reactions, the fail
//                                        sequence and the animation events
#pragma once

#include <string>

#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "screens/ingame/Screen_Game.h"

namespace Zelvo {

class FireWall;
class Portal;

class Screen_Game_ZelvoStory : public Screen_Game {
public:
  // Kept for the callers' sake; the run does not depend on it.
  enum AnimateZelvoHeadPreference { AZHP_None = 0 };

  Screen_Game_ZelvoStory();
  ~Screen_Game_ZelvoStory() override;

  void handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret, Orvane::Widget* widget) override;

  // The world's character; null when the world has none.
  Orvane::SkeletonActor* mCharacter;
  // The level's fire wall, moved above the portal at load.
  FireWall* mFireWall;
  // An "IdleTap" started by a tap is running.
  bool mTapPlaying;
  // The gun has fired and is held, waiting for the portal to release more fluid.
  bool mGunWaiting;
  float mGunHoldTime;
  // The win jingle of the won state has been started.
  bool mWinJinglePlayed;

protected:
  void _loadCharacter() override;
  Orvane::SkeletonActor* _getCharacter() override { return mCharacter; }
  void _finalLoadStep() override;
  void _updateCharacterButtonPlacement() override;
  void _focusOnCharacter(bool instant) override;
  void _gameLost() override;
  void _goGameIntro() override;
  void _updateCharacter(float dt) override;
  void _updateLostState() override;
  void _updateWonState() override;
  void _handleAnimationEvent(Orvane::AnimationCallbackParameters* params) override;

  void _animateZelvo(bool in, AnimateZelvoHeadPreference = AZHP_None);
  bool _isKIVWithGun() const;
  void _updateAnimatingZelvo(float dt);

private:
  // Plays a member of the group once; false when the actor could not (no list, no such group,
  // no member in its scene), and then nothing of the group runs.
  bool _playGroup(const char* group, int loops, bool crossFade);
  bool _playGroup(const char* group, int loops, bool crossFade,
                  Orvane::SkeletonActor::AnimationSoundState state);
  bool _characterIn(const char* group) const;
  Portal* _firstPortal() const;
  void _placeCollectibleMarker();
  void _placePortalParts();
  // "GunFire" with the portal's fluid let out through the spouts at the gun.
  void _fireGun();
  // Also reached when the fail animation cannot be played, so that the loss still replays.
  void _failAnimationEnded();
  void _gunOutEndedInLoss();
  void _startWinAnimation();
  // The player's failures, one more for each loss.
  static void _countFailure();
  // "ACH_FAIL80_CHINA" for a count exactly at the mark, or also past it.
  static void _reportFailureAchievement(bool pastTheMarkToo);
  std::string _failText() const;
  int _loseReason() const;
  void _replayAfterLoss();
  void _stopListening();

  // The skeleton this screen listens to, so that the listener leaves the one it joined.
  Orvane::Skeleton* mListenedSkeleton;
};

}  // namespace Zelvo
