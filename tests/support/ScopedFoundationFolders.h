// Keeps the foundation's folders (library, caches, temporary) as they were when the object was
// made and puts them back when it goes, so that a test may point them into a folder of its own.
#pragma once

#include <string>

#include "foundation/FileSystem.h"

namespace ZelvoTest {

class ScopedFoundationFolders {
public:
  ScopedFoundationFolders()
      : mLibrary(ZelvoPlatform::FoundationFolders::library()),
        mCaches(ZelvoPlatform::FoundationFolders::caches()),
        mTemporary(ZelvoPlatform::FoundationFolders::temporary()) {}
  ~ScopedFoundationFolders() { ZelvoPlatform::FoundationFolders::set(mLibrary, mCaches, mTemporary); }
  ScopedFoundationFolders(const ScopedFoundationFolders&) = delete;
  ScopedFoundationFolders& operator=(const ScopedFoundationFolders&) = delete;

  // "Library", "Caches" and "tmp" under folder.
  static void placeIn(const std::string& folder) {
    ZelvoPlatform::FoundationFolders::set(folder + "/Library", folder + "/Caches", folder + "/tmp");
  }

private:
  std::string mLibrary;
  std::string mCaches;
  std::string mTemporary;
};

}  // namespace ZelvoTest
