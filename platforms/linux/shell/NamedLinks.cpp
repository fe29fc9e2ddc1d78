/*
 * Turns a link number into one or two addresses: fromBuild fills mAddresses from the build's
 * macros, and linksFor picks a row of indexes into that array.
 */
#include "shell/NamedLinks.h"

#include "LinkSettings.h"

namespace ZelvoPlatform {

namespace {

const int kNone = -1;

struct LinkRow {
  int first;
  int fallback;
};

// Rows 1 to 8; row 0 depends on the language.
const LinkRow kRows[] = {
    {NamedLinks::URL_SOCIAL_PAGE_APP, NamedLinks::URL_SOCIAL_PAGE_WEB},
    {NamedLinks::URL_MICROBLOG_APP, NamedLinks::URL_MICROBLOG_WEB},
    {NamedLinks::URL_WEIBO_PAGE, kNone},
    {NamedLinks::URL_GIFT, kNone},
    {NamedLinks::URL_RATE, kNone},
    {NamedLinks::URL_TERMS, kNone},
    {NamedLinks::URL_PRIVACY, kNone},
    {NamedLinks::URL_SUPPORT, kNone},
    {NamedLinks::URL_HOME, kNone},
};
const int kRowCount = static_cast<int>(sizeof kRows / sizeof kRows[0]);

}  // namespace

NamedLinks NamedLinks::fromBuild() {
  NamedLinks links;
  // The order must match the Address enum, because position is the only link between the two. A
  // missing entry would leave a null pointer at the end, which a std::string cannot be assigned
  // from.
  const char* const addresses[URL_COUNT] = {
      ZELVO_URL_SOCIAL_PAGE_RU,
      ZELVO_URL_SOCIAL_PAGE_APP,
      ZELVO_URL_SOCIAL_PAGE_WEB,
      ZELVO_URL_MICROBLOG_APP,
      ZELVO_URL_MICROBLOG_WEB,
      ZELVO_URL_WEIBO_PAGE,
      ZELVO_URL_GIFT,
      ZELVO_URL_RATE,
      ZELVO_URL_TERMS,
      ZELVO_URL_PRIVACY,
      ZELVO_URL_SUPPORT,
      ZELVO_URL_HOME,
  };
  for (int i = 0; i < URL_COUNT; ++i) links.mAddresses[i] = addresses[i];
  return links;
}

bool NamedLinks::linksFor(int number, Orvane::Language language, std::string& first,
                          std::string& fallback) const {
  // With nine rows, 0 to 8 pass; otherwise both outputs stay as they were.
  if (number < 0 || number >= kRowCount) return false;
  LinkRow row = kRows[number];
  // row is a copy, so the Russian page replaces row 0 for this call only, and comes without a
  // fallback.
  if (number == 0 && language == Orvane::RUSSIAN) row = LinkRow{URL_SOCIAL_PAGE_RU, kNone};
  first = mAddresses[row.first];
  fallback = row.fallback == kNone ? std::string() : mAddresses[row.fallback];
  return true;
}

}  // namespace ZelvoPlatform
