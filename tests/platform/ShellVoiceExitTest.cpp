// The shell's exit while a voice line plays: the controller lets go of its line and listeners
// before the sound manager and the audio kit go, so nothing of the line outlives them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "Containers/Callback.h"
#include "GLTestSupport.h"
#include "IO/DatabaseManager.h"
#include "game/SharedConstants.h"
#include "SoundTestSupport.h"
#include "media/VoiceController.h"
#include "shell/Shell.h"

namespace ZelvoTest {
namespace {

// Starts a voice line from a small database made for the test, lets a Shell be built and
// destroyed, and checks that no static owner still holds the line, the listeners or the audio kit.
// SetUp must write the database before opening it for the game, and add the sound file before
// initWith.
class ShellVoiceExitTest : public SoundTest {
protected:
  void SetUp() override {
    SoundTest::SetUp();
    const std::string db = testOutputDir() + "/voice.db";
    // A file left by an earlier run would make CREATE TABLE fail.
    std::remove(db.c_str());
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
    const int made = sqlite3_exec(raw,
                                  "CREATE TABLE VoiceInfo (ID INTEGER, Filename TEXT, Character TEXT,"
                                  " NextLine TEXT, NextLineDelay REAL);"
                                  "INSERT INTO VoiceInfo VALUES (1, 'long', 'Zelvo', NULL, 0);",
                                  nullptr, nullptr, nullptr);
    // Closed before the result is checked, so a failure leaves no open handle.
    sqlite3_close(raw);
    ASSERT_EQ(made, SQLITE_OK);
    ASSERT_TRUE(Orvane::DatabaseManager::openDatabase(db, ZC::GAME_DB_ID));
    mFiles->mFiles["/Zelvo/Audio/VO/long.wav"] = squareWav(3.0f, 0.5f);
    ASSERT_TRUE(initWith("<SoundList/>"));
  }
  void TearDown() override {
    Orvane::DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
    SoundTest::TearDown();
  }
};

TEST_F(ShellVoiceExitTest, TheLinePlayingAtExitGoesBeforeTheSoundManager) {
  Zelvo::VoiceController* voice = Zelvo::VoiceController::getInstancePtr();
  voice->setStateListener(Orvane::SharedPtr<Orvane::Callback>(new Orvane::Callback(nullptr)));
  voice->playLine("long");
  ASSERT_TRUE(voice->mCurrentVoice);
  play(0.5f);
  Orvane::SharedPtr<Orvane::SoundEffectInstance> line = voice->mCurrentVoice;
  ASSERT_EQ(line->getState(), Orvane::SoundEffectInstance::SES_Playing);
  // Drops the test's own reference, which would otherwise keep the line alive beyond the shell.
  line = Orvane::SharedPtr<Orvane::SoundEffectInstance>();
  { ZelvoPlatform::Shell shell; }
  // The controller itself outlives the shell, so its members can still be read here.
  EXPECT_FALSE(voice->mCurrentVoice) << "the line would be released after the manager, at exit";
  EXPECT_FALSE(voice->mStateListener);
  EXPECT_FALSE(voice->mWillPlayListener);
  EXPECT_FALSE(Orvane::SoundManager::getAudioKit()) << "the kit went with the shell";
}

}  // namespace
}  // namespace ZelvoTest
