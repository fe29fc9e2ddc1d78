/*
 * Runs real lookups through the file manager's handler chain and checks which names were asked for
 * and what answer came back. A request is expanded into tagged names for the current device, each
 * handler is tried in priority order, and the outcome reaches an Answers object through a
 * callback. Recording and deferred handlers expose the steps in between, while handlers over
 * folders and zip archives supply actual content. The device flags and the chain are shared by the
 * whole process, so the fixture changes them before a test and restores them after it.
 */
#include "IO/FileManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Containers/MemberCallback.h"
#include "DeferredFileHandler.h"
#include "GLTestSupport.h"
#include "IO/FH_StandardFileSystem.h"
#include "IO/FH_ZipFileSystem.h"
#include "IO/PlatformManager.h"
#include "TestZip.h"

namespace {

namespace fs = std::filesystem;
using Orvane::Callback;
using Orvane::FileManager;
using Orvane::MemberCallback;
using Orvane::PlatformManager;
using Orvane::PropertyList;
using Orvane::SharedPtr;
using ZelvoTest::DeferredFileHandler;

// With these flags a request expands to the four names of fourTags(); with kStandardPhone it stays
// a single plain name.
const unsigned kHighResTablet = 0x1000 | 0x4000 | 32 | 1024;
const unsigned kStandardPhone = 0x800 | 0x2000 | 1 | 64;

// Copies every answer; frees the buffers it is handed, as a real caller must.
struct Answers {
  struct Read {
    int result;
    std::string path, actualPath, handlerName, content;
    bool bufferNull;
    unsigned long length;
    // Kept as a pointer so that tests can check identity: the answer must carry the very list the
    // caller passed, not an equal one.
    const PropertyList* userData;
  };
  struct Exists {
    std::string path, actualPath, handlerName;
    bool exists;
    const PropertyList* userData;
  };
  // The cast holds only because readCallback() is handed to readFile() and existsCallback() to
  // fileExists(); swapping them would read the wrong structure.
  void onRead(void* data) {
    auto* p = static_cast<FileManager::ReadFileCallbackParameters*>(data);
    // Content becomes an empty string both for a null buffer and for a zero-length one, so
    // bufferNull is what tells a missing file from an empty file. It has to be worked out before
    // the buffer is freed.
    reads.push_back({p->result, p->path, p->actualPath, p->handlerName,
                     p->buffer ? std::string(p->buffer, p->length) : std::string(), p->buffer == nullptr,
                     p->length, p->userData});
    delete[] p->buffer;
  }
  void onExists(void* data) {
    auto* p = static_cast<FileManager::FileExistsCallbackParameters*>(data);
    exists.push_back({p->path, p->actualPath, p->handlerName, p->exists, p->userData});
  }
  // The callback calls into this object, so an Answers must outlive each request that is still
  // waiting for its answer.
  SharedPtr<Callback> readCallback() {
    return SharedPtr<Callback>(new MemberCallback<Answers>(this, &Answers::onRead));
  }
  SharedPtr<Callback> existsCallback() {
    return SharedPtr<Callback>(new MemberCallback<Answers>(this, &Answers::onExists));
  }
  std::vector<Read> reads;
  std::vector<Exists> exists;
};

// Handlers that record each candidate before doing their real work.
struct RecordingFileSystem : FileManager::FH_StandardFileSystem {
  void readFile(const std::string& path, SharedPtr<Callback> callback,
                const PropertyList& userData) override {
    // Recorded before forwarding because the base call can deliver its answer before it returns,
    // and a further candidate may then be asked from inside it. Recording afterwards could reverse
    // the order.
    asked.push_back(path);
    FH_StandardFileSystem::readFile(path, callback, userData);
  }
  std::vector<std::string> asked;
};

struct RecordingZip : FileManager::FH_ZipFileSystem {
  RecordingZip(const std::string& archive, const std::string& prefix) : FH_ZipFileSystem(archive, prefix) {}
  void readFile(const std::string& path, SharedPtr<Callback> callback,
                const PropertyList& userData) override {
    asked.push_back(path);
    FH_ZipFileSystem::readFile(path, callback, userData);
  }
  std::vector<std::string> asked;
};

// Lists the candidates from the most specific to the plain name: "/Zelvo/x" and ".png" give
// x-TabHD.png, x-Tab.png, x-HD.png and x.png.
std::vector<std::string> fourTags(const std::string& stem, const std::string& ext) {
  return {stem + "-TabHD" + ext, stem + "-Tab" + ext, stem + "-HD" + ext, stem + ext};
}

// The manager is a process-wide singleton: each test takes the default handler out of the chain,
// registers its own, and puts everything back.
class FileManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    mSavedFlags = pm->mPlatformFlags;
    // With the default handler still in the chain, it could answer a request that a test expects
    // its own handlers to answer or to miss.
    fm->removeFileHandler(fm->mDefaultHandler);
    // Each test gets a folder of its own name, emptied first so that files from an earlier run
    // cannot satisfy a lookup.
    mDir = ZelvoTest::testOutputDir() + "/FileManagerTest/" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(mDir);
    fs::create_directories(mDir + "/a/Zelvo");
    fs::create_directories(mDir + "/b/Zelvo");
  }
  void TearDown() override {
    for (FileManager::FileHandler* handler : mRegistered) fm->removeFileHandler(handler);
    fm->addFileHandler(FileManager::DEFAULT_HANDLER_PRIORITY, fm->mDefaultHandler);
    pm->mPlatformFlags = mSavedFlags;
    // Comes after the flags are restored, since the tags are derived from them.
    fm->updatePlatformTags();
  }
  // Changing the flags is not enough for the file manager: updatePlatformTags() has to follow, or
  // its candidate names would still be those of the previous device.
  void setDevice(unsigned flags) {
    pm->mPlatformFlags = flags;
    fm->updatePlatformTags();
  }
  // The number decides the place in the chain, not the order of the calls: a handler at 25 is
  // asked before one at 50, and 50 before 51.
  void add(int priority, FileManager::FileHandler* handler) {
    fm->addFileHandler(priority, handler);
    mRegistered.push_back(handler);
  }
  // A failed write fails the test, but the assertion returns only from put(), so the test body
  // carries on.
  void put(const std::string& relative, const std::string& content) {
    ASSERT_TRUE(ZelvoTest::writeBytes(mDir + "/" + relative, content));
  }
  // A file system handler over the base paths a/ and b/.
  void withBases(FileManager::FH_StandardFileSystem& fileSystem) {
    // The lower number is searched first, so a name is taken from b/ only when a/ cannot supply
    // it.
    fileSystem.addBasePath(mDir + "/a", 0);
    fileSystem.addBasePath(mDir + "/b", 1);
  }

  FileManager* fm = FileManager::getInstancePtr();
  PlatformManager* pm = PlatformManager::getInstancePtr();
  unsigned mSavedFlags = 0;
  std::string mDir;
  std::vector<FileManager::FileHandler*> mRegistered;
  // As fixture members, the answers and the user data last for the whole test body, so a late
  // callback still finds them.
  Answers answers;
  PropertyList userData;
};

