// Opening a tabbed list screen of 7 tabs of 40 rows on the shipped list layout at 320 x 480: the
// frame and tabs laid out, 280 rows copied into their groups, the scrollers made, the tabs shown
// and the fade readied (_setupWidgets, _finalizeWidgets, _updateTabs, _readyTransition). Once with
// the layout already read, once with the layout's read and build counted too.
#include <benchmark/benchmark.h>

#include <memory>

#include "Graphics/FontManager.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FH_ZipFileSystem.h"
#include "IO/FileManager.h"
#include "ListDemoScreen.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "gl/HeadlessContext.h"

namespace {

const int kTabs = 7;
const int kRows = 40;

// Keeps the layout's answer, so that the opening can be timed apart from the read.
class BenchList : public ZelvoTools::ListDemoScreen {
public:
  BenchList() : ListDemoScreen(kScreenId, kTabs, kRows) {}
  void open() { ListDemoScreen::_finishedLoadingWidgets(&mResult); }
  int widgetCount() const {
    int n = 0;
    for (Orvane::Widget* w = mWidgetMgr->_firstWidget(); w != nullptr; w = mWidgetMgr->_nextWidget(w)) ++n;
    return n;
  }

protected:
  void _finishedLoadingWidgets(void* result) override { mResult = *static_cast<int*>(result); }

private:
  int mResult = 0;
};

// Content, textures and fonts as the game has them; false when there is no GL context.
bool setUp(ZelvoPlatform::HeadlessContext& context,
           std::unique_ptr<Orvane::FileManager::FH_ZipFileSystem>& pack) {
  if (!context.create(320, 480)) return false;
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::FATAL;
  Orvane::ScreenCoord::sScreenSize = Orvane::Vector2(320, 480);
  Orvane::FileManager* files = Orvane::FileManager::getInstancePtr();
  files->mDefaultHandler->addBasePath(ZELVO_BUILD_CONTENT_DIR, 0);
  pack.reset(new Orvane::FileManager::FH_ZipFileSystem(
      std::string(ZELVO_BUILD_CONTENT_DIR) + "/Zelvo/orvtex.bin", "/Zelvo/Textures/"));
  files->addFileHandler(Orvane::FileManager::DEFAULT_HANDLER_PRIORITY + 1, pack.get());
  Orvane::TextureManager::getManager()->loadTextureAtlas("/Zelvo/Textures/ui_atlas.imagelist",
                                                         Orvane::SharedPtr<Orvane::Callback>());
  Orvane::FontManager* fonts = Orvane::FontManager::getInstancePtr();
  fonts->mBasePath = "/Zelvo/Fonts/";
  fonts->addFont("normal", "/Zelvo/Fonts/Bloc-42.fnt");
  return true;
}

void tearDown(ZelvoPlatform::HeadlessContext& context,
              std::unique_ptr<Orvane::FileManager::FH_ZipFileSystem>& pack) {
  Orvane::FontManager::getInstancePtr()->removeAllFonts();
  Orvane::TextureManager::getManager()->unloadTextureAtlas("/Zelvo/Textures/ui_atlas.imagelist");
  Orvane::FileManager::getInstancePtr()->removeFileHandler(pack.get());
  context.release();
}

void runOpen(benchmark::State& state, bool withLayout) {
  ZelvoPlatform::HeadlessContext context;
  std::unique_ptr<Orvane::FileManager::FH_ZipFileSystem> pack;
  if (!setUp(context, pack)) {
    state.SkipWithError(context.error().c_str());
    return;
  }
  int widgets = 0;
  for (auto _ : state) {
    if (!withLayout) state.PauseTiming();
    std::unique_ptr<BenchList> screen(new BenchList());
    screen->enter();
    if (!withLayout) state.ResumeTiming();
    screen->open();
    state.PauseTiming();
    widgets = screen->widgetCount();
    screen.reset();
    state.ResumeTiming();
  }
  state.counters["widgets"] = widgets;
  tearDown(context, pack);
}

void BM_ScrollGroupOpen(benchmark::State& state) {
  runOpen(state, false);
}
BENCHMARK(BM_ScrollGroupOpen)->Unit(benchmark::kMicrosecond);

void BM_ScrollGroupOpenWithLayout(benchmark::State& state) {
  runOpen(state, true);
}
BENCHMARK(BM_ScrollGroupOpenWithLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
