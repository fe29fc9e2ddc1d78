/*
 * Checks how tab-separated text tables become one dictionary per language, and how keys are looked
 * up in them. Most tests pass a table from memory through load, which sets the language filter and
 * then parses the buffer; the last one reads a table through the file manager. The dictionary and
 * the current language are static, so the fixture resets them before and after each test. A text
 * that is not found comes back as its key with a marker: *L* if the language has no table, *S* if
 * the table lacks the key.
 */
#include "Text/TextManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IO/FH_StandardFileSystem.h"
#include "IO/FileManager.h"

namespace {

using Orvane::Language;
using Orvane::TextManager;

class TextManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    TextManager::mDictionary.clear();
    TextManager::mCurrentLanguage = Orvane::ENGLISH_NTSC;
  }
  // Resetting afterwards too keeps the static state from leaking into other tests of the same
  // process.
  void TearDown() override { SetUp(); }
  // An empty filter loads every column, unknown languages included. The parse uses the filter up,
  // so it has to be set again before each load.
  void load(const std::string& text, std::vector<Language> filter = {}) {
    TextManager::mLanguagesToLoad = filter;
    TextManager::_loadScriptFromBuffer(text.data(), text.size());
    EXPECT_TRUE(TextManager::mLanguagesToLoad.empty()) << "the filter is emptied after a load";
  }
};

// Only a tab ends a cell, which is what lets a text contain a line break; rows are cut by counting
// cells. With two languages a row is three cells. In the shifted case the cells run KEY_A, Hello,
// Bonjour with KEY_B, Hi, Salut, so the second row has the key Hi and the English text Salut.
TEST_F(TextManagerTest, TableLayouts) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<Language> filter;
    Language language;
    std::string key;
    std::string expected;
  } cases[] = {
      {"CRLF English",
       "TEXT_ID\tEnglish\tFrench\r\nKEY_A\tHello\tBonjour\t\r\n",
       {},
       Orvane::ENGLISH_NTSC,
       "KEY_A",
       "Hello"},
      {"CRLF French",
       "TEXT_ID\tEnglish\tFrench\r\nKEY_A\tHello\tBonjour\t\r\n",
       {},
       Orvane::FRENCH_NTSC,
       "KEY_A",
       "Bonjour"},
      {"LF second row", "TEXT_ID\tenglish\t\nA\ta\t\nB\tb\t\n", {}, Orvane::ENGLISH_NTSC, "B", "b"},
      {"BOM", "\xEF\xBB\xBFTEXT_ID\tenglish\t\nA\ta\t\n", {}, Orvane::ENGLISH_NTSC, "A", "a"},
      {"line break kept inside a text",
       "TEXT_ID\tenglish\t\nA\tone\ntwo\t\n",
       {},
       Orvane::ENGLISH_NTSC,
       "A",
       "one\ntwo"},
      {"later row replaces",
       "TEXT_ID\tenglish\t\nA\tfirst\t\nA\tsecond\t\n",
       {},
       Orvane::ENGLISH_NTSC,
       "A",
       "second"},
      {"unknown column", "TEXT_ID\tKlingon\t\nA\tQapla\t\n", {}, Orvane::UNKNOWN_LANGUAGE, "A", "Qapla"},
      {"unknown column filtered out",
       "TEXT_ID\tKlingon\t\nA\tQapla\t\n",
       {Orvane::ENGLISH_NTSC},
       Orvane::UNKNOWN_LANGUAGE,
       "A",
       "A*L*"},
      {"filter keeps its language",
       "TEXT_ID\tenglish\tfrench\t\nA\ta\tb\t\n",
       {Orvane::FRENCH_NTSC},
       Orvane::ENGLISH_NTSC,
       "A",
       "A*L*"},
      // Without the tab after Bonjour its text and the next key run together into one cell of
      // the French column; the next row's cells then shift by one.
      {"missing tab",
       "TEXT_ID\tEnglish\tFrench\r\nKEY_A\tHello\tBonjour\r\nKEY_B\tHi\tSalut\t\r\n",
       {},
       Orvane::FRENCH_NTSC,
       "KEY_A",
       "Bonjour\nKEY_B"},
      {"missing tab shifts",
       "TEXT_ID\tEnglish\tFrench\r\nKEY_A\tHello\tBonjour\r\nKEY_B\tHi\tSalut\t\r\n",
       {},
       Orvane::ENGLISH_NTSC,
       "Hi",
       "Salut"},
      {"text after the last tab dropped",
       "TEXT_ID\tEnglish\tFrench\r\nKEY_A\tHello\tBonjour",
       {},
       Orvane::FRENCH_NTSC,
       "KEY_A",
       "KEY_A*L*"},
      {"header not TEXT_ID refused", "ID\tenglish\t\nA\ta\t\n", {}, Orvane::ENGLISH_NTSC, "A", "A*L*"},
      {"header only", "TEXT_ID\tenglish\t", {}, Orvane::ENGLISH_NTSC, "A", "A*L*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Several cases share the key A, and one left from an earlier case could hide a marker
    // expected here.
    TextManager::mDictionary.clear();
    load(c.file, c.filter);
    // The language is passed explicitly because a filter with one language also changes the
    // current one.
    EXPECT_EQ(TextManager::getString(c.key, c.language), c.expected);
    // Carriage returns are dropped everywhere, also inside a text: the CRLF in the missing tab
    // case is stored as a bare line feed.
    for (const auto& table : TextManager::mDictionary)
      for (const auto& entry : table.second) EXPECT_EQ(entry.second.find('\r'), std::string::npos);
  }
}

