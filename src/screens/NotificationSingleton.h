// The overlay above the screen stack for the whole run: the registered notification banners (which
// it owns) with a priority queue of texts waiting for them, one banner shown at a time; the busy
// indicator of running downloads; the subtitle line of the voice-over and the voice-over download
// bar, each in a widget manager of its own; and the rebuild of the top menu screen once downloaded
// content has changed what it shows. It rides on the screen stack's post-update, post-draw and
// touch first-responder slots.
//
// Made on first use by getInstancePtr; the shell releases it with releaseInstance before the
// engine's managers go, and the slots it filled are emptied then.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "Containers/Callback.h"
#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "Graphics/GUI/WidgetManagerEventHandler.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/Texture.h"
#include "Math/Vector2.h"
#include "ScreenManagement/MessageReceiver.h"

namespace Orvane {
class WidgetManager;
class Widget_Label;
class Widget_ProgressBar;
}  // namespace Orvane

namespace Zelvo {

class Notification;

class NotificationSingleton : public Orvane::WidgetManagerEventHandler, public Orvane::MessageReceiver {
public:
  struct NotificationData {
    std::string text;
    // Negative: until dismissed.
    float duration;
    int priority;
    // The registered banner that shows it.
    std::string type;
  };
  // The largest priority is on top; equal priorities come in heap order.
  struct NotificationCompare {
    bool operator()(const NotificationData& a, const NotificationData& b) const {
      return a.priority < b.priority;
    }
  };
  typedef std::priority_queue<NotificationData, std::deque<NotificationData>, NotificationCompare>
      NotificationQueue;

  static const int kNoPriority = 100000000;
  static const char* const kStandardType;
  static const char* const kHDAssetsType;
  static const char* const kStandardLayout;
  static const char* const kHDAssetsLayout;

  static NotificationSingleton* getInstancePtr();
  static bool instanceExists();
  static void releaseInstance();

  // The main menu's first load: the stack's slots, the achievement callback, and both banners
  // registered afresh with their in-behaviour.
  void installOverlay();

  void notify(const std::string& text, const std::string& type, float duration, int priority);
  void notifyAchievement(void* record);
  // False, storing nothing, when the name is taken; otherwise the overlay owns the banner.
  bool addNotification(const std::string& type, Notification* banner);
  void clearNotifications();

  void update(void* frameTime);
  void draw(void* unused);
  void touchFirstResponder(void* record);

  void setBusyTexture(const std::string& path);
  // What the shell's download callbacks do: the flag, and the clock back to 0.
  void setBusy(bool busy);
  void reloadFont();
  bool messageRx(const Orvane::Message& message) override;

  void registerForSubtitles();
  // Gathers the current language's subtitles from its text table, where each voice line's text
  // stands under "SUB_" + the line's file name and its speaker under that key + "_SPEAKER".
  static void loadSubtitles();
  void subtitleCallback(void* record);
  void hideSubtitle();
  void notifyVODownloadFailed();
  void adjustVONotificationTextSize();

  NotificationQueue mQueue;
  std::map<std::string, Notification*> mNotifications;
  Notification* mCurrentNotification;
  std::string mCurrentType;
  int mCurrentPriority;
  bool mRefreshPending;
  Orvane::SpriteBatch mSpriteBatch;
  Orvane::SharedPtr<Orvane::Texture> mBusyTexture;
  Orvane::Vector2 mBusyOnPosition;
  Orvane::Vector2 mBusyOffPosition;
  Orvane::Vector2 mBusyPosition;
  Orvane::Vector2 mBusySize;
  // Radians, within (-pi, pi].
  float mBusyAngle;
  bool mBusy;
  float mBusyTime;
  int mAdHeight;

  Orvane::WidgetManager* mSubtitleManager;
  float mSubtitleTime;
  Orvane::Color mSubtitleColour;
  float mSubtitleBGAlpha;
  float mSubtitleTextAlpha;
  float mSubtitleMeasureScale;
  bool mSubtitleHidden;
  bool mVODownloadActive;
  float mVODownloadTime;
  float mVODownloadProgress;
  Orvane::Widget_ProgressBar* mVOProgressBar;
  Orvane::Widget_Label* mVOLabel;
  Orvane::WidgetManager* mVODownloadManager;
  std::string mSubtitleText;
  std::map<std::string, Orvane::Color> mSpeakerColours;

private:
  NotificationSingleton();
  ~NotificationSingleton();
  NotificationSingleton(const NotificationSingleton&) = delete;
  NotificationSingleton& operator=(const NotificationSingleton&) = delete;

  friend struct std::default_delete<NotificationSingleton>;
  // Function-local, so that it is made on first use; destroyed at exit unless released before.
  static std::unique_ptr<NotificationSingleton>& _instance();

  void _buildSubtitleLine();
  void _buildVODownloadBar();
  void _giveInBehaviour(Notification* banner);
  void _forgetCurrent();
  void _updateBanners(float dt);
  void _updateBusy(float dt);
  void _updateVODownloadBar();
  void _updateSubtitle(float dt);
  void _placeSubtitle();
  void _refreshTopScreen();
  Orvane::Widget_Label* _subtitleLabel() const;

  // Cleared by the destructor: callbacks still held by the engine then reach nobody.
  Orvane::SharedPtr<NotificationSingleton*> mSelf;
  Orvane::SharedPtr<Orvane::Callback> mUpdateCallback;
  Orvane::SharedPtr<Orvane::Callback> mDrawCallback;
  Orvane::SharedPtr<Orvane::Callback> mTouchCallback;
  Orvane::SharedPtr<Orvane::Callback> mAchievementCallback;
  Orvane::SharedPtr<Orvane::Callback> mSubtitleCallback;
};

}  // namespace Zelvo
