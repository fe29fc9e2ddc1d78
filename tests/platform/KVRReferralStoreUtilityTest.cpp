/*
 * Checks the URL helpers and the device snapshot against tables of inputs with exact expected
 * results. The first tests take validation, escaping and query building one at a time; the
 * configuration URL test then checks a whole address made from the facts of phone(). The last test
 * starts from phone() too and overwrites single facts, to show what the snapshot falls back to
 * when one is absent.
 */
#include <gtest/gtest.h>

#include "KVRReferralStoreDeviceInfo.h"
#include "KVRReferralStoreUtility.h"

namespace {

TEST(KVRReferralStoreUtilityTest, ValidateUrlAcceptsTheStoresShapesOnly) {
  struct Case {
    std::string url;
    bool valid;
  };
  const Case cases[] = {
      {"http://example.com", true},
      {"https://store.example.com/mobile-network/v1/", true},
      {"https://example.com/a/b//", true},
      {"https://example.com/page?x=1&y=two words", true},
      {"https://example.com?", true},
      {"https://example.", true},
      {"https://a-b.c-d.example/x1/y-2?q", true},
      {"ftp://example.com", false},
      {"HTTPS://example.com", false},
      {"https://localhost/x", false},
      {"https://example.c0m", false},
      {"https://192.168.0.1/", false},
      {"https://example.com/path_with_underscore", false},
      {"https://example.com//after-slashes", false},
      {"https://example..com", false},
      {"https://example.com:8080/", false},
      {"https://example.com/#top", false},
      {"https://example.com/?line\nbreak", false},
      {"", false},
      {"https://example.com/?" + std::string(4096 - 21, 'q'), true},
      {"https://example.com/?" + std::string(4096 - 20, 'q'), false},
  };
  for (const Case& c : cases) {
    // Cuts the trace to 60 characters, so that a failure among the very long addresses stays
    // readable.
    SCOPED_TRACE(c.url.substr(0, 60));
    EXPECT_EQ(KVRReferralStoreUtility::validateUrl(c.url), c.valid);
  }
}

TEST(KVRReferralStoreUtilityTest, EscapingKeepsReservedCharactersAndEncodesTheRest) {
  // Escaping works on bytes, so the accented letter, two bytes in UTF-8, gives the two escapes
  // %C3%A9.
  const std::pair<std::string, std::string> cases[] = {
      {"plain-Text_1.~", "plain-Text_1.~"},
      {"a&b=c/d?e:f+g", "a&b=c/d?e:f+g"},
      {"two words", "two%20words"},
      {"\"quoted\" <tag>", "%22quoted%22%20%3Ctag%3E"},
      {"100%", "100%25"},
      {"caf\xC3\xA9", "caf%C3%A9"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    EXPECT_EQ(KVRReferralStoreUtility::urlEscapeString(c.first), c.second);
  }
}

TEST(KVRReferralStoreUtilityTest, AQueryAppendsNonEmptyPairsAndNeedsABase) {
  // Pairs come out in key order, a before b, and one with an empty key or an empty value is
  // dropped. The ampersand in 1&c=2 is a reserved character that escaping keeps, so the result
  // reads as if it had a further pair c=2.
  const KVRReferralStoreUtility::Fields fields = {{"b", "x y"}, {"a", "1&c=2"}, {"empty", ""}, {"", "lost"}};
  EXPECT_EQ(KVRReferralStoreUtility::appendQueryToURL("https://h.example/p?", fields),
            "https://h.example/p?&a=1&c=2&b=x%20y");
  EXPECT_EQ(KVRReferralStoreUtility::appendQueryToURL("", fields), "");
  EXPECT_EQ(KVRReferralStoreUtility::appendQueryToURL("https://h.example/p", {}), "https://h.example/p");
}

// The height has a fraction: 568.4 has to appear as view_height=568 in the configuration URL.
KVRReferralStoreDeviceInfo::Facts phone(double scale) {
  KVRReferralStoreDeviceInfo::Facts facts;
  facts.model = "Desktop";
  facts.systemVersion = "6.1";
  facts.systemName = "Linux";
  facts.preferredLanguages = {"fr"};
  facts.countryCode = "CA";
  facts.hasScreenScale = true;
  facts.screenScale = scale;
  facts.hasScreen = true;
  facts.screenWidth = 320;
  facts.screenHeight = 568.4f;
  return facts;
}

TEST(KVRReferralStoreUtilityTest, TheConfigurationUrlCarriesTheDeviceAndThePlayer) {
  struct Case {
    const char* userId;
    const char* appId;
    double scale;
    const char* expected;
  };
  // A scale of 2.0 gives a ratio of 2, but 3.0 gives 1. An empty player id leaves tressik_id out
  // altogether, while an empty app id is replaced by the bundle identifier passed last.
  const Case cases[] = {
      {"kvx_user_id", "com.maker.game", 2.0,
       "https://api.example/config?&device_pixel_ratio=2&locale=fr-CA&product_id=com.maker.game"
       "&referralstore_version=1.1.0&tressik_id=kvx_user_id&view_height=568&view_width=320"},
      {"", "", 3.0,
       "https://api.example/config?&device_pixel_ratio=1&locale=fr-CA&product_id=zelvo.bundle"
       "&referralstore_version=1.1.0&view_height=568&view_width=320"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(KVRReferralStoreUtility::generateUrlForGcsUrl("https://api.example/config", c.userId, c.appId,
                                                            phone(c.scale), "zelvo.bundle"),
              c.expected);
  }
}

TEST(KVRReferralStoreDeviceInfoTest, TheSnapshotFollowsThePlatformsFacts) {
  struct Case {
    std::vector<std::string> languages;
    const char* country;
    bool hasScale;
    double scale;
    bool hasScreen;
    const char* language;
    int ratio;
    float width;
  };
  // The first preferred language is joined to the country with a hyphen, so fr, en and CA give
  // fr-CA. If the list or the country is empty, the result is en_US with an underscore, even for
  // the language es. In the third case the scale is 2.0 but its flag is off, so the ratio is 1;
  // without a screen the width is 0 despite the 320 in the facts.
  const Case cases[] = {
      {{"fr", "en"}, "CA", true, 2.0, true, "fr-CA", 2, 320},
      {{"de"}, "DE", true, 3.0, true, "de-DE", 1, 320},
      {{"de"}, "DE", false, 2.0, false, "de-DE", 1, 0},
      {{}, "US", true, 1.0, true, "en_US", 1, 320},
      {{"es"}, "", true, 1.0, true, "en_US", 1, 320},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    KVRReferralStoreDeviceInfo::Facts facts = phone(c.scale);
    facts.preferredLanguages = c.languages;
    facts.countryCode = c.country;
    facts.hasScreenScale = c.hasScale;
    facts.hasScreen = c.hasScreen;
    const KVRReferralStoreDeviceInfo info = KVRReferralStoreDeviceInfo::deviceInfo(facts);
    EXPECT_EQ(info.language(), c.language);
    EXPECT_EQ(info.pixelDensityRatio(), c.ratio);
    EXPECT_EQ(info.viewDimension().width, c.width);
    EXPECT_EQ(info.deviceType(), "Desktop");
    EXPECT_EQ(info.systemName(), "Linux");
    EXPECT_EQ(info.systemVersion(), "6.1");
  }
}

}  // namespace
