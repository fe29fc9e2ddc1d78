// The external pages the game opens by number ("URLName" of its open-link request): which
// address is tried first and which one serves when the first cannot be opened. The addresses
// are settings of the build; a message only ever picks a row.
#pragma once

#include <string>

#include "Text/Language.h"

namespace ZelvoPlatform {

class NamedLinks {
public:
  enum Address {
    URL_SOCIAL_PAGE_RU,
    URL_SOCIAL_PAGE_APP,
    URL_SOCIAL_PAGE_WEB,
    URL_MICROBLOG_APP,
    URL_MICROBLOG_WEB,
    URL_WEIBO_PAGE,
    URL_GIFT,
    URL_RATE,
    URL_TERMS,
    URL_PRIVACY,
    URL_SUPPORT,
    URL_HOME,
    URL_COUNT
  };

  static NamedLinks fromBuild();

  // The row of number for the text language: fallback is empty when the row has none. False
  // when no row has that number.
  bool linksFor(int number, Orvane::Language language, std::string& first, std::string& fallback) const;

  std::string mAddresses[URL_COUNT];
};

}  // namespace ZelvoPlatform
