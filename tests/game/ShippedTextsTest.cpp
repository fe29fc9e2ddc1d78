// The shipped layouts and the text table agree: every text id a widget shows has a row, and every
// row has a text in each of the table's languages, so no screen shows a raw id.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Utilities/StringHelper.h"

namespace {

const std::string kShippedTextsContent = std::string(ZELVO_BUILD_CONTENT_DIR) + "/Zelvo";

std::string shippedTextsReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Text id to its texts, in the header's language order.
std::map<std::string, std::vector<std::string>> readTable(std::vector<std::string>& languages) {
  std::map<std::string, std::vector<std::string>> rows;
  std::istringstream lines(shippedTextsReadFile(kShippedTextsContent + "/Script/QS.txt"));
  std::string line;
  bool header = true;
  while (std::getline(lines, line)) {
    std::vector<std::string> cells = Orvane::StringHelper::split(Orvane::StringHelper::cleanLineEnding(line), '\t');
    if (cells.empty()) continue;
    const std::string id = cells[0];
    cells.erase(cells.begin());
    if (header) {
      languages = cells;
      header = false;
    } else {
      rows[id] = cells;
    }
  }
  return rows;
}

TEST(ShippedTextsTest, EveryTextIdOfALayoutHasATextInEveryLanguage) {
  std::vector<std::string> languages;
  const auto rows = readTable(languages);
  ASSERT_EQ(languages.size(), 3u);

  for (const auto& row : rows) {
    SCOPED_TRACE(row.first);
    ASSERT_GE(row.second.size(), languages.size());
    for (size_t i = 0; i < languages.size(); ++i) EXPECT_FALSE(row.second[i].empty()) << languages[i];
  }

  // Ids are upper case with digits and underscores; anything else is shown as it stands.
  const std::regex textAttribute("\\btext=\"([A-Z][A-Z0-9_]+)\"");
  std::set<std::string> missing;
  size_t layouts = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kShippedTextsContent + "/Data")) {
    if (entry.path().extension() != ".xml") continue;
    ++layouts;
    const std::string text = shippedTextsReadFile(entry.path().string());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), textAttribute); it != std::sregex_iterator();
         ++it)
      if (rows.count((*it)[1].str()) == 0) missing.insert((*it)[1].str() + " in " + entry.path().filename().string());
  }
  EXPECT_GT(layouts, 0u);
  EXPECT_TRUE(missing.empty()) << [&] {
    std::string all;
    for (const std::string& id : missing) all += id + "\n";
    return all;
  }();
}

// The power-up overlay's tutorial and the in-level tip name the power-up as its row in the overlay
// does, in every language, so the player finds what the text tells them to take.
TEST(ShippedTextsTest, ThePowerUpTutorialNamesThePowerUpOfItsRow) {
  std::vector<std::string> languages;
  const auto rows = readTable(languages);
  const struct {
    const char* text;
    const char* name;
  } cases[] = {{"POWERUP_SECOND_TAP", "PT_METALLIC_NAME"},
               {"POWERUP_THIRD_TAP", "PT_METALLIC_NAME"},
               {"POWERUPTIPS_AVAILABLE", "PT_METALLIC_NAME"}};
  const auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.text);
    ASSERT_EQ(rows.count(entry.text), 1u);
    ASSERT_EQ(rows.count(entry.name), 1u);
    for (size_t i = 0; i < languages.size(); ++i)
      EXPECT_NE(lower(rows.at(entry.text)[i]).find(lower(rows.at(entry.name)[i])), std::string::npos)
          << languages[i] << ": \"" << rows.at(entry.text)[i] << "\" does not name \"" << rows.at(entry.name)[i]
          << "\"";
  }
}

}  // namespace
