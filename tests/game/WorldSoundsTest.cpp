// The world's long-lived sounds: each instance lands in the slot of its group however and
// whenever it arrives, and a world that is gone receives nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "Sound/SoundManager.h"
#include "world/World.h"
#include "WorldFixture.h"

using Orvane::SharedPtr;
using Orvane::SoundEffectInstance;
using Zelvo::World;

namespace {

class WorldSoundsTest : public ZelvoTest::WorldTest {
protected:
  typedef std::vector<std::pair<int, const SharedPtr<SoundEffectInstance>*> > Slots;

  // Every slot of the world with the group whose sound belongs there.
  static Slots slotsOf(const World& w) {
    Slots slots = {{1, &w.mSound1},
                   {113, &w.mSwitchSound},
                   {261, &w.mSpoutVacuumSound},
                   {640, &w.mSound640},
                   {710, &w.mSound710}};
    for (size_t i = 0; i < w.mSpoutSounds.size(); ++i) slots.push_back({70 + int(i), &w.mSpoutSounds[i]});
    for (size_t i = 0; i < w.mFanSounds.size(); ++i) slots.push_back({i == 0 ? 250 : 260, &w.mFanSounds[i]});
    for (size_t i = 0; i < w.mLaserSounds.size(); ++i) slots.push_back({320 + int(i), &w.mLaserSounds[i]});
    for (int i = 0; i < 3; ++i) slots.push_back({3010 + i, &w.mSuccessSounds[i]});
    return slots;
  }

  static void expectSlotSizes(const World& w) {
    EXPECT_EQ(w.mSpoutSounds.size(), 6u);
    EXPECT_EQ(w.mSpoutSoundVolumes, std::vector<float>(6, 0.0f));
    EXPECT_EQ(w.mFanSounds.size(), 2u);
    EXPECT_EQ(w.mFanSoundStates, std::vector<float>(2, -1.0f));
    EXPECT_EQ(w.mFanSoundFlags, std::vector<int>(2, 0));
    EXPECT_EQ(w.mLaserSounds.size(), 5u);
    EXPECT_EQ(w.mLaserSoundFlags, std::vector<int>(5, 0));
  }

  // Each slot holds an instance of its own group's sound, or nothing when the group is absent.
  static void expectSlotsHoldTheirGroups(const World& w, const std::set<int>& absent = {}) {
    expectSlotSizes(w);
    const Slots slots = slotsOf(w);
    ASSERT_EQ(slots.size(), 21u);
    for (const auto& slot : slots) {
      SCOPED_TRACE(slot.first);
      const SharedPtr<SoundEffectInstance>& instance = *slot.second;
      if (absent.count(slot.first) != 0) {
        EXPECT_TRUE(instance.isNull());
        continue;
      }
      ASSERT_FALSE(instance.isNull());
      const auto& group = sounds()->mSoundGroups[unsigned(slot.first)].mSounds;
      ASSERT_EQ(group.size(), 1u);
      EXPECT_EQ(instance->mResource.get(), group[0].resource.get());
      EXPECT_FALSE(instance->mResource.isNull());
    }
  }

  static void expectAllSlotsEmpty(const World& w) {
    for (const auto& slot : slotsOf(w)) EXPECT_TRUE(slot.second->isNull()) << slot.first;
  }

  static std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Serves every sound of the catalogue from memory, answering its reads only when told to.
  void holdSoundReads() {
    useFiles(true);
    for (const auto& group : sounds()->mSoundGroups)
      for (const auto& sound : group.second.mSounds)
        mFiles->mFiles[sound.fileName] = fileText(std::string(ZELVO_BUILD_CONTENT_DIR) + sound.fileName);
  }
};

TEST_F(WorldSoundsTest, SoundsInMemoryArriveAtOnceInTheirSlots) {
  const World& world = build();
  expectSlotsHoldTheirGroups(world);
}

TEST_F(WorldSoundsTest, SoundsArrivingInReverseKeepTheirSlots) {
  holdSoundReads();
  const World& world = build();
  ASSERT_GT(mFiles->pendingCount(), 0u);
  expectAllSlotsEmpty(world);
  expectSlotSizes(world);
  mFiles->answerPending(true);
  expectSlotsHoldTheirGroups(world);
}

TEST_F(WorldSoundsTest, AGroupWithoutSoundsLeavesItsSlotEmptyWithOneLine) {
  // Group 72 is not in the list at all; group 260 names a file that is not there.
  std::string list = fileText(std::string(ZELVO_BUILD_CONTENT_DIR) + "/Zelvo/Audio/sounds.xml");
  list = std::regex_replace(list, std::regex("<Group id=\"72\"[^>]*>[^<]*<Sound[^>]*>[^<]*</Group>"), "");
  list = std::regex_replace(list, std::regex("/Zelvo/Audio/vacuum_loop\\.wav"), "/Zelvo/Audio/no_such_sound.wav");
  ASSERT_EQ(list.find("id=\"72\""), std::string::npos);
  ASSERT_TRUE(startSound(list));
  testing::internal::CaptureStderr();
  const World& world = build();
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(countLines(log, "group 72"), 1u) << log;
  EXPECT_EQ(countLines(log, "group 260"), 1u) << log;
  EXPECT_EQ(countLines(log, "ERROR"), 2u) << log;
  expectSlotsHoldTheirGroups(world, {72, 260});
}

TEST_F(WorldSoundsTest, SoundsArrivingAfterTheWorldIsGoneReachNothing) {
  holdSoundReads();
  build();
  ASSERT_GT(mFiles->pendingCount(), 0u);
  mWorld.reset();
  // The sound manager still holds the world's receivers; ASan reports any write into the world.
  mFiles->answerPending();
  EXPECT_TRUE(sounds()->mPendingGroupLoads.empty());
  // The sounds are in memory now, so a new world has them at once.
  useFiles(false);
  expectSlotsHoldTheirGroups(build());
}

}  // namespace
