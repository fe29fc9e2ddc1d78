// Finding, reading and making sounds: catalogue entries, single files by name, shared pending
// reads, localized reads with their fallback, refresh after a download, and freeing memory.
#include <climits>

#include "IO/FileManager.h"
#include "Sound/AudioSound.h"
#include "Sound/AudioSystem.h"
#include "Sound/SoundFileRequest.h"
#include "Sound/SoundManager.h"
#include "Sound/SoundPaths.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"

namespace Orvane {

namespace {

const char* const kTag = "Orvane-Sound";
// _loadSoundResource deletes the file bytes right after createSound, so a mode used here must not
// leave the kit reading from the caller's buffer.
const unsigned kMemorySoundMode = AudioKit::MODE_LOWMEM | AudioKit::MODE_OPENMEMORY |
                                  AudioKit::MODE_CREATECOMPRESSEDSAMPLE | AudioKit::MODE_SOFTWARE;

// A missing key reads as 0, so flags tested with == 1 are off by default. A missing group or id
// likewise reads as 0, which is a valid number, so those must be set.
int optionInt(const PropertyList& options, const char* key) {
  const Property* value = options.getValueForKey(key);
  return value != nullptr ? value->asInt() : 0;
}

// Leaves resource and subtitleKey untouched; they are filled in once the file is read or the
// subtitles are looked up.
SoundManager::SoundInfo makeInfo(const std::string& fileName, float volume, bool loop, bool isMusic,
                                 bool isVO) {
  SoundManager::SoundInfo info;
  info.fileName = fileName;
  info.baseVolume = volume;
  info.loop = loop;
  info.isMusic = isMusic;
  info.isVoice = isVO;
  return info;
}

// The read of the file in the folder above the language folder of `path`.
std::string withoutLanguageFolder(const std::string& path) {
  // Undoes _localizedPath: "sounds/fr/hit.ogg" becomes "sounds/hit.ogg". Only meant for a path
  // that has a language folder, since the last folder is removed whatever it is.
  return StringHelper::appendPath(StringHelper::removeLastPathComponent(StringHelper::getPath(path)),
                                  StringHelper::removePath(path));
}

// Takes the requests waiting under key out of pending, oldest first.
template <class Key>
std::vector<SoundManager::GotSoundCallbackData> takePending(
    std::multimap<Key, SoundManager::GotSoundCallbackData>& pending, const Key& key) {
  // Copied out and erased before the caller invokes anything, so a receiver that asks for the same
  // sound again starts a new read instead of joining one that has already ended. A multimap keeps
  // equal keys in insertion order, which gives oldest first.
  std::vector<SoundManager::GotSoundCallbackData> taken;
  auto range = pending.equal_range(key);
  for (auto it = range.first; it != range.second; ++it) taken.push_back(it->second);
  pending.erase(range.first, range.second);
  return taken;
}

}  // namespace

// The sound does not join the catalogue here but in _loadSoundFileExists, when its existence check
// answers. Its index is therefore set by the order of the answers, not by the order of the calls.
void SoundManager::addSound(int group, std::string fileName, bool loop, float volume, bool loadNow,
                            bool isMusic, bool isVO) {
  Logger::printf(kTag, Logger::DEBUG, "SoundManager::addSound( %d, %s )\n", group, fileName.c_str());
  // Creates the group if needed, so it exists even when none of its files is found.
  SoundGroup& entry = mSoundGroups[static_cast<unsigned int>(group)];
  if (!SoundPaths::staysInside(fileName)) {
    Logger::printf(kTag, Logger::WARN, "SoundManager: sound '%s' leaves the content tree\n",
                   fileName.c_str());
    entry.mMissingSounds.push_back(makeInfo(fileName, volume, loop, isMusic, isVO));
    return;
  }
  // The answer sees only these options, so whatever the catalogue entry needs must travel in them.
  // Flags go as 0 or 1 because optionInt compares them with 1.
  PropertyList options;
  options["group"] = Property(group);
  options["loop"] = Property(loop ? 1 : 0);
  options["base_vol"] = Property(volume);
  options["load_now"] = Property(loadNow ? 1 : 0);
  options["is_music"] = Property(isMusic ? 1 : 0);
  options["is_vo"] = Property(isVO ? 1 : 0);
  SoundFileRequest::exists(this, &SoundManager::_loadSoundFileExists, fileName, options);
}

// Receives the existence checks of both addSound and _parseMusicGroups and sorts each file into
// the live or the missing list of its group.
void SoundManager::_loadSoundFileExists(void* data) {
  FileManager::FileExistsCallbackParameters* params =
      static_cast<FileManager::FileExistsCallbackParameters*>(data);
  const PropertyList& options = *params->userData;
  const unsigned int group = static_cast<unsigned int>(optionInt(options, "group"));
  if (options.keyExists("is_stream")) {
    // Tracks are stored under the path the file manager reports. Sounds below keep the path that
    // was asked for, which is the one refreshSound compares with.
    MusicGroup& music = mMusicGroups[group];
    (params->exists ? music.mLiveTracks : music.mMissingTracks).push_back(params->actualPath);
    return;
  }
  const Property* volume = options.getValueForKey("base_vol");
  SoundInfo info =
      makeInfo(params->path, volume != nullptr ? volume->asFloat() : 1.0f, optionInt(options, "loop") == 1,
               optionInt(options, "is_music") == 1, optionInt(options, "is_vo") == 1);
  SoundGroup& entry = mSoundGroups[group];
  if (!params->exists) {
    Logger::printf(kTag, Logger::WARN, "SoundManager: sound file '%s' not found\n", params->path.c_str());
    entry.mMissingSounds.push_back(info);
    return;
  }
  entry.mSounds.push_back(info);
  // The entry was just appended, so its index is the size minus 1. The empty callback means that
  // nobody waits for an answer; the resource is simply stored in the entry.
  if (optionInt(options, "load_now") == 1)
    _loadSound(static_cast<int>(group), static_cast<int>(entry.mSounds.size()) - 1, SharedPtr<Callback>(),
               PropertyList());
}

// Puts the current language's folder in front of the file name: with "fr" mapped, "sounds/hit.ogg"
// gives "sounds/fr/hit.ogg". An empty result means that the language has no mapping, and callers
// then use the plain path.
std::string SoundManager::_localizedPath(const std::string& fileName) const {
  std::map<Language, std::string>::const_iterator folder =
      mLocalizedFolders.find(TextManager::mCurrentLanguage);
  if (folder == mLocalizedFolders.end()) return std::string();
  return StringHelper::appendPath(StringHelper::appendPath(StringHelper::getPath(fileName), folder->second),
                                  StringHelper::removePath(fileName));
}

// Queues the request and starts a read only if none is under way for this group and index. Three
// calls for group 2, index 5 before the answer make one read and three answers. A bad group or
// index is only logged, and the callback is not invoked.
void SoundManager::_loadSound(int group, int index, SharedPtr<Callback> callback,
                              const PropertyList& options) {
  std::map<unsigned int, SoundGroup>::iterator entry = mSoundGroups.find(static_cast<unsigned int>(group));
  if (entry == mSoundGroups.end()) {
    Logger::printf(kTag, Logger::ERROR, "_loadSound ERROR - no such group: %d\n", group);
    return;
  }
  const int count = static_cast<int>(entry->second.mSounds.size());
  if (index < 0 || index >= count) {
    Logger::printf(kTag, Logger::ERROR, "_loadSound ERROR - assetID %d not within range [0,%d]\n", index,
                   count);
    return;
  }
  const std::pair<int, int> key(group, index);
  // Must be looked up before the insert below, which would make the count nonzero for the first
  // request too.
  const bool pending = mPendingGroupLoads.count(key) != 0;
  GotSoundCallbackData request = {options, callback};
  mPendingGroupLoads.insert(std::make_pair(key, request));
  if (pending) return;

  const SoundInfo& sound = entry->second.mSounds[static_cast<size_t>(index)];
  // Group and index travel as numbers rather than as a pointer to the entry, because the catalogue
  // may change before the bytes arrive; _loadSoundFileRead looks them up again.
  PropertyList readOptions;
  readOptions["group"] = Property(group);
  readOptions["id"] = Property(index);
  readOptions["loop"] = Property(sound.loop ? 1 : 0);
  readOptions["filename"] = Property(sound.fileName);
  std::string path = _localizedPath(sound.fileName);
  if (path.empty())
    path = sound.fileName;
  else
    readOptions["is_loc_test"] = Property(1);
  SoundFileRequest::read(this, &SoundManager::_loadSoundFileRead, path, readOptions);
}

// Ends in one of three ways: a failed localized read is repeated with the plain path, a vanished
// entry drops its requests, and otherwise the resource is stored and the waiting requests are
// answered, even if making the sound failed.
void SoundManager::_loadSoundFileRead(void* data) {
  FileManager::ReadFileCallbackParameters* params =
      static_cast<FileManager::ReadFileCallbackParameters*>(data);
  const PropertyList& options = *params->userData;
  const int group = optionInt(options, "group");
  const int index = optionInt(options, "id");
  // The repeat goes out without is_loc_test, so there is at most one. The requests stay pending
  // meanwhile, and new ones for the same sound still join them.
  if (optionInt(options, "is_loc_test") == 1 && params->buffer == nullptr) {
    PropertyList again = options;
    again.removeValueForKey("is_loc_test");
    SoundFileRequest::read(this, &SoundManager::_loadSoundFileRead, withoutLanguageFolder(params->path),
                           again);
    return;
  }
  std::map<unsigned int, SoundGroup>::iterator entry = mSoundGroups.find(static_cast<unsigned int>(group));
  const int count = entry == mSoundGroups.end() ? 0 : static_cast<int>(entry->second.mSounds.size());
  if (entry == mSoundGroups.end() || index < 0 || index >= count) {
    if (entry == mSoundGroups.end())
      Logger::printf(kTag, Logger::ERROR, "_addSoundFileRead ERROR - no such group: %d\n", group);
    else
      Logger::printf(kTag, Logger::ERROR, "_addSoundFileRead ERROR - assetID %d not within range [0,%d]\n",
                     index, count);
    // The sound is gone, so nobody will answer these requests: drop them, and the bytes.
    delete[] params->buffer;
    params->buffer = nullptr;
    // An entry left here would make _loadSound take this key for a running read and start no
    // other.
    mPendingGroupLoads.erase(std::make_pair(group, index));
    return;
  }
  SharedPtr<SoundResource> resource = _loadSoundResource(params, optionInt(options, "loop") == 1);
  if (!resource)
    Logger::printf(kTag, Logger::ERROR, " --> sound was for group[%d] asset[%d]\n", group, index);
  // Stored before the answers go out, because _answerGroupRequests makes its instances from this
  // entry. After a failure an empty resource replaces the earlier one.
  entry->second.mSounds[static_cast<size_t>(index)].resource = resource;
  _answerGroupRequests(group, index);
}

// Gives each waiting request its own instance and its own options. The index must not be negative,
// which _loadSoundFileRead has checked. The answer lives on the stack, so a receiver must copy
// what it wants to keep.
void SoundManager::_answerGroupRequests(int group, int index) {
  const std::vector<GotSoundCallbackData> requests =
      takePending(mPendingGroupLoads, std::make_pair(group, index));
  for (const GotSoundCallbackData& request : requests) {
    if (!request.mCallback) continue;
    // Looked up for every answer: an earlier receiver may have changed the catalogue.
    std::map<unsigned int, SoundGroup>::iterator entry = mSoundGroups.find(static_cast<unsigned int>(group));
    // If a receiver removed the entry, the remaining requests go unanswered.
    if (entry == mSoundGroups.end() || static_cast<size_t>(index) >= entry->second.mSounds.size()) return;
    GroupSoundLoadedParameters answer = {
        group, index, _newInstance(entry->second.mSounds[static_cast<size_t>(index)]), request.mOptions};
    request.mCallback->invoke(&answer);
  }
}

// Takes over the buffer in every case: it is deleted and nulled whether or not a sound is made.
// Failure is logged and returned as an empty pointer.
SharedPtr<SoundResource> SoundManager::_loadSoundResource(void* readParameters, bool loop) {
  FileManager::ReadFileCallbackParameters* params =
      static_cast<FileManager::ReadFileCallbackParameters*>(readParameters);
  AudioSound* sound = nullptr;
  AudioKit::Result result = AudioKit::OK;
  // The first failing check decides the error. The length is compared because createSound takes an
  // unsigned: with 32 bits, a length of 4294967296 would be cast to 0.
  if (mSystem == nullptr)
    result = AudioKit::ERR_UNINITIALIZED;
  else if (params->buffer == nullptr)
    result = AudioKit::ERR_FILE_NOTFOUND;
  else if (params->length > UINT_MAX)
    result = AudioKit::ERR_MEMORY;
  else
    result =
        mSystem->createSound(params->buffer, static_cast<unsigned>(params->length), kMemorySoundMode, &sound);
  delete[] params->buffer;
  params->buffer = nullptr;
  if (result != AudioKit::OK) {
    Logger::printf(kTag, Logger::ERROR, "ERROR loading sound {%s} -- [%s]\n", params->path.c_str(),
                   AudioKit::errorString(result));
    return SharedPtr<SoundResource>();
  }
  // The loop mode is set on the finished sound because kMemorySoundMode is the same for looping
  // and single sounds.
  sound->setMode(loop ? AudioKit::MODE_LOOP_NORMAL : AudioKit::MODE_LOOP_OFF);
  return SharedPtr<SoundResource>(new SoundResource(sound));
}

// Loads a file by name without a catalogue entry. Requests for one name share a read, keyed by the
// name asked for and not by the localized path, so the key still fits after the fallback. The read
// carries the isVO of the request that started it.
void SoundManager::getSoundFile(const std::string& fileName, SharedPtr<Callback> callback,
                                const PropertyList& options, bool isVO) {
  PropertyList readOptions;
  readOptions["is_vo"] = Property(isVO ? 1 : 0);
  readOptions["filename"] = Property(fileName);
  std::string path = _localizedPath(fileName);
  if (path.empty())
    path = fileName;
  else
    readOptions["is_loc_test"] = Property(1);
  const bool pending = mPendingFileLoads.count(fileName) != 0;
  GotSoundCallbackData request = {options, callback};
  // Queued before anything is read, since _loadSoundFileDirectRead answers only what it finds in
  // this map.
  mPendingFileLoads.insert(std::make_pair(fileName, request));
  if (pending) return;
  if (SoundPaths::staysInside(fileName)) {
    SoundFileRequest::read(this, &SoundManager::_loadSoundFileDirectRead, path, readOptions);
    return;
  }
  Logger::printf(kTag, Logger::WARN, "SoundManager: sound '%s' leaves the content tree\n", fileName.c_str());
  // With the mark left in, the handler would take the made-up failure for a missing localized file
  // and start a read after all.
  readOptions.removeValueForKey("is_loc_test");
  // A not-found result built on the stack and handled within this call, so the callback runs
  // before getSoundFile returns. The null buffer is harmless to the delete[] in the handler.
  FileManager::ReadFileCallbackParameters notFound = {
      FileManager::kReadNotFound, fileName, nullptr, 0, fileName, std::string(), &readOptions};
  _loadSoundFileDirectRead(&notFound);
}

// Tries the plain path once if a localized read failed, then answers every request waiting for the
// name, whether or not the file was found.
void SoundManager::_loadSoundFileDirectRead(void* data) {
  FileManager::ReadFileCallbackParameters* params =
      static_cast<FileManager::ReadFileCallbackParameters*>(data);
  const PropertyList& options = *params->userData;
  const bool isVO = optionInt(options, "is_vo") == 1;
  const Property* requested = options.getValueForKey("filename");
  // The name first asked for, which is the key of the pending map; params->path may contain the
  // language folder.
  const std::string fileName = requested != nullptr ? requested->asString() : params->path;
  const bool read = params->result == FileManager::kReadFound;
  if (!read && optionInt(options, "is_loc_test") == 1) {
    PropertyList again = options;
    again.removeValueForKey("is_loc_test");
    SoundFileRequest::read(this, &SoundManager::_loadSoundFileDirectRead, withoutLanguageFolder(params->path),
                           again);
    return;
  }
  // The result code has three outcomes: kReadNotFound when no file was read, 1 when the sound was
  // made, and 2 when the bytes came but no sound could be made from them.
  int code = FileManager::kReadNotFound;
  SharedPtr<SoundResource> resource;
  std::string subtitleKey;
  if (read) {
    const std::string readPath = params->path;
    resource = _loadSoundResource(params, false);
    code = resource ? 1 : 2;
    if (isVO) {
      // Taken from the path actually read, and cleared when no subtitle exists, so a key that is
      // set has a text.
      subtitleKey = StringHelper::removeExtension(StringHelper::removePath(readPath));
      if (!TextManager::subtitleExists(subtitleKey)) subtitleKey.clear();
    }
    SoundInfo info = makeInfo(readPath, 1.0f, false, false, isVO);
    info.resource = resource;
    info.subtitleKey = subtitleKey;
    // This entry keeps the resource alive after its instances are gone, until optimize drops it or
    // unloadAllSounds clears the list.
    mDirectSounds.push_back(info);
  } else {
    delete[] params->buffer;
    params->buffer = nullptr;
    Logger::printf(kTag, Logger::WARN, "SoundManager: sound file '%s' not found\n", fileName.c_str());
  }
  const std::vector<GotSoundCallbackData> requests = takePending(mPendingFileLoads, fileName);
  for (const GotSoundCallbackData& request : requests) {
    if (!request.mCallback) continue;
    // Made even when the load failed, with an empty resource, so receivers have to look at the
    // result code to tell.
    SharedPtr<SoundEffectInstance> instance(
        new SoundEffectInstance(resource, isVO ? mVoiceGroup : mSFXGroup, 1.0f, subtitleKey));
    SoundFileInstanceLoadedParameters answer(fileName, instance, request.mOptions);
    answer.result = code;
    request.mCallback->invoke(&answer);
  }
}

// Picks up a file that has changed or newly arrived. The first entry with this name ends the
// search, and a group of -1 searches them all. A live sound is read again whatever reload says;
// reload decides only whether a sound moved from the missing list is loaded at once.
void SoundManager::refreshSound(const std::string& fileName, bool reload, int group) {
  std::map<unsigned int, SoundGroup>::iterator it =
      group == -1 ? mSoundGroups.begin() : mSoundGroups.find(static_cast<unsigned int>(group));
  for (; it != mSoundGroups.end(); ++it) {
    const int id = static_cast<int>(it->first);
    std::vector<SoundInfo>& sounds = it->second.mSounds;
    for (size_t i = 0; i < sounds.size(); ++i) {
      if (sounds[i].fileName != fileName) continue;
      _loadSound(id, static_cast<int>(i), SharedPtr<Callback>(), PropertyList());
      return;
    }
    std::vector<SoundInfo>& missing = it->second.mMissingSounds;
    for (size_t i = 0; i < missing.size(); ++i) {
      if (missing[i].fileName != fileName) continue;
      // Appended, so the indexes of the sounds already there do not shift. The copy must come
      // before the erase, which moves the later elements down onto this position.
      sounds.push_back(missing[i]);
      missing.erase(missing.begin() + static_cast<long>(i));
      if (reload) _loadSound(id, static_cast<int>(sounds.size()) - 1, SharedPtr<Callback>(), PropertyList());
      return;
    }
    // With a given group the iterator points into the middle of the map, so going on would search
    // the groups after it.
    if (group != -1) return;
  }
}

namespace {

// name occurs in track at or after the track's last '/'.
bool trackMatches(const std::string& track, const std::string& name) {
  // Folder names must not match, so the search starts behind the last slash: in "music/a/b.ogg"
  // that slash is at 7 and the search begins at 8. Without a slash it begins at 0.
  const size_t slash = track.rfind('/');
  return track.find(name, slash == std::string::npos ? 0 : slash + 1) != std::string::npos;
}

// Moves the first track of from that matches name out, and path onto the end of live.
bool replaceTrack(std::vector<std::string>& from, std::vector<std::string>& live, const std::string& name,
                  const std::string& path) {
  // from and live may be the same vector, as in the second call of refreshStreamedTrack: [a, b, c]
  // with b replaced becomes [a, c, new]. That works because the loop ends right after the change.
  // path must not refer to an element of from, which the erase would shift.
  for (size_t i = 0; i < from.size(); ++i) {
    if (!trackMatches(from[i], name)) continue;
    from.erase(from.begin() + static_cast<long>(i));
    live.push_back(path);
    return true;
  }
  return false;
}

}  // namespace

// Compares by file name alone, so the new path may lie in another folder than the listed one. In
// each group the missing tracks are tried before the live ones, and without a match nothing
// changes.
void SoundManager::refreshStreamedTrack(const std::string& path, int group) {
  // Checked here because the path goes straight into the live list, with no existence check after
  // it.
  if (!SoundPaths::staysInside(path)) {
    Logger::printf(kTag, Logger::WARN, "SoundManager: track '%s' leaves its folder; not taken\n",
                   path.c_str());
    return;
  }
  const std::string name = StringHelper::removePath(path);
  std::map<unsigned int, MusicGroup>::iterator it =
      group == -1 ? mMusicGroups.begin() : mMusicGroups.find(static_cast<unsigned int>(group));
  for (; it != mMusicGroups.end(); ++it) {
    MusicGroup& music = it->second;
    if (replaceTrack(music.mMissingTracks, music.mLiveTracks, name, path)) return;
    if (replaceTrack(music.mLiveTracks, music.mLiveTracks, name, path)) return;
    if (group != -1) return;
  }
}

// Drops the resources but keeps the entries, so group and index numbers stay valid and _loadSound
// can read the sounds again. force skips both the always-in-memory rule and the check for sounds
// in use.
void SoundManager::freeGroup(int group, bool force) {
  std::map<unsigned int, SoundGroup>::iterator entry = mSoundGroups.find(static_cast<unsigned int>(group));
  if (entry == mSoundGroups.end()) {
    Logger::printf(kTag, Logger::DEBUG, "SoundManager::freeGroup( %d ) ERROR -> group does not exist.\n",
                   group);
    return;
  }
  std::vector<SoundInfo>& sounds = entry->second.mSounds;
  if (!force) {
    if (mAlwaysInMemoryGroups.count(static_cast<unsigned int>(group)) != 0) {
      Logger::printf(
          kTag, Logger::DEBUG,
          "SoundManager::freeGroup() -- sound group %d is set to always stay in memory, skipping it!\n",
          group);
      return;
    }
    // A count of 1 is the catalogue's own reference; more means that somebody else holds the
    // sound. One such sound keeps the whole group loaded.
    for (const SoundInfo& sound : sounds)
      if (sound.resource.useCount() > 1) return;
  }
  Logger::printf(kTag, Logger::DEBUG, "SoundManager::freeGroup() ==> removing group [%d] from memory...\n",
                 group);
  for (size_t i = 0; i < sounds.size(); ++i) {
    Logger::printf(kTag, Logger::DEBUG, "  -> sound index [%d] removed\n", static_cast<int>(i));
    // Gives up only the catalogue's reference. Under force, a holder elsewhere keeps its resource
    // until it lets go.
    sounds[i].resource = SharedPtr<SoundResource>();
  }
}

// Applies freeGroup to each group, then clears the directly loaded sounds that nobody else holds.
// force reaches only the groups: a direct sound still in use keeps its resource either way.
void SoundManager::optimize(bool force) {
  std::vector<unsigned int> ids;
  for (const auto& group : mSoundGroups) ids.push_back(group.first);
  for (unsigned int id : ids) freeGroup(static_cast<int>(id), force);
  for (SoundInfo& sound : mDirectSounds)
    if (sound.resource.useCount() <= 1) sound.resource = SharedPtr<SoundResource>();
}

// Unlike freeGroup, this removes the entries themselves, so old group and index numbers no longer
// hold. Music groups stay. A read that answers afterwards finds no group, and _loadSoundFileRead
// then drops its bytes and its requests.
void SoundManager::unloadAllSounds() {
  mSoundGroups.clear();
  mAlwaysInMemoryGroups.clear();
  mDirectSounds.clear();
}

}  // namespace Orvane
