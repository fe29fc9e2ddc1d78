// The screen factory: the screens that exist come out under their own id, every other id gives
// nothing, and the stack then skips that push with one FATAL line and runs the rest of its queue.
#include "screens/ScreenLoader.h"

#include <cstdio>
#include <memory>
#include <string>

#include "Containers/MemberCallback.h"
#include "ScreenFixture.h"
#include "game/ScreenTypes.h"

namespace ZelvoTest {
namespace {

// The record starts with a stale screen pointer, as a reused record would.
std::unique_ptr<Orvane::GameScreen> load(unsigned int id) {
  Zelvo::ScreenLoader loader;
  Orvane::ScreenLoaderParameters record = {id, reinterpret_cast<Orvane::GameScreen*>(&loader)};
  loader.screenFromName(&record);
  return std::unique_ptr<Orvane::GameScreen>(record.screen);
}

class ScreenLoaderTest : public ScreenTest {};

TEST_F(ScreenLoaderTest, MakesEachScreenThatExistsUnderItsOwnId) {
  for (unsigned int id :
       {Zelvo::ST_MenuBackground, Zelvo::ST_GameTransition, Zelvo::ST_ScrollGroup, Zelvo::ST_Victory}) {
    SCOPED_TRACE(id);
    std::unique_ptr<Orvane::GameScreen> screen = load(id);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->mName, id);
  }
}

TEST_F(ScreenLoaderTest, IdsWithoutAScreenGiveNothing) {
  // Outside the range, and the ids of the range the table has no row for.
  for (unsigned int id : {0u, 499u, 514u, 516u, 530u, 531u, 535u, 537u, 540u, 547u, 1000u}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(load(id), nullptr) << "the out pointer is cleared first";
  }
}

// Needs a stack whose only loader is the game's, so it runs in a fresh copy of the test program.
TEST(ScreenLoaderOnTheStack, AMissingScreenIsSkippedWithOneFatalLineAndTheQueueGoesOn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        static Zelvo::ScreenLoader loader;
        Orvane::ScreenManager::mLayerCount = 2;
        Orvane::ScreenManager::addScreenLoader(
            Orvane::SharedPtr<Orvane::Callback>(new Orvane::MemberCallback<Zelvo::ScreenLoader>(
                &loader, &Zelvo::ScreenLoader::screenFromName)),
            50);
        Orvane::ScreenManager::pushScreen(Zelvo::ST_MenuBackground);
        Orvane::ScreenManager::commitScreenChanges();
        Orvane::ScreenManager::update(0);
        bool ok = Orvane::ScreenManager::getScreenCount() == 1;
        for (unsigned int id : {499u, 514u, 547u}) {
          Orvane::ScreenManager::pushScreen(id);
          Orvane::ScreenManager::pushScreen(Zelvo::ST_GameTransition);
          Orvane::ScreenManager::commitScreenChanges();
          ::testing::internal::CaptureStderr();
          Orvane::ScreenManager::update(0);
          const std::string log = ::testing::internal::GetCapturedStderr();
          const std::string line =
              "ERROR loading screen with name [" + std::to_string(id) + "], loader returned NULL.";
          const size_t first = log.find(line);
          const bool once = first != std::string::npos && log.find(line, first + 1) == std::string::npos;
          const bool stacked = Orvane::ScreenManager::getScreenCount() == 2 &&
                               Orvane::ScreenManager::peekTop()->mName == Zelvo::ST_GameTransition;
          std::fprintf(stderr, "%u: logged once %d, next push ran %d\n", id, once, stacked);
          ok = ok && once && stacked;
          Orvane::ScreenManager::popScreen(false);
          Orvane::ScreenManager::commitScreenChanges();
          Orvane::ScreenManager::update(0);
        }
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace ZelvoTest
