// The referral store over the game: 1010 stops the frame loop and puts the store's views in the
// key window; closing it reports the tap, takes the views away and lets the frame loop run again.
#include <gtest/gtest.h>

#include <algorithm>

#include "KVRReferralStoreViewController.h"
#include "MessageBridgeFixture.h"
#include "Utilities/ScreenCoord.h"
#include "foundation/MainThread.h"
#include "shell/ReferralStorePresenter.h"
#include "views/Button.h"
#include "views/ViewWindow.h"

namespace ZelvoTest {
namespace {

class ReferralStoreBridgeTest : public MessageBridgeTest {
protected:
  void SetUp() override {
    ZelvoPlatform::MainThread::markCurrentThreadAsMain();
    MessageBridgeTest::SetUp();
    mViewController->keyWindow =
        std::make_unique<ZelvoPlatform::ViewWindow>(ZelvoPlatform::ViewRect{0, 0, 320, 480});
    Orvane::ScreenCoord::sScreenSize = Orvane::Vector2(320, 480);
  }
  void TearDown() override {
    MessageBridgeTest::TearDown();
    ZelvoPlatform::MainThread::drain();
    Orvane::ScreenCoord::sScreenSize = Orvane::Vector2();
  }
  void addServices(ZelvoPlatform::ZelvoGameViewController::Services& services) override {
    services.referralStoreConnectivity = []() { return false; };
    services.settings.referralStoreContentHost = "store.example.com";
  }
  size_t events(const std::string& creative) const {
    return static_cast<size_t>(std::count_if(mLog.begin(), mLog.end(), [&](const std::string& line) {
      return line.find("logAnalyticsEvent ad_action ") == 0 &&
             line.find(" creative=" + creative + " ") != std::string::npos;
    }));
  }
};

TEST_F(ReferralStoreBridgeTest, TheStoreCoversTheGameUntilItsCloseButtonIsTapped) {
  send(Zelvo::MSG_SHOW_REFERRAL_STORE);
  EXPECT_FALSE(
      std::any_of(mLog.begin(), mLog.end(), [](const std::string& l) { return l == "screen 1010"; }));
  ASSERT_NE(mViewController->referralStore, nullptr);
  EXPECT_EQ(events("Main_Button"), 1u);
  ASSERT_EQ(mViewController->keyWindow->subviews().size(), 1u);
  ZelvoPlatform::ReferralStorePresenter* presenter = mViewController->referralStorePresenter.get();
  // The close button sits where the store put it.
  EXPECT_FLOAT_EQ(presenter->closeControl()->frame().x, 276);
  EXPECT_FLOAT_EQ(presenter->closeControl()->frame().width, 44);
  // A second request while it shows makes no second store.
  KVRReferralStoreViewController* shown = mViewController->referralStore.get();
  send(Zelvo::MSG_SHOW_REFERRAL_STORE);
  EXPECT_EQ(mViewController->referralStore.get(), shown);
  presenter->closeControl()->sendActions(ZelvoPlatform::Button::E_TouchUpInside);
  EXPECT_EQ(events("Close_Button"), 1u);
  EXPECT_EQ(mViewController->referralStore, nullptr);
  EXPECT_TRUE(mViewController->keyWindow->subviews().empty());
  ZelvoPlatform::MainThread::drain();
}

}  // namespace
}  // namespace ZelvoTest
