// The engine's only door to audio: it owns the audio system of the installed kit and its three
// channel groups (effects, voice, music), the catalogue read from a sound list (numbered sound
// groups played by group id and index, numbered music groups streamed from disk, per-language
// folders of localized audio), the single sound files read by name, and the streamed music.
// A lazily created singleton; teardown() ends it. The kit is the platform's and outlives it.
#pragma once

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Containers/Callback.h"
#include "Containers/SharedPtr.h"
#include "Sound/AudioChannel.h"
#include "Sound/AudioKit.h"
#include "Sound/SoundEffectInstance.h"
#include "Sound/SoundResource.h"
#include "Text/Language.h"
#include "Utilities/PropertyList.h"

namespace Orvane {

class AudioChannelGroup;
class AudioSound;
class AudioSystem;

class SoundManager {
public:
  struct SoundInfo {
    std::string fileName;
    SharedPtr<SoundResource> resource;
    float baseVolume;
    bool loop;
    bool isMusic;
    bool isVoice;
    std::string subtitleKey;
  };

  // A sound's index is its position in mSounds; files that were not found take none.
  struct SoundGroup {
    std::vector<SoundInfo> mSounds;
    std::vector<SoundInfo> mMissingSounds;
  };

  struct MusicGroup {
    MusicGroup() : mCurrentTrack(0) {}
    std::vector<std::string> mLiveTracks;
    std::vector<std::string> mMissingTracks;
    int mCurrentTrack;
  };

  struct GotSoundCallbackData {
    PropertyList mOptions;
    SharedPtr<Callback> mCallback;
  };

  // Lives for the call only: a receiver copies the instance handle to keep it.
  struct GroupSoundLoadedParameters {
    int groupId;
    int index;
    SharedPtr<SoundEffectInstance> instance;
    PropertyList options;
  };

  // result 1: read and made into a sound; 2: read but the kit refused the data; 3: not found.
  struct SoundFileInstanceLoadedParameters {
    SoundFileInstanceLoadedParameters(const std::string& name, SharedPtr<SoundEffectInstance> soundInstance,
                                      const PropertyList& requestOptions)
        : result(1), fileName(name), instance(soundInstance), options(requestOptions) {}
    int result;
    std::string fileName;
    SharedPtr<SoundEffectInstance> instance;
    PropertyList options;
  };

  struct SubtitlePlayedParameters {
    std::string key;
    float duration;
  };

  static SoundManager* getInstancePtr();
  static void teardown();
  // The platform's kit; install it before init.
  static void setAudioKit(AudioKit* kit) { mAudioKit = kit; }
  static AudioKit* getAudioKit() { return mAudioKit; }

  // Sound loading (SoundManagerLoading.cpp and SoundManager.cpp).
  bool init(std::string& soundListPath, unsigned int sampleRate);
  void addSound(int group, std::string fileName, bool loop, float volume, bool loadNow, bool isMusic,
                bool isVO);
  void _loadSound(int group, int index, SharedPtr<Callback> callback, const PropertyList& options);
  void getSoundFile(const std::string& fileName, SharedPtr<Callback> callback, const PropertyList& options,
                    bool isVO);
  void setLocalizedFolderMapping(Language language, const std::string& folder);
  void refreshSound(const std::string& fileName, bool reload, int group);
  void refreshStreamedTrack(const std::string& path, int group);
  void freeGroup(int group, bool force);
  void optimize(bool force);
  void unloadAllSounds();
  void initDefaultSubtitleText();
  void debugLogMemory();
  bool isInitialized() const { return mInitialized; }
  // The sound list of the last init has been read (or found unreadable): sounds asked for before
  // then find no group.
  bool soundListAnswered() const { return mSoundListAnswered; }
  // A sound found every channel held by a loop or the music and was not played. Said at most
  // once a second, with how many went unplayed since: under load it is every sound for minutes.
  void reportNoFreeChannel();

  void _initConfigFileRead(void* data);
  void _loadSoundFileExists(void* data);
  void _loadSoundFileRead(void* data);
  void _loadSoundFileDirectRead(void* data);

