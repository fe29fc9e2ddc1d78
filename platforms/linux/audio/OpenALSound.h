// A sound of an OpenAL system: either its decoded samples in one OpenAL buffer, or a stream that
// keeps its file open and hands out frames as the channel playing it asks for more. Owned by its
// system until release(); once the system has closed, the sound only answers ERR_INVALID_HANDLE.
#pragma once

#include <AL/al.h>

#include <memory>
#include <vector>

#include "Sound/AudioSound.h"
#include "audio/SoundFile.h"

namespace ZelvoPlatform {

class OpenALAudioSystem;

class OpenALSound : public Orvane::AudioSound {
public:
  // Frames of one stream buffer; a channel queues kStreamBuffers of them.
  static const long kStreamFrames = 8192;
  static const int kStreamBuffers = 4;

  // Decodes all of file into one buffer.
  static Orvane::AudioKit::Result createSample(OpenALAudioSystem* system, SoundFile& file, unsigned mode,
                                               OpenALSound** sound);
  static Orvane::AudioKit::Result createStream(OpenALAudioSystem* system, std::unique_ptr<SoundFile> file,
                                               unsigned mode, OpenALSound** sound);

  Orvane::AudioKit::Result getSystemObject(Orvane::AudioSystem** system) override;
  Orvane::AudioKit::Result getLength(unsigned* length, unsigned timeUnit) override;
  Orvane::AudioKit::Result setMode(unsigned mode) override;
  Orvane::AudioKit::Result getMode(unsigned* mode) override;
  Orvane::AudioKit::Result release() override;

  bool isStream() const { return mStream != nullptr; }
  ALuint buffer() const { return mBuffer; }
  ALenum alFormat() const { return mChannels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }
  int sampleRate() const { return mSampleRate; }
  unsigned mode() const { return mMode; }
  // The stream's next frames into target, from the start again at the end when loop is set;
  // 0 when the stream has nothing more.
  long readStream(ALuint target, bool loop);
  void rewindStream();
  // The system has closed: give back what OpenAL holds and answer nothing more.
  void orphan();

private:
  OpenALSound(OpenALAudioSystem* system, unsigned mode, int channels, int sampleRate, long frames);
  ~OpenALSound() override;

  long heldBytes() const;

  OpenALAudioSystem* mSystem;
  unsigned mMode;
  int mChannels;
  int mSampleRate;
  long mFrames;
  ALuint mBuffer = 0;
  std::unique_ptr<SoundFile> mStream;
  std::vector<short> mScratch;
};

}  // namespace ZelvoPlatform
