// The content a player meets, checked as the game's loaders find it: the shipped database holds no
// progress, every level it lists has its image, meta file, hint file and title, every text id a row
// shows has a text in each language, and every file the content names is found by the file
// manager under the build's content folder and texture pack, as the shell registers them.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stb/stb_image.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Containers/MemberCallback.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "IO/FH_StandardFileSystem.h"
#include "IO/FH_ZipFileSystem.h"
#include "IO/FileManager.h"
#include "game/SharedConstants.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"

namespace {

namespace fs = std::filesystem;
using Orvane::DatabaseIterator;
using Orvane::DatabaseManager;
using Orvane::FileManager;

const std::string kContentRoot = ZELVO_BUILD_CONTENT_DIR;
const std::string kContent = kContentRoot + "/Zelvo";

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string listed(const std::set<std::string>& items) {
  std::string all;
  for (const std::string& item : items) all += item + "\n";
  return all;
}

// Text id to its texts in the table's languages.
std::map<std::string, std::vector<std::string>> readTextTable(size_t& languages) {
  std::map<std::string, std::vector<std::string>> rows;
  std::istringstream lines(readFile(kContent + "/Script/QS.txt"));
  std::string line;
  languages = 0;
  while (std::getline(lines, line)) {
    std::vector<std::string> cells =
        Orvane::StringHelper::split(Orvane::StringHelper::cleanLineEnding(line), '\t');
    if (cells.empty()) continue;
    const std::string id = cells[0];
    cells.erase(cells.begin());
    if (languages == 0) {
      languages = cells.size();
      continue;
    }
    rows[id] = cells;
  }
  return rows;
}

class ShippedContentTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The file manager reports every candidate it tries; only failures matter here.
    mSeverity = Orvane::Logger::mMinimalSeverityToLog;
    Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::WARN;
    ASSERT_TRUE(DatabaseManager::openDatabase(kContent + "/Data/zelvo.db", ZC::GAME_DB_ID));
    sqlite3_key(DatabaseManager::getDatabase(ZC::GAME_DB_ID), ZELVO_BUNDLE_DB_PASSPHRASE,
                static_cast<int>(std::strlen(ZELVO_BUNDLE_DB_PASSPHRASE)));
    mFiles.addBasePath(kContentRoot, 1);
    mPack.reset(new FileManager::FH_ZipFileSystem(kContent + "/orvtex.bin", "/Zelvo/Textures/"));
    FileManager::getInstancePtr()->addFileHandler(FileManager::DEFAULT_HANDLER_PRIORITY + 2, &mFiles);
    FileManager::getInstancePtr()->addFileHandler(FileManager::DEFAULT_HANDLER_PRIORITY + 1, mPack.get());
    mTexts = readTextTable(mLanguages);
    readAtlasNames();
  }
  void TearDown() override {
    FileManager::getInstancePtr()->removeFileHandler(mPack.get());
    FileManager::getInstancePtr()->removeFileHandler(&mFiles);
    DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
    Orvane::Logger::mMinimalSeverityToLog = mSeverity;
  }

  // An atlas's pictures are found by the names its image list gives them under its base path.
  void readAtlasNames() {
    const std::regex base("textureBasePath=\"([^\"]*)\"");
    const std::regex image("<Image[^>]*\\bname=\"([^\"]+)\"");
    for (const auto& entry : fs::recursive_directory_iterator(kContent + "/Textures")) {
      if (entry.path().extension() != ".imagelist") continue;
      const std::string text = readFile(entry.path().string());
      std::smatch folder;
      const std::string prefix = std::regex_search(text, folder, base) ? folder[1].str() : std::string();
      for (auto it = std::sregex_iterator(text.begin(), text.end(), image); it != std::sregex_iterator();
           ++it)
        mAtlasNames.insert(prefix + (*it)[1].str());
    }
  }

  // As the loaders ask: an atlas picture, else platform variants first, then the name itself;
  // local files answer at once.
  bool resolves(const std::string& path) {
    return mAtlasNames.count(path) != 0 || fileExists(path, FileManager::PP_TryPlatformTags);
  }
  static bool fileExists(const std::string& path, FileManager::PlatformPolicy policy) {
    struct Answer {
      bool exists = false;
      void onExists(void* data) {
        exists = static_cast<FileManager::FileExistsCallbackParameters*>(data)->exists;
      }
    } answer;
    FileManager::getInstancePtr()->fileExists(
        path,
        Orvane::SharedPtr<Orvane::Callback>(new Orvane::MemberCallback<Answer>(&answer, &Answer::onExists)),
        Orvane::PropertyList(), policy);
    return answer.exists;
  }

  bool hasText(const std::string& id) const {
    const auto row = mTexts.find(id);
    if (row == mTexts.end() || row->second.size() < mLanguages) return false;
    for (size_t i = 0; i < mLanguages; ++i)
      if (row->second[i].empty()) return false;
    return true;
  }

  std::vector<std::vector<std::string>> rows(const std::string& columns, const std::string& table,
                                             const std::string& condition = "") {
    std::vector<std::vector<std::string>> out;
    DatabaseIterator it(ZC::GAME_DB_ID, columns, table, condition);
    EXPECT_TRUE(it.isValid()) << table;
    const size_t n = Orvane::StringHelper::split(columns, ',').size();
    while (it.next()) {
      out.emplace_back();
      for (size_t i = 0; i < n; ++i) out.back().push_back(it.getStringAtIndex(int(i)));
    }
    return out;
  }

  int count(const std::string& table, const std::string& condition) {
    return DatabaseManager::numResults(ZC::GAME_DB_ID, "rowid", table, condition);
  }

  FileManager::FH_StandardFileSystem mFiles;
  std::unique_ptr<FileManager::FH_ZipFileSystem> mPack;
  std::map<std::string, std::vector<std::string>> mTexts;
  size_t mLanguages = 0;
  std::set<std::string> mAtlasNames;
  int mSeverity = 0;
};