  // Playback (SoundManagerPlayback.cpp and SoundManagerMusic.cpp).
  int newSoundFromGroup(int group, SharedPtr<Callback> callback, const PropertyList& options);
  void newSoundSpecific(int group, int index, SharedPtr<Callback> callback, const PropertyList& options);
  int playSoundFromGroup(int group, float volume, float pitch);
  void playSoundSpecific(int group, int index, float volume);
  void setSoundVolume(float volume);
  void setVoiceVolume(float volume);
  void setMusicVolume(float volume);
  float getSoundVolume() const { return mSoundVolume; }
  float getMusicVolume() const { return mMusicVolume; }
  void setAllPaused(bool paused);
  void setMusicPaused(bool paused);
  bool playMusicFromGroup(int group, bool restart);
  bool playSpecificMusicFromGroup(int group, int track);
  void stopMusic();
  void pauseMusic();
  void resumeMusic();
  bool isMusicPlaying();
  bool isMusicPaused();
  int getLiveTracksInGroup(int group);
  int getCurrentMusicGroup() const { return mCurrentMusicGroup; }
  bool systemMusicIsPlaying();
  bool updateMusicMuteStatus();
  void subtitlePlayed(const std::string& key, float duration);
  void update(float dt);
  static void _oneShotCallback(void* data);
  // Plays the sound at once when it is loaded; one still to load plays when it arrives.
  void _playOneShot(int group, int index, float volume, float pitch);
  static void _startOneShot(SoundEffectInstance* instance, float volume, float pitch);

  std::map<Language, std::string> mLocalizedFolders;
  std::map<unsigned int, SoundGroup> mSoundGroups;
  std::set<unsigned int> mAlwaysInMemoryGroups;
  std::vector<SoundInfo> mDirectSounds;
  std::map<unsigned int, MusicGroup> mMusicGroups;
  float mSoundVolume;
  float mVoiceVolume;
  float mMusicVolume;
  AudioSystem* mSystem;
  AudioChannelGroup* mSFXGroup;
  AudioChannelGroup* mVoiceGroup;
  AudioChannelGroup* mMusicChannelGroup;
  bool mInitialized;
  bool mSoundListAnswered = false;
  std::chrono::steady_clock::time_point mNoChannelSaid;
  bool mNoChannelSaidOnce = false;
  int mNoChannelUnsaid = 0;
  AudioSound* mMusicStream;
  SharedPtr<AudioChannel> mMusicChannel;
  int mCurrentMusicGroup;
  std::multimap<std::pair<int, int>, GotSoundCallbackData> mPendingGroupLoads;
  std::multimap<std::string, GotSoundCallbackData> mPendingFileLoads;
  SharedPtr<Callback> mSubtitleCallback;

private:
  SoundManager();
  ~SoundManager();
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  // Releases the channel groups and the system, whatever init made of them.
  void _releaseSystem();
  bool _createChannelGroup(const char* name, const char* label, AudioChannelGroup** group);
  void _parseSoundGroup(void* groupNode);
  void _parseMusicGroups(void* musicNode);
  void _parseFolderMappings(void* mappingsNode);
  SharedPtr<SoundResource> _loadSoundResource(void* readParameters, bool loop);
  // The path with the current language's folder inserted; empty when the language has none.
  std::string _localizedPath(const std::string& fileName) const;
  AudioChannelGroup* _groupFor(const SoundInfo& info) const;
  SharedPtr<SoundEffectInstance> _newInstance(const SoundInfo& info) const;
  // The group's sound at index, or null when either does not exist.
  const SoundInfo* _soundAt(int group, int index) const;
  // A random index into the group, -1 when it has no sound.
  int _randomIndex(int group) const;
  void _answerGroupRequests(int group, int index);
  bool _streamMusicAtPath(const std::string& path, int group, int track);
  void _storeVolume(float value, float& stored, AudioChannelGroup* group);

  static SoundManager* mInstancePtr;
  static AudioKit* mAudioKit;
};

}  // namespace Orvane
