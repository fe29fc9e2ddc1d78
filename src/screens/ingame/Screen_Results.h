// What the two level-result screens (the victory screen and the result popup) share: the queue of
// social-network actions published for a result (a collectible found, a first three-star result,
// the achievements completed since the last publishing), worked through once the network is
// reachable and the player is logged in; the like messages of the level's photo; the publishing
// prompt and the delayed move to the profile settings when it is refused.
#pragma once

#include <string>
#include <vector>

#include "ScreenManagement/MessageReceiver.h"
#include "screens/QSScreen.h"
#include "Utilities/PropertyList.h"

namespace Zelvo {

class Screen_Game;

class Screen_Results : public QSScreen, public Orvane::MessageReceiver {
public:
  // `zelvoMusicGroup`: the results music of the first storyline (the second's is group 5).
  Screen_Results(unsigned int screenId, int zelvoMusicGroup);

  // Handles the publishing prompt's answers, the network and login answers and the like
  // messages; true where the message counts as handled.
  bool messageRx(const Orvane::Message& message) override;

  // Builds (or extends) the queue and asks whether the network is reachable.
  void _publishLevelResultsToFacebook();
  void _doFacebookActions();
  void _publishNextFacebookAction();

  int mStars;
  bool mIsFirstTrignome;
  bool mLeaving;
  std::vector<Orvane::PropertyList> mFacebookActions;
  int mFacebookActionIndex;  // -2 idle, -1 starting, else the action under way
  bool mNotLoggedIn;
  bool mUserLikes;
  int mLikeCount;  // without the player's own like
  float mProfileTimer;
  // The last music start failed: tried again each frame.
  bool mMusicRetry;
  bool mMusicFailureLogged;
  const int mZelvoMusicGroup;
  // Replay (else next level) was chosen; the in-game screen below is told once the widgets left.
  bool mReplayChosen;
  float mLeaveTimer;
  // When it runs out the in-game screen below stops drawing.
  float mIntroTimer;
  bool mDrawCharacter;

protected:
  // Actions a screen queues before the level and achievement ones.
  virtual void _queueOwnFacebookActions() {}
  // After a like count: `counted` when the count was taken.
  virtual void _likesArrived(bool /*counted*/) {}
  virtual void _likeSucceeded() {}
  virtual void _likeFailed() {}

  void _queueFacebookAction(const char* actionType, const char* objectType, const std::string& title,
                            const std::string& album, int caption);
  void _updateProfileTimer(float dt);
  // Tells the in-game screen to replay or load the next level when the leave timer runs out,
  // pauses its drawing when the intro timer does, and returns to it once it has loaded.
  void _updateLeave(float dt);
  // The score captions and counters (140-143, 150-153) lose height in scripts that run taller.
  void _shrinkScoreTexts();
  // The storyline's results music, when the music is on and it is not already playing.
  void _startMusic();
  static void _send(int id, const Orvane::PropertyList& list = Orvane::PropertyList());
  // The level select when the current pack is unlocked, else the chapter select; without the
  // pack's row nothing.
  static void _goBackToPack();
  static void _clearChallenge();
  static Screen_Game* _gameScreen();
  static int _flagOf(const Orvane::PropertyList& list, const char* key);
  static void _readInt(const Orvane::PropertyList& list, const char* key, int& out);

private:
  void _discardFacebookActions();
  bool _networkStatus(const Orvane::Message& message);
  void _loginState(const Orvane::Message& message);
  void _likes(const Orvane::Message& message);
  void _likeResult(const Orvane::Message& message);
  bool _publishPromptAnswered(const Orvane::Message& message, bool yes);
};

}  // namespace Zelvo
