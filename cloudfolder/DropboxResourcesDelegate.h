// What DropboxResources reports to its owner (the shell's view controller): the link made or not,
// a folder's listing, and a newer tweakables file. Every report is optional.
#pragma once

#include <string>
#include <vector>

class DropboxResources;

class DropboxResourcesDelegate {
public:
  virtual ~DropboxResourcesDelegate() = default;
  virtual void DropboxResourcesInitSuccess(DropboxResources* /*resources*/) {}
  virtual void DropboxResourcesInitFailOrCancel(DropboxResources* /*resources*/) {}
  // Names are full service paths; directory is relative to the application's folder.
  virtual void DropboxResourcesGotFiles(std::vector<std::string> /*files*/, const std::string& /*directory*/,
                                        const std::string& /*extension*/) {}
  virtual void tweakerFileUpdated(const std::string& /*localPath*/) {}
};
