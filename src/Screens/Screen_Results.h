// What the two level-result screens (the victory screen and the result popup) share: the queue of
// social-network actions published for a result (a collectible found, a first three-star result,
// the achievements completed since the last publishing), worked through once the network is
// reachable and the player is logged in; the like messages of the level's photo; the publishing
// prompt and the delayed move to the profile settings when it is refused.
#pragma once

#include <string>
#include <vector>

#include "ScreenManagement/MessageReceiver.h"
#include "Screens/QSScreen.h"
#include "Utilities/PropertyList.h"

namespace Zelvo {

class Screen_Results : public QSScreen, public Orvane::MessageReceiver {
public:
  explicit Screen_Results(unsigned int screenId);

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
  static void _send(int id, const Orvane::PropertyList& list = Orvane::PropertyList());

private:
  void _discardFacebookActions();
  bool _networkStatus(const Orvane::Message& message);
  void _loginState(const Orvane::Message& message);
  void _likes(const Orvane::Message& message);
  void _likeResult(const Orvane::Message& message);
  bool _publishPromptAnswered(const Orvane::Message& message, bool yes);
};

}  // namespace Zelvo