// The only match is the plain name in the last handler, so the request goes through 3 handlers
// times 4 names, and the twelfth question is the one that succeeds.
TEST_F(FileManagerTest, HighResTabletTriesEveryTagInEachHandlerBeforeTheNext) {
  setDevice(kHighResTablet);
  const std::string archive = mDir + "/pack.zip";
  ASSERT_TRUE(ZelvoTest::writeZip(archive, {{"Zelvo/x.png", "zipped"}, {"Zelvo/y.png", "other"}}));
  // Passing false makes this handler answer at once; by default it holds its answers until
  // answerPending() is called.
  DeferredFileHandler cloud(false);
  RecordingFileSystem fileSystem;
  withBases(fileSystem);
  // The request lies outside this prefix, yet the archive still serves it from the entry
  // "Zelvo/x.png".
  RecordingZip zip(archive, "/Zelvo/Textures/");
  // Added first but asked last. If the order of these calls counted, the archive would answer at
  // once and the other two handlers would record nothing.
  add(51, &zip);
  add(25, &cloud);
  add(50, &fileSystem);

  fm->readFile("/Zelvo/x.png", answers.readCallback(), userData);

  EXPECT_EQ(cloud.mAsked, fourTags("/Zelvo/x", ".png"));
  EXPECT_EQ(fileSystem.asked, fourTags("/Zelvo/x", ".png"));
  EXPECT_EQ(zip.asked, fourTags("/Zelvo/x", ".png"));
  ASSERT_EQ(answers.reads.size(), 1u);
  const Answers::Read& read = answers.reads[0];
  EXPECT_EQ(read.result, 1);
  EXPECT_EQ(read.path, "/Zelvo/x.png");
  // The path is the candidate name that matched, while actualPath is the handler's own name for
  // the file; in an archive that is the entry name without the leading slash.
  EXPECT_EQ(read.actualPath, "Zelvo/x.png");
  EXPECT_EQ(read.handlerName, "ZIP");
  EXPECT_EQ(read.content, "zipped");
  EXPECT_EQ(read.userData, &userData);
}

