// Any bytes as a sound list: parse it into the catalogue, with every file it names "existing" (its
// bytes are its own name), then exercise loads, subtitles, refresh and freeing on what it made.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "IO/FileManager.h"
#include "Sound/SoundManager.h"
#include "Utilities/Logger.h"

namespace {

// Drives the sound manager with no real files behind it. The handler is registered once per
// process; for each request it first tells the file manager of the success, then invokes the
// callback if there is one. The entry point skips the file manager for the list itself and hands
// the input straight to the config reader, then goes through the groups that came of it. Tearing
// the sound manager down ends each run, while the handler stays registered for the next.
class EveryFileHandler : public Orvane::FileManager::FileHandler {
public:
  void fileExists(const std::string& path, Orvane::SharedPtr<Orvane::Callback> callback,
                  const Orvane::PropertyList& userData) override {
    Orvane::FileManager::getInstancePtr()->_existSuccess(path, this);
    Orvane::FileManager::FileExistsCallbackParameters params = {path, true, path, getName(), &userData};
    if (callback) callback->invoke(&params);
  }
  void readFile(const std::string& path, Orvane::SharedPtr<Orvane::Callback> callback,
                const Orvane::PropertyList& userData) override {
    // The path "a.ogg" gives a five-byte file with no closing zero, so its length has to travel in
    // the parameters.
    char* buffer = new char[path.size()];
    std::memcpy(buffer, path.data(), path.size());
    Orvane::FileManager::getInstancePtr()->_readSuccess(path, this);
    Orvane::FileManager::ReadFileCallbackParameters params = {
        Orvane::FileManager::kReadFound, path, buffer, path.size(), path, getName(), &userData};
    // With a callback the buffer is left to the receiver; without one nothing else holds it, so it
    // is freed here.
    if (callback)
      callback->invoke(&params);
    else
      delete[] buffer;
  }
  std::string getName() override { return "EVERY_FILE"; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static EveryFileHandler* handler = [] {
    std::freopen("/dev/null", "w", stdout);
    Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::FATAL + 1;
    EveryFileHandler* made = new EveryFileHandler();
    Orvane::FileManager::getInstancePtr()->addFileHandler(0, made);
    return made;
  }();
  (void)handler;
  Orvane::SoundManager* manager = Orvane::SoundManager::getInstancePtr();
  char* buffer = new char[size];
  if (size > 0) std::memcpy(buffer, data, size);
  Orvane::PropertyList none;
  Orvane::FileManager::ReadFileCallbackParameters params = {
      Orvane::FileManager::kReadFound, "/Zelvo/Audio/sounds.xml", buffer, size, "", "FUZZ", &none};
  manager->_initConfigFileRead(&params);
  manager->initDefaultSubtitleText();
  for (const auto& group : manager->mSoundGroups) {
    const int id = static_cast<int>(group.first);
    manager->newSoundFromGroup(id, Orvane::SharedPtr<Orvane::Callback>(), Orvane::PropertyList());
    // A group can be empty, and then has no element 0 to take a file name from.
    if (!group.second.mSounds.empty()) manager->refreshSound(group.second.mSounds[0].fileName, true, -1);
  }
  for (const auto& music : manager->mMusicGroups)
    manager->playMusicFromGroup(static_cast<int>(music.first), true);
  manager->optimize(false);
  manager->optimize(true);
  Orvane::SoundManager::teardown();
  return 0;
}