TEST_F(ShippedContentTest, ANewPlayerOwnsNothing) {
  const struct {
    const char* table;
    const char* progress;
  } kCases[] = {
      {"LevelInfo",
       "Stars <> 0 OR TimesPlayed <> 0 OR TimesFinished <> 0 OR BestScore <> 0 OR PlayTime <> 0 "
       "OR TimesRetried <> 0 OR (CollectibleFound <> '0' AND CollectibleFound <> '')"},
      {"CollectibleInfo", "Unlocked <> 0 OR HasViewed <> 0"},
      {"EvilObjectInfo", "Unlocked <> 0 OR HasViewed <> 0 OR Transformed <> 0"},
      {"VroonChallengeInfo", "Completed <> 0 OR TimesPlayed <> 0 OR TimesCompleted <> 0"},
      {"Achievements", "PercentComplete <> 0 OR HasViewed <> 0"},
      {"PowerUpInfo", "Unlock <> 0"},
      {"CoinsInfo", "Coins <> ''"},
  };
  for (const auto& c : kCases) EXPECT_EQ(count(c.table, c.progress), 0) << c.table;
  // Only each pack's first ordinary level is open; later ones and bonus levels are earned.
  const auto levels = rows("Name, PackName, Unlocked", "LevelInfo", "IsBonus = 0 ORDER BY PackName, ID");
  ASSERT_FALSE(levels.empty());
  std::string pack;
  for (const auto& level : levels) {
    const bool first = level[1] != pack;
    pack = level[1];
    EXPECT_EQ(level[2], first ? "1" : "0") << level[0];
  }
  EXPECT_EQ(count("LevelInfo", "IsBonus = 1 AND Unlocked <> 0"), 0);
}

