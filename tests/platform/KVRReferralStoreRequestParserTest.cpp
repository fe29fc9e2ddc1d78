/*
 * Runs analytics links through analyticsDataDict and compares the returned map with the expected
 * fields, where an empty map stands for a link that yields nothing.
 */
#include <gtest/gtest.h>

#include "KVRReferralStoreRequestParser.h"

namespace {

TEST(KVRReferralStoreRequestParserTest, AnalyticsLinksGiveTheirFieldsOrNothing) {
  typedef KVRReferralStoreRequestParser::Fields Fields;
  struct Case {
    const char* url;
    Fields fields;
  };
  // Text is decoded before it is split, so message=a%26b%3Dc becomes the two pairs message=a and
  // b=c, yet Free%20Game comes back encoded. Keys are lowercased and a repeated key keeps its last
  // value. A bad url value or a broken percent sequence empties the whole result, while a part
  // without an equals sign is merely skipped.
  const Case cases[] = {
      {"kvxanalytics://tap?Creative=Banner&offer=Free%20Game",
       {{"creative", "Banner"}, {"offer", "Free%20Game"}}},
      {"kvxanalytics://tap?type=A&type=B", {{"type", "B"}}},
      {"kvxanalytics://tap?url=https://shop.example/app&creative=x",
       {{"url", "https://shop.example/app"}, {"creative", "x"}}},
      {"kvxanalytics://tap?url=not-a-url&creative=x", {}},
      {"kvxanalytics://tap?creative=x&URL=javascript:alert(1)", {}},
      {"kvxanalytics://tap?https%3A%2F%2Fshop.example%2Fapp", {}},
      {"kvxanalytics://tap?flag&creative=kept", {{"creative", "kept"}}},
      {"kvxanalytics://tap?message=a%26b%3Dc", {{"message", "a"}, {"b", "c"}}},
      {"kvxanalytics://tap?creative=caf%C3%A9#fragment", {{"creative", "caf%C3%A9"}}},
      {"kvxanalytics://tap?creative=%FF", {}},
      {"kvxanalytics://tap?creative=%4", {}},
      {"kvxanalytics://tap", {}},
      {"kvxanalytics://tap?", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(KVRReferralStoreRequestParser::analyticsDataDict(c.url), c.fields);
  }
}

}  // namespace
