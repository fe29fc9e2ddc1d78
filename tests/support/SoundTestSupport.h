// Test support for sound code: WAV files made in memory, measurements of rendered samples, and a
// fixture that installs the loopback audio kit and serves files from memory ahead of the chain.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DeferredFileHandler.h"
#include "Sound/SoundManager.h"
#include "audio/LoopbackAudioKit.h"

namespace ZelvoTest {

// 16-bit PCM WAV bytes of the samples (mono unless channels says otherwise).
std::string wavBytes(const std::vector<short>& samples, int sampleRate, int channels = 1);
// A square wave of the given length and level (0..1): every sample is +level or -level.
std::string squareWav(float seconds, float level, int sampleRate = 22050);
// The same tone written to a file as Ogg Vorbis; false when it could not be written.
bool writeToneOgg(const std::string& path, float seconds, float level, int sampleRate = 22050);

// Mean absolute sample value over [from, to) (clamped to the samples).
float level(const std::vector<float>& samples, size_t from, size_t to);
// Index of the first / one past the last sample above threshold; samples.size() / 0 when none.
size_t firstAudible(const std::vector<float>& samples, float threshold = 0.01f);
size_t endOfAudible(const std::vector<float>& samples, float threshold = 0.01f);

// The sound manager over a fresh loopback kit, with an in-memory file handler in front.
class SoundTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // Serves the sound list from memory and starts the manager with it.
  bool initWith(const std::string& soundList, const std::string& path = "/Zelvo/Audio/sounds.xml");
  Orvane::SoundManager* manager() { return Orvane::SoundManager::getInstancePtr(); }
  // Renders seconds of output with the system's frame update between frames.
  std::vector<float> play(float seconds);
  void useHandler(bool deferred);

  std::unique_ptr<ZelvoPlatform::LoopbackAudioKit> mKit;
  std::unique_ptr<DeferredFileHandler> mFiles;
};

}  // namespace ZelvoTest
