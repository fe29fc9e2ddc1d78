/*
 * Checks that zip entries come back byte for byte, both from the bare archive reader and through
 * the file manager's zip handler, and that damaged archives or entries end as misses instead of
 * wrong data. Each test writes its archives into a folder of its own, and some are then patched at
 * header offsets before being opened. Handler tests send requests through the shared file manager,
 * whose default handler is taken out during set-up and put back at tear-down. An Answer object
 * collects what the callback delivers, and the assertions read from it.
 */
#include "IO/ZipArchiveReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Containers/MemberCallback.h"
#include "DeferredFileHandler.h"
#include "GLTestSupport.h"
#include "IO/FH_ZipFileSystem.h"
#include "TestZip.h"

namespace {

namespace fs = std::filesystem;
using Orvane::Callback;
using Orvane::FileManager;
using Orvane::MemberCallback;
using Orvane::PropertyList;
using Orvane::SharedPtr;
using Orvane::ZipArchiveReader;
using ZelvoTest::writeZip;

// Keeps copies of what a request's callback delivered, so the values outlive the callback
// parameters. The callbacks made by read() and exist() hold this object's address, so it has to
// stay in place until the answer has arrived.
struct Answer {
  int result = 0;
  std::string path, actualPath, handlerName, content;
  bool exists = false;
  int calls = 0;
  void onRead(void* data) {
    auto* p = static_cast<FileManager::ReadFileCallbackParameters*>(data);
    ++calls;
    result = p->result;
    path = p->path;
    actualPath = p->actualPath;
    handlerName = p->handlerName;
    // Built from pointer and length, so content with zero bytes survives. A null buffer becomes an
    // empty string, which is what a failed read is compared with.
    content = p->buffer ? std::string(p->buffer, p->length) : std::string();
    // The receiver owns the buffer, so it is freed here, after the copy above. For a null buffer
    // this does nothing.
    delete[] p->buffer;
  }
  void onExists(void* data) {
    auto* p = static_cast<FileManager::FileExistsCallbackParameters*>(data);
    ++calls;
    exists = p->exists;
    path = p->path;
    actualPath = p->actualPath;
    handlerName = p->handlerName;
  }
  SharedPtr<Callback> read() {
    return SharedPtr<Callback>(new MemberCallback<Answer>(this, &Answer::onRead));
  }
  SharedPtr<Callback> exist() {
    return SharedPtr<Callback>(new MemberCallback<Answer>(this, &Answer::onExists));
  }
};

// Writes lowest byte first, the order zip headers use: 0x7ffffff0 is stored as f0 ff ff 7f. The
// four bytes are overwritten in place, so at + 3 must lie inside the string and no later offset
// moves.
void put32(std::string& bytes, size_t at, unsigned value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// Only the handler under test is in the chain, asked with exact names.
class ZipTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Without this the default handler could answer a name that the archive does not hold, and a
    // miss would not show.
    fm->removeFileHandler(fm->mDefaultHandler);
    mDir = ZelvoTest::testOutputDir() + "/ZipTest/" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Emptied first so that archives left by an earlier run cannot take part in this one.
    fs::remove_all(mDir);
    fs::create_directories(mDir);
  }
  void TearDown() override {
    for (FileManager::FileHandler* handler : mRegistered) fm->removeFileHandler(handler);
    // The file manager is a shared instance, so the default handler goes back at its usual
    // priority for whatever test runs next.
    fm->addFileHandler(FileManager::DEFAULT_HANDLER_PRIORITY, fm->mDefaultHandler);
  }
  // Remembered in mRegistered so that TearDown takes the handler out of the chain even when an
  // assertion ends the test early.
  void add(int priority, FileManager::FileHandler* handler) {
    fm->addFileHandler(priority, handler);
    mRegistered.push_back(handler);
  }
  Answer readExact(const std::string& path) {
    Answer answer;
    fm->readFile(path, answer.read(), mUserData, FileManager::PP_ExactName);
    // Checked straight after the request, so this also demands that the answer came before
    // readFile returned. A handler that answers later would leave calls at 0.
    EXPECT_EQ(answer.calls, 1) << path;
    return answer;
  }
  std::string path(const std::string& name) const { return mDir + "/" + name; }

