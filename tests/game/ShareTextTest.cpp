// The microblog text: downloads may replace "WEIBO_CONTENT", so it is filled, never formatted.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "settings/GameSettings.h"
#include "screens/ShareText.h"
#include "Text/TextManager.h"

namespace ZelvoTest {
namespace {

using Zelvo::ShareText;

// Checks how a title is put into a share text, first with plain strings and then through the text
// manager and the current level. The filling replaces the first %s and copies the rest unchanged,
// so a %s that arrives inside the title is not filled in turn, and %% stays two characters.
TEST(ShareTextTest, OnlyTheFirstStringPlaceholderTakesTheTitle) {
  struct Case {
    const char* name;
    std::string text, title, expected;
  };
  const std::vector<Case> cases = {
      {"one placeholder", "I am playing %s. Can you dig it?", "Z1-3", "I am playing Z1-3. Can you dig it?"},
      {"none", "no place", "Z", "no place"},
      {"two", "%s and %s", "Z", "Z and %s"},
      {"other directives stay", "%d%% of %s and %n", "Z%n", "%d%% of Z%n and %n"},
      {"a title with a placeholder is not filled again", "%s!", "%s", "%s!"},
      {"at the very end", "play %s", "Z", "play Z"},
      {"a lone percent sign", "%", "Z", "%"},
      {"empty text", "", "Z", ""},
      {"empty title", "[%s]", "", "[]"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShareText::fillTitle(c.text, c.title), c.expected) << c.name;
}

// Puts its own two texts into the shared English table and takes them out again; language and
// level name are kept and restored, since they are static too.
class WeiboContentTest : public ::testing::Test {
protected:
  void SetUp() override {
    mLanguage = Orvane::TextManager::mCurrentLanguage;
    mLevel = Zelvo::GameSettings::currentLevelName;
    Orvane::TextManager::mCurrentLanguage = Orvane::ENGLISH_NTSC;
    // A trap for formatting: printf would read the "% s" in "100% sure" as a directive and look
    // for an argument, while the filling needs the two characters side by side.
    table()["WEIBO_CONTENT"] = "100% sure: %s %d";
    table()["SHARE_TEST_LEVEL"] = "The %s Caves";
  }
  void TearDown() override {
    table().erase("WEIBO_CONTENT");
    table().erase("SHARE_TEST_LEVEL");
    Orvane::TextManager::mCurrentLanguage = mLanguage;
    Zelvo::GameSettings::currentLevelName = mLevel;
  }
  static std::map<std::string, std::string>& table() {
    // Indexing creates the language's table if it does not exist yet, so the fixture needs no
    // loaded script.
    return Orvane::TextManager::mDictionary[Orvane::ENGLISH_NTSC];
  }
  Orvane::Language mLanguage = Orvane::ENGLISH_NTSC;
  std::string mLevel;
};

// A level without a text shows its id in the text manager's missing-text form.
TEST_F(WeiboContentTest, TheCurrentLevelsTitleGoesIntoTheTextAsItIs) {
  struct Case {
    const char* level;
    std::string expected;
  };
  // The first title brings its own %s, which must survive. The empty one leaves the spaces on both
  // sides of the placeholder, hence two in a row.
  const std::vector<Case> cases = {
      {"SHARE_TEST_LEVEL", "100% sure: The %s Caves %d"},
      {"SHARE_TEST_NO_SUCH_LEVEL", "100% sure: SHARE_TEST_NO_SUCH_LEVEL*S* %d"},
      {"", "100% sure:  %d"},
  };
  for (const Case& c : cases) {
    Zelvo::GameSettings::currentLevelName = c.level;
    EXPECT_EQ(ShareText::weiboContent(), c.expected) << c.level;
  }
}

}  // namespace
}  // namespace ZelvoTest
