// Serves content names from a zip archive (the texture pack) in the file manager's chain.
// The entry list is fixed when the handler is made; the handler owns its reader.
#pragma once

#include <string>
#include <vector>

#include "IO/FileManager.h"

namespace Orvane {

class ZipArchiveReader;

class FileManager::FH_ZipFileSystem : public FileManager::FileHandler {
public:
  FH_ZipFileSystem(const std::string& archivePath, const std::string& pathPrefix);
  ~FH_ZipFileSystem() override;

  void fileExists(const std::string& path, SharedPtr<Callback> callback,
                  const PropertyList& userData) override;
  void readFile(const std::string& path, SharedPtr<Callback> callback, const PropertyList& userData) override;
  std::string getName() override { return "ZIP"; }

  void fileExistsSuceeded(const std::string& candidate, const std::string& entryName,
                          SharedPtr<Callback> callback, const PropertyList& userData);
  void readFileSucceeded(const std::string& candidate, const std::string& entryName,
                         SharedPtr<Callback> callback, const PropertyList& userData);

private:
  FH_ZipFileSystem(const FH_ZipFileSystem&) = delete;
  FH_ZipFileSystem& operator=(const FH_ZipFileSystem&) = delete;

  // The entry a candidate name maps to, or "" when there is none.
  std::string findEntry(const std::string& candidate) const;
  bool hasEntry(const std::string& name) const;

  ZipArchiveReader* mReader;
  std::string mPathPrefix;
  std::vector<std::string> mFilenames;
};

}  // namespace Orvane
