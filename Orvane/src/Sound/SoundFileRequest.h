// The completion of one file request of the sound manager, carrying the request's options. A
// handler may answer after the request returned and hands back the options by address, so they
// live in the callback, which the file manager and the handler hold until the answer.
#pragma once

#include "Containers/MemberCallback.h"
#include "IO/FileManager.h"
#include "Utilities/PropertyList.h"

namespace Orvane {

class SoundManager;

class SoundFileRequest : public MemberCallback<SoundManager> {
public:
  typedef void (SoundManager::*Method)(void* data);

  static void read(SoundManager* manager, Method method, const std::string& path,
                   const PropertyList& options);
  static void exists(SoundManager* manager, Method method, const std::string& path,
                     const PropertyList& options);

  PropertyList mOptions;

private:
  SoundFileRequest(SoundManager* manager, Method method, const PropertyList& options)
      : MemberCallback<SoundManager>(manager, method), mOptions(options) {}
  static void start(bool read, SoundManager* manager, Method method, const std::string& path,
                    const PropertyList& options);
};

}  // namespace Orvane
