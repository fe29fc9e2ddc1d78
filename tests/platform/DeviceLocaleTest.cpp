/*
 * Feeds made-up environments to DeviceLocale::fromEnvironment and compares the language and locale
 * identifier that come back. Each row of the table goes through localeOf, which wraps a map as the
 * lookup function, so the test sets no real environment variable.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "shell/DeviceLocale.h"

namespace {

using ZelvoPlatform::DeviceLocale;

DeviceLocale localeOf(const std::map<std::string, std::string>& environment) {
  return DeviceLocale::fromEnvironment([&](const char* name) -> const char* {
    // An absent name gives nullptr, as getenv does, while a variable set to "" gives an empty
    // string.
    const auto found = environment.find(name);
    return found == environment.end() ? nullptr : found->second.c_str();
  });
}

TEST(DeviceLocale, LanguageAndLocaleFromTheFirstUsableVariable) {
  const std::string huge(10 * 1024, 'a');
  struct Case {
    std::map<std::string, std::string> environment;
    const char* language;
    const char* locale;
  };
  // "C" and "POSIX" settle the search as English: LC_ALL=POSIX wins over LANG=fr_FR. In a LANGUAGE
  // list the first entry counts, so ":de" is passed over and LC_MESSAGES decides.
  const Case cases[] = {
      {{}, "en", "en"},
      {{{"LANG", ""}}, "en", "en"},
      {{{"LANG", "C"}}, "en", "en"},
      {{{"LANG", "C.UTF-8"}}, "en", "en"},
      {{{"LC_ALL", "POSIX"}, {"LANG", "fr_FR"}}, "en", "en"},
      {{{"LANG", "es_ES.UTF-8"}}, "es", "es_ES"},
      {{{"LANG", "es_MX.UTF-8@euro"}}, "es", "es_MX"},
      {{{"LANG", "zh_CN.UTF-8"}}, "zh-Hans", "zh_CN"},
      {{{"LANG", "zh"}}, "zh-Hans", "zh"},
      {{{"LANG", "zh_TW"}}, "zh-Hant", "zh_TW"},
      {{{"LANG", "zh_HK.UTF-8"}}, "zh-Hant", "zh_HK"},
      {{{"LANG", "pt_BR"}}, "pt", "pt_BR"},
      {{{"LANGUAGE", "fr_CA:en"}, {"LANG", "de_DE"}}, "fr", "fr_CA"},
      {{{"LANGUAGE", ":de"}, {"LC_MESSAGES", "it_IT"}}, "it", "it_IT"},
      {{{"LC_ALL", "ja_JP"}, {"LC_MESSAGES", "ko_KR"}, {"LANG", "de_DE"}}, "ja", "ja_JP"},
      {{{"LC_MESSAGES", "ko_KR"}, {"LANG", "de_DE"}}, "ko", "ko_KR"},
      // Values that are no locale name fall through to the next variable, then to English.
      {{{"LC_ALL", huge}, {"LANG", "ru_RU"}}, "ru", "ru_RU"},
      {{{"LANG", huge}}, "en", "en"},
      {{{"LANG", "../../etc"}}, "en", "en"},
      {{{"LANG", "e1_XX"}}, "en", "en"},
      {{{"LANG", "es_E$"}}, "en", "en"},
  };
  for (const Case& c : cases) {
    const DeviceLocale locale = localeOf(c.environment);
    // The trace shows the expected language, which tells apart just some of the rows.
    SCOPED_TRACE(c.language);
    EXPECT_EQ(locale.language, c.language);
    EXPECT_EQ(locale.localeIdentifier, c.locale);
  }
}

}  // namespace
