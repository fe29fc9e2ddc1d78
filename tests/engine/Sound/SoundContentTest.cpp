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

// The game's sound list from the build's content, played into a loopback kit; the manager and
// the base paths go back as they were.
class SoundContentTest : public ::testing::Test {
protected:
  void SetUp() override {
    SoundManager::teardown();
    SoundManager::setAudioKit(&mKit);
    FileManager::getInstancePtr()->mDefaultHandler->addBasePath(ZELVO_BUILD_CONTENT_DIR, 1);
    std::string list = "/Zelvo/Audio/sounds.xml";
    ASSERT_TRUE(SoundManager::getInstancePtr()->init(list, 16000));
  }
  void TearDown() override {
    SoundManager::teardown();
    SoundManager::setAudioKit(nullptr);
  }

  ZelvoPlatform::LoopbackAudioKit mKit;
  ZelvoTest::ScopedRestore<std::multimap<unsigned, std::string>> mBasePaths{
      FileManager::getInstancePtr()->mDefaultHandler->mBasePaths};
};

}  // namespace

TEST_F(SoundContentTest, EveryShippedSoundAndTrackPlays) {
  SoundManager* manager = SoundManager::getInstancePtr();
  manager->setAllPaused(false);
  ASSERT_FALSE(manager->mSoundGroups.empty());
  for (const auto& group : manager->mSoundGroups) {
    SCOPED_TRACE(group.first);
    EXPECT_TRUE(group.second.mMissingSounds.empty());
    for (size_t i = 0; i < group.second.mSounds.size(); ++i) {
      if (group.second.mSounds[i].loop) {
        expectLoopPlaysWhileHeld(manager, mKit, int(group.first), int(i));
        continue;
      }
      manager->playSoundSpecific(static_cast<int>(group.first), static_cast<int>(i), 1.0f);
      // A spoken voice line runs for seconds, an effect for a fraction of one.
      const std::vector<float> out = mKit.play(group.second.mSounds[i].isVoice ? 4.0f : 0.5f);
      EXPECT_GT(ZelvoTest::level(out, 0, out.size()), 0.001f) << group.second.mSounds[i].fileName;
      EXPECT_LT(ZelvoTest::endOfAudible(out), out.size()) << "an effect ends";
    }
  }
  EXPECT_EQ(manager->mAlwaysInMemoryGroups.count(140), 1u);
  EXPECT_FALSE(manager->mSoundGroups[140].mSounds[0].resource.isNull());
  ASSERT_EQ(manager->getLiveTracksInGroup(0), 2);
  for (int track = 0; track < 2; ++track) {
    ASSERT_TRUE(manager->playSpecificMusicFromGroup(0, track));
    const std::vector<float> out = mKit.play(0.5f);
    EXPECT_GT(ZelvoTest::level(out, 0, out.size()), 0.01f);
  }
}

// The groups the game's code and screens play by number: each must bring at least one sound
// (or track) that the sound list found, or the game plays silence there without a word.
TEST_F(SoundContentTest, EveryGroupTheGamePlaysHasASound) {
  SoundManager* manager = SoundManager::getInstancePtr();
  const struct {
    int first, last;
  } kEffectRanges[] = {
      {0, 1},     {10, 13},   {20, 22},   {51, 53},   {60, 61},   {70, 75},     {80, 85},     {90, 91},
      {100, 101}, {110, 113}, {130, 132}, {140, 141}, {200, 201}, {211, 211},   {250, 250},   {260, 261},
      {265, 265}, {300, 304}, {310, 314}, {320, 324}, {341, 341}, {350, 350},   {370, 370},   {390, 390},
      {400, 400}, {501, 502}, {601, 601}, {610, 610}, {620, 620}, {640, 640},   {650, 650},   {660, 660},
      {670, 670}, {680, 680}, {690, 690}, {700, 700}, {710, 710}, {3010, 3012}, {3020, 3020}, {3030, 3035},
  };
  std::string silent;
  for (const auto& range : kEffectRanges)
    for (int id = range.first; id <= range.last; ++id) {
      const auto group = manager->mSoundGroups.find(unsigned(id));
      if (group == manager->mSoundGroups.end() || group->second.mSounds.empty())
        silent += " " + std::to_string(id);
    }
  EXPECT_EQ(silent, "") << "sound groups without a sound";
  std::string quiet;
  for (int id : {0, 1, 2, 4, 5, 6, 8, 9, 10})
    if (manager->getLiveTracksInGroup(id) < 1) quiet += " " + std::to_string(id);
  EXPECT_EQ(quiet, "") << "music groups without a track";
}