TEST_F(TextManagerTest, WrongCellCountWarnsButLoads) {
  // In turn: a tab missing after Bonjour, one cell too many, and a last text with no tab to end
  // it. Each fault comes after the English cell of KEY_A, so Hello must still load.
  const std::string rows[] = {
      "TEXT_ID\tEnglish\tFrench\r\nKEY_A\tHello\tBonjour\r\nKEY_B\tHi\tSalut\t\r\n",
      "TEXT_ID\tEnglish\tFrench\nKEY_A\tHello\tBonjour\tExtra\t\nKEY_B\tHi\tSalut\t\n",
      "TEXT_ID\tEnglish\tFrench\nKEY_A\tHello\tBonjour",
  };
  for (const std::string& file : rows) {
    testing::internal::CaptureStderr();
    load(file);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("WARN"), std::string::npos) << file;
    EXPECT_EQ(TextManager::getString("KEY_A", Orvane::ENGLISH_NTSC), "Hello");
  }
  testing::internal::CaptureStderr();
  // The text of A spans two lines but is one cell, so a check that counted cells per line would
  // warn here wrongly.
  load("TEXT_ID\tEnglish\t\r\nA\tone\ntwo\t\r\nB\tb\t\r\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("WARN"), std::string::npos)
      << "a multi-line text is not a wrong cell count";
}

TEST_F(TextManagerTest, LookupMarkersAndCurrentLanguage) {
  load("TEXT_ID\tenglish\tchinesesimple\t\nHELLO\tHello\t你好\t\n");
  // An empty key gives an empty text, with no marker.
  EXPECT_EQ(TextManager::getString(""), "");
  EXPECT_EQ(TextManager::getString("HELLO"), "Hello");
  // English has a table without this key, hence *S*; German below has no table at all, hence *L*.
  EXPECT_EQ(TextManager::getString("MISSING"), "MISSING*S*");
  EXPECT_EQ(TextManager::getString("HELLO", Orvane::GERMAN), "HELLO*L*");
  // A missing subtitle is reported in its speaker field, so subtitleExists is the way to ask
  // without reading that text.
  EXPECT_EQ(TextManager::getSubtitle("X").speaker, "ERR *L*");
  EXPECT_FALSE(TextManager::subtitleExists("X"));

  // A one-language filter makes that language current, even without a column for it.
  load("TEXT_ID\tenglish\t\nHELLO\tHello\t\n", {Orvane::KOREAN});
  EXPECT_EQ(TextManager::mCurrentLanguage, Orvane::KOREAN);
  load("TEXT_ID\tchinesesimple\t\nHELLO\t你好\t\n", {Orvane::CHINESE_SIMPLIFIED});
  // Found without naming a language, because the filter of the load above made Chinese the current
  // one.
  EXPECT_EQ(TextManager::getString("HELLO"), "你好");
}

