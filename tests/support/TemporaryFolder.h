// A folder of a test's own under the system's temporary folder: made fresh by mkdtemp, so that
// processes running side by side (shards, other checkouts) never share one, and removed with all
// it holds when the object goes.
#pragma once

#include <string>

namespace ZelvoTest {

class TemporaryFolder {
public:
  // The folder is "<temporary folder>/<prefix>-XXXXXX".
  explicit TemporaryFolder(const std::string& prefix = "zelvo");
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  // False when the folder could not be made; path() is empty then.
  bool made() const { return !mPath.empty(); }
  // Without a closing slash.
  const std::string& path() const { return mPath; }
  // A path inside the folder.
  std::string operator/(const std::string& name) const { return mPath + "/" + name; }

private:
  std::string mPath;
};

}  // namespace ZelvoTest
