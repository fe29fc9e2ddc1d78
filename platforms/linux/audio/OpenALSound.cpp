/*
 * Loads a sound either whole into one OpenAL buffer or as an open file that is read piece by
 * piece, and reports the memory it holds to the kit. orphan() gives all of that back and clears
 * mSystem, and a null mSystem is what makes later calls answer ERR_INVALID_HANDLE. The destructor
 * runs orphan() as well, which does nothing the second time.
 */
#include "audio/OpenALSound.h"

#include "audio/OpenALAudioKit.h"
#include "audio/OpenALAudioSystem.h"

namespace ZelvoPlatform {

using Orvane::AudioKit;

namespace {
// A sound list names short effects; anything near this size is not one.
const long kMaxSampleValues = 32L * 1024 * 1024;
const long kDecodeChunkFrames = 4096;
const unsigned kLoopBits = AudioKit::MODE_LOOP_OFF | AudioKit::MODE_LOOP_NORMAL;
}  // namespace

OpenALSound::OpenALSound(OpenALAudioSystem* system, unsigned mode, int channels, int sampleRate, long frames)
    : mSystem(system), mMode(mode), mChannels(channels), mSampleRate(sampleRate), mFrames(frames) {}

OpenALSound::~OpenALSound() {
  orphan();
}

long OpenALSound::heldBytes() const {
  // The scratch buffer plus kStreamBuffers OpenAL buffers of the same size: in stereo 8192 * 2 * 2
  // = 32768 bytes, times 5 = 163840.
  if (isStream()) return static_cast<long>(mScratch.size() * sizeof(short)) * (kStreamBuffers + 1);
  return mFrames * mChannels * static_cast<long>(sizeof(short));
}

AudioKit::Result OpenALSound::createSample(OpenALAudioSystem* system, SoundFile& file, unsigned mode,
                                           OpenALSound** sound) {
  const int channels = file.channels();
  std::vector<short> samples;
  long frames = 0;
  while (true) {
    // Asks for room for a full chunk before each read, so a stereo file has to end below 16777216
    // frames to pass.
    if (static_cast<long>(samples.size()) + kDecodeChunkFrames * channels > kMaxSampleValues)
      return AudioKit::ERR_MEMORY;
    samples.resize(static_cast<size_t>((frames + kDecodeChunkFrames) * channels));
    const long read = file.readFrames(samples.data() + frames * channels, kDecodeChunkFrames);
    frames += read;
    if (read < kDecodeChunkFrames) break;
  }
  // Counts what was really decoded, not what the header promised, so a file cut short still plays.
  // 10000 frames come as 4096, 4096 and 1808, and the short read ends the loop.
  if (frames == 0) return AudioKit::ERR_FILE_BAD;
  system->makeCurrent();
  OpenALSound* made = new OpenALSound(system, mode, channels, file.sampleRate(), frames);
  // Counted before the upload, because release() on the failure path subtracts the same amount.
  system->kit().addMemory(made->heldBytes());
  // Clears any older error, so the check below speaks only for these two calls.
  alGetError();
  alGenBuffers(1, &made->mBuffer);
  alBufferData(made->mBuffer, made->alFormat(), samples.data(),
               static_cast<ALsizei>(frames * channels * sizeof(short)), made->mSampleRate);
  if (alGetError() != AL_NO_ERROR) {
    made->release();
    return AudioKit::ERR_MEMORY;
  }
  *sound = made;
  return AudioKit::OK;
}

AudioKit::Result OpenALSound::createStream(OpenALAudioSystem* system, std::unique_ptr<SoundFile> file,
                                           unsigned mode, OpenALSound** sound) {
  OpenALSound* made = new OpenALSound(system, mode, file->channels(), file->sampleRate(), file->frames());
  // Scratch and stream must both be in place before heldBytes(), which chooses by mStream and
  // measures mScratch.
  made->mScratch.resize(static_cast<size_t>(kStreamFrames * file->channels()));
  made->mStream = std::move(file);
  system->kit().addMemory(made->heldBytes());
  *sound = made;
  return AudioKit::OK;
}

AudioKit::Result OpenALSound::getSystemObject(Orvane::AudioSystem** system) {
  if (system == nullptr) return AudioKit::ERR_INVALID_PARAM;
  if (mSystem == nullptr) return AudioKit::ERR_INVALID_HANDLE;
  *system = mSystem;
  return AudioKit::OK;
}

AudioKit::Result OpenALSound::getLength(unsigned* length, unsigned timeUnit) {
  // The length comes from mFrames, widened before the multiplication so it can't overflow a 32-bit
  // long: 66150 frames at 44100 Hz give 1500 ms.
  if (length == nullptr || timeUnit != AudioKit::TIMEUNIT_MS) return AudioKit::ERR_INVALID_PARAM;
  if (mSystem == nullptr) return AudioKit::ERR_INVALID_HANDLE;
  *length = static_cast<unsigned>(static_cast<long long>(mFrames) * 1000 / mSampleRate);
  return AudioKit::OK;
}

AudioKit::Result OpenALSound::setMode(unsigned mode) {
  if (mSystem == nullptr) return AudioKit::ERR_INVALID_HANDLE;
  // Only the loop bits can change. Both are cleared first, so the old choice does not linger
  // beside the new one.
  if ((mode & kLoopBits) != 0) mMode = (mMode & ~kLoopBits) | (mode & kLoopBits);
  return AudioKit::OK;
}

AudioKit::Result OpenALSound::getMode(unsigned* mode) {
  if (mode == nullptr) return AudioKit::ERR_INVALID_PARAM;
  if (mSystem == nullptr) return AudioKit::ERR_INVALID_HANDLE;
  *mode = mMode;
  return AudioKit::OK;
}

AudioKit::Result OpenALSound::release() {
  if (mSystem != nullptr) mSystem->soundReleased(this);
  delete this;
  return AudioKit::OK;
}

long OpenALSound::readStream(ALuint target, bool loop) {
  if (!mStream) return 0;
  // With 3000 frames left and loop set, this reads 3000, rewinds and asks for the other 5192. When
  // the result is 0, target is left unfilled and must not be queued.
  long read = mStream->readFrames(mScratch.data(), kStreamFrames);
  // One rewind per buffer: a file that gives nothing even from its start ends the stream.
  if (read < kStreamFrames && loop && mStream->rewind())
    read += mStream->readFrames(mScratch.data() + read * mChannels, kStreamFrames - read);
  if (read > 0)
    alBufferData(target, alFormat(), mScratch.data(), static_cast<ALsizei>(read * mChannels * sizeof(short)),
                 mSampleRate);
  return read;
}

void OpenALSound::rewindStream() {
  if (mStream) mStream->rewind();
}

void OpenALSound::orphan() {
  if (mSystem == nullptr) return;
  mSystem->makeCurrent();
  if (mBuffer != 0) alDeleteBuffers(1, &mBuffer);
  mBuffer = 0;
  // Must come before mStream.reset(): without the stream heldBytes() would work out the size of a
  // sample instead, and the kit's count would drift.
  mSystem->kit().addMemory(-heldBytes());
  mStream.reset();
  mSystem = nullptr;
}

}  // namespace ZelvoPlatform
