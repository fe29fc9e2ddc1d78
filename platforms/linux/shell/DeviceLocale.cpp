/*
 * Works out the user's language and locale identifier from the environment. The variables are
 * tried in a fixed order, and the first one that settles the matter wins; empty or malformed ones
 * are passed over. The lookup is a parameter, so the same rules can run on values other than the
 * process's own. If nothing fits, the result is a default DeviceLocale.
 */
#include "shell/DeviceLocale.h"

#include <cstdlib>
#include <cstring>

#include "Utilities/Logger.h"

namespace ZelvoPlatform {

namespace {

const size_t kMaxValueLength = 64;

bool allOf(const std::string& text, int (*test)(int)) {
  for (const char c : text) {
    if (!test(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string changeCase(std::string text, int (*to)(int)) {
  for (char& c : text) c = static_cast<char>(to(static_cast<unsigned char>(c)));
  return text;
}

// "es_MX.UTF-8@euro" -> language "es", region "MX"; false when it is no locale name.
bool parseLocaleName(const std::string& value, std::string& language, std::string& region) {
  const std::string name = value.substr(0, value.find_first_of(".@"));
  const size_t underscore = name.find('_');
  language = changeCase(name.substr(0, underscore), ::tolower);
  region =
      underscore == std::string::npos ? std::string() : changeCase(name.substr(underscore + 1), ::toupper);
  // Checked after the case change, so "ES_mx" is accepted as "es" and "MX".
  if (language.size() < 2 || language.size() > 3 || !allOf(language, ::isalpha)) return false;
  if (underscore == std::string::npos) return true;
  // A region is two letters or three digits, as in "es_419". A trailing underscore leaves it empty
  // and fails.
  return (region.size() == 2 && allOf(region, ::isalpha)) || (region.size() == 3 && allOf(region, ::isdigit));
}

// Chinese is told apart by script, not region: "zh_TW" gives "zh-Hant", while "zh_CN" and a bare
// "zh" give "zh-Hans".
std::string languageCode(const std::string& language, const std::string& region) {
  if (language != "zh") return language;
  return region == "TW" || region == "HK" || region == "MO" ? "zh-Hant" : "zh-Hans";
}

}  // namespace

DeviceLocale DeviceLocale::fromEnvironment(const std::function<const char*(const char*)>& lookup) {
  static const char* const kVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  DeviceLocale locale;
  for (const char* variable : kVariables) {
    const char* raw = lookup(variable);
    if (raw == nullptr || *raw == '\0') continue;
    // Copies at most one character over the limit, enough for the length test below to notice an
    // overlong value without reading all of it.
    std::string value(raw, strnlen(raw, kMaxValueLength + 1));
    // LANGUAGE may be a list such as "es:en", of which the first entry is used. Cutting before the
    // length test lets a long list with a short first entry pass.
    if (variable == kVariables[0]) value = value.substr(0, value.find(':'));
    if (value.empty()) continue;
    const std::string name = value.substr(0, value.find_first_of(".@"));
    // "C" and "POSIX" are a deliberate choice of no locale, so the search stops here instead of
    // trying later variables.
    if (name == "C" || name == "POSIX") return locale;
    std::string language, region;
    if (value.size() > kMaxValueLength || !parseLocaleName(value, language, region)) {
      Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "%s is not a locale name; ignored\n", variable);
      continue;
    }
    locale.language = languageCode(language, region);
    // Uses the plain language code, so "zh_TW" stays "zh_TW" here although the language is
    // "zh-Hant".
    locale.localeIdentifier = region.empty() ? language : language + "_" + region;
    return locale;
  }
  return locale;
}

DeviceLocale DeviceLocale::fromProcessEnvironment() {
  return fromEnvironment([](const char* name) { return static_cast<const char*>(std::getenv(name)); });
}

}  // namespace ZelvoPlatform