// One name is looked up in both base paths before the next name is tried. The HD file in b/
// therefore wins as the third candidate, and the plain name is never asked for. The answer reports
// the tagged name, not the requested one.
TEST_F(FileManagerTest, TaggedFileUnderALaterBasePathIsFoundUnderItsTaggedName) {
  setDevice(kHighResTablet);
  put("b/Zelvo/x-HD.png", "hd");
  put("b/Zelvo/x.png", "plain");
  RecordingFileSystem fileSystem;
  withBases(fileSystem);
  add(50, &fileSystem);

  fm->readFile("/Zelvo/x.png", answers.readCallback(), userData);

  EXPECT_EQ(fileSystem.asked,
            (std::vector<std::string>{"/Zelvo/x-TabHD.png", "/Zelvo/x-Tab.png", "/Zelvo/x-HD.png"}));
  ASSERT_EQ(answers.reads.size(), 1u);
  EXPECT_EQ(answers.reads[0].path, "/Zelvo/x-HD.png");
  EXPECT_EQ(answers.reads[0].actualPath, mDir + "/b/Zelvo/x-HD.png");
  EXPECT_EQ(answers.reads[0].handlerName, "FILE_SYSTEM");
  EXPECT_EQ(answers.reads[0].content, "hd");
}

// Tags are left out in two cases: a policy other than PP_TryPlatformTags, or an ignored extension.
// The extension test is case-sensitive, so "pop.wav" is asked once per handler while "pop.WAV"
// goes through all four names.
TEST_F(FileManagerTest, ExactRequestsAskEachHandlerOnceWithTheNameAsGiven) {
  setDevice(kHighResTablet);
  struct Case {
    const char* path;
    // Held as a plain int so that the table can carry 7, which is cast to the policy type at the
    // call.
    int policy;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"/Zelvo/x.png", FileManager::PP_ExactName, {"/Zelvo/x.png"}},
      {"/Zelvo/x.png", 7, {"/Zelvo/x.png"}},  // every non-zero policy is exact
      {"/Zelvo/Audio/pop.wav", FileManager::PP_TryPlatformTags, {"/Zelvo/Audio/pop.wav"}},
      {"/Zelvo/Audio/pop.WAV", FileManager::PP_TryPlatformTags, fourTags("/Zelvo/Audio/pop", ".WAV")},
  };
  for (const Case& c : cases) {
    DeferredFileHandler first(false, "FIRST");
    DeferredFileHandler second(false, "SECOND");
    fm->addFileHandler(25, &first);
    fm->addFileHandler(60, &second);
    Answers local;
    fm->readFile(c.path, local.readCallback(), userData, static_cast<FileManager::PlatformPolicy>(c.policy));
    // The handlers live for one pass of the loop, so they leave the chain before they are
    // destroyed, and before the ASSERT below can end the test early.
    fm->removeFileHandler(&first);
    fm->removeFileHandler(&second);
    EXPECT_EQ(first.mAsked, c.expected) << c.path << " policy " << c.policy;
    EXPECT_EQ(second.mAsked, c.expected) << c.path << " policy " << c.policy;
    ASSERT_EQ(local.reads.size(), 1u);
    // The value 3 is the "not found" result; a successful read gives 1.
    EXPECT_EQ(local.reads[0].result, 3);
    EXPECT_EQ(local.reads[0].path, c.path);
  }
}

