// The built-in handler over the device file system: a content name is looked up as it is and
// under each base directory. A name as it is opens only when it lies inside a base directory or
// the user store, so content cannot name arbitrary files of the machine.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "IO/FileManager.h"

namespace Orvane {

class FileManager::FH_StandardFileSystem : public FileManager::FileHandler {
public:
  // Tried in ascending priority, equal priorities in the order they were added.
  void addBasePath(const std::string& directory, unsigned priority);
  // A folder whose files may be named by their full path (the application's user data).
  void addUserStore(const std::string& directory);

  void fileExists(const std::string& path, SharedPtr<Callback> callback,
                  const PropertyList& userData) override;
  void readFile(const std::string& path, SharedPtr<Callback> callback, const PropertyList& userData) override;
  std::string getName() override { return "FILE_SYSTEM"; }

  std::multimap<unsigned, std::string> mBasePaths;

private:
  std::vector<std::string> locationsFor(const std::string& name) const;
  bool insideARoot(const std::string& name) const;

  std::vector<std::string> mUserStores;
};

}  // namespace Orvane
