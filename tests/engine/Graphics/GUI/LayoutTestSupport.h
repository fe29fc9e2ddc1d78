// Shared by the layout loader tests: layout files served from memory in front of (or instead of)
// the default handler, a 320 x 480 screen at 10 pixels per millimetre, and a manager whose load
// results are recorded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Containers/MemberCallback.h"
#include "DeferredFileHandler.h"
#include "Graphics/GUI/WidgetHelper.h"
#include "Graphics/GUI/WidgetManager.h"
#include "IO/FileManager.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "WidgetTestSupport.h"

namespace LayoutTest {

// A manager over the screen and the results its loads reported.
struct Target {
  Target() : handler(&journal), manager(&handler, Orvane::Vector2(320, 480)) {}
  ~Target() { manager.clearAndDestroyAllWidgets(); }

  void onLoaded(void* result) { results.push_back(*static_cast<int*>(result)); }
  Orvane::SharedPtr<Orvane::Callback> callback() {
    return Orvane::SharedPtr<Orvane::Callback>(new Orvane::MemberCallback<Target>(this, &Target::onLoaded));
  }
  void load(const std::string& file) { Orvane::WidgetHelper::loadWidgetsXML(file, &manager, callback()); }

  template <class T>
  T* widget(int id) const {
    return static_cast<T*>(manager.getWidget(id));
  }
  // How many top-level widgets carry that id; the manager's tree is walked from a widget of id known.
  int countOf(int id, int known) const {
    Orvane::Widget* any = manager.getWidget(known);
    if (any == nullptr || any->getParent() == nullptr) return 0;
    int count = 0;
    for (Orvane::PCSNode* n = any->getParent()->getFirstChild(); n != nullptr; n = n->getNextSibling())
      if (static_cast<Orvane::Widget*>(n)->getWidgetNameAsInt() == id) ++count;
    return count;
  }

  WidgetTest::Journal journal;
  WidgetTest::RecordingHandler handler;
  Orvane::WidgetManager manager;
  std::vector<int> results;
};

class LayoutFixture : public ::testing::Test {
protected:
  explicit LayoutFixture(bool deferred = false) : mFiles(deferred, "LAYOUTS") {}

  void SetUp() override {
    mScreenSize = Orvane::ScreenCoord::sScreenSize;
    mRealConvert = Orvane::ScreenCoord::sRealScreenConvert;
    mSeverity = Orvane::Logger::mMinimalSeverityToLog;
    Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::ERROR;
    Orvane::ScreenCoord::sScreenSize = Orvane::Vector2(320, 480);
    Orvane::ScreenCoord::sRealScreenConvert = Orvane::Vector2(10, 10);
    Orvane::FileManager* files = Orvane::FileManager::getInstancePtr();
    files->removeFileHandler(files->mDefaultHandler);
    files->addFileHandler(0, &mFiles);
  }
  void TearDown() override {
    Orvane::FileManager* files = Orvane::FileManager::getInstancePtr();
    files->removeFileHandler(&mFiles);
    files->addFileHandler(Orvane::FileManager::DEFAULT_HANDLER_PRIORITY, files->mDefaultHandler);
    Orvane::ScreenCoord::sScreenSize = mScreenSize;
    Orvane::ScreenCoord::sRealScreenConvert = mRealConvert;
    Orvane::Logger::mMinimalSeverityToLog = mSeverity;
  }

  // A layout file of the given children, with the root's extra attributes.
  void file(const std::string& name, const std::string& children, const std::string& rootAttributes = "") {
    mFiles.mFiles[name] =
        "<?xml version=\"1.0\"?>\n<Widgets " + rootAttributes + ">" + children + "</Widgets>";
  }

  ZelvoTest::DeferredFileHandler mFiles;
  Orvane::Vector2 mScreenSize;
  Orvane::Vector2 mRealConvert;
  int mSeverity;
};

}  // namespace LayoutTest