// Two handlers and four names make eight misses for the read, yet the caller hears once. That
// answer carries the requested name as both path and actualPath, whichever candidate was tried
// last.
TEST_F(FileManagerTest, MissingFileGivesExactlyOneNotFoundAnswer) {
  setDevice(kHighResTablet);
  DeferredFileHandler cloud(false);
  FileManager::FH_StandardFileSystem fileSystem;
  withBases(fileSystem);
  add(25, &cloud);
  add(50, &fileSystem);

  fm->readFile("/Zelvo/missing.png", answers.readCallback(), userData);
  fm->fileExists("/Zelvo/missing.png", answers.existsCallback(), userData);

  ASSERT_EQ(answers.reads.size(), 1u);
  const Answers::Read& read = answers.reads[0];
  EXPECT_EQ(read.result, 3);
  EXPECT_EQ(read.path, "/Zelvo/missing.png");
  EXPECT_EQ(read.actualPath, "/Zelvo/missing.png");
  EXPECT_EQ(read.handlerName, "NOT_FOUND");
  EXPECT_TRUE(read.bufferNull);
  EXPECT_EQ(read.length, 0u);
  EXPECT_EQ(read.userData, &userData);
  ASSERT_EQ(answers.exists.size(), 1u);
  EXPECT_FALSE(answers.exists[0].exists);
  EXPECT_EQ(answers.exists[0].path, "/Zelvo/missing.png");
  EXPECT_EQ(answers.exists[0].actualPath, "/Zelvo/missing.png");
  EXPECT_EQ(answers.exists[0].handlerName, "NOT_FOUND");
}

// The HD file sits in the base path that is searched first, so trying tags on this device would
// return "hd" instead of "plain".
TEST_F(FileManagerTest, StandardPhoneAsksEachHandlerOnceWithThePlainName) {
  setDevice(kStandardPhone);
  put("a/Zelvo/x-HD.png", "hd");  // never asked for on this device
  put("b/Zelvo/x.png", "plain");
  DeferredFileHandler cloud(false);
  RecordingFileSystem fileSystem;
  withBases(fileSystem);
  add(25, &cloud);
  add(50, &fileSystem);

  fm->readFile("/Zelvo/x.png", answers.readCallback(), userData);
  fm->fileExists("/Zelvo/x.png", answers.existsCallback(), userData);

  // This handler logs both the read and the existence check, hence two entries;
  // RecordingFileSystem overrides only readFile(), hence one.
  EXPECT_EQ(cloud.mAsked, (std::vector<std::string>{"/Zelvo/x.png", "/Zelvo/x.png"}));
  EXPECT_EQ(fileSystem.asked, std::vector<std::string>{"/Zelvo/x.png"});
  ASSERT_EQ(answers.reads.size(), 1u);
  EXPECT_EQ(answers.reads[0].content, "plain");
  ASSERT_EQ(answers.exists.size(), 1u);
  EXPECT_TRUE(answers.exists[0].exists);
  EXPECT_EQ(answers.exists[0].actualPath, mDir + "/b/Zelvo/x.png");
  EXPECT_EQ(answers.exists[0].handlerName, "FILE_SYSTEM");
}

