/*
 * Turns a tab-separated text table into one dictionary per language and answers lookups from it. A
 * load notes the wanted languages, asks the file manager for the file, and parses the bytes when
 * the read callback arrives. The tables, the current language and the list of wanted languages are
 * static and shared by all callers. That list has to survive from the request to the callback, so
 * one load should finish before the next begins. Lookups that find nothing return the key with a
 * marker, which makes gaps visible on screen.
 */
#include "Text/TextManager.h"

#include "Containers/Callback.h"
#include "Containers/SharedPtr.h"
#include "IO/FileManager.h"
#include "Utilities/Logger.h"
#include "Utilities/PropertyList.h"
#include "Utilities/StringHelper.h"

namespace Orvane {

std::map<Language, std::map<std::string, std::string> > TextManager::mDictionary;
std::map<Language, std::map<std::string, TextManager::SubtitleInfo> > TextManager::mSubtitles;
Language TextManager::mCurrentLanguage = ENGLISH_NTSC;
std::vector<Language> TextManager::mLanguagesToLoad;

namespace {

const char* kTextManagerTag = "Orvane";
// The file manager keeps a pointer to a request's userData until the read completes.
const PropertyList kNoUserData;

struct LanguageNames {
  const char* display;
  const char* accepted[4];  // lower case, null-terminated list
  const char* iso;
  const char* isoCountry;
  const char* deviceCode;  // null: no device code maps to it
};

// Indexed by Language value; the last entry is UNKNOWN_LANGUAGE.
const LanguageNames kLanguages[] = {
    {"ENGLISH_NTSC", {"text_string", "dialogue", "english_ntsc", "english"}, "en", "en_US", nullptr},
    {"ENGLISH_PAL", {"english_pal"}, "en", "en_US", nullptr},
    {"FRENCH_NTSC", {"french_ntsc", "french"}, "fr", "fr_FR", "fr"},
    {"FRENCH_PAL", {"french_pal"}, "fr", "fr_FR", nullptr},
    {"ITALIAN", {"italian"}, "it", "it_IT", "it"},
    {"GERMAN", {"german"}, "de", "de_DE", "de"},
    {"SPANISH_NTSC", {"spanish_ntsc", "spanish"}, "es", "es_ES", "es"},
    {"CASTILIANSPANISH", {"spanish_pal", "castilianspanish"}, "es-sp", "es_ES", "es-sp"},
    {"AMERICAN", {"american"}, "en", "en_US", nullptr},
    {"JAPANESE", {"japanese"}, "ja", "ja_JP", "ja"},
    {"KOREAN", {"korean"}, "ko", "ko_KR", "ko"},
    {"CHINESE - SIMPLIFIED", {"chinesesimple", "chinese - simplified"}, "zh-Hans", "zh_CN", "zh-hans"},
    {"CHINESE - TRADITIONAL", {"chinesetraditional", "chinese - traditional"}, "zh-Hant", "zh_TW", "zh-hant"},
    {"RUSSIAN", {"russian"}, "ru", "ru_RU", "ru"},
    {"DUTCH", {"dutch"}, "nl", "nl_NL", "nl"},
    {"CZECH", {"czech"}, "cs", "cs_CZ", "cs"},
    {"POLISH", {"polish"}, "pl", "pl_PL", "pl"},
    {"PORTUGUESE_BRAZILIAN", {"brazilianportuguese", "portuguese_brazilian"}, "pt", "pt_BR", "pt"},
    {"UNKNOWN LANGUAGE", {nullptr}, "en", "en-US", nullptr},
};
// Ties the table to the enum: a language added before UNKNOWN_LANGUAGE needs a row at the same
// position in kLanguages.
const int kKnownLanguageCount = UNKNOWN_LANGUAGE;

// Values outside the known range, negative ones included, share the last row, so the getters built
// on this do not index past the table.
const LanguageNames& namesOf(Language language) {
  const int index = static_cast<int>(language);
  return kLanguages[index >= 0 && index < kKnownLanguageCount ? index : UNKNOWN_LANGUAGE];
}

// Strips line breaks at the front only: "\nHELLO" becomes "HELLO", and breaks inside a text stay.
// A text of nothing but line breaks becomes empty.
std::string withoutLeadingLineBreaks(const std::string& text) {
  const size_t start = text.find_first_not_of("\r\n");
  return start == std::string::npos ? std::string() : text.substr(start);
}

bool contains(const std::vector<Language>& languages, Language language) {
  for (size_t i = 0; i < languages.size(); ++i) {
    if (languages[i] == language) return true;
  }
  return false;
}

}  // namespace

// An empty list asks for every column. Loading one language also makes it the current one, as the
// end of _loadScriptFromBuffer shows.
void TextManager::loadScriptFromTSV(std::string path, std::vector<Language>& languages) {
  mLanguagesToLoad = languages;
  FileManager::getInstancePtr()->readFile(path, SharedPtr<Callback>(new Callback(&_scriptReadCallback)),
                                          kNoUserData, FileManager::PP_TryPlatformTags);
}

// This callback owns the buffer and frees it whether or not the read succeeded, so the parser must
// copy whatever it keeps.
void TextManager::_scriptReadCallback(void* data) {
  FileManager::ReadFileCallbackParameters* params =
      static_cast<FileManager::ReadFileCallbackParameters*>(data);
  if (params->result == FileManager::kReadFound && params->buffer) {
    _loadScriptFromBuffer(params->buffer, params->length);
  } else {
    mLanguagesToLoad.clear();
  }
  delete[] params->buffer;
  // Leaves no pointer to the freed buffer in the record.
  params->buffer = nullptr;
}

// The header ends at a line break, but every body cell ends with a tab, the last one of a row
// included. The line break after a row thus lands at the front of the next key. With the columns
// TEXT_ID, english and french, "HI\tHello\tSalut\t\nBYE\t" stores two texts under HI, and then
// "\nBYE" is read as the key BYE.
void TextManager::_loadScriptFromBuffer(const char* data, size_t length) {
  size_t headerEnd = 0;
  while (headerEnd < length && data[headerEnd] != '\r' && data[headerEnd] != '\n') ++headerEnd;
  std::string header(data, headerEnd);
  // A UTF-8 byte order mark would otherwise be part of the first cell and fail the TEXT_ID test.
  if (header.find("\xEF\xBB\xBF") != std::string::npos) header.erase(0, 3);

  const std::vector<std::string> cells = StringHelper::split(header, '\t');
  if (cells.empty() || cells[0] != "TEXT_ID") {
    Logger::printf(kTextManagerTag, Logger::ERROR,
                   "text table refused: its first header cell is not TEXT_ID\n");
    mLanguagesToLoad.clear();
    return;
  }
  const size_t columnCount = cells.size();
  // Column 0 holds the keys and keeps the unknown value. Columns with an unrecognised header all
  // map to UNKNOWN_LANGUAGE, so with an empty wanted list they share one dictionary and the
  // rightmost text wins.
  std::vector<Language> columns(columnCount, UNKNOWN_LANGUAGE);
  Logger::printf(kTextManagerTag, Logger::DEBUG, "===PARSED COLUMNS===\n");
  for (size_t i = 1; i < columnCount; ++i) {
    Language language = UNKNOWN_LANGUAGE;
    if (!stringToLanguage(cells[i], language)) language = UNKNOWN_LANGUAGE;
    columns[i] = language;
    Logger::printf(kTextManagerTag, Logger::DEBUG, "column [%d] is %s\n", static_cast<int>(i),
                   languageToString(language).c_str());
  }
  Logger::printf(kTextManagerTag, Logger::DEBUG, "====================\n");

  // Steps over one character of the header's line break. After "\r\n" the "\n" is still left, and
  // it is stripped from the first key.
  const size_t bodyStart = headerEnd < length ? headerEnd + 1 : length;
  size_t column = 0;
  std::string cell;
  std::string key;
  bool firstKey = true;
  bool warnedMisaligned = false;
  for (size_t i = bodyStart; i < length; ++i) {
    const char byte = data[i];
    // Dropping carriage returns everywhere makes "\r\n" and "\n" tables read alike.
    if (byte == '\r') continue;
    if (byte != '\t') {
      cell += byte;
      continue;
    }
    if (column == 0) {
      // Every row but the first starts after the line break that follows the previous row's
      // last tab; a key without one means some row had the wrong number of cells.
      if (!firstKey && (cell.empty() || cell[0] != '\n') && !warnedMisaligned) {
        Logger::printf(kTextManagerTag, Logger::WARN,
                       "text table row with the wrong number of cells before key \"%s\"\n",
                       withoutLeadingLineBreaks(cell).c_str());
        // One warning per table; parsing carries on with the cells as they fall.
        warnedMisaligned = true;
      }
      firstKey = false;
      key = withoutLeadingLineBreaks(cell);
    } else if (mLanguagesToLoad.empty() || contains(mLanguagesToLoad, columns[column])) {
      const std::string text = withoutLeadingLineBreaks(cell);
      // Nothing here empties the dictionary, so loads add up and a repeated key takes the latest
      // text.
      mDictionary[columns[column]][key] = text;
      Logger::printf(kTextManagerTag, Logger::DEBUG, "Inserted \"%s\" into %s at key %s\n", text.c_str(),
                     languageToString(columns[column]).c_str(), key.c_str());
    }
    // The column is counted by tabs, not by line breaks: with 3 columns it runs 0, 1, 2, 0.
    column = column + 1 == columnCount ? 0 : column + 1;
    cell.clear();
  }
  // Line breaks after the last tab are the normal end of a table; anything else is a cell that was
  // never closed and so never stored.
  if (cell.find_first_not_of("\n") != std::string::npos) {
    Logger::printf(kTextManagerTag, Logger::WARN, "text table ends without a tab: \"%s\" is dropped\n",
                   cell.c_str());
  }

  // Several languages, an empty list or a table without a body leave the current language as it
  // was.
  if (mLanguagesToLoad.size() == 1 && bodyStart < length) mCurrentLanguage = mLanguagesToLoad[0];
  mLanguagesToLoad.clear();
}

// The marker tells what was missing: "HI*L*" when the language has no table, "HI*S*" when the
// table lacks the key. An empty key gives an empty text without a marker.
std::string TextManager::getString(std::string key, Language language) {
  if (key.empty()) return std::string();
  std::map<Language, std::map<std::string, std::string> >::const_iterator table = mDictionary.find(language);
  if (table == mDictionary.end()) return key + "*L*";
  std::map<std::string, std::string>::const_iterator entry = table->second.find(key);
  if (entry == table->second.end()) return key + "*S*";
  return entry->second;
}

std::string TextManager::getString(std::string key) {
  return getString(key, mCurrentLanguage);
}

// Uses the same markers as getString and puts them in the speaker as well. An empty key gives a
// default SubtitleInfo.
TextManager::SubtitleInfo TextManager::getSubtitle(std::string key, Language language) {
  SubtitleInfo info;
  if (key.empty()) return info;
  std::map<Language, std::map<std::string, SubtitleInfo> >::const_iterator table = mSubtitles.find(language);
  if (table == mSubtitles.end()) {
    info.text = key + "*L*";
    info.speaker = "ERR *L*";
    return info;
  }
  std::map<std::string, SubtitleInfo>::const_iterator entry = table->second.find(key);
  if (entry == table->second.end()) {
    info.text = key + "*S*";
    info.speaker = "ERR *S*";
    return info;
  }
  return entry->second;
}

TextManager::SubtitleInfo TextManager::getSubtitle(std::string key) {
  return getSubtitle(key, mCurrentLanguage);
}

// Lets a caller tell a real subtitle from the marker text that getSubtitle returns for a missing
// one.
bool TextManager::subtitleExists(std::string key, Language language) {
  if (key.empty()) return false;
  std::map<Language, std::map<std::string, SubtitleInfo> >::const_iterator table = mSubtitles.find(language);
  return table != mSubtitles.end() && table->second.count(key) != 0;
}

bool TextManager::subtitleExists(std::string key) {
  return subtitleExists(key, mCurrentLanguage);
}

// Ignores case, so "French" gives FRENCH_NTSC. The output is written on failure too, as
// UNKNOWN_LANGUAGE.
bool TextManager::stringToLanguage(std::string name, Language& out) {
  const std::string lower = StringHelper::toLower(name);
  for (int i = 0; i < kKnownLanguageCount; ++i) {
    // The limit of 4 is needed besides the null test, because the ENGLISH_NTSC row fills all four
    // places and has no closing null.
    for (int j = 0; j < 4 && kLanguages[i].accepted[j]; ++j) {
      if (lower == kLanguages[i].accepted[j]) {
        out = static_cast<Language>(i);
        return true;
      }
    }
  }
  out = UNKNOWN_LANGUAGE;
  return false;
}

std::string TextManager::languageToString(Language language) {
  return namesOf(language).display;
}

// The whole code has to match apart from case: "fr" gives FRENCH_NTSC, while "fr-CA" falls through
// to English. English codes reach their result through that same fallback, as no row lists one.
Language TextManager::CountryInfoToLanguage(std::string deviceCode) {
  const std::string lower = StringHelper::toLower(deviceCode);
  for (int i = 0; i < kKnownLanguageCount; ++i) {
    if (kLanguages[i].deviceCode && lower == kLanguages[i].deviceCode) return static_cast<Language>(i);
  }
  return ENGLISH_NTSC;
}

std::string TextManager::getISOCodeForLanguage(Language language) {
  return namesOf(language).iso;
}

std::string TextManager::getISOCodeForCurrentLanguage() {
  return getISOCodeForLanguage(mCurrentLanguage);
}

std::string TextManager::getISOLanguageCountryCodeForLanguage(Language language) {
  return namesOf(language).isoCountry;
}

std::string TextManager::getISOLanguageCountryCodeForCurrentLanguage() {
  return getISOLanguageCountryCodeForLanguage(mCurrentLanguage);
}

}  // namespace Orvane