  FileManager* fm = FileManager::getInstancePtr();
  std::string mDir;
  std::vector<FileManager::FileHandler*> mRegistered;
  PropertyList mUserData;
};

// The same archive read from its file and from memory.
TEST_F(ZipTest, ReaderIndexesSortedNamesAndReadsStoredAndDeflatedEntries) {
  const std::string big(5000, 'z');
  // The number covers both choices: 0 is deflated in a file, 1 deflated in memory, 2 stored in a
  // file and 3 stored in memory.
  for (int way = 0; way < 4; ++way) {
    const bool stored = way / 2 == 1;
    const bool inMemory = way % 2 == 1;
    SCOPED_TRACE(std::string(stored ? "stored" : "deflated") + (inMemory ? " in memory" : " in a file"));
    const std::string archive = path(stored ? "stored.zip" : "deflated.zip");
    ASSERT_TRUE(writeZip(archive, {{"b/two.txt", "second"}, {"a/one.txt", big}, {"empty", ""}}, stored));
    // Declared ahead of the reader and so destroyed after it: the memory passed to the in-memory
    // reader stays valid for as long as the reader exists.
    const std::string bytes = ZelvoTest::readBytes(archive);
    std::unique_ptr<ZipArchiveReader> made(inMemory ? new ZipArchiveReader(bytes.data(), bytes.size())
                                                    : new ZipArchiveReader(archive));
    ZipArchiveReader& reader = *made;
    // The entries were written as b, a, empty, so the sorted order has to come from the reader and
    // not from the archive.
    EXPECT_EQ(reader.getFilenames(), (std::vector<std::string>{"a/one.txt", "b/two.txt", "empty"}));
    // The first entry is asked for again at the end, to show that an entry can be reopened after
    // others have been read.
    for (const auto& entry : std::vector<std::pair<std::string, std::string>>{
             {"b/two.txt", "second"}, {"a/one.txt", big}, {"empty", ""}, {"b/two.txt", "second"}}) {
      ASSERT_TRUE(reader.openFile(entry.first)) << entry.first;
      ASSERT_EQ(reader.getCurrentFileSize(), static_cast<int>(entry.second.size()));
      std::string buffer(entry.second.size(), '\0');
      ASSERT_TRUE(reader.readCurrentFile(&buffer[0]));
      EXPECT_EQ(buffer, entry.second);
    }
    EXPECT_FALSE(reader.openFile("A/one.txt"));  // names are case-sensitive
  }
}

TEST_F(ZipTest, HandlerMapsCandidatesToEntriesExactlyAndThroughThePrefix) {
  const std::string archive = path("pack.zip");
  // One entry is stored without a leading slash and one with it, so the cases below can tell the
  // rules for direct names from those for the prefix.
  ASSERT_TRUE(writeZip(archive, {{"Zelvo/Textures/rock.png", "rock"}, {"/Zelvo/Textures/leaf.png", "leaf"}}));
  FileManager::FH_ZipFileSystem zip(archive, "/Zelvo/Textures/");
  add(51, &zip);
  struct Case {
    const char* candidate;
    const char* entry;  // "" when not found
  };
  // A full path matches with its leading slash dropped, as rock.png shows. A short name is joined
  // to the prefix without doubling the slash: both leaf.png and /leaf.png become
  // /Zelvo/Textures/leaf.png, which must match the stored name exactly. Case differences are
  // misses.
  const Case cases[] = {
      {"/Zelvo/Textures/rock.png", "Zelvo/Textures/rock.png"},
      {"Zelvo/Textures/rock.png", "Zelvo/Textures/rock.png"},
      {"leaf.png", "/Zelvo/Textures/leaf.png"},
      {"/leaf.png", "/Zelvo/Textures/leaf.png"},
      {"/Zelvo/Textures/Rock.png", ""},
      {"/zelvo/textures/rock.png", ""},
      {"rock.png", ""},  // prefix + name is /Zelvo/Textures/rock.png, not an entry
      {"/", ""},
  };
  for (const Case& c : cases) {
    const Answer read = readExact(c.candidate);
    Answer exists;
    fm->fileExists(c.candidate, exists.exist(), mUserData, FileManager::PP_ExactName);
    const bool found = *c.entry != '\0';
    // Result 1 goes with a delivered file and 3 with NOT_FOUND. The existence query has to agree
    // with the read for each candidate.
    EXPECT_EQ(read.result, found ? 1 : 3) << c.candidate;
    EXPECT_EQ(exists.exists, found) << c.candidate;
    EXPECT_EQ(read.path, c.candidate);
    // On a hit the actual path is the entry's name as the archive stores it; on a miss it is the
    // candidate unchanged.
    EXPECT_EQ(read.actualPath, found ? c.entry : c.candidate) << c.candidate;
    EXPECT_EQ(exists.actualPath, found ? c.entry : c.candidate) << c.candidate;
    EXPECT_EQ(read.handlerName, found ? "ZIP" : "NOT_FOUND");
    if (found) {
      EXPECT_EQ(read.content, std::string(c.entry).find("rock") != std::string::npos ? "rock" : "leaf");
    }
  }
}