// Success with no content is a non-null buffer of length 0, which the receiver still has to free.
// The device is not set here: only the plain name exists, so the result is the same whatever tags
// are tried first.
TEST_F(FileManagerTest, EmptyFileIsReadAsAZeroLengthBuffer) {
  put("a/Zelvo/empty.txt", "");
  FileManager::FH_StandardFileSystem fileSystem;
  withBases(fileSystem);
  add(50, &fileSystem);
  fm->readFile("/Zelvo/empty.txt", answers.readCallback(), userData);
  ASSERT_EQ(answers.reads.size(), 1u);
  EXPECT_EQ(answers.reads[0].result, 1);
  EXPECT_FALSE(answers.reads[0].bufferNull);
  EXPECT_EQ(answers.reads[0].length, 0u);
}

TEST_F(FileManagerTest, DeferredAnswerArrivesOnlyThroughTheCallback) {
  setDevice(kHighResTablet);
  DeferredFileHandler cloud;
  // Stored under the second candidate, so the first one has to miss before this file is reached.
  cloud.mFiles["/Zelvo/x-Tab.png"] = "from the cloud";
  add(25, &cloud);

  fm->readFile("/Zelvo/x.png", answers.readCallback(), userData);
  EXPECT_TRUE(answers.reads.empty());
  // One entry, not four: the next name is asked only after the previous one has been answered.
  ASSERT_EQ(cloud.pendingCount(), 1u);

  // A single call is enough for the whole chain: "x-TabHD" misses, "x-Tab" is asked as a result,
  // and its answer is delivered too.
  cloud.answerPending();
  ASSERT_EQ(answers.reads.size(), 1u);
  EXPECT_EQ(answers.reads[0].result, 1);
  EXPECT_EQ(answers.reads[0].path, "/Zelvo/x-Tab.png");
  EXPECT_EQ(answers.reads[0].content, "from the cloud");
  EXPECT_EQ(cloud.mAsked, (std::vector<std::string>{"/Zelvo/x-TabHD.png", "/Zelvo/x-Tab.png"}));
}

// Two requests waiting on the same candidate each keep their own state, so the second one goes
// on to the next handler instead of being answered "not found".
TEST_F(FileManagerTest, TwoPendingRequestsForOneFileBothComplete) {
  setDevice(kHighResTablet);
  put("a/Zelvo/x.png", "plain");
  DeferredFileHandler cloud;
  FileManager::FH_StandardFileSystem fileSystem;
  withBases(fileSystem);
  add(25, &cloud);
  add(50, &fileSystem);
  Answers other;
  PropertyList otherData;
  // The second caller's list is a different object, so an answer that mixed up the requests would
  // show in its userData pointer.
  otherData["who"] = Orvane::Property("second");

  SharedPtr<Callback> shared = answers.readCallback();
  fm->readFile("/Zelvo/x.png", shared, userData);
  fm->readFile("/Zelvo/x.png", other.readCallback(), otherData);
  fm->readFile("/Zelvo/x.png", shared, userData);  // the same caller twice
  // Each of the three requests misses four times in the cloud, then moves to the file system,
  // where the fourth name, "x.png", is found in a/.
  cloud.answerPending();

  // The shared callback is called once per request, so asking twice gives two answers rather than
  // a merged one.
  ASSERT_EQ(answers.reads.size(), 2u);
  ASSERT_EQ(other.reads.size(), 1u);
  for (const Answers::Read& read : {answers.reads[0], answers.reads[1], other.reads[0]}) {
    EXPECT_EQ(read.result, 1);
    EXPECT_EQ(read.content, "plain");
    EXPECT_EQ(read.handlerName, "FILE_SYSTEM");
  }
  EXPECT_EQ(other.reads[0].userData, &otherData);
}

// An empty chain is not the same as a miss: neither callback runs, not even with "NOT_FOUND". Code
// that waits for an answer needs at least one handler registered.
TEST_F(FileManagerTest, NoHandlerMeansNoAnswer) {
  fm->readFile("/Zelvo/x.png", answers.readCallback(), userData);
  fm->fileExists("/Zelvo/x.png", answers.existsCallback(), userData);
  EXPECT_TRUE(answers.reads.empty());
  EXPECT_TRUE(answers.exists.empty());
}

