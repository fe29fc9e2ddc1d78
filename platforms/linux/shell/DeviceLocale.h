// The device's preferred language and locale, from the process environment: LANGUAGE (its first
// entry), else LC_ALL, LC_MESSAGES, LANG. The language is the code the text manager converts
// ("en", "fr", "zh-Hans", "zh-Hant", ...); the locale is its language_REGION ("es_MX").
#pragma once

#include <functional>
#include <string>

namespace ZelvoPlatform {

struct DeviceLocale {
  std::string language = "en";
  std::string localeIdentifier = "en";

  // lookup answers like getenv (null: not set). A value that is not language[_REGION][.codeset]
  // [@modifier] is skipped with one logged line; "C" and "POSIX" are English.
  static DeviceLocale fromEnvironment(const std::function<const char*(const char*)>& lookup);
  static DeviceLocale fromProcessEnvironment();
};

}  // namespace ZelvoPlatform
