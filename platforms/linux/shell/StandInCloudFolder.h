// The cloud folder of a desktop build that links none: a folder of the player's data folder takes
// the editors' uploads and serves the saved levels ahead of the bundle's, so that what the level
// editor saves is what the next load reads. It serves level meta files and editor metafiles below
// "/Zelvo/Levels/" only, synchronously, and hands everything else to the next handler. The folder
// is a LocalCloudFolder, which keeps every path inside it. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "CloudFolderClient.h"
#include "IO/FileManager.h"

class LocalCloudFolder;

class StandInCloudFolder : public Orvane::FileManager::FileHandler, private CloudFolderClient::Receiver {
public:
  // A larger saved file is no level of ours.
  static const long kMaxServedBytes = 16L * 1024 * 1024;

  explicit StandInCloudFolder(const std::string& folder);
  ~StandInCloudFolder() override;

  void fileExists(const std::string& path, Orvane::SharedPtr<Orvane::Callback> callback,
                  const Orvane::PropertyList& userData) override;
  void readFile(const std::string& path, Orvane::SharedPtr<Orvane::Callback> callback,
                const Orvane::PropertyList& userData) override;
  std::string getName() override { return "STAND_IN_CLOUD"; }

  // dest is the path below the folder as the editors send it ("Content/Zelvo/Levels/a/b.xml");
  // false, with a logged line, when the copy was refused, or when what lies there afterwards is
  // not the source's content.
  bool upload(const std::string& source, const std::string& dest);
  // Where a game path such as "/Zelvo/Levels/a/b.xml" lies in the folder; false for a path it
  // does not serve.
  bool placeOf(const std::string& path, std::string& local) const;

private:
  void uploadFileFailed(const CloudFolderClient::Error& error) override;

  std::string mRoot;
  std::shared_ptr<LocalCloudFolder> mFolder;
};
