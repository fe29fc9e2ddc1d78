// Start-up, the sound list, folder mappings, subtitles, memory figures and the end of the manager.
#include "Sound/SoundManager.h"

#include <libxml/tree.h>

#include <cstdio>

#include "IO/FileManager.h"
#include "IO/XML.h"
#include "IO/XMLDocument.h"
#include "Sound/AudioChannelGroup.h"
#include "Sound/AudioSystem.h"
#include "Sound/SoundFileRequest.h"
#include "Sound/SoundPaths.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"

namespace Orvane {

// Made on first use by getInstancePtr and set back to null by teardown, so a later call makes a
// fresh manager.
SoundManager* SoundManager::mInstancePtr = nullptr;
// Must be set before init, which otherwise fails with ERR_UNINITIALIZED and makes no system.
AudioKit* SoundManager::mAudioKit = nullptr;

namespace {

const char* const kSoundManagerTag = "Orvane-Sound";
// A lower bound, not an exact match: init accepts this version or a higher one.
const unsigned kRequiredKitVersion = 0x43600;
const int kMaxChannels = 64;

typedef XMLDocument::Iterator Element;

// Tests presence alone. The value lands in a throwaway property, so an attribute written as "0" or
// "false" still counts as present.
bool hasAttribute(const Element& element, const char* name) {
  Property ignored;
  return element.getAttribute(name, ignored);
}

// The fallback stays when the attribute is absent or when sscanf finds no number at its start:
// "12px" gives 12, "px" gives the fallback.
int intAttribute(const Element& element, const char* name, int fallback) {
  Property text;
  int value = fallback;
  if (element.getAttribute(name, text)) std::sscanf(text.asString().c_str(), "%d", &value);
  return value;
}

// Falls back as intAttribute does. The decimal separator sscanf accepts follows the C locale, a
// point in the default one.
float floatAttribute(const Element& element, const char* name, float fallback) {
  Property text;
  float value = fallback;
  if (element.getAttribute(name, text)) std::sscanf(text.asString().c_str(), "%f", &value);
  return value;
}

std::string stringAttribute(const Element& element, const char* name) {
  Property text;
  element.getAttribute(name, text);
  return text.asString();
}

}  // namespace

SoundManager* SoundManager::getInstancePtr() {
  if (mInstancePtr == nullptr) mInstancePtr = new SoundManager();
  return mInstancePtr;
}

void SoundManager::teardown() {
  delete mInstancePtr;
  mInstancePtr = nullptr;
}

// Makes no audio system: mSystem and the three groups stay null until init, and the destructor and
// debugLogMemory test for that.
SoundManager::SoundManager()
    : mSoundVolume(1.0f),
      mVoiceVolume(1.0f),
      mMusicVolume(0.3f),
      mSystem(nullptr),
      mSFXGroup(nullptr),
      mVoiceGroup(nullptr),
      mMusicChannelGroup(nullptr),
      mInitialized(false),
      mMusicStream(nullptr),
      mCurrentMusicGroup(-1) {}

// The order matters: playback stops first, the sounds are dropped while the system that made them
// still exists, and the system goes last. Null groups and a null system are skipped, so this also
// works when init failed or was not called.
SoundManager::~SoundManager() {
  AudioChannelGroup* groups[] = {mVoiceGroup, mSFXGroup, mMusicChannelGroup};
  for (AudioChannelGroup* group : groups)
    if (group != nullptr) group->stop();
  unloadAllSounds();
  if (mSystem != nullptr) stopMusic();
  _releaseSystem();
}

// Shared by the destructor and the failure paths of init. Each pointer is nulled after its
// release, so a second call finds nothing to do and init can start over. The groups go before the
// system that created them.
void SoundManager::_releaseSystem() {
  AudioChannelGroup** groups[] = {&mVoiceGroup, &mSFXGroup, &mMusicChannelGroup};
  for (AudioChannelGroup** group : groups) {
    if (*group != nullptr) (*group)->release();
    *group = nullptr;
  }
  if (mSystem == nullptr) return;
  mSystem->close();
  mSystem->release();
  mSystem = nullptr;
}

// On failure the group pointer is forced to null, so that _releaseSystem does not release a group
// that was not made. The name goes to the audio system, the label only to the log.
bool SoundManager::_createChannelGroup(const char* name, const char* label, AudioChannelGroup** group) {
  const AudioKit::Result result = mSystem->createChannelGroup(name, group);
  if (result == AudioKit::OK) return true;
  *group = nullptr;
  Logger::printf(kSoundManagerTag, Logger::ERROR, "ERROR creating channel group for %s! [%s]\n", label,
                 AudioKit::errorString(result));
  return false;
}

// A failure releases what this call made, so a later call starts clean; a second call after a
// success keeps the running system rather than making another.
bool SoundManager::init(std::string& soundListPath, unsigned int sampleRate) {
  if (mInitialized) {
    Logger::printf(kSoundManagerTag, Logger::DEBUG, "SoundManager::init - already initialized\n");
    return true;
  }
  AudioKit::Result result = AudioKit::ERR_UNINITIALIZED;
  // Without a kit the starting value ERR_UNINITIALIZED survives and leads into the failure branch.
  if (mAudioKit != nullptr) result = mAudioKit->createSystem(&mSystem);
  if (result != AudioKit::OK) {
    // Nulled rather than released, since the failed call left no system to close.
    mSystem = nullptr;
    Logger::printf(kSoundManagerTag, Logger::ERROR, "cannot create the audio system: %s\n",
                   AudioKit::errorString(result));
    return false;
  }
  unsigned version = 0;
  mSystem->getVersion(&version);
  if (version < kRequiredKitVersion) {
    Logger::printf(kSoundManagerTag, Logger::ERROR,
                   "the audio kit is version %08x; the game needs %08x or later\n", version,
                   kRequiredKitVersion);
    _releaseSystem();
    return false;
  }
  result = mSystem->init(kMaxChannels, 0);
  if (result != AudioKit::OK) {
    Logger::printf(kSoundManagerTag, Logger::ERROR, "cannot start the audio system: %s\n",
                   AudioKit::errorString(result));
    _releaseSystem();
    return false;
  }
  int rate = 0, format = 0, outChannels = 0, inChannels = 0, resampleMethod = 0, bits = 0;
  mSystem->getSoftwareFormat(&rate, &format, &outChannels, &inChannels, &resampleMethod, &bits);
  Logger::printf(
      kSoundManagerTag, Logger::DEBUG,
      "sampleRate[%d]  format[%d]  outChannels[%d] inputChannels[%d] resampleMethod[%d] bits[%d]\n", rate,
      format, outChannels, inChannels, resampleMethod, bits);
  mSystem->setSoftwareFormat(static_cast<int>(sampleRate), format, outChannels, inChannels, resampleMethod);
  // The chain stops at the first failure. If VOICE fails, MUSIC is not tried, and _releaseSystem
  // releases SFX together with the system.
  if (!_createChannelGroup("SFX", "SFX", &mSFXGroup) ||
      !_createChannelGroup("VOICE", "VOICES", &mVoiceGroup) ||
      !_createChannelGroup("MUSIC", "MUSIC", &mMusicChannelGroup)) {
    _releaseSystem();
    return false;
  }
  // True before the sound list has been read, so callers of init can get true while no listed
  // sound is known yet. The state is set before the read starts, because an answer arriving inside
  // that call would otherwise have its mSoundListAnswered overwritten.
  mInitialized = true;
  mSoundListAnswered = false;
  mNoChannelSaidOnce = false;
  mNoChannelUnsaid = 0;
  SoundFileRequest::read(this, &SoundManager::_initConfigFileRead, soundListPath, PropertyList());
  return true;
}

void SoundManager::reportNoFreeChannel() {
  const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
  // The flag covers the first call, when mNoChannelSaid holds no time of a printed line yet. A
  // steady clock keeps the gap right when the wall clock is changed.
  if (mNoChannelSaidOnce && now - mNoChannelSaid < std::chrono::seconds(1)) {
    ++mNoChannelUnsaid;
    return;
  }
  Logger::printf(kSoundManagerTag, Logger::ERROR,
                 "no free sound channel: a sound was not played (%d more since the last line)\n", mNoChannelUnsaid);
  mNoChannelSaidOnce = true;
  mNoChannelSaid = now;
  mNoChannelUnsaid = 0;
}

// Completion of the read started by init. It hands each known child of the root to its parser;
// elements with other names are passed over.
void SoundManager::_initConfigFileRead(void* data) {
  FileManager::ReadFileCallbackParameters* params =
      static_cast<FileManager::ReadFileCallbackParameters*>(data);
  xmlDoc* doc = nullptr;
  if (params->result != FileManager::kReadFound) {
    // Set on failure as well: the flag means that the answer came, not that there are sounds.
    mSoundListAnswered = true;
    Logger::printf(kSoundManagerTag, Logger::ERROR, "the sound list %s cannot be read: no sounds\n",
                   params->path.c_str());
    return;
  }
  xmlNode* root = XML::loadDocMemory(params->buffer, params->length, "SoundList", doc, params->path);
  delete[] params->buffer;
  // Cleared because params outlives this line and would otherwise still point at freed bytes.
  params->buffer = nullptr;
  mSoundListAnswered = true;
  if (root == nullptr) return;
  Logger::printf(kSoundManagerTag, Logger::DEBUG, "SoundManager::init - filename:%s\n", params->path.c_str());
  for (Element child = Element(root).getChildIterator(); child.mCurrentNode != nullptr; ++child) {
    const std::string name = child.getNodeName();
    if (name == "Group")
      _parseSoundGroup(child.mCurrentNode);
    else if (name == "Music")
      _parseMusicGroups(child.mCurrentNode);
    else if (name == "FolderMappings")
      _parseFolderMappings(child.mCurrentNode);
  }
  // The nodes walked above belong to doc, so it goes only after the loop. The parsers copy what
  // they need into strings and options and keep no node pointer.
  xmlFreeDoc(doc);
}

// Settings on the group element apply to each sound in it; only the file name and volume are read
// per sound. A group without an id lands in group 0.
void SoundManager::_parseSoundGroup(void* groupNode) {
  const Element group(static_cast<xmlNode*>(groupNode));
  const int id = intAttribute(group, "id", 0);
  const bool loop = XML::parseBool(group.mCurrentNode, "loop");
  const bool alwaysInMemory = hasAttribute(group, "alwaysInMemory");
  const bool isMusic = hasAttribute(group, "isMusic");
  const bool isVO = hasAttribute(group, "isVO");
  // Recorded for the group itself, since freeGroup looks here, while the same flag passed to
  // addSound makes each sound load once its file is found.
  if (alwaysInMemory) mAlwaysInMemoryGroups.insert(static_cast<unsigned int>(id));
  for (Element sound = group.getChildIterator(); sound.mCurrentNode != nullptr; ++sound) {
    if (sound.getNodeName() != "Sound") continue;
    addSound(id, stringAttribute(sound, "filename"), loop, floatAttribute(sound, "volume", 1.0f),
             alwaysInMemory, isMusic, isVO);
  }
}

// Adds no live track itself. Each track inside the content tree gets an existence check, and
// _loadSoundFileExists files it under live or missing.
void SoundManager::_parseMusicGroups(void* musicNode) {
  const Element music(static_cast<xmlNode*>(musicNode));
  for (Element group = music.getChildIterator(); group.mCurrentNode != nullptr; ++group) {
    if (group.getNodeName() != "Group") continue;
    const int id = intAttribute(group, "id", 0);
    for (Element track = group.getChildIterator(); track.mCurrentNode != nullptr; ++track) {
      if (track.getNodeName() != "Track") continue;
      const std::string fileName = stringAttribute(track, "filename");
      // The lookup creates the group on its first track, so it exists even before any answer
      // arrives.
      MusicGroup& entry = mMusicGroups[static_cast<unsigned int>(id)];
      if (!SoundPaths::staysInside(fileName)) {
        Logger::printf(kSoundManagerTag, Logger::WARN, "SoundManager: track '%s' leaves the content tree\n",
                       fileName.c_str());
        entry.mMissingTracks.push_back(fileName);
        continue;
      }
      PropertyList options;
      options["group"] = Property(id);
      // _loadSoundFileExists tests only that this key is present to tell a music track from a
      // sound.
      options["is_stream"] = Property(1);
      SoundFileRequest::exists(this, &SoundManager::_loadSoundFileExists, fileName, options);
    }
  }
}

void SoundManager::_parseFolderMappings(void* mappingsNode) {
  const Element mappings(static_cast<xmlNode*>(mappingsNode));
  for (Element mapping = mappings.getChildIterator(); mapping.mCurrentNode != nullptr; ++mapping) {
    if (mapping.getNodeName() != "Mapping") continue;
    Language language = UNKNOWN_LANGUAGE;
    // A mapping for a language the text manager does not know is skipped, and the rest are still
    // read.
    if (!TextManager::stringToLanguage(stringAttribute(mapping, "language"), language)) continue;
    const std::string folder = stringAttribute(mapping, "folder");
    Logger::printf(kSoundManagerTag, Logger::DEBUG,
                   "SoundManager::init - found mapping for language '%s' is folder '%s'\n",
                   TextManager::languageToString(language).c_str(), folder.c_str());
    setLocalizedFolderMapping(language, folder);
  }
}

// The folder becomes one component of content paths, so it may not name a way out of them.
void SoundManager::setLocalizedFolderMapping(Language language, const std::string& folder) {
  if (!SoundPaths::isFolderName(folder)) {
    Logger::printf(kSoundManagerTag, Logger::WARN,
                   "SoundManager: '%s' is not a folder name; mapping skipped\n", folder.c_str());
    return;
  }
  // A second mapping for the same language replaces the first.
  mLocalizedFolders[language] = folder;
}

// Gives voice sounds their subtitle key, taken from the file name without folder and extension. It
// covers the sounds catalogued at the time of the call; those whose existence check answers later
// need another call.
void SoundManager::initDefaultSubtitleText() {
  for (auto& group : mSoundGroups) {
    for (SoundInfo& sound : group.second.mSounds) {
      if (!sound.isVoice) continue;
      const std::string key = StringHelper::removeExtension(StringHelper::removePath(sound.fileName));
      if (TextManager::subtitleExists(key)) sound.subtitleKey = key;
      Logger::printf(kSoundManagerTag, Logger::DEBUG, "Subtitle found for [%s] --> '%s'\n", key.c_str(),
                     TextManager::getString(key).c_str());
    }
  }
}

// The overall figures need only the kit and are logged as 0 without one. The breakdown needs a
// system, so it is left out before init or after a failed one.
void SoundManager::debugLogMemory() {
  int current = 0, maximum = 0;
  if (mAudioKit != nullptr) mAudioKit->getMemoryStats(&current, &maximum, true);
  Logger::printf(kSoundManagerTag, Logger::DEBUG,
                 "SoundManager::debugLogMemory--- allocated[%d]bytes, max allocated[%d]bytes\n", current,
                 maximum);
  if (mSystem == nullptr) return;
  unsigned total = 0;
  // Zeroed because the result of getMemoryInfo is not checked: if it fills in nothing, zeros are
  // logged.
  AudioSystem::MemoryUsageDetails details = {};
  mSystem->getMemoryInfo(0xffffffffu, 0, &total, &details);
  // Each format must hold exactly one %d, because the loop below passes it one int, cast from the
  // unsigned value.
  const struct {
    const char* format;
    unsigned value;
  } lines[] = {{"SYSTEM\t%d\n", details.system},
               {"OTHER\t%d\n", details.other},
               {"PLUGINS\t%d\n", details.plugins},
               {"CODEC\t%d\n", details.codec},
               {"CHANNEL\t%d\n", details.channel},
               {"CHANNEL GROUP\t%d\n", details.channelGroup},
               {"FILE\t%d\n", details.file},
               {"SOUND\t%d\n", details.sound},
               {"STREAM BUFFER\t%d\n", details.streamBuffer},
               {"TOTAL\t%d\n", total}};
  Logger::printf(kSoundManagerTag, Logger::DEBUG, "---------------------------\n");
  Logger::printf(kSoundManagerTag, Logger::DEBUG, "NAME\tBYTES:\n");
  Logger::printf(kSoundManagerTag, Logger::DEBUG, "---------------------------\n");
  for (const auto& line : lines)
    Logger::printf(kSoundManagerTag, Logger::DEBUG, line.format, static_cast<int>(line.value));
  Logger::printf(kSoundManagerTag, Logger::DEBUG, "---------------------------\n");
}

}  // namespace Orvane
