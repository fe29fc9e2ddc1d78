// The build's texture pack, served the way the shell registers it, and the packing tool itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Containers/MemberCallback.h"
#include "GLTestSupport.h"
#include "IO/FH_ZipFileSystem.h"
#include "IO/ZipArchiveReader.h"
#include "TestZip.h"

namespace {

namespace fs = std::filesystem;
using Orvane::FileManager;

const std::string kContent = ZELVO_BUILD_CONTENT_DIR;
const std::string kPack = kContent + "/Zelvo/orvtex.bin";
// The packing tool is found relative to the content folder, so both have to come from the same
// build tree.
const std::string kTool = kContent + "/../tools/packtextures/packtextures";

struct Capture {
  void onRead(void* data) {
    auto* p = static_cast<FileManager::ReadFileCallbackParameters*>(data);
    // Counted so that a second answer to one request would be noticed, not just overwrite the
    // first.
    ++calls;
    handlerName = p->handlerName;
    actualPath = p->actualPath;
    content = p->buffer ? std::string(p->buffer, p->length) : std::string();
    delete[] p->buffer;
  }
  int calls = 0;
  std::string handlerName, actualPath, content;
};

TEST(TexturePack, BuiltPackServesTheTexturesUnderTheirContentNames) {
  const std::string source = ZelvoTest::readBytes(kContent + "/Zelvo/Textures/checker.png");
  ASSERT_FALSE(source.empty());
  // A PNG file begins with one non-text byte followed by these three letters, so this confirms
  // that a real image is being compared.
  ASSERT_EQ(source.substr(1, 3), "PNG");

  FileManager* fm = FileManager::getInstancePtr();
  fm->removeFileHandler(fm->mDefaultHandler);  // so that only the pack can answer
  FileManager::FH_ZipFileSystem zip(kPack, "/Zelvo/Textures/");
  fm->addFileHandler(FileManager::DEFAULT_HANDLER_PRIORITY + 1, &zip);
  Capture capture;
  Orvane::PropertyList userData;
  fm->readFile(
      "/Zelvo/Textures/checker.png",
      Orvane::SharedPtr<Orvane::Callback>(new Orvane::MemberCallback<Capture>(&capture, &Capture::onRead)),
      userData);
  // The shared chain is restored before the first ASSERT on the result, which could otherwise
  // leave the test with the default handler missing.
  fm->removeFileHandler(&zip);
  fm->addFileHandler(FileManager::DEFAULT_HANDLER_PRIORITY, fm->mDefaultHandler);

  ASSERT_EQ(capture.calls, 1);
  EXPECT_EQ(capture.handlerName, "ZIP");
  EXPECT_EQ(capture.actualPath, "Zelvo/Textures/checker.png");
  EXPECT_EQ(capture.content, source);
}

// A source folder that is absent and one that is empty are treated alike: the tool exits with 0
// and writes an archive without entries.
TEST(TexturePack, MissingOrEmptySourceFolderStillGivesAValidArchive) {
  const std::string dir = ZelvoTest::testOutputDir() + "/TexturePack";
  fs::remove_all(dir);
  fs::create_directories(dir + "/empty");
  for (const std::string& source : {dir + "/absent", dir + "/empty"}) {
    const std::string out = dir + "/out.bin";
    fs::remove(out);
    // The single quotes keep a path with spaces as one shell argument.
    ASSERT_EQ(std::system((kTool + " '" + source + "' '" + out + "' >/dev/null").c_str()), 0) << source;
    ::testing::internal::CaptureStderr();
    Orvane::ZipArchiveReader reader(out);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("cannot open"), std::string::npos) << log;
    EXPECT_TRUE(reader.getFilenames().empty());
    // A ZIP file without entries has no file headers, so it starts directly with the
    // end-of-central-directory signature.
    EXPECT_EQ(ZelvoTest::readBytes(out).substr(0, 4), std::string("PK\x05\x06"));
  }
  // Nested folders keep their relative path under the entry prefix.
  fs::create_directories(dir + "/nested/Fluids");
  ASSERT_TRUE(ZelvoTest::writeBytes(dir + "/nested/Fluids/water.png", "w"));
  ASSERT_TRUE(ZelvoTest::writeBytes(dir + "/nested/a.png", "a"));
  // The output goes beside the source folder, not into it, so the archive cannot pick itself up as
  // an entry.
  ASSERT_EQ(std::system((kTool + " '" + dir + "/nested' '" + dir + "/nested.bin' >/dev/null").c_str()), 0);
  Orvane::ZipArchiveReader nested(dir + "/nested.bin");
  // "Fluids" comes before "a.png" because capital letters sort before small ones in byte order.
  EXPECT_EQ(nested.getFilenames(),
            (std::vector<std::string>{"Zelvo/Textures/Fluids/water.png", "Zelvo/Textures/a.png"}));
}

}  // namespace
