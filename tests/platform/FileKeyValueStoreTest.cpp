// The file-backed cloud store: what one instance writes another finds, changes made elsewhere
// reach the observer only through poll, and a damaged file is never half-read.
#include "cloud/FileKeyValueStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "GLTestSupport.h"

using ZelvoPlatform::FileKeyValueStore;

namespace {

namespace fs = std::filesystem;

// A global because the callback is a plain function; SetUp puts it back to zero for each test.
int gNotifications = 0;
void countNotification(void*) {
  ++gNotifications;
}

// Gives the tests one store path and helpers that look at it from both sides: valueOf asks a
// store, fileBytes reads what is really on disk.
class FileStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    mDir = ZelvoTest::testOutputDir();
    mPath = mDir + "/cloud.kv";
    gNotifications = 0;
  }

  static Orvane::SharedPtr<Orvane::Callback> counter() {
    return Orvane::SharedPtr<Orvane::Callback>(new Orvane::Callback(&countNotification));
  }

  // The marker survives when the store has no such key, which keeps a missing value apart from one
  // that is present but empty.
  static std::string valueOf(const FileKeyValueStore& store, const std::string& key) {
    std::string value = "<absent>";
    store.stringForKey(key, value);
    return value;
  }

  // A missing file gives an empty string, which decode refuses, so a test that expected a file
  // still fails.
  std::string fileBytes() const {
    std::ifstream in(mPath, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  std::string mDir;
  std::string mPath;
};

TEST_F(FileStoreTest, ValuesSurviveInAnotherInstance) {
  // The count 9 covers six ASCII bytes and three of a multibyte character; the zero byte is added
  // apart because a literal would end there. Separators, a newline and a zero inside a value must
  // all come back unchanged.
  const std::string awkward = std::string("a;b:c\n\xe4\xba\x91", 9) + std::string(1, '\0') + "end";
  {
    FileKeyValueStore store(mPath);
    EXPECT_TRUE(store.hasDefaultStore());
    EXPECT_EQ("<absent>", valueOf(store, "LevelInfo"));
    // The value comes first and the key second.
    store.setStringForKey("L1:3,U,1,10,0;", "LevelInfo");
    store.setStringForKey(awkward, "Odd");
    store.setStringForKey("", "EvilObjectInfo");
    EXPECT_EQ("L1:3,U,1,10,0;", valueOf(store, "LevelInfo"));  // readable before the flush
    EXPECT_TRUE(store.synchronize());
  }
  FileKeyValueStore again(mPath);
  EXPECT_EQ("L1:3,U,1,10,0;", valueOf(again, "LevelInfo"));
  EXPECT_EQ(awkward, valueOf(again, "Odd"));
  EXPECT_EQ("", valueOf(again, "EvilObjectInfo"));  // present, and empty
  EXPECT_EQ("<absent>", valueOf(again, "ChallengeInfo"));
  // The file is replaced whole: no temporary is left beside it.
  int files = 0;
  // A lock file may stay beside the store, so it is not counted; what remains must be the store
  // file alone.
  for (const auto& entry : fs::directory_iterator(mDir)) files += entry.path().extension() != ".lock" ? 1 : 0;
  EXPECT_EQ(1, files);
}

TEST_F(FileStoreTest, DecodingAcceptsOnlyWholeFiles) {
  // An empty key and a value whose length takes three digits are both legal entries.
  FileKeyValueStore::Values values{{"k", "v"}, {"", "empty key"}, {"LevelInfo", std::string(300, 'x')}};
  const std::string good = FileKeyValueStore::encode(values);
  FileKeyValueStore::Values decoded;
  ASSERT_TRUE(FileKeyValueStore::decode(good, decoded));
  EXPECT_EQ(values, decoded);
  EXPECT_TRUE(FileKeyValueStore::decode("ZKV 1\n", decoded));
  EXPECT_TRUE(decoded.empty());

  // After the header line an entry is its key and value lengths, a newline, the key and value
  // bytes run together, and a closing newline: "1 1\nkv\n" holds k = v. Each text here breaks that
  // shape or the header. In "1 5\nkv\n", for instance, five value bytes are promised and two are
  // left.
  const std::string bad[] = {
      "",
      "ZKV 2\n",
      "ZKV 1\n1 1\nkv",                         // no closing newline
      "ZKV 1\n1 5\nkv\n",                       // value longer than the bytes
      "ZKV 1\n9 0\nk\n",                        // key longer than the bytes
      "ZKV 1\n1 1\nkvx",                        // a byte where the newline belongs
      "ZKV 1\n1\nk\n",                          // one length only
      "ZKV 1\n 1 1\nkv\n",                      // no digits
      "ZKV 1\n-1 1\nkv\n",                      // a sign
      "ZKV 1\n99999999999999999999999 1\nk\n",  // a length past any size
      good.substr(0, good.size() - 1),
      good + "1",
  };
  for (const std::string& bytes : bad) {
    // Starting with an old entry shows that a refused decode also empties the output instead of
    // leaving earlier values in it.
    decoded = {{"stale", "x"}};
    EXPECT_FALSE(FileKeyValueStore::decode(bytes, decoded)) << bytes;
    EXPECT_TRUE(decoded.empty()) << bytes;
  }
}

// A synced file could be anything another device or program left: past its caps it is taken as
// empty without being read whole, and the game's own writes keep within them.
TEST_F(FileStoreTest, AFileBeyondTheCapsIsTakenAsEmpty) {
  // The first key is padded to keyBytes, where 9 is the length of "LevelInfo"; the others get
  // their index, so the keys differ and the map really holds count entries.
  auto entries = [](size_t count, size_t keyBytes, size_t valueBytes) {
    FileKeyValueStore::Values values;
    for (size_t i = 0; i < count; ++i) {
      std::string key = "LevelInfo" + std::to_string(i);
      if (i == 0) key = "LevelInfo" + std::string(keyBytes > 9 ? keyBytes - 9 : 0, 'k');
      values[key] = std::string(valueBytes, 'v');
    }
    return FileKeyValueStore::encode(values);
  };
  struct Case {
    const char* name;
    std::string bytes;  // empty: the file is a link to an endless device
    bool read;
  };
  // The accepted large value is 1048536 bytes; header (6), length line (10), key (9) and closing
  // newline (1) bring the file to 1048562, 14 below 1 MiB. In the "larger" case the value alone is
  // 1 MiB, so the framing takes the file past it.
  const Case cases[] = {
      {"at every cap", entries(1024, 256, 100), true},
      {"a value at the size cap", entries(1, 9, 1024 * 1024 - 40), true},
      {"more entries", entries(1025, 9, 1), false},
      {"a longer key", entries(2, 257, 1), false},
      {"larger", entries(1, 9, 1024 * 1024), false},
      {"endless", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // create_symlink fails if the path exists, so the previous case's file has to go first.
    fs::remove(mPath);
    if (c.bytes.empty())
      fs::create_symlink("/dev/zero", mPath);
    else
      std::ofstream(mPath, std::ios::binary) << c.bytes;
    FileKeyValueStore store(mPath);
    std::string value;
    // Which key exists depends on the case: many entries include LevelInfo1, a single one is
    // LevelInfo itself. In the 257-byte case LevelInfo1 is within the caps and must still be
    // missing, because one bad entry rejects the whole file.
    EXPECT_EQ(store.stringForKey("LevelInfo1", value) || store.stringForKey("LevelInfo", value), c.read);
    FileKeyValueStore::Values decoded;
    if (!c.bytes.empty()) {
      EXPECT_EQ(FileKeyValueStore::decode(c.bytes, decoded), c.read);
    }
  }
  // Removes the link, not the device behind it, so that the store below writes an ordinary file.
  fs::remove(mPath);
  FileKeyValueStore store(mPath);
  store.setStringForKey("kept", "LevelInfo");
  ASSERT_TRUE(store.synchronize());
  // This value fills 1 MiB by itself. The flush must fail and leave the file from the flush before
  // it intact, which the decode below confirms.
  store.setStringForKey(std::string(1024 * 1024, 'x'), "ChallengeInfo");
  EXPECT_FALSE(store.synchronize());
  FileKeyValueStore::Values values;
  ASSERT_TRUE(FileKeyValueStore::decode(fileBytes(), values));
  EXPECT_EQ((FileKeyValueStore::Values{{"LevelInfo", "kept"}}), values);
}

TEST_F(FileStoreTest, ADamagedFileIsTakenAsEmptyAndReplacedOnTheNextFlush) {
  // The lengths claim a 4-byte key and a 900-byte value, but after "Leve" just five bytes follow.
  std::ofstream(mPath, std::ios::binary) << "ZKV 1\n4 900\nLevelInfo";
  FileKeyValueStore store(mPath);
  EXPECT_EQ("<absent>", valueOf(store, "LevelInfo"));
  store.setStringForKey("P:U;", "LevelPackInfo");
  EXPECT_TRUE(store.synchronize());
  FileKeyValueStore::Values values;
  ASSERT_TRUE(FileKeyValueStore::decode(fileBytes(), values));
  EXPECT_EQ((FileKeyValueStore::Values{{"LevelPackInfo", "P:U;"}}), values);
}

TEST_F(FileStoreTest, TwoInstancesSeeEachOthersWritesThroughPoll) {
  FileKeyValueStore first(mPath);
  FileKeyValueStore second(mPath);
  second.addChangeObserver(counter());

  first.setStringForKey("one", "LevelInfo");
  EXPECT_TRUE(first.synchronize());
  // Reads come from the instance's own memory, so the new file goes unnoticed until poll.
  EXPECT_EQ("<absent>", valueOf(second, "LevelInfo"));
  second.poll();
  EXPECT_EQ(1, gNotifications);
  EXPECT_EQ("one", valueOf(second, "LevelInfo"));
  second.poll();
  EXPECT_EQ(1, gNotifications);  // nothing new

  // A flush takes in the other's values at once, but only poll tells the observer.
  first.setStringForKey("two", "LevelInfo");
  first.synchronize();
  second.setStringForKey("mine", "ChallengeInfo");
  EXPECT_TRUE(second.synchronize());
  EXPECT_EQ("two", valueOf(second, "LevelInfo"));
  EXPECT_EQ(1, gNotifications);
  // The values were already taken in by the flush, so poll has to remember that a change from
  // elsewhere is still unreported; comparing values now would find nothing new.
  second.poll();
  EXPECT_EQ(2, gNotifications);

  // Each flush keeps the keys it did not write.
  first.poll();
  EXPECT_EQ("mine", valueOf(first, "ChallengeInfo"));
  // A fresh instance has no memory of either writer, so both keys must be in the file.
  FileKeyValueStore third(mPath);
  EXPECT_EQ("two", valueOf(third, "LevelInfo"));
  EXPECT_EQ("mine", valueOf(third, "ChallengeInfo"));
}

TEST_F(FileStoreTest, UnsavedValuesAreNotOverwrittenAndTheLastWriterWins) {
  FileKeyValueStore first(mPath);
  FileKeyValueStore second(mPath);
  second.setStringForKey("second's", "LevelInfo");
  first.setStringForKey("first's", "LevelInfo");
  first.synchronize();
  // The second instance still holds an unflushed value for this key, and poll must not replace it
  // with the one on disk.
  second.poll();
  EXPECT_EQ("second's", valueOf(second, "LevelInfo"));
  second.synchronize();
  // The first instance has flushed its value, so nothing protects it any more and the later flush
  // wins.
  first.poll();
  EXPECT_EQ("second's", valueOf(first, "LevelInfo"));
}

TEST_F(FileStoreTest, NoObserverNoNotificationAndNoFolderNoStore) {
  FileKeyValueStore first(mPath);
  FileKeyValueStore second(mPath);
  second.addChangeObserver(counter());
  second.removeChangeObserver();
  first.setStringForKey("x", "LevelInfo");
  first.synchronize();
  // Without an observer poll still takes in the new value; it just tells nobody.
  second.poll();
  EXPECT_EQ(0, gNotifications);
  EXPECT_EQ("x", valueOf(second, "LevelInfo"));

  // The parent folder does not exist, and the store must not create it, not even when asked to
  // flush.
  FileKeyValueStore nowhere(mDir + "/missing/cloud.kv");
  EXPECT_FALSE(nowhere.hasDefaultStore());
  nowhere.setStringForKey("x", "LevelInfo");
  EXPECT_FALSE(nowhere.synchronize());
  EXPECT_FALSE(fs::exists(mDir + "/missing"));
}

}  // namespace
