// The fuzz targets' file system: one path answers with the fuzz input, a few fixed paths with
// fixed texts, and everything else is not found. Installed once, as the only file handler.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "IO/FileManager.h"
#include "Utilities/Logger.h"

namespace ZelvoFuzz {

class MemoryFiles : public Orvane::FileManager::FileHandler {
public:
  std::string mInputPath;
  std::string mInput;
  std::map<std::string, std::string> mFixed;

  void fileExists(const std::string& path, Orvane::SharedPtr<Orvane::Callback> callback,
                  const Orvane::PropertyList& userData) override {
    Orvane::FileManager::FileExistsCallbackParameters params = {path, !content(path).empty(), path, getName(),
                                                                &userData};
    callback->invoke(&params);
  }
  void readFile(const std::string& path, Orvane::SharedPtr<Orvane::Callback> callback,
                const Orvane::PropertyList& userData) override {
    const std::string bytes = content(path);
    char* buffer = new char[bytes.size() + 1];
    bytes.copy(buffer, bytes.size());
    Orvane::FileManager::ReadFileCallbackParameters params = {
        bytes.empty() ? 3 : 1, path, buffer, bytes.size(), path, getName(), &userData};
    callback->invoke(&params);
  }
  std::string getName() override { return "FUZZ"; }

  // Silences the engine, then makes this the only handler; the targets keep it for the process.
  static MemoryFiles* install(const std::string& inputPath, const std::map<std::string, std::string>& fixed) {
    std::freopen("/dev/null", "w", stdout);
    Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::FATAL;
    MemoryFiles* files = new MemoryFiles();
    files->mInputPath = inputPath;
    files->mFixed = fixed;
    Orvane::FileManager* manager = Orvane::FileManager::getInstancePtr();
    manager->removeFileHandler(manager->mDefaultHandler);
    manager->addFileHandler(0, files);
    return files;
  }

  void setInput(const uint8_t* data, size_t size) {
    mInput.assign(reinterpret_cast<const char*>(data), size);
  }

private:
  std::string content(const std::string& path) const {
    if (path == mInputPath) return mInput;
    const auto fixed = mFixed.find(path);
    return fixed == mFixed.end() ? std::string() : fixed->second;
  }
};

}  // namespace ZelvoFuzz
