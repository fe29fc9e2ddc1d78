// What the skeletal and emitter fuzz targets share: a file handler that serves named files from
// memory (the fuzz input among them) in place of the file system, installed once, with the logs
// and standard output silenced.
#pragma once

#include <cstdio>
#include <map>
#include <string>

#include "IO/FileManager.h"
#include "IO/PlatformManager.h"
#include "Utilities/Logger.h"

namespace FuzzSupport {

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

  void fileExists(const std::string& path, Orvane::SharedPtr<Orvane::Callback> callback,
                  const Orvane::PropertyList& userData) override {
    Orvane::FileManager::FileExistsCallbackParameters params = {path, mFiles.count(path) > 0, path, getName(),
                                                                &userData};
    callback->invoke(&params);
  }
  void readFile(const std::string& path, Orvane::SharedPtr<Orvane::Callback> callback,
                const Orvane::PropertyList& userData) override {
    std::map<std::string, std::string>::const_iterator file = mFiles.find(path);
    const std::string bytes = file == mFiles.end() ? std::string() : file->second;
    char* buffer = new char[bytes.size() + 1];
    bytes.copy(buffer, bytes.size());
    Orvane::FileManager::ReadFileCallbackParameters params = {
        file == mFiles.end() ? 3 : 1, path, buffer, bytes.size(), path, getName(), &userData};
    callback->invoke(&params);
  }
  std::string getName() override { return "FUZZ"; }
};

}  // namespace FuzzSupport
