// Navigation commits behind the engine's own fade: the stack changes only once the fade covers.
#include "ScreenSettings.h"

#include "GameDataFixture.h"
#include "ScreenManagement/ScreenManager.h"

namespace ZelvoTest {
namespace {

class NavigationTest : public GameDataTest {};

TEST_F(NavigationTest, GoGameRunsTheFadeAndChangesTheStackWhenCovered) {
  startWith({Zelvo::ST_MenuBackground, Zelvo::ST_LevelSelect});
  Orvane::PropertyList props;
  props.setValueForKey("Level", Orvane::Property("one_1.png"));
  Zelvo::ScreenSettings::goGame(props);
  ASSERT_TRUE(Orvane::ScreenManager::isTransitioning());
  // Half of the default fade is a quarter of a second: fifteen frames still covering.
  for (int i = 0; i < 15; ++i) Orvane::ScreenManager::update(1.0f / 60);
  EXPECT_EQ(stackNames(), (std::vector<unsigned int>{Zelvo::ST_MenuBackground, Zelvo::ST_LevelSelect}));
  settle();
  EXPECT_FALSE(Orvane::ScreenManager::isTransitioning());
  EXPECT_EQ(stackNames(), std::vector<unsigned int>{Zelvo::ST_Game});
}

}  // namespace
}  // namespace ZelvoTest
