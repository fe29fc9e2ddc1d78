// The linked cloud folder as the file manager meets it: DropboxResources over the recording
// service (linked, started, the shell's handler settings), the handler registered at 25 ahead of
// a bundle folder of the test's own, and a recorder of the file manager's answers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Containers/Callback.h"
#include "DropboxFileHandler.h"
#include "DropboxResources.h"
#include "IO/FileManager.h"
#include "RecordingCloudFolder.h"
#include "TemporaryFolder.h"
#include "Utilities/Logger.h"
#include "foundation/MainThread.h"
#include "ScopedRestore.h"

namespace ZelvoTest {

// One answer of the file manager, as the caller's callback saw it.
struct FileAnswer {
  bool exists = false;
  // Filled in for reads only; an existence query leaves it 0.
  int result = 0;
  std::string path;
  // Stays empty for an existence query and for a read that delivers no buffer.
  std::string content;
  std::string actualPath;
  std::string handler;
};

// Turns either kind of file manager callback into a FileAnswer. The data arrives untyped and is
// cast according to the read flag, so the flag must match the request: true for readFile, false
// for fileExists.
class AnswerRecorder : public Orvane::Callback {
public:
  AnswerRecorder(std::vector<FileAnswer>& answers, bool read) : mAnswers(answers), mRead(read) {}
  void invoke(void* data) override {
    FileAnswer answer;
    if (mRead) {
      auto* params = static_cast<Orvane::FileManager::ReadFileCallbackParameters*>(data);
      answer.result = params->result;
      answer.exists = params->result == Orvane::FileManager::kReadFound;
      answer.path = params->path;
      // The length is passed explicitly, so content with zero bytes in it is kept whole.
      if (params->buffer != nullptr) answer.content.assign(params->buffer, params->length);
      // The callback is responsible for freeing the buffer, and does so only after copying it.
      // Deleting a null pointer has no effect.
      delete[] params->buffer;
      answer.actualPath = params->actualPath;
      answer.handler = params->handlerName;
    } else {
      auto* params = static_cast<Orvane::FileManager::FileExistsCallbackParameters*>(data);
      answer.exists = params->exists;
      answer.path = params->path;
      answer.actualPath = params->actualPath;
      answer.handler = params->handlerName;
    }
    mAnswers.push_back(answer);
  }

private:
  // Held by reference, so the vector must outlive any request still waiting for its answer.
  std::vector<FileAnswer>& mAnswers;
  bool mRead;
};

// Keeps each report as one line of text so that tests can compare order and content together.
class RecordingResourcesDelegate : public DropboxResourcesDelegate {
public:
  void DropboxResourcesInitSuccess(DropboxResources*) override { reports.push_back("InitSuccess"); }
  void DropboxResourcesInitFailOrCancel(DropboxResources*) override { reports.push_back("InitFailOrCancel"); }
  void DropboxResourcesGotFiles(std::vector<std::string> files, const std::string& directory,
                                const std::string& extension) override {
    // Files a.png and b.png in /dir give "GotFiles /dir png: a.png b.png"; an empty list ends at
    // the colon.
    std::string line = "GotFiles " + directory + " " + extension + ":";
    for (const std::string& file : files) line += " " + file;
    reports.push_back(line);
  }
  void tweakerFileUpdated(const std::string& localPath) override {
    reports.push_back("tweaker " + localPath);
  }
  std::vector<std::string> reports;
};

// Puts the cloud handler and a bundle folder behind the real file manager. Tests ask with read or
// exists, play the service's part with folderArrives or downloadArrives, and check mAnswers,
// mService->calls and the delegate's reports.
class CloudFolderTest : public ::testing::Test {
protected:
  // Set by SetUp; the next test finds the level as it was.
  ZelvoTest::ScopedRestore<int> mSeverityBefore{Orvane::Logger::mMinimalSeverityToLog};
  static constexpr const char* kRoot = "/zelvo.test";