TEST_F(ShippedContentTest, EveryListedLevelHasItsFilesHintsAndTitle) {
  std::set<std::string> bases, faults;
  for (const auto& level : rows("Name, Filename", "LevelInfo")) {
    const std::string& file = level[1];
    const std::string base = Orvane::StringHelper::removePath(file);
    // The hints are found by the base name alone.
    if (!bases.insert(base).second) faults.insert(file + ": base name shared with another level");
    for (const std::string& path : {file + ".png", file + ".xml", "/Zelvo/Hints/" + base + "_hints.xml"})
      if (!resolves(path)) faults.insert(file + ": no " + path);
    if (!hasText(level[0])) faults.insert(file + ": no title text " + level[0]);
  }
  EXPECT_GT(bases.size(), 1u);
  EXPECT_TRUE(faults.empty()) << listed(faults);
}

TEST_F(ShippedContentTest, EveryTextIdARowShowsHasATextInEveryLanguage) {
  ASSERT_EQ(mLanguages, 3u);
  const struct {
    const char* table;
    const char* columns;
  } kCases[] = {
      {"LevelPackInfo", "TitleText, SubtitleText, LockedText"},
      {"VroonChallengeInfo", "Desc"},
      {"PowerUpInfo", "NameText, DiscribeText"},
      {"HubInfo", "TextLine1, TextLine2, TextButton, AlertText"},
      {"Achievements", "ID, PreEarnedDescription, EarnedDescription, FacebookDescription"},
      {"EvilObjectInfo", "ObjectName, GroupName"},
  };
  std::set<std::string> missing;
  for (const auto& c : kCases)
    for (const auto& row : rows(c.columns, c.table))
      for (const std::string& id : row)
        if (!id.empty() && !hasText(id)) missing.insert(std::string(c.table) + ": " + id);
  // The level select names a found collectible's dialogue by its kind.
  for (const auto& row : rows("Type, BaseName", "CollectibleInfo"))
    for (const std::string& id : row[0] == "0"
                                     ? std::vector<std::string>{"NAME_" + row[1], "PERSONALITY_" + row[1]}
                                     : std::vector<std::string>{row[1]})
      if (!hasText(id)) missing.insert("CollectibleInfo: " + id);
  EXPECT_TRUE(missing.empty()) << listed(missing);
}

TEST_F(ShippedContentTest, ChallengesAndBonusLevelsLeadToListedLevels) {
  const auto challenges = rows("ID, LevelName", "VroonChallengeInfo");
  for (const auto& c : challenges)
    EXPECT_EQ(count("LevelInfo", "Filename = '" + c[1] + "'"), 1) << "challenge " << c[0];
  // One bonus level per full row of three challenges.
  EXPECT_GE(count("LevelInfo", "PackName = 'LP_BONUS_VROON' AND IsBonus = 1"), int(challenges.size() / 3));
  EXPECT_GE(challenges.size(), 3u);
  for (const auto& c : rows("BaseName, LevelFile", "CollectibleInfo", "LevelFile <> ''"))
    EXPECT_EQ(count("LevelInfo", "IsBonus = 1 AND Filename = '" + c[1] + "'"), 1) << c[0];
}

TEST_F(ShippedContentTest, EveryTextureARowNamesIsFound) {
  std::set<std::string> missing;
  const struct {
    const char* table;
    const char* columns;
  } kCases[] = {
      {"PowerUpInfo", "IconTexture, CoinTexture"},
      {"CollectibleInfo", "IconTexture, FullTexture"},
      {"HubInfo",
       "TitleTexture_1, MainTexture_1, FrameTexture_1, TitleTexture_2, MainTexture_2, FrameTexture_2"}};
  for (const auto& c : kCases)
    for (const auto& row : rows(c.columns, c.table))
      for (const std::string& name : row)
        if (!name.empty() && !resolves("/Zelvo/Textures/" + name))
          missing.insert(std::string(c.table) + ": " + name);
  // A storyline card shows its picture in the player's language, except in simplified Chinese.
  for (const char* iso : {"en", "zh-Hant"})
    for (const char* who : {"brellow", "grimbo"}) {
      const std::string name = std::string("UI_Character_frame_") + who + "_" + iso + ".png";
      if (!resolves("/Zelvo/Textures/" + name)) missing.insert("HubInfo: " + name);
    }
  EXPECT_TRUE(missing.empty()) << listed(missing);
}

