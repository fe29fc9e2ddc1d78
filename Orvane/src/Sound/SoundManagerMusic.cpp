// The streamed music: one track at a time, chosen at random from a music group, read from its
// local file as it plays and looped until stopped.
#include <cstdlib>

#include "Sound/AudioChannel.h"
#include "Sound/AudioChannelGroup.h"
#include "Sound/AudioSound.h"
#include "Sound/AudioSystem.h"
#include "Sound/SoundManager.h"
#include "Utilities/Logger.h"

namespace Orvane {

namespace {
const char* const kSoundManagerMusicTag = "Orvane-Sound";
// The loop flag is what keeps a track going until stopMusic is called, since nothing here starts
// it again at its end.
const unsigned kStreamMode = AudioKit::MODE_LOOP_NORMAL | AudioKit::MODE_SOFTWARE;
}  // namespace

// Ends whatever was playing before it opens the new stream, so one stream is held at a time. True
// means that playSound succeeded, not just that the file opened.
bool SoundManager::_streamMusicAtPath(const std::string& path, int group, int track) {
  if (mMusicChannel || mMusicStream != nullptr) stopMusic();
  // Starting from an error value sends a null mSystem down the same failure path as a stream that
  // could not be opened.
  AudioKit::Result result = AudioKit::ERR_UNINITIALIZED;
  if (mSystem != nullptr) result = mSystem->createStream(path.c_str(), kStreamMode, &mMusicStream);
  if (result != AudioKit::OK) {
    Logger::printf(kSoundManagerMusicTag, Logger::ERROR, "ERROR loading streamed audio file {%s} - [%s]\n",
                   path.c_str(), AudioKit::errorString(result));
    // Keeps stopMusic from releasing a stream that was never opened.
    mMusicStream = nullptr;
    return false;
  }
  mCurrentMusicGroup = group;
  // operator[] would add an empty group for an unknown number; both callers look the group up
  // first.
  mMusicGroups[static_cast<unsigned int>(group)].mCurrentTrack = track;
  result = mSystem->playSound(mMusicStream, false, &mMusicChannel);
  // A track that cannot sound is not reported as started.
  if (result != AudioKit::OK) {
    Logger::printf(kSoundManagerMusicTag, Logger::ERROR, "ERROR playing sound! [%s]\n",
                   AudioKit::errorString(result));
    // Releases the stream opened above and sets the current group back to -1.
    stopMusic();
    return false;
  }
  // Volume, mute and group pause are set on mMusicChannelGroup, so they reach this track through
  // this call.
  mMusicChannel->setChannelGroup(mMusicChannelGroup);
  return true;
}

// Leaves a track of the same group running unless restart is set. A paused track does not count as
// playing, so asking for its group again picks a new track.
bool SoundManager::playMusicFromGroup(int group, bool restart) {
  const bool available = !systemMusicIsPlaying() && !mMusicGroups.empty();
  if (isMusicPlaying() && group == mCurrentMusicGroup && !restart) return available;
  std::map<unsigned int, MusicGroup>::iterator entry = mMusicGroups.find(static_cast<unsigned int>(group));
  if (entry == mMusicGroups.end() || entry->second.mLiveTracks.empty()) return false;
  // The test for an empty list above keeps the divisor from being zero; with 3 live tracks the
  // result is 0, 1 or 2.
  const int track = std::rand() % static_cast<int>(entry->second.mLiveTracks.size());
  entry->second.mCurrentTrack = track;
  const std::string path = entry->second.mLiveTracks[static_cast<size_t>(track)];
  const bool ok = _streamMusicAtPath(path, group, track);
  // A started track also lifts a pause set by setMusicPaused or setAllPaused; a failed start
  // leaves the group paused.
  if (mMusicChannelGroup != nullptr) mMusicChannelGroup->setPaused(!ok);
  return ok;
}

// Unlike playMusicFromGroup, this leaves the pause state of the channel group as it finds it.
bool SoundManager::playSpecificMusicFromGroup(int group, int track) {
  if (systemMusicIsPlaying() || mMusicGroups.empty()) return false;
  std::map<unsigned int, MusicGroup>::iterator entry = mMusicGroups.find(static_cast<unsigned int>(group));
  if (entry == mMusicGroups.end()) {
    Logger::printf(kSoundManagerMusicTag, Logger::INFO, "Muisc group does not exist group: %i\n", group);
    return false;
  }
  // The cast lets one comparison refuse negative numbers too: -1 becomes 4294967295, beyond the
  // size of the list.
  if (static_cast<unsigned>(track) >= entry->second.mLiveTracks.size()) {
    Logger::printf(kSoundManagerMusicTag, Logger::INFO, "not in live music group: %i  track id: %i\n", group,
                   track);
    return false;
  }
  const std::string path = entry->second.mLiveTracks[static_cast<size_t>(track)];
  Logger::printf(kSoundManagerMusicTag, Logger::INFO, "music track: %s\n", path.c_str());
  return _streamMusicAtPath(path, group, track);
}

// Stops the channel before releasing the stream it plays from. Both handles are checked, so a call
// with nothing playing, or after a failed playSound, only resets the fields; -1 stands for no
// group.
void SoundManager::stopMusic() {
  if (mMusicChannel) mMusicChannel->stop();
  if (mMusicStream != nullptr) mMusicStream->release();
  mMusicStream = nullptr;
  mCurrentMusicGroup = -1;
  mMusicChannel = SharedPtr<AudioChannel>();
}

// Pauses the one channel, whereas setMusicPaused and setAllPaused work on the channel group.
void SoundManager::pauseMusic() {
  if (mMusicChannel) mMusicChannel->setPaused(true);
}

void SoundManager::resumeMusic() {
  if (mMusicChannel) mMusicChannel->setPaused(false);
}

// Playing and paused are separate flags: a paused track gives false here and true from
// isMusicPaused, while a missing or finished one gives false from both.
bool SoundManager::isMusicPlaying() {
  if (!mMusicChannel) return false;
  bool playing = false, paused = false;
  mMusicChannel->isPlaying(&playing);
  mMusicChannel->getPaused(&paused);
  return playing && !paused;
}

bool SoundManager::isMusicPaused() {
  if (!mMusicChannel) return false;
  bool playing = false, paused = false;
  mMusicChannel->isPlaying(&playing);
  mMusicChannel->getPaused(&paused);
  return playing && paused;
}

// An unknown group counts as 0 tracks and is not added to the map.
int SoundManager::getLiveTracksInGroup(int group) {
  std::map<unsigned int, MusicGroup>::const_iterator entry =
      mMusicGroups.find(static_cast<unsigned int>(group));
  return entry == mMusicGroups.end() ? 0 : static_cast<int>(entry->second.mLiveTracks.size());
}

}  // namespace Orvane
