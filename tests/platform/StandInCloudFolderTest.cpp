// Without a linked cloud folder the desktop shell keeps a stand-in one in the player's data folder:
// the editors' uploads land there and the next read of a level meta file gets the saved one ahead
// of the shipped one. What would leave the folder, or is no level file, is refused; a saved file
// that cannot be read leaves the shipped one to be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CloudFolderFixture.h"
#include "MessageBridgeFixture.h"
#include "TemporaryFolder.h"
#include "foundation/MainThread.h"

namespace ZelvoTest {
namespace {

class StandInCloudFolderTest : public MessageBridgeTest {
protected:
  void SetUp() override {
    ZelvoPlatform::MainThread::markCurrentThreadAsMain();
    MessageBridgeTest::SetUp();
    ASSERT_TRUE(mTemporary.made());
    mRoot = mTemporary.path();
    mBundle = mRoot / "bundle";
    mData = mRoot / "data";
    write(mBundle / "Zelvo" / "Levels" / "zelvo" / "1-1.xml", "shipped 1-1");
    write(mBundle / "Zelvo" / "Levels" / "zelvo" / "1-2.xml", "shipped 1-2");
    std::filesystem::create_directories(mData);
    Orvane::FileManager::getInstancePtr()->mDefaultHandler->addBasePath(mBundle.string(), 0);
    ZelvoPlatform::ZelvoGameViewController::StartupSettings startup;
    startup.libraryFolder = mData.string();
    startup.contentFolder = mBundle.string();
    mViewController->setStartupSettings(startup);
    mViewController->addCloudFolderHandler();
  }
  void TearDown() override {
    MessageBridgeTest::TearDown();
    ZelvoPlatform::MainThread::drain();
  }

  static void write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // The text the file manager reads for a game path, or "(none)".
  std::string read(const std::string& path) {
    std::vector<FileAnswer> answers;
    Orvane::FileManager::getInstancePtr()->readFile(
        path, Orvane::SharedPtr<Orvane::Callback>(new AnswerRecorder(answers, true)), Orvane::PropertyList(),
        Orvane::FileManager::PP_ExactName);
    ZelvoPlatform::MainThread::drain();
    if (answers.size() != 1 || !answers[0].exists) return "(none)";
    return answers[0].content;
  }
  void save(const std::string& text, const std::string& dest) {
    const std::filesystem::path local = mData / "Zelvo" / "Levels" / "saved.xml";
    write(local, text);
    send(Zelvo::MSG_DEV_SAVE_FILE, props({{"src", local.c_str()}, {"dest", dest.c_str()}}));
    ZelvoPlatform::MainThread::drain();
  }
  // Every regular file below the folder, relative to it.
  static std::vector<std::string> filesBelow(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
      if (it->is_regular_file()) files.push_back(std::filesystem::relative(it->path(), folder).string());
    std::sort(files.begin(), files.end());
    return files;
  }

  TemporaryFolder mTemporary{"stand-in-cloud"};
  std::filesystem::path mRoot, mBundle, mData;
};

TEST_F(StandInCloudFolderTest, ASavedLevelIsReadAheadOfTheShippedOneFromThenOn) {
  ASSERT_NE(mViewController->standInCloudFolder, nullptr);
  EXPECT_EQ(read("/Zelvo/Levels/zelvo/1-1.xml"), "shipped 1-1");
  save("saved 1-1", "Content/Zelvo/Levels/zelvo/1-1.xml");
  EXPECT_TRUE(std::filesystem::is_regular_file(mData / "CloudFolder" / "Content" / "Zelvo" / "Levels" / "zelvo" /
                                               "1-1.xml"));
  EXPECT_EQ(read("/Zelvo/Levels/zelvo/1-1.xml"), "saved 1-1");
  // A second save replaces the first; a level never saved is still the shipped one.
  save("saved again", "Content/Zelvo/Levels/zelvo/1-1.xml");
  EXPECT_TRUE(mViewController->standInCloudFolder->upload((mData / "Zelvo" / "Levels" / "saved.xml").string(),
                                                          "Content/Zelvo/Levels/zelvo/1-1.xml"));
  EXPECT_EQ(read("/Zelvo/Levels/zelvo/1-1.xml"), "saved again");
  EXPECT_EQ(read("/Zelvo/Levels/zelvo/1-2.xml"), "shipped 1-2");
  // The editor metafile beside it is served the same way; a level of another folder is its own.
  save("groups", "Content/Zelvo/Levels/zelvo/1-1.editordata");
  EXPECT_EQ(read("/Zelvo/Levels/zelvo/1-1.editordata"), "groups");
  EXPECT_EQ(read("/Zelvo/Levels/vroon/1-1.xml"), "(none)");
}

TEST_F(StandInCloudFolderTest, UploadsThatAreNoLevelFilesOrWouldLeaveTheFolderAreRefused) {
  const char* const refused[] = {
      "Content/Zelvo/Levels/../../../../../escape.xml",
      "Content/Zelvo/Levels/zelvo/../../../../escape.xml",
      "Content/Zelvo/Objects/portal.hs",
      "Content/Zelvo/Levels/zelvo/1-1.png",
      "Content/Zelvo/Data/SN_Editor.xml",
      "Other/Zelvo/Levels/zelvo/1-1.xml",
      "Content/Zelvo/Levels/",
      "",
  };
  for (const char* dest : refused) {
    SCOPED_TRACE(dest);
    ::testing::internal::CaptureStderr();
    save("hostile", dest);
    EXPECT_FALSE(mViewController->standInCloudFolder->upload((mData / "Zelvo" / "Levels" / "saved.xml").string(), dest));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(filesBelow(mRoot),
              (std::vector<std::string>{"bundle/Zelvo/Levels/zelvo/1-1.xml", "bundle/Zelvo/Levels/zelvo/1-2.xml",
                                        "data/Zelvo/Levels/saved.xml"}));
  }
  EXPECT_EQ(read("/Zelvo/Levels/zelvo/1-1.xml"), "shipped 1-1");
}

TEST_F(StandInCloudFolderTest, ASavedFileThatCannotBeReadLeavesTheShippedOne) {
  const std::filesystem::path levels = mData / "CloudFolder" / "Content" / "Zelvo" / "Levels" / "zelvo";
  // A folder in the file's place, and a file too large to be a level.
  std::filesystem::create_directories(levels / "1-1.xml");
  write(levels / "1-2.xml", "x");
  std::filesystem::resize_file(levels / "1-2.xml", 64L * 1024 * 1024);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(read("/Zelvo/Levels/zelvo/1-1.xml"), "shipped 1-1");
  EXPECT_EQ(read("/Zelvo/Levels/zelvo/1-2.xml"), "shipped 1-2");
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot be read"), std::string::npos);
}

}  // namespace
}  // namespace ZelvoTest
