// The game's own sound list and the sounds made for it at build time.
#include "Sound/SoundManager.h"

#include "IO/FileManager.h"
#include "ScopedRestore.h"
#include "SoundRecorder.h"
#include "SoundTestSupport.h"

using namespace Orvane;

namespace {

// A loop sounds for as long as its instance is held and stops when the last handle goes.
void expectLoopPlaysWhileHeld(SoundManager* manager, ZelvoPlatform::LoopbackAudioKit& kit, int group,
                              int index) {
  SoundTest::Recorder recorder;
  manager->newSoundSpecific(group, index, recorder.group(), PropertyList());
  ASSERT_EQ(recorder.groups.size(), 1u);
  recorder.groups[0].instance->play(1.0f);
  std::vector<float> out = kit.play(1.5f);
  EXPECT_GT(ZelvoTest::level(out, out.size() / 2, out.size()), 0.001f) << "a loop keeps sounding";
  recorder.groups.clear();
  out = kit.play(0.2f);
  EXPECT_EQ(ZelvoTest::firstAudible(out, 0.001f), out.size()) << "a dropped loop stops";
}

}  // namespace

TEST(SoundContentTest, EveryShippedSoundAndTrackPlays) {
  ZelvoPlatform::LoopbackAudioKit kit;
  SoundManager::teardown();
  SoundManager::setAudioKit(&kit);
  ZelvoTest::ScopedRestore<std::multimap<unsigned, std::string>> basePaths(
      Orvane::FileManager::getInstancePtr()->mDefaultHandler->mBasePaths);
  FileManager::getInstancePtr()->mDefaultHandler->addBasePath(ZELVO_BUILD_CONTENT_DIR, 1);
  SoundManager* manager = SoundManager::getInstancePtr();
  std::string list = "/Zelvo/Audio/sounds.xml";
  ASSERT_TRUE(manager->init(list, 16000));
  manager->setAllPaused(false);
  ASSERT_FALSE(manager->mSoundGroups.empty());
  for (const auto& group : manager->mSoundGroups) {
    SCOPED_TRACE(group.first);
    EXPECT_TRUE(group.second.mMissingSounds.empty());
    for (size_t i = 0; i < group.second.mSounds.size(); ++i) {
      if (group.second.mSounds[i].loop) {
        expectLoopPlaysWhileHeld(manager, kit, int(group.first), int(i));
        continue;
      }
      manager->playSoundSpecific(static_cast<int>(group.first), static_cast<int>(i), 1.0f);
      const std::vector<float> out = kit.play(0.5f);
      EXPECT_GT(ZelvoTest::level(out, 0, out.size()), 0.001f) << group.second.mSounds[i].fileName;
      EXPECT_LT(ZelvoTest::endOfAudible(out), out.size()) << "an effect ends";
    }
  }
  EXPECT_EQ(manager->mAlwaysInMemoryGroups.count(140), 1u);
  EXPECT_FALSE(manager->mSoundGroups[140].mSounds[0].resource.isNull());
  ASSERT_EQ(manager->getLiveTracksInGroup(0), 2);
  for (int track = 0; track < 2; ++track) {
    ASSERT_TRUE(manager->playSpecificMusicFromGroup(0, track));
    const std::vector<float> out = kit.play(0.5f);
    EXPECT_GT(ZelvoTest::level(out, 0, out.size()), 0.01f);
  }
  SoundManager::teardown();
  SoundManager::setAudioKit(nullptr);
}
