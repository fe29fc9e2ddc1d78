/*
 * Checks that a value wrapped as a keyed archive comes back equal, and that data lacking the
 * expected wrapper is refused. The tests use the plain property list reader and writer to look
 * inside an archive or to forge a faulty one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/KeyedArchiver.h"
#include "foundation/PropertyListSerialization.h"

namespace {

using namespace ZelvoPlatform;

TEST(KeyedArchiver, ArchivesTheRootInsideTheArchiveRecord) {
  PlistValue root;
  root["name"] = PlistValue("pack");
  root["sizes"] = PlistValue(PlistValue::Array{PlistValue(1), PlistValue(2)});
  std::vector<uint8_t> bytes = archivedDataWithRootObject(root);
  ASSERT_FALSE(bytes.empty());

  // Read as a plain property list, the archive shows its wrapper: the root value sits whole under
  // $top, in the entry named root.
  PlistValue archive;
  std::string error;
  ASSERT_TRUE(readPropertyList(bytes.data(), bytes.size(), archive, error)) << error;
  EXPECT_EQ(archive.find("$archiver")->asString(), "NSKeyedArchiver");
  EXPECT_EQ(archive.find("$version")->asInteger(), 100000);
  EXPECT_EQ(*archive.find("$top")->find("root"), root);

  PlistValue back;
  ASSERT_TRUE(unarchiveObjectWithData(bytes.data(), bytes.size(), back, error)) << error;
  EXPECT_EQ(back, root);
}

TEST(KeyedArchiver, RefusesWhatIsNotAnArchive) {
  PlistValue plain;
  plain["root"] = PlistValue(1);
  PlistValue otherArchiver;
  otherArchiver["$archiver"] = PlistValue("SomethingElse");
  otherArchiver["$top"]["root"] = PlistValue(1);
  PlistValue noRoot;
  noRoot["$archiver"] = PlistValue("NSKeyedArchiver");
  noRoot["$top"]["other"] = PlistValue(1);
  // Each value lacks one thing: the archiver entry, the right archiver name, or the root entry.
  // They are valid property lists, so the refusal comes from the wrapper check.
  for (const PlistValue* value : {&plain, &otherArchiver, &noRoot}) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(writePropertyList(*value, PF_Binary, bytes, error));
    PlistValue back;
    EXPECT_FALSE(unarchiveObjectWithData(bytes.data(), bytes.size(), back, error));
    EXPECT_TRUE(back.isNull());
  }
  // Has the binary property list signature but is far too short for the format's 32-byte trailer.
  const uint8_t garbage[] = {'b', 'p', 'l', 'i', 's', 't', '0', '0', 1, 2, 3};
  PlistValue back;
  std::string error;
  EXPECT_FALSE(unarchiveObjectWithData(garbage, sizeof(garbage), back, error));
  // A null root gives no bytes at all, not an archive of nothing.
  EXPECT_TRUE(archivedDataWithRootObject(PlistValue()).empty());
}

}  // namespace
