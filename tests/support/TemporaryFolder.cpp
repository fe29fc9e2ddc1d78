/*
 * Makes a uniquely named folder on construction and deletes it with its contents on destruction;
 * an empty mPath stands for a folder that was never made.
 */
#include "TemporaryFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <vector>

namespace ZelvoTest {

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
  std::string base = ::testing::TempDir();
  if (!base.empty() && base.back() != '/') base += '/';
  const std::string pattern = base + prefix + "-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  // mkdtemp rewrites the X's in place, so it needs a writable, terminated buffer.
  name.push_back('\0');
  if (mkdtemp(name.data()) != nullptr) mPath = name.data();
}

TemporaryFolder::~TemporaryFolder() {
  if (mPath.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(mPath, ignored);
}

}  // namespace ZelvoTest
