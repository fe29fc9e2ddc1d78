// Shared by the skeleton and actor tests: files served from memory ahead of the chain, a small
// skeleton ("root" > "arm", a sprite "body") whose animations "a", "b" and "c" last 1 s and "long"
// 2 s, and animation lists written per test around it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "DeferredFileHandler.h"
#include "IO/FileManager.h"

namespace SkeletalTest {

const char* const kSkeletonPath = "/Test/Skeletons/puppet.skeleton";
const char* const kListPath = "/Test/Animations/list.xml";
const char* const kEmitterPath = "/Test/Emitters/puppet.emitter";

inline std::string animation(const char* name, const char* curve) {
  return std::string("<Animation name=\"") + name +
         "\"><NodeAnimationTrack node=\"arm\" angleRelCurvePath=\"" + curve + "\"/></Animation>";
}

// The test skeleton, its animations and an emitter, served by files.
inline void addPuppetFiles(ZelvoTest::DeferredFileHandler& files) {
  files.mFiles["/Test/Curves/one.xml"] =
      "<Curve type=\"linear\"><Keys><Key position=\"0\" value=\"0\"/><Key position=\"1\" "
      "value=\"1\"/></Keys></Curve>";
  files.mFiles["/Test/Curves/two.xml"] =
      "<Curve type=\"linear\"><Keys><Key position=\"0\" value=\"0\"/><Key position=\"2\" "
      "value=\"1\"/></Keys></Curve>";
  files.mFiles["/Test/Animations/puppet.xml"] =
      "<Animations>" + animation("a", "/Test/Curves/one.xml") + animation("b", "/Test/Curves/one.xml") +
      animation("c", "/Test/Curves/one.xml") + animation("long", "/Test/Curves/two.xml") + "</Animations>";
  files.mFiles[kSkeletonPath] =
      "<Skeleton name=\"puppet\" animations=\"/Test/Animations/puppet.xml\">"
      "<Bone name=\"root\"><Bone name=\"arm\" localPos=\"2 0\"/>"
      "<Sprite name=\"body\" relativePath=\"/Test/Sprites/none.xml\" localLayer=\"0\"/></Bone></Skeleton>";
  files.mFiles[kEmitterPath] = "<Emitter name=\"e\" maxParticles=\"8\"><Gravity force=\"0 -10\"/></Emitter>";
}

class SkeletalFilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    useHandler(false);
    addPuppetFiles(*mFiles);
  }
  void TearDown() override {
    mActor.reset();
    Orvane::FileManager::getInstancePtr()->removeFileHandler(mFiles.get());
  }
  void useHandler(bool deferred) {
    std::unique_ptr<ZelvoTest::DeferredFileHandler> files(
        new ZelvoTest::DeferredFileHandler(deferred, "MEMORY"));
    if (mFiles) {
      files->mFiles = mFiles->mFiles;
      Orvane::FileManager::getInstancePtr()->removeFileHandler(mFiles.get());
    }
    mFiles = std::move(files);
    Orvane::FileManager::getInstancePtr()->addFileHandler(10, mFiles.get());
  }
  // A fresh actor over the test skeleton with this list body inside AnimationList.
  Orvane::SkeletonActor& load(const std::string& body) {
    mFiles->mFiles[kListPath] = "<AnimationList>" + body + "</AnimationList>";
    mActor.reset(new Orvane::SkeletonActor());
    mActor->loadSkeletonWithAnimationDescriptions("puppet", kSkeletonPath, kListPath);
    return *mActor;
  }

  std::unique_ptr<ZelvoTest::DeferredFileHandler> mFiles;
  std::unique_ptr<Orvane::SkeletonActor> mActor;
};

}  // namespace SkeletalTest
