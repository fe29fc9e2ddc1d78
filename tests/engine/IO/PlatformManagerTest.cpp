/*
 * Checks how device flags become an ordered list of file name tags, and how those tags are put
 * into and taken out of file names. The tag list follows the flags as soon as they are written,
 * with no refresh call in between. The name functions are checked on strings alone, and no file is
 * opened.
 */
#include "IO/PlatformManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Orvane::PlatformManager;

// The singleton is shared by every test of the executable: put its flags back afterwards.
class PlatformManagerTest : public ::testing::Test {
protected:
  void SetUp() override { mSavedFlags = pm->mPlatformFlags; }
  void TearDown() override { pm->mPlatformFlags = mSavedFlags; }
  PlatformManager* pm = PlatformManager::getInstancePtr();
  unsigned mSavedFlags = 0;
};

TEST_F(PlatformManagerTest, PrioritizedTagsFollowTheDevice) {
  // In each row the list runs from the most specific tag to the empty one, so the plain name
  // remains the last resort.
  struct Case {
    unsigned flags;
    std::vector<std::string> tags;
  };
  const Case cases[] = {
      {0, {""}},                                 // never described
      {0x800 | 0x2000 | 1 | 64, {""}},           // standard phone
      {0x1000 | 0x2000 | 4 | 128, {"-HD", ""}},  // high-resolution phone
      {0x800 | 0x4000 | 4 | 128, {"-Tab", "-HD", ""}},
      {0x1000 | 0x4000 | 32 | 1024, {"-TabHD", "-Tab", "-HD", ""}},
  };
  for (const Case& c : cases) {
    pm->mPlatformFlags = c.flags;
    EXPECT_EQ(pm->getPrioritizedPlatformTags(), c.tags) << std::hex << c.flags;
  }
}

// The tag must sit directly before the extension. "x-HDR.png" and "x-HD-2.png" keep their names
// because something follows the tag, and a tag in a folder name does not count.
TEST_F(PlatformManagerTest, StripRemovesOnlyATagThatEndsAtTheExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"Textures/rock-TabHD.png", "Textures/rock.png"},
      {"Textures/rock-HD.png", "Textures/rock.png"},
      {"Textures/rock-Tab.png", "Textures/rock.png"},
      {"Textures/rock.png", "Textures/rock.png"},
      {"a-HD.png", "a.png"},
      {"-HD.png", ".png"},
      {"readme-HD", "readme-HD"},  // no extension: nothing to strip against
      {"my-Tablet.png", "my-Tablet.png"},
      {"x-HDR.png", "x-HDR.png"},
      {"x-HD-2.png", "x-HD-2.png"},
      {"dir-HD/x.png", "dir-HD/x.png"},
  };
  for (const auto& c : cases) EXPECT_EQ(pm->stripPlatformSpecificFilename(c.first), c.second) << c.first;
}

// Only the last dot starts the extension, so "x.tar.gz" becomes "x.tar-TabHD.gz". Stripping undoes
// appending only for names with an extension: "readme-HD" would stay as it is.
TEST_F(PlatformManagerTest, AppendPutsTheTagBeforeTheExtension) {
  EXPECT_EQ(pm->appendSpecificPlatformTagToFilename("readme", PlatformManager::PSN_HD), "readme-HD");
  EXPECT_EQ(pm->appendSpecificPlatformTagToFilename("a/x.tar.gz", PlatformManager::PSN_TabHD),
            "a/x.tar-TabHD.gz");
  EXPECT_EQ(pm->appendSpecificPlatformTagToFilename("x.png", PlatformManager::PSN_None), "x.png");
  EXPECT_EQ(pm->stripPlatformSpecificFilename(
                pm->appendSpecificPlatformTagToFilename("Textures/rock.png", PlatformManager::PSN_Tab)),
            "Textures/rock.png");
}

TEST_F(PlatformManagerTest, OnlyTheExactWavExtensionIsIgnored) {
  EXPECT_TRUE(pm->extensionShouldBeIgnored("/Zelvo/Audio/pop.wav"));
  EXPECT_FALSE(pm->extensionShouldBeIgnored("/Zelvo/Audio/pop.WAV"));
  EXPECT_FALSE(pm->extensionShouldBeIgnored("/Zelvo/Audio/pop.wav.png"));
  EXPECT_FALSE(pm->extensionShouldBeIgnored("wav"));
  // The length of the longest tag, "-TabHD", with its dash.
  EXPECT_EQ(pm->mMaxTagLength, 6);
}

}  // namespace
