// What the skeletal and emitter fuzz targets share: a file handler that serves named files from
// memory (the fuzz input among them) in place of the file system, installed once, with the logs
// and standard output silenced.
#pragma once

#include <libxml/xmlerror.h>

#include <cstdio>
#include <map>
#include <string>

#include "IO/FileManager.h"
#include "IO/PlatformManager.h"
#include "Utilities/Logger.h"

namespace FuzzSupport {

// Held for one input: libxml2 keeps the last parse error (with copied strings) until the next one,
// which libFuzzer's leak check would take for a leak of every input that fails to parse.
struct InputScope {
  ~InputScope() { xmlResetLastError(); }
};

class MemoryFiles : public Orvane::FileManager::FileHandler {
public:
  std::map<std::string, std::string> mFiles;

  // The one handler of the chain; particle effects are let in (memory class above 128).
  static MemoryFiles& install() {
    static MemoryFiles* files = [] {
      std::freopen("/dev/null", "w", stdout);
      Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::FATAL;
      Orvane::PlatformManager::getInstancePtr()->mMemoryClass = 256;
      MemoryFiles* handler = new MemoryFiles();
      Orvane::FileManager* manager = Orvane::FileManager::getInstancePtr();
      manager->removeFileHandler(manager->mDefaultHandler);
      manager->addFileHandler(0, handler);
      return handler;
    }();
    return *files;
  }

  // Found and missing files are reported to the manager as every handler must, so that it lets
  // go of the request (and, for a missing one, tries the other platform names).
  void fileExists(const std::string& path, Orvane::SharedPtr<Orvane::Callback> callback,
                  const Orvane::PropertyList& userData) override {
    Orvane::FileManager* manager = Orvane::FileManager::getInstancePtr();
    if (mFiles.count(path) == 0) {
      manager->_existFail(path, this, callback, userData);
      return;
    }
    manager->_existSuccess(path, this);
    Orvane::FileManager::FileExistsCallbackParameters params = {path, true, path, getName(), &userData};
    if (callback) callback->invoke(&params);
  }
  void readFile(const std::string& path, Orvane::SharedPtr<Orvane::Callback> callback,
                const Orvane::PropertyList& userData) override {
    Orvane::FileManager* manager = Orvane::FileManager::getInstancePtr();
    std::map<std::string, std::string>::const_iterator file = mFiles.find(path);
    if (file == mFiles.end()) {
      manager->_readFail(path, this, callback, userData);
      return;
    }
    manager->_readSuccess(path, this);
    if (!callback) return;
    char* buffer = new char[file->second.size() + 1];
    file->second.copy(buffer, file->second.size());
    Orvane::FileManager::ReadFileCallbackParameters params = {
        Orvane::FileManager::kReadFound, path, buffer, file->second.size(), path, getName(), &userData};
    callback->invoke(&params);
  }
  std::string getName() override { return "FUZZ"; }
};

}  // namespace FuzzSupport