TEST_F(ZipTest, UnusableArchiveGivesAnEmptyHandlerThatPassesEveryRequestOn) {
  const std::string good = path("good.zip");
  ASSERT_TRUE(writeZip(good, {{"Zelvo/x.png", std::string(300, 'x')}, {"Zelvo/y.png", "y"}}));
  const std::string bytes = ZelvoTest::readBytes(good);
  std::string badDirectory = bytes;
  // rfind is used because the end record sits at the tail of the archive. The new offset points
  // far beyond the last byte.
  put32(badDirectory, bytes.rfind("PK\x05\x06") + 16, 0x7ffffff0u);  // central directory offset
  // Cutting the archive in half loses the end record, and since that record takes at least 22
  // bytes, dropping the last 10 leaves it incomplete.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"text", "this is not a zip archive at all, just some words that run on"},
      {"truncated", bytes.substr(0, bytes.size() / 2)},
      {"no-end-record", bytes.substr(0, bytes.size() - 10)},
      {"bad-directory", badDirectory},
  };
  for (const auto& c : cases) {
    const std::string archive = path(std::string(c.first) + ".zip");
    ASSERT_TRUE(ZelvoTest::writeBytes(archive, c.second));
    ::testing::internal::CaptureStderr();
    FileManager::FH_ZipFileSystem zip(archive, "/Zelvo/Textures/");
    const std::string log = ::testing::internal::GetCapturedStderr();
    // The count in the log shows that the constructor indexed no entries, before any request is
    // made.
    EXPECT_NE(log.find("List of APK (0):"), std::string::npos) << c.first << ": " << log;
    // Stands behind the zip handler, 60 against 51, and holds the requested name with other
    // content, so the answer shows who gave it.
    ZelvoTest::DeferredFileHandler next(false, "NEXT");
    next.mFiles["/Zelvo/x.png"] = "elsewhere";
    fm->addFileHandler(51, &zip);
    fm->addFileHandler(60, &next);
    const Answer answer = readExact("/Zelvo/x.png");
    // Both handlers live for one pass of the loop, so they leave the chain before they are
    // destroyed.
    fm->removeFileHandler(&zip);
    fm->removeFileHandler(&next);
    EXPECT_EQ(answer.handlerName, "NEXT") << c.first;
    EXPECT_EQ(answer.content, "elsewhere") << c.first;
  }
  FileManager::FH_ZipFileSystem missing(path("absent.zip"), "/Zelvo/Textures/");
  add(51, &missing);
  EXPECT_EQ(readExact("/Zelvo/x.png").result, 3);
}

