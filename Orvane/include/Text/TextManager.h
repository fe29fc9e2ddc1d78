// TextManager: the per-language string tables, loaded from tab-separated text files (one key
// column, one column per language), and the conversions between Language values, their names,
// device language codes and ISO codes. A static class; the tables live for the whole run.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "Text/Language.h"

namespace Orvane {

class TextManager {
public:
  struct SubtitleInfo {
    std::string text;
    std::string speaker;
  };

  // Reads the table through the file manager; an empty filter loads every column.
  static void loadScriptFromTSV(std::string path, std::vector<Language>& languages);

  static std::string getString(std::string key, Language language);
  static std::string getString(std::string key);
  static SubtitleInfo getSubtitle(std::string key, Language language);
  static SubtitleInfo getSubtitle(std::string key);
  static bool subtitleExists(std::string key, Language language);
  static bool subtitleExists(std::string key);

  static bool stringToLanguage(std::string name, Language& out);
  static std::string languageToString(Language language);
  static Language CountryInfoToLanguage(std::string deviceCode);
  static std::string getISOCodeForLanguage(Language language);
  static std::string getISOCodeForCurrentLanguage();
  static std::string getISOLanguageCountryCodeForLanguage(Language language);
  static std::string getISOLanguageCountryCodeForCurrentLanguage();

  // Fills the tables from a table file's bytes with the filter in mLanguagesToLoad, then
  // empties the filter. The read callback calls it; so do tests and the fuzz target.
  static void _loadScriptFromBuffer(const char* data, size_t length);

  static std::map<Language, std::map<std::string, std::string> > mDictionary;
  static std::map<Language, std::map<std::string, SubtitleInfo> > mSubtitles;
  static Language mCurrentLanguage;
  static std::vector<Language> mLanguagesToLoad;

private:
  static void _scriptReadCallback(void* data);
};

}  // namespace Orvane
