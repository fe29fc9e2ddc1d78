/*
 * Makes test sounds, measures what was played and runs the sound manager on a loopback audio kit.
 * The fixture puts the kit and an in-memory file handler in place before each test and takes them
 * away after. A test calls initWith() with its sound list, then play() to get the samples to
 * measure.
 */
#include "SoundTestSupport.h"

#include <sndfile.h>

#include <cmath>
#include <cstring>

#include "IO/FileManager.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"

namespace ZelvoTest {

namespace {

void putLE(std::string& out, uint32_t value, int bytes) {
  // Lowest byte first: 0x1234 in 2 bytes is written as 34 12.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

std::vector<short> square(float seconds, float level, int sampleRate) {
  std::vector<short> samples(static_cast<size_t>(seconds * sampleRate));
  const short high = static_cast<short>(level * 32767);
  // A 1102.5 Hz square at 22050 Hz: ten samples up, ten down.
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = (i / 10) % 2 == 0 ? high : static_cast<short>(-high);
  return samples;
}

}  // namespace

std::string wavBytes(const std::vector<short>& samples, int sampleRate, int channels) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string out = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data chunk's header make 36.
  putLE(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  putLE(out, 16, 4);
  putLE(out, 1, 2);
  putLE(out, static_cast<uint32_t>(channels), 2);
  putLE(out, static_cast<uint32_t>(sampleRate), 4);
  // Bytes per second, then bytes per frame: 22050 Hz mono gives 44100 and 2.
  putLE(out, static_cast<uint32_t>(sampleRate * channels * 2), 4);
  putLE(out, static_cast<uint32_t>(channels * 2), 2);
  putLE(out, 16, 2);
  out += "data";
  putLE(out, dataBytes, 4);
  for (short sample : samples) putLE(out, static_cast<uint16_t>(sample), 2);
  return out;
}

std::string squareWav(float seconds, float level, int sampleRate) {
  return wavBytes(square(seconds, level, sampleRate), sampleRate);
}

bool writeToneOgg(const std::string& path, float seconds, float level, int sampleRate) {
  SF_INFO info = {};
  info.samplerate = sampleRate;
  info.channels = 1;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) return false;
  std::vector<float> samples(static_cast<size_t>(seconds * sampleRate));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = level * std::sin(2 * 3.14159265f * 441.0f * i / sampleRate);
  const bool ok = sf_write_float(file, samples.data(), static_cast<sf_count_t>(samples.size())) ==
                  static_cast<sf_count_t>(samples.size());
  // The close comes first in the condition so that it happens even after a short write.
  return sf_close(file) == 0 && ok;
}

// The mean of the absolute values over the samples from "from" up to but not including "to", cut
// to what exists; an empty range is silence.
float level(const std::vector<float>& samples, size_t from, size_t to) {
  if (to > samples.size()) to = samples.size();
  if (from >= to) return 0;
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += std::fabs(samples[i]);
  return static_cast<float>(sum / static_cast<double>(to - from));
}

size_t firstAudible(const std::vector<float>& samples, float threshold) {
  for (size_t i = 0; i < samples.size(); ++i)
    if (std::fabs(samples[i]) > threshold) return i;
  return samples.size();
}

// One past the last audible sample, so that with firstAudible() it bounds a half-open range; 0
// when nothing is audible.
size_t endOfAudible(const std::vector<float>& samples, float threshold) {
  for (size_t i = samples.size(); i > 0; --i)
    if (std::fabs(samples[i - 1]) > threshold) return i;
  return 0;
}

void SoundTest::SetUp() {
  Orvane::SoundManager::teardown();
  Orvane::TextManager::mCurrentLanguage = Orvane::ENGLISH_NTSC;
  mKit.reset(new ZelvoPlatform::LoopbackAudioKit());
  Orvane::SoundManager::setAudioKit(mKit.get());
  useHandler(false);
}

void SoundTest::TearDown() {
  // The manager goes before its kit is withdrawn.
  Orvane::SoundManager::teardown();
  Orvane::SoundManager::setAudioKit(nullptr);
  Orvane::FileManager::getInstancePtr()->removeFileHandler(mFiles.get());
  Orvane::TextManager::mCurrentLanguage = Orvane::ENGLISH_NTSC;
}

void SoundTest::useHandler(bool deferred) {
  // The file manager was given a bare pointer, so the old handler is taken out before reset()
  // destroys it. Files put in the old handler go with it, so a test picks its handler before it
  // adds any.
  if (mFiles) Orvane::FileManager::getInstancePtr()->removeFileHandler(mFiles.get());
  mFiles.reset(new DeferredFileHandler(deferred, "MEMORY"));
  Orvane::FileManager::getInstancePtr()->addFileHandler(10, mFiles.get());
}

bool SoundTest::initWith(const std::string& soundList, const std::string& path) {
  mFiles->mFiles[path] = soundList;
  std::string listPath = path;
  if (!manager()->init(listPath, 16000)) return false;
  // The owner sets the volumes after init.
  manager()->setSoundVolume(1.0f);
  manager()->setVoiceVolume(1.0f);
  manager()->setMusicVolume(1.0f);
  manager()->setAllPaused(false);
  return true;
}

std::vector<float> SoundTest::play(float seconds) {
  return mKit->play(seconds);
}

}  // namespace ZelvoTest