TEST_F(FileManagerTest, NamesThatLeaveTheirRootAreNotOpened) {
  // Lies beside a/ and b/, not below them. From a/, "/Zelvo/../../outside.txt" leads to exactly
  // this file, so "NOT_FOUND" there means the name was refused, not that nothing was there.
  put("outside.txt", "secret");
  put("a/Zelvo/inside.txt", "fine");
  DeferredFileHandler cloud(false);
  FileManager::FH_StandardFileSystem fileSystem;
  withBases(fileSystem);
  add(25, &cloud);
  add(50, &fileSystem);

  const std::string outside = mDir + "/outside.txt";
  const std::string refused[] = {"/Zelvo/../outside.txt", "/Zelvo/../../outside.txt", "..", "../outside.txt",
                                 outside};
  for (const std::string& path : refused) {
    Answers local;
    fm->readFile(path, local.readCallback(), userData);
    ASSERT_EQ(local.reads.size(), 1u) << path;
    EXPECT_EQ(local.reads[0].result, 3) << path;
    EXPECT_EQ(local.reads[0].handlerName, "NOT_FOUND") << path;
  }
  // Dotted names that are not ".." components, and full paths inside a root, still open.
  put("a/Zelvo/..x.txt", "dots");
  const std::string allowed[] = {"/Zelvo/..x.txt", mDir + "/a/Zelvo/inside.txt"};
  for (const std::string& path : allowed) {
    Answers local;
    fm->readFile(path, local.readCallback(), userData);
    ASSERT_EQ(local.reads.size(), 1u) << path;
    EXPECT_EQ(local.reads[0].result, 1) << path;
  }
  // The user store makes its own full paths readable.
  fileSystem.addUserStore(mDir);
  // The same full path got "NOT_FOUND" in the first loop; the root added just above is the only
  // difference.
  fm->readFile(outside, answers.readCallback(), userData);
  ASSERT_EQ(answers.reads.size(), 1u);
  EXPECT_EQ(answers.reads[0].content, "secret");
  EXPECT_EQ(answers.reads[0].actualPath, outside);
}

// The folder is in the base path searched first, so the handler has to pass over it and go on to
// b/ instead of failing or returning an empty read.
TEST_F(FileManagerTest, DirectoryNamedLikeTheFileIsNotRead) {
  fs::create_directories(mDir + "/a/Zelvo/x.png");
  put("b/Zelvo/x.png", "plain");
  FileManager::FH_StandardFileSystem fileSystem;
  withBases(fileSystem);
  add(50, &fileSystem);
  fm->readFile("/Zelvo/x.png", answers.readCallback(), userData);
  ASSERT_EQ(answers.reads.size(), 1u);
  EXPECT_EQ(answers.reads[0].content, "plain");
}

TEST_F(FileManagerTest, BasePathsAreTriedInPriorityThenInsertionOrder) {
  put("a/Zelvo/x.txt", "a");
  put("b/Zelvo/x.txt", "b");
  // SetUp() creates only a/ and b/.
  fs::create_directories(mDir + "/c/Zelvo");
  put("c/Zelvo/x.txt", "c");
  struct Case {
    std::vector<std::pair<std::string, unsigned>> bases;
    std::string expected;
  };
  // The lower number wins, so {a 1, b 0} gives b. On a tie the base added first wins: {c 1, a 1, b
  // 2} gives c, which also shows that names play no part.
  const Case cases[] = {
      {{{"a", 1}, {"b", 0}}, "b"},
      {{{"a", 1}, {"b", 1}}, "a"},
      {{{"c", 1}, {"a", 1}, {"b", 2}}, "c"},
  };
  for (const Case& c : cases) {
    FileManager::FH_StandardFileSystem fileSystem;
    for (const auto& base : c.bases) fileSystem.addBasePath(mDir + "/" + base.first, base.second);
    fm->addFileHandler(50, &fileSystem);
    Answers local;
    fm->readFile("/Zelvo/x.txt", local.readCallback(), userData);
    fm->removeFileHandler(&fileSystem);
    ASSERT_EQ(local.reads.size(), 1u);
    EXPECT_EQ(local.reads[0].content, c.expected);
  }
}

}  // namespace
