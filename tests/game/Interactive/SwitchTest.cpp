// The switch: flip, momentary and rotate kinds, their time-outs, buttons, reports and the motors
// of the objects linked to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "fluids/Fluids.h"
#include "world/objects/Switch.h"
#include "ObjectStepFixture.h"
#include "fluids/ParticleDescription.h"
#include "ReportRecorder.h"

using Orvane::Vector2;
using Zelvo::Switch;
using ZelvoTest::props;
using ZelvoTest::ReportRecorder;

namespace {

// Drives a switch by reporting fluid particles against it and stepping the world, then compares
// its on state, pressed buttons and time left with the events it sent. Switches come from a
// definition file through loaded(), or from shapes and properties set by hand where a test needs
// an exact trigger. mEvents follows the newest recorder, so events() reads the latest switch
// alone; it starts null, so a recorder must be attached before events() is called.
class SwitchTest : public ZelvoTest::FluidObjectTest {
protected:
  // The recorder goes in before init, so reports sent while the definition loads are caught too.
  Switch& loaded(const char* file, const Orvane::PropertyList& level = Orvane::PropertyList()) {
    Switch& s = adopt(new Switch(Vector2(0, 0), 0, Vector2(1, 1)));
    mEvents = ReportRecorder<Switch::SwitchCallbackData>::into(s.mSwitchCallback);
    s.init(file, level, Orvane::SharedPtr<Orvane::Callback>());
    return s;
  }

  std::vector<int> events() const {
    std::vector<int> out;
    for (const auto& e : mEvents->records) out.push_back(e.event);
    return out;
  }

