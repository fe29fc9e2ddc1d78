// The step's loop sounds, the success jingles and stopping everything: states of the delivered
// instances over the loopback audio kit, and a sound list that lacks the world's groups.
#include <gtest/gtest.h>

#include "WorldStepFixture.h"

using Orvane::SoundEffectInstance;

namespace {

// Adds one shorthand to the step fixture, so the tests can compare the playback states of the
// world's shared sound instances directly.
class WorldLoopSoundsTest : public ZelvoTest::WorldStepTest {
protected:
  // Dereferences without a null check, so the instance must exist. Tests that run without sound
  // groups check isNull() instead.
  static int state(const Orvane::SharedPtr<SoundEffectInstance>& s) { return s->getState(); }
};

struct JingleCase {
  int kind;
  int picked;  // index into mSuccessSounds, -1 none
};

TEST_F(WorldLoopSoundsTest, SuccessJinglePlaysByKindAndNeverOverAnother) {
  // Kinds 0 and 1 share the first jingle, 2 and 3 take the next two, and 4 lies past the last
  // kind, so nothing may start.
  const JingleCase cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, -1}};
  for (const JingleCase& c : cases) {
    SCOPED_TRACE(c.kind);
    for (auto& jingle : world().mSuccessSounds) ASSERT_FALSE(jingle.isNull());
    world().playSuccessSE(c.kind);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(state(world().mSuccessSounds[i]) == SoundEffectInstance::SES_Playing, i == c.picked);
    // With nothing playing, the calls below would start a jingle and break the check after them,
    // so the unmatched kind ends here.
    if (c.picked < 0) continue;
    // While one plays, no kind starts another.
    for (int other = 0; other < 4; ++other) world().playSuccessSE(other);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(state(world().mSuccessSounds[i]) == SoundEffectInstance::SES_Playing, i == c.picked);
    // The jingles must be silent again before the next case, since one still playing would block
    // it.
    for (auto& jingle : world().mSuccessSounds) jingle->stop();
  }
}

TEST_F(WorldLoopSoundsTest, StopSoundsSilencesEveryLoopAndZeroesTheSpoutTimers) {
  for (size_t i = 0; i < world().mSpoutSoundVolumes.size(); ++i) world().mSpoutSoundVolumes[i] = 3.0f;
  world().mFanSoundStates[0] = 0.5f;
  world().mFanSoundFlags[0] = 1;
  world().mLaserSoundFlags[2] = 1;
  world().mFireDrawn = true;
  // One step turns the timers, states and flags set above into running loops. The assertions after
  // it make sure there is something to stop.
  world().update(rate());
  ASSERT_EQ(state(world().mSpoutSounds[0]), SoundEffectInstance::SES_Playing);
  ASSERT_EQ(state(world().mFanSounds[0]), SoundEffectInstance::SES_Playing);
  ASSERT_EQ(state(world().mLaserSounds[2]), SoundEffectInstance::SES_Playing);
  ASSERT_EQ(state(world().mSound640), SoundEffectInstance::SES_Playing);
  world().mSound1->play(1.0f);
  world().playSuccessSE(2);
  world().stopSounds();
  for (float v : world().mSpoutSoundVolumes) EXPECT_EQ(v, 0.0f);
  // Collects every handle to check in one pass, including sounds this test did not start: those
  // must end up Stopped as well, not Paused.
  std::vector<Orvane::SharedPtr<SoundEffectInstance> > all = {
      world().mSound1, world().mSound640, world().mSound710, world().mSpoutVacuumSound, world().mSwitchSound};
  for (auto* list : {&world().mSpoutSounds, &world().mFanSounds, &world().mLaserSounds})
    all.insert(all.end(), list->begin(), list->end());
  for (auto& jingle : world().mSuccessSounds) all.push_back(jingle);
  for (auto& s : all) EXPECT_EQ(state(s), SoundEffectInstance::SES_Stopped);
}

TEST_F(WorldLoopSoundsTest, SpoutLoopRunsWhileItsTimerCountsDown) {
  // One and a half steps of time: half a step is left after the first update, so the loop plays,
  // and the second update uses it up and pauses it. Spout 0 had no time and stays Stopped.
  world().mSpoutSoundVolumes[1] = 1.5f * rate();
  world().update(rate());
  EXPECT_EQ(state(world().mSpoutSounds[1]), SoundEffectInstance::SES_Playing);
  world().update(rate());
  EXPECT_EQ(state(world().mSpoutSounds[1]), SoundEffectInstance::SES_Paused);
  EXPECT_EQ(state(world().mSpoutSounds[0]), SoundEffectInstance::SES_Stopped);
}