TEST_F(TextManagerTest, LanguageConversions) {
  struct Name {
    const char* name;
    bool known;
    Language language;
  } names[] = {{"English", true, Orvane::ENGLISH_NTSC},
               {"ENGLISH", true, Orvane::ENGLISH_NTSC},
               {"text_string", true, Orvane::ENGLISH_NTSC},
               {"spanish_pal", true, Orvane::CASTILIANSPANISH},
               {"Chinese - Traditional", true, Orvane::CHINESE_TRADITIONAL},
               {"brazilianportuguese", true, Orvane::PORTUGUESE_BRAZILIAN},
               {"Klingon", false, Orvane::UNKNOWN_LANGUAGE}};
  // Upper and lower case are treated alike. The output starts as GERMAN to show that it is written
  // in every case: an unknown name returns false and still sets UNKNOWN_LANGUAGE.
  for (const Name& n : names) {
    Language out = Orvane::GERMAN;
    EXPECT_EQ(TextManager::stringToLanguage(n.name, out), n.known) << n.name;
    EXPECT_EQ(out, n.language) << n.name;
  }
  // The region can change the result. Bare pt gives Brazilian Portuguese, while pt-PT does not
  // fall back to it and gives English; es-sp and es give two different kinds of Spanish.
  struct Device {
    const char* code;
    Language language;
  } devices[] = {{"ZH-HANS", Orvane::CHINESE_SIMPLIFIED},
                 {"zh-hant", Orvane::CHINESE_TRADITIONAL},
                 {"pt-PT", Orvane::ENGLISH_NTSC},
                 {"pt", Orvane::PORTUGUESE_BRAZILIAN},
                 {"es-sp", Orvane::CASTILIANSPANISH},
                 {"es", Orvane::SPANISH_NTSC},
                 {"en", Orvane::ENGLISH_NTSC}};
  for (const Device& d : devices) EXPECT_EQ(TextManager::CountryInfoToLanguage(d.code), d.language) << d.code;

  EXPECT_EQ(TextManager::languageToString(Orvane::CHINESE_SIMPLIFIED), "CHINESE - SIMPLIFIED");
  // 42 matches no language, and the conversion answers with a fixed text for it.
  EXPECT_EQ(TextManager::languageToString(static_cast<Language>(42)), "UNKNOWN LANGUAGE");
  EXPECT_EQ(TextManager::getISOCodeForLanguage(Orvane::CHINESE_TRADITIONAL), "zh-Hant");
  // The fallback is written with a hyphen and the entry for English with an underscore, so the two
  // results can be told apart here. A negative value takes the fallback as well.
  EXPECT_EQ(TextManager::getISOLanguageCountryCodeForLanguage(Orvane::UNKNOWN_LANGUAGE), "en-US");
  EXPECT_EQ(TextManager::getISOLanguageCountryCodeForLanguage(static_cast<Language>(-3)), "en-US");
  EXPECT_EQ(TextManager::getISOLanguageCountryCodeForLanguage(Orvane::ENGLISH_NTSC), "en_US");
}

// The game's own table through the file manager, in each language the game offers.
TEST_F(TextManagerTest, ShippedTableLoadsThroughTheFileManager) {
  Orvane::FileManager* fm = Orvane::FileManager::getInstancePtr();
  Orvane::FileManager::FH_StandardFileSystem content;
  content.addBasePath(ZELVO_BUILD_CONTENT_DIR, 0);
  // The manager is given the address of a local object, so the handler must be removed before this
  // function returns. The checks in between are EXPECT, not ASSERT, which would return early and
  // skip the removal.
  fm->addFileHandler(Orvane::FileManager::DEFAULT_HANDLER_PRIORITY + 1, &content);
  struct Case {
    Language language;
    const char* level;
  } cases[] = {{Orvane::ENGLISH_NTSC, "Level"},
               {Orvane::CHINESE_SIMPLIFIED, "关卡"},
               {Orvane::CHINESE_TRADITIONAL, "關卡"}};
  for (const Case& c : cases) {
    // Emptied in each round so that the size check below counts the language of this round only.
    TextManager::mDictionary.clear();
    std::vector<Language> filter = {c.language};
    TextManager::loadScriptFromTSV("/Zelvo/Script/QS.txt", filter);
    EXPECT_EQ(TextManager::mCurrentLanguage, c.language);
    EXPECT_EQ(TextManager::getString("LEVEL"), c.level);
    EXPECT_EQ(TextManager::getString("DASH"), "-");
    EXPECT_EQ(TextManager::mDictionary.size(), 1u) << "only the filtered language is loaded";
  }
  fm->removeFileHandler(&content);
}

}  // namespace