  ReportRecorder<Switch::SwitchCallbackData>* mEvents = nullptr;
};

// The result of report tells whether the switch took the particle: the first turns it on and is
// taken, the second finds it on and is left. The 600 steps without another particle show that no
// time-out runs.
TEST_F(SwitchTest, AFlipSwitchTakesTheParticleThatTurnsItOnAndStaysOn) {
  Switch& s = loaded("/Zelvo/Objects/switch_flip.hs");
  EXPECT_TRUE(report(s, ZC::FT_WATER, Vector2(0, 0)));
  EXPECT_FALSE(report(s, ZC::FT_WATER, Vector2(0, 0)));
  step(600);
  EXPECT_TRUE(s.mOn);
  EXPECT_EQ(std::vector<int>({Switch::SE_On}), events());
}

// The door is linked when the switch is already on, so its motor count has to rise from 0 to 1
// through connectObject itself, with no change of state to trigger it.
TEST_F(SwitchTest, StartOnOneStartsOnAndObjectsLinkedLaterRunTheirMotors) {
  Switch& s = loaded("/Zelvo/Objects/switch_flip.hs", props({{"StartOn", "1"}}));
  EXPECT_TRUE(s.mOn);
  Zelvo::InteractiveObject& door = add();
  EXPECT_EQ(0, door.mMotorOnCount);
  s.connectObject(&door);
  EXPECT_EQ(1, door.mMotorOnCount);
  step(120);
  EXPECT_TRUE(s.mOn);
}

TEST_F(SwitchTest, TimedSwitchesTurnOffAfterTheirTimeOut) {
  struct Case {
    const char* file;
    int stepsToOff;  // after the last particle
  } cases[] = {{"/Zelvo/Objects/switch_momentary.hs", 30}, {"/Zelvo/Objects/switch_rotate.hs", 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Switch& s = loaded(c.file);
    // Six particles 20 steps apart span 120 steps, longer than either time-out, so the switch
    // stays on only if a new particle restarts the countdown.
    for (int i = 0; i < 6; ++i) {
      report(s, ZC::FT_WATER, Vector2(0, 0.5f));
      step(20);
      EXPECT_TRUE(s.mOn) << i;
    }
    // The loop has already spent 20 steps since the last particle. For the momentary switch this
    // adds 30 - 20 - 2 = 8, so the checks fall at steps 28 and 32; for the rotating one at 58 and
    // 62.
    step(c.stepsToOff - 20 - 2);
    EXPECT_TRUE(s.mOn);
    step(4);
    EXPECT_FALSE(s.mOn);
    const std::vector<int> e = events();
    ASSERT_FALSE(e.empty());
    EXPECT_EQ(Switch::SE_Off, e.back());
    EXPECT_EQ(1, int(std::count(e.begin(), e.end(), int(Switch::SE_Off))));
  }
}

TEST_F(SwitchTest, OnlyTheNearestOfThreeButtonsIsPressed) {
  Switch& s = loaded("/Zelvo/Objects/switch_momentary.hs");
  ASSERT_EQ(3u, s.mButtons.size());
  // mButtons holds indices into mSprites, while mPressed follows the order of mButtons.
  const Vector2 second = s.mSprites[size_t(s.mButtons[1])].sprite->getWorldPosition();
  report(s, ZC::FT_WATER, second + Vector2(0.2f, -4.0f));
  EXPECT_EQ(std::vector<bool>({false, true, false}), s.mPressed);
  EXPECT_EQ(std::vector<int>({Switch::SE_On}), events());
  step(20);
  report(s, ZC::FT_WATER, second + Vector2(-0.2f, -4.0f));
  EXPECT_EQ(std::vector<int>({Switch::SE_On}), events()) << "the same button reports nothing new";
  EXPECT_NEAR(s.mTimeout, s.mTimeLeft, 1e-6f);
  step(60);
  EXPECT_EQ(std::vector<bool>({false, false, false}), s.mPressed);
  EXPECT_EQ(std::vector<int>({Switch::SE_On, Switch::SE_Off}), events());
}

// Turning on sends no event here: the list ends up holding the Off alone.
TEST_F(SwitchTest, AMomentarySwitchWithoutButtonsIsOffAgainNextStep) {
  Switch& s = adopt(new Switch(Vector2(0, 0), 0, Vector2(1, 1)));
  s.addShape(ZelvoTest::box(-1, -1, 1, 1));
  s.setProperties(props({{"SwitchType", "momentary"}, {"SpoutCollisionIndex", "0"}}));
  s.updateShapes();
  mEvents = ReportRecorder<Switch::SwitchCallbackData>::into(s.mSwitchCallback);
  report(s, ZC::FT_WATER, Vector2(0, 0));
  EXPECT_TRUE(s.mOn);
  step(1);
  EXPECT_FALSE(s.mOn);
  EXPECT_EQ(std::vector<int>({Switch::SE_Off}), events());
}

TEST_F(SwitchTest, AParticleInsideTheTriggerButReportedAgainstAnotherShapeTriggers) {
  Switch& s = adopt(new Switch(Vector2(0, 0), 0, Vector2(1, 1)));
  s.addShape(ZelvoTest::box(-5, -5, 5, -3));
  s.addShape(ZelvoTest::box(-1, -1, 1, 1));
  s.setProperties(props({{"SpoutCollisionIndex", "1"}}));
  s.updateShapes();
  // (0, -4) lies in shape 0 but outside the trigger, shape 1. The next report differs in position
  // alone, so it is the position that decides.
  report(s, ZC::FT_WATER, Vector2(0, -4), 0, 0);
  EXPECT_FALSE(s.mOn) << "outside the trigger";
  report(s, ZC::FT_WATER, Vector2(0, 0), 0, 0);
  EXPECT_TRUE(s.mOn);
}

TEST_F(SwitchTest, IndicesNamingNothingAreDropped) {
  Switch& s =
      loaded("/Zelvo/Objects/switch_rotate.hs",
             props({{"Button0", "7"}, {"Button1", "0"}, {"Button2", "-1"}, {"SpoutCollisionIndex", "4"}}));
  // 7 and -1 name no sprite and are dropped without leaving a gap, and mPressed is sized to the
  // one button left. A trigger index out of range becomes -1.
  EXPECT_EQ(std::vector<int>({0}), s.mButtons);
  EXPECT_EQ(1u, s.mPressed.size());
  EXPECT_EQ(-1, s.mTriggerShape);
}

}  // namespace