// Every content path written out in a content file: meta files' object definitions, definition
// files' sprites, sprite and animation lists, the sound list, layouts, puppet shows.
TEST_F(ShippedContentTest, EveryFileTheContentNamesIsFound) {
  const std::regex quoted("\"(/(Zelvo|PuppetShows)/[^\"%*<>]+\\.[A-Za-z0-9]+)\"");
  const std::set<std::string> kinds = {".xml",     ".hs",       ".sprite",   ".ps",
                                       ".emitter", ".skeleton", ".imagelist"};
  std::set<std::string> missing;
  size_t named = 0;
  for (const std::string& top : {kContent, kContentRoot + "/PuppetShows"}) {
    for (const auto& entry : fs::recursive_directory_iterator(top)) {
      if (!entry.is_regular_file() || kinds.count(entry.path().extension().string()) == 0) continue;
      const std::string text = readFile(entry.path().string());
      for (auto it = std::sregex_iterator(text.begin(), text.end(), quoted); it != std::sregex_iterator();
           ++it) {
        ++named;
        const std::string path = (*it)[1].str();
        if (!resolves(path))
          missing.insert(path + " in " + fs::relative(entry.path(), kContentRoot).string());
      }
    }
  }
  EXPECT_GT(named, 100u);
  EXPECT_TRUE(missing.empty()) << listed(missing);
}

// An emitter's texture is one file, named with its extension: a bare name is looked up as the
// error texture when it names no atlas entry.
TEST_F(ShippedContentTest, EveryEmitterTextureNamesAFileWithItsExtension) {
  const std::regex texture("<Texture\\s+path=\"([^\"]*)\"");
  std::set<std::string> faults;
  size_t named = 0;
  for (const auto& entry : fs::directory_iterator(kContent + "/Emitters")) {
    if (entry.path().extension() != ".emitter") continue;
    const std::string text = readFile(entry.path().string());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), texture); it != std::sregex_iterator();
         ++it) {
      ++named;
      const std::string path = (*it)[1].str();
      if (fs::path(path).extension().empty() || !resolves(path))
        faults.insert(entry.path().filename().string() + ": " + path);
    }
  }
  EXPECT_GT(named, 0u);
  EXPECT_TRUE(faults.empty()) << listed(faults);
}

// A layout's texture names are taken under the folder its root names.
TEST_F(ShippedContentTest, EveryTextureALayoutNamesIsFound) {
  const std::regex folder("<[A-Za-z]+[^>]*\\btexturePath=\"([^\"]*)\"");
  const std::regex texture("\\btex(BG|Handle|Hilight|Normal|Off|On|Name[0-9]+)(Name)?=\"([^\"]+)\"");
  std::set<std::string> missing;
  size_t named = 0;
  for (const auto& entry : fs::directory_iterator(kContent + "/Data")) {
    if (entry.path().extension() != ".xml") continue;
    const std::string text = readFile(entry.path().string());
    std::smatch root;
    const std::string base = std::regex_search(text, root, folder) ? root[1].str() : std::string();
    for (auto it = std::sregex_iterator(text.begin(), text.end(), texture); it != std::sregex_iterator();
         ++it) {
      ++named;
      const std::string path = base + (*it)[3].str();
      if (!resolves(path)) missing.insert(path + " in " + entry.path().filename().string());
    }
  }
  EXPECT_GT(named, 100u);
  EXPECT_TRUE(missing.empty()) << listed(missing);
}

}  // namespace