// An entry whose data or sizes are damaged is a failed read: no success with a bad buffer, and
// the archive's other entries still read.
TEST_F(ZipTest, DamagedEntryIsAFailureNeverASuccess) {
  const std::string payload = "0123456789abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz";
  struct Case {
    const char* name;
    bool stored;
    int damage;  // 0 flip a data byte, 1 inflate the uncompressed size, 2 huge compressed size
  };
  const Case cases[] = {
      {"stored-crc", true, 0},     {"deflated-data", false, 0},       {"stored-size", true, 1},
      {"deflated-size", false, 1}, {"deflated-compressed", false, 2},
  };
  for (const Case& c : cases) {
    const std::string archive = path(std::string(c.name) + ".zip");
    ASSERT_TRUE(writeZip(archive, {{"Zelvo/x.png", payload}, {"Zelvo/y.png", "fine"}}, c.stored));
    std::string bytes = ZelvoTest::readBytes(archive);
    // The first central record belongs to x.png. Sizes are patched in this record only; the local
    // header keeps the true ones.
    const size_t central = bytes.find("PK\x01\x02");  // x.png comes first
    ASSERT_NE(central, std::string::npos);
    // The local header has 30 fixed bytes followed by the 11 of the name, so with no extra field
    // 30 + 11 + 3 = 44 is the fourth data byte. In a stored entry only the checksum can reveal the
    // change.
    if (c.damage == 0) bytes[30 + std::string("Zelvo/x.png").size() + 3] ^= 0x5a;
    // The uncompressed size is at offset 24 of a central record; 72 payload bytes are claimed to
    // be 2880. The compressed size is at offset 20.
    if (c.damage == 1) put32(bytes, central + 24, static_cast<unsigned>(payload.size() * 40));
    if (c.damage == 2) put32(bytes, central + 20, 0x7ffffff0u);
    ASSERT_TRUE(ZelvoTest::writeBytes(archive, bytes));

    FileManager::FH_ZipFileSystem zip(archive, "/Zelvo/Textures/");
    fm->addFileHandler(51, &zip);
    const Answer damaged = readExact("/Zelvo/x.png");
    // Read through the same handler straight after the failure, to show that a failed entry leaves
    // nothing behind that spoils the next one.
    const Answer fine = readExact("/Zelvo/y.png");
    fm->removeFileHandler(&zip);
    EXPECT_EQ(damaged.result, 3) << c.name;
    EXPECT_EQ(damaged.content, "") << c.name;
    EXPECT_EQ(fine.result, 1) << c.name;
    EXPECT_EQ(fine.content, "fine") << c.name;
  }
}

// Read from memory, an archive that is no archive has no entries, and a damaged entry fails
// while the others read: every length is checked against the bytes there are, as from a file.
TEST_F(ZipTest, AnArchiveInMemoryIsCheckedAsOneInAFileIs) {
  const std::string good = path("good.zip");
  const std::string payload(300, 'x');
  ASSERT_TRUE(writeZip(good, {{"Zelvo/x.png", payload}, {"Zelvo/y.png", "fine"}}));
  const std::string bytes = ZelvoTest::readBytes(good);
  std::string badDirectory = bytes;
  put32(badDirectory, bytes.rfind("PK\x05\x06") + 16, 0x7ffffff0u);
  std::string hugeEntry = bytes;
  put32(hugeEntry, bytes.find("PK\x01\x02") + 20, 0x7ffffff0u);  // x.png's compressed size
  const struct {
    const char* name;
    std::string bytes;
    bool x;
    bool y;
  } cases[] = {{"whole", bytes, true, true},
               {"empty", "", false, false},
               {"truncated", bytes.substr(0, bytes.size() / 2), false, false},
               {"bad-directory", badDirectory, false, false},
               {"huge-entry", hugeEntry, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZipArchiveReader reader(c.bytes.data(), c.bytes.size());
    const struct {
      const char* entry;
      bool readable;
      std::string content;
    } entries[] = {{"Zelvo/x.png", c.x, payload}, {"Zelvo/y.png", c.y, "fine"}};
    for (const auto& e : entries) {
      std::string buffer;
      // Damage may show up when the entry is opened or when it is read; the test accepts a failure
      // at either step.
      bool read = reader.openFile(e.entry);
      if (read) {
        // The buffer is sized from what the archive claims. In the huge-entry case only the
        // compressed size is changed, so this still asks for 300 bytes.
        buffer.assign(static_cast<size_t>(reader.getCurrentFileSize()), '\0');
        read = reader.readCurrentFile(&buffer[0]);
      }
      EXPECT_EQ(read, e.readable) << e.entry;
      if (e.readable) {
        EXPECT_EQ(buffer, e.content) << e.entry;
      }
    }
  }
}

}  // namespace