  void SetUp() override {
    Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::ERROR;
    ZelvoPlatform::MainThread::markCurrentThreadAsMain();
    ASSERT_TRUE(mTemporary.made());
    mFolder = mTemporary.path();
    std::filesystem::create_directories(mFolder / "bundle" / "Zelvo" / "Data");
    std::filesystem::create_directories(mFolder / "tmp");
    Orvane::FileManager::getInstancePtr()->mDefaultHandler->addBasePath((mFolder / "bundle").string(), 0);
    // Done before the first getInstancePtr below, so the handler configured here carries nothing
    // over from another test.
    DropboxFileHandler::resetSharedForTests();
    mService = std::make_shared<RecordingCloudFolder>();
    // Set before makeResources, so the resources meet an account that is already linked.
    mService->linked = true;
    makeResources();
    DropboxFileHandler* handler = DropboxFileHandler::getInstancePtr();
    handler->init(mResources.get());
    handler->mBasePaths = {"Content"};
    handler->mAllowedExtensions = {".png", ".xml", ".editordata", ".ps"};
    handler->mIgnoredFiles = {"/Zelvo/Textures/NO_TEX.png", "/Zelvo/Textures/NO_TEX-HD.png",
                              "/Zelvo/Textures/NO_TEX-Tab.png"};
    handler->mIgnoredFolders = {"/Zelvo/Audio/", "/Zelvo/Curves/", "/Zelvo/Textures/"};
    Orvane::FileManager::getInstancePtr()->addFileHandler(25, handler);
    // Drops the calls made while setting up, so tests count only their own.
    mService->calls.clear();
  }

  void TearDown() override {
    // The file manager has to let go of the handler while it still exists. Only then can the
    // resources it uses and the shared instance itself be dropped.
    Orvane::FileManager::getInstancePtr()->removeFileHandler(DropboxFileHandler::getInstancePtr());
    mResources.reset();
    DropboxFileHandler::resetSharedForTests();
    // Work still queued for the main thread is run now and does not spill into the next test.
    ZelvoPlatform::MainThread::drain();
  }

  // Kept apart from SetUp so it can be called on its own. A new call replaces mResources, after
  // which the handler needs init again to use the new object.
  void makeResources() {
    DropboxResources::Environment environment;
    environment.session = mService;
    environment.bundleIdentifier = "zelvo.test";
    environment.temporaryFolder = (mFolder / "tmp").string();
    mResources = std::make_unique<DropboxResources>(nullptr, "key", "secret", &mDelegate, environment);
  }

  void writeFile(const std::filesystem::path& path, const std::string& text) {
    // Parent folders are made as needed, so a test can name a deep path directly.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  // The answer is appended to mAnswers whenever the file manager gives it, which may be only after
  // folderArrives or downloadArrives.
  void read(const std::string& path) {
    Orvane::FileManager::getInstancePtr()->readFile(
        path, Orvane::SharedPtr<Orvane::Callback>(new AnswerRecorder(mAnswers, true)), Orvane::PropertyList(),
        Orvane::FileManager::PP_ExactName);
  }

  // Passes false to the recorder, because an existence query calls back with a different parameter
  // type than a read.
  void exists(const std::string& path) {
    Orvane::FileManager::getInstancePtr()->fileExists(
        path, Orvane::SharedPtr<Orvane::Callback>(new AnswerRecorder(mAnswers, false)),
        Orvane::PropertyList(), Orvane::FileManager::PP_ExactName);
  }

  // The service's answer for a folder of the account, with its children's names ("x/" a folder).
  void folderArrives(const std::string& folder, const std::vector<std::string>& children) {
    CloudFolderClient::Metadata metadata;
    metadata.path = folder;
    metadata.isDirectory = true;
    for (const std::string& name : children) {
      CloudFolderClient::Metadata child;
      // The slash marks a folder and is cut from the path: "Data/" under /zelvo.test/Content
      // becomes the folder /zelvo.test/Content/Data, while "a.png" stays a file. The empty check
      // keeps back() from being called on an empty name.
      const bool isFolder = !name.empty() && name.back() == '/';
      child.path = folder + "/" + (isFolder ? name.substr(0, name.size() - 1) : name);
      child.isDirectory = isFolder;
      metadata.contents.push_back(child);
    }
    mResources->loadedMetadata(metadata);
  }

  // The service's download of a file into the local copy it was asked for.
  void downloadArrives(const std::string& localPath, const std::string& text) {
    // The file is written first so that it is already on disk when the resources hear of it.
    writeFile(localPath, text);
    mResources->loadedFile(localPath);
  }

  // Names a file in the same tmp folder that makeResources hands over as the temporary folder.
  std::string local(const std::string& name) const { return (mFolder / "tmp" / name).string(); }

  ZelvoTest::TemporaryFolder mTemporary{"cloud"};
  std::filesystem::path mFolder;
  std::shared_ptr<RecordingCloudFolder> mService;
  // Declared ahead of mResources, which holds its address, so it is destroyed after it.
  RecordingResourcesDelegate mDelegate;
  std::unique_ptr<DropboxResources> mResources;
  std::vector<FileAnswer> mAnswers;
};

}  // namespace ZelvoTest