namespace {

std::vector<unsigned> codePoints(const std::string& text) {
  std::vector<unsigned> out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const size_t n = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 4;
    unsigned code = n == 1 ? lead : lead & (0x7Fu >> n);
    for (size_t k = 1; k < n && i + k < text.size(); ++k)
      code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(code);
    i += n;
  }
  return out;
}

}  // namespace

// A hub card's star and item marks are shown as stored: each must be one symbol that the plain
// font of every language draws (the star picture is added to all of them), not a keyboard
// character standing in for one.
TEST_F(ShippedContentTest, EveryHubMarkIsASymbolEveryFontDraws) {
  const unsigned kStarPicture = 9734;
  const std::regex glyph("<char id=\"([0-9]+)\"");
  std::map<std::string, std::set<unsigned>> fonts;
  for (const char* font :
       {"LasVegas-42", "Bloc-42", "HeiSeiGothic-26", "KoreanFont", "DFPYuanW9-26", "DFNYuanXBold-26"}) {
    const std::string text = readFile(kContent + "/Fonts/" + font + ".fnt");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), glyph); it != std::sregex_iterator(); ++it)
      fonts[font].insert(unsigned(std::stoul((*it)[1].str())));
    EXPECT_GT(fonts[font].size(), 95u) << font;
  }
  std::set<std::string> faults;
  for (const auto& row : rows("ID, StarCharacter, ItemCharacter", "HubInfo"))
    for (size_t column = 1; column < row.size(); ++column) {
      if (row[column].empty()) continue;
      const std::string where = "HubInfo " + row[0] + ": \"" + row[column] + "\"";
      const std::vector<unsigned> codes = codePoints(row[column]);
      if (codes.size() != 1 || codes[0] < 0x80) {
        faults.insert(where + " is not one symbol");
        continue;
      }
      if (codes[0] == kStarPicture) continue;
      for (const auto& font : fonts)
        if (font.second.count(codes[0]) == 0) faults.insert(where + " has no glyph in " + font.first);
    }
  EXPECT_TRUE(faults.empty()) << listed(faults);
}

// Files the screens name in their code rather than in content, and every frame of every sprite
// file under its animation's texture folder: a missing one shows nothing, or the error texture.
TEST_F(ShippedContentTest, EverySpriteFrameAndFileTheScreensNameIsFound) {
  std::set<std::string> missing;
  for (const char* path : {"/Zelvo/Sprites/ui_earthquake.sprite", "/Zelvo/Movies/Introstory.mp4",
                           "/Zelvo/Movies/1_pack_intro.mp4", "/Zelvo/Movies/1_pack_outro.mp4",
                           "/Zelvo/Movies/vroon_1_pack_intro.mp4", "/Zelvo/Movies/vroon_1_pack_outro.mp4"})
    if (!resolves(path)) missing.insert(path);
  const std::regex animation(
      "<Animation\\b[^>]*\\btextureBasePath=\"([^\"]*)\"[^>]*>([\\s\\S]*?)</Animation>");
  const std::regex frame("<Frame\\b[^>]*\\bname=\"([^\"]+)\"");
  size_t frames = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kContent + "/Sprites")) {
    if (entry.path().extension() != ".sprite") continue;
    const std::string text = readFile(entry.path().string());
    for (auto a = std::sregex_iterator(text.begin(), text.end(), animation); a != std::sregex_iterator();
         ++a) {
      const std::string base = (*a)[1].str(), body = (*a)[2].str();
      for (auto f = std::sregex_iterator(body.begin(), body.end(), frame); f != std::sregex_iterator(); ++f) {
        ++frames;
        if (!resolves(base + (*f)[1].str()))
          missing.insert(base + (*f)[1].str() + " in " + entry.path().filename().string());
      }
    }
  }
  EXPECT_GT(frames, 10u);
  EXPECT_TRUE(missing.empty()) << listed(missing);
}

