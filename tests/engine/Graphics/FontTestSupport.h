// Shared by the font tests: fonts loaded through the file manager from the test data, from the
// build's content tree (the fonts our tool renders) or from memory, with their load answers kept.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Containers/MemberCallback.h"
#include "DeferredFileHandler.h"
#include "Graphics/BitmapFont.h"
#include "IO/FileManager.h"

namespace FontTest {

struct LoadRecorder {
  std::vector<int> results;
  void onLoaded(void* p) { results.push_back(static_cast<Orvane::BitmapFontLoadedParameters*>(p)->result); }
  Orvane::SharedPtr<Orvane::Callback> callback() {
    return Orvane::SharedPtr<Orvane::Callback>(
        new Orvane::MemberCallback<LoadRecorder>(this, &LoadRecorder::onLoaded));
  }
};

// Serves "/fonts/..." from tests/data, "/Zelvo/..." from the build's content tree, and in-memory
// files ahead of both.
class FontFiles {
public:
  FontFiles() : mMemory(false, "MEMORY") {
    Orvane::FileManager* files = Orvane::FileManager::getInstancePtr();
    files->mDefaultHandler->addBasePath(ZELVO_TEST_DATA_DIR, 0);
    files->mDefaultHandler->addBasePath(ZELVO_BUILD_CONTENT_DIR, 0);
    files->addFileHandler(10, &mMemory);
  }
  ~FontFiles() {
    Orvane::FileManager* files = Orvane::FileManager::getInstancePtr();
    files->removeFileHandler(&mMemory);
    auto& paths = files->mDefaultHandler->mBasePaths;
    for (auto it = paths.begin(); it != paths.end();)
      it = it->second == ZELVO_TEST_DATA_DIR || it->second == ZELVO_BUILD_CONTENT_DIR ? paths.erase(it)
                                                                                      : std::next(it);
  }

  // Loads a font and expects exactly one answer.
  std::unique_ptr<Orvane::BitmapFont> load(const std::string& path, int* result = nullptr) {
    std::unique_ptr<Orvane::BitmapFont> font(new Orvane::BitmapFont());
    LoadRecorder recorder;
    font->load(path, recorder.callback());
    EXPECT_EQ(recorder.results.size(), 1u) << path;
    if (result != nullptr) *result = recorder.results.empty() ? 0 : recorder.results[0];
    return font;
  }

  ZelvoTest::DeferredFileHandler mMemory;
};

}  // namespace FontTest