TEST_F(WorldLoopSoundsTest, FanLoopWhoseFadeOutEndsIsPausedThatStep) {
  // With the flag off the state runs on toward FAN_ACTIVATE_LENGTH. It starts 1.5 steps short, so
  // the first update stays below the end and the second passes it and resets the state to -1.
  world().mFanSoundStates[0] = ZC::FAN_ACTIVATE_LENGTH - 1.5f * rate();
  world().mFanSoundFlags[0] = 0;
  world().update(rate());
  EXPECT_EQ(state(world().mFanSounds[0]), SoundEffectInstance::SES_Playing);
  world().update(rate());
  EXPECT_EQ(world().mFanSoundStates[0], -1.0f);
  EXPECT_NE(state(world().mFanSounds[0]), SoundEffectInstance::SES_Playing);
}

TEST_F(WorldLoopSoundsTest, SoundListWithoutTheWorldsGroupsGivesSilence) {
  // The fixture's world goes first, so that the one built below is loaded with the reduced sound
  // list.
  mWorld.reset();
  ASSERT_TRUE(
      startSound("<SoundList><Group id=\"10\"><Sound filename=\"/Zelvo/Audio/click.wav\"/></Group>"
                 "</SoundList>"));
  Zelvo::World& w = steppedFixture("blank64");
  // The same inputs that start loops in the other tests, now with null instances behind them.
  w.mSpoutSoundVolumes[0] = 1.0f;
  w.mFanSoundStates[0] = 0.5f;
  w.mLaserSoundFlags[0] = 1;
  w.mFireDrawn = true;
  paint(30, 30, 30, 30, ZC::MT_ALGAE);
  add(ZC::FT_WATER, centre(30, 30));
  w.update(rate());
  w.playSuccessSE(0);
  w.stopSounds();
  EXPECT_TRUE(w.mSound1.isNull());
  EXPECT_TRUE(w.mSuccessSounds[0].isNull());
  EXPECT_TRUE(w.mFanSounds[0].isNull());
  // The rest of the step still has to run without sounds: the painted algae with water on it ends
  // up as two dots.
  EXPECT_EQ(w.mAlgaeDots.size(), 2u);
}

// Pausing the level silences the objects too: each object's loop is paused (a muted one keeps
// its state) and its second sound stopped, beside the world's own loops.
TEST_F(WorldLoopSoundsTest, StopSoundsSilencesTheObjectsOwnLoops) {
  const Orvane::SharedPtr<SoundEffectInstance>& model = world().mFanSounds[0];
  ASSERT_FALSE(model.isNull());
  // Borrows the fan loop's resource and channel group, so each object gets playable instances of
  // its own whose states cannot affect one another.
  const auto instance = [&]() {
    return Orvane::SharedPtr<SoundEffectInstance>(
        new SoundEffectInstance(model->mResource, model->mChannelGroup, 1.0f, ""));
  };
  struct Case {
    bool mute;
    int loopAfter;
  } cases[] = {{false, SoundEffectInstance::SES_Paused}, {true, SoundEffectInstance::SES_Playing}};
  std::vector<Zelvo::InteractiveObject*> objects;
  for (const Case& c : cases) {
    auto* o = new Zelvo::InteractiveObject(centre(10, 10), 0.0f, Orvane::Vector2(1, 1), true, false);
    o->mLoopSound = instance();
    o->mSecondSound = instance();
    o->mMute = c.mute;
    o->mLoopSound->play(1.0f);
    o->mSecondSound->play(1.0f);
    world().mObjects.push_back(o);
    // A second copy of the pointer, kept only to read the states after the stop.
    objects.push_back(o);
  }
  world().stopSounds();
  for (size_t i = 0; i < objects.size(); ++i) {
    SCOPED_TRACE(cases[i].mute);
    EXPECT_EQ(cases[i].loopAfter, state(objects[i]->mLoopSound));
    // Muting spares only the loop; the second sound is stopped in both cases.
    EXPECT_EQ(SoundEffectInstance::SES_Stopped, state(objects[i]->mSecondSound));
  }
}

}  // namespace