// A font page must draw nothing where no glyph covers it. The plain fonts are drawn with a
// source factor of one on some screens (the main menu), so their colour may never exceed their
// coverage; the outlined fonts are drawn additively with straight alpha, so only their empty
// texels must be black.
TEST_F(ShippedContentTest, EveryFontPageIsDarkWhereItCoversNothing) {
  const std::regex page("<page id=\"[0-9]+\" file=\"([^\"]+)\"");
  std::set<std::string> faults;
  size_t pages = 0;
  for (const auto& entry : fs::directory_iterator(kContent + "/Fonts")) {
    if (entry.path().extension() != ".fnt") continue;
    const bool outlined = entry.path().stem().string().find("-outline") != std::string::npos;
    const std::string text = readFile(entry.path().string());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), page); it != std::sregex_iterator(); ++it) {
      const std::string file = kContent + "/Fonts/" + (*it)[1].str();
      int w = 0, h = 0, channels = 0;
      unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
      if (pixels == nullptr) {
        faults.insert(file + " does not load");
        continue;
      }
      ++pages;
      size_t bright = 0;
      for (size_t i = 0; i < size_t(w) * h; ++i) {
        const unsigned char* p = pixels + 4 * i;
        const int limit = outlined && p[3] != 0 ? 255 : p[3];
        if (p[0] > limit || p[1] > limit || p[2] > limit) ++bright;
      }
      stbi_image_free(pixels);
      if (bright != 0)
        faults.insert((*it)[1].str() + ": " + std::to_string(bright) +
                      " texels brighter than their coverage");
    }
  }
  EXPECT_GE(pages, 12u);
  EXPECT_TRUE(faults.empty()) << listed(faults);
}

// The collectibles gallery shows each shipped collectible under its chapter's title: IDs 1 to 6
// are the first chapter's, 7 to 12 the second's, and so on; a collectible without a place in the
// layout is left out of the gallery.
TEST_F(ShippedContentTest, EveryCollectibleHasAPlaceUnderItsChaptersTitle) {
  const std::string layout = readFile(kContent + "/Data/SN_Collectibles.xml");
  const std::regex widget("<Widget [^>]*\\bid=\"([0-9]+)\"[^>]*\\bpos=\"[-0-9.]+ ([-0-9.]+)\"");
  std::map<int, float> heights;
  for (auto it = std::sregex_iterator(layout.begin(), layout.end(), widget); it != std::sregex_iterator();
       ++it)
    heights[std::stoi((*it)[1].str())] = std::stof((*it)[2].str());
  ASSERT_EQ(heights.count(300), 1u);
  std::set<std::string> faults;
  for (const auto& row : rows("ID", "CollectibleInfo")) {
    const int id = std::stoi(row[0]);
    const int chapter = 300 + (id - 1) / 6;
    if (heights.count(id) == 0) {
      faults.insert("collectible " + row[0] + " has no place");
      continue;
    }
    if (heights.count(chapter) == 0 || heights[id] <= heights[chapter] ||
        (heights.count(chapter + 1) != 0 && heights[id] >= heights[chapter + 1]))
      faults.insert("collectible " + row[0] + " is not under title " + std::to_string(chapter));
  }
  EXPECT_TRUE(faults.empty()) << listed(faults);
}

// An atlas region answers before a file of the same name, so a picture drawn as its own file under
// a region's name is never shown: no region may shadow a shipped file.
TEST_F(ShippedContentTest, NoAtlasRegionStandsInForAPictureFile) {
  std::set<std::string> shadowed;
  for (const std::string& name : mAtlasNames)
    if (fileExists(name, FileManager::PP_ExactName)) shadowed.insert(name);
  EXPECT_GT(mAtlasNames.size(), 20u);
  EXPECT_TRUE(shadowed.empty()) << listed(shadowed);
}
