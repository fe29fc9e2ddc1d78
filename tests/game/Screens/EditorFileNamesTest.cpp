// Names taken from messages and push keys before the editor screens build paths from them.
#include "screens/editor/EditorFileNames.h"

#include <gtest/gtest.h>

namespace ZelvoTest {
namespace {

using Zelvo::EditorFileNames;

// Two tables hold the accepted and refused text, one for a single name and one for a whole path. A
// name passes only as one path component.
TEST(EditorFileNames, APlainNameIsOneHarmlessComponent) {
  struct Case {
    const char* name;
    bool plain;
  };
  // Dots are refused only when they are the whole name, so ".hidden" and "a..b" pass. A backslash
  // counts as a separator too, and control characters fail.
  const Case cases[] = {{"level1.png", true}, {"forest", true}, {".hidden", true}, {"a..b", true},
                        {"", false},          {".", false},     {"..", false},     {"a/b", false},
                        {"/a", false},        {"a\\b", false},  {"a\nb", false},   {"tab\there", false}};
  for (const Case& c : cases) EXPECT_EQ(EditorFileNames::isPlainName(c.name), c.plain) << c.name;
}

TEST(EditorFileNames, AContainedPathNeverClimbsOutOfItsRoot) {
  struct Case {
    const char* path;
    bool contained;
  };
  // One leading slash is optional. A doubled or trailing slash leaves an empty component, which
  // fails just as "." and ".." do.
  const Case cases[] = {{"/Zelvo/Objects/x.hs", true},
                        {"Zelvo/Objects/x.hs", true},
                        {"/x.hs", true},
                        {"", false},
                        {"/", false},
                        {"/Zelvo/../x.hs", false},
                        {"/Zelvo//x.hs", false},
                        {"/Zelvo/Objects/", false},
                        {"//etc/passwd", false},
                        {"/Zelvo/./x.hs", false},
                        {"/a\\..\\b", false}};
  for (const Case& c : cases) EXPECT_EQ(EditorFileNames::isContainedPath(c.path), c.contained) << c.path;
}

}  // namespace
}  // namespace ZelvoTest
