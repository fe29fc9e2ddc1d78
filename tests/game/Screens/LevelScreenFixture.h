// The level screen off the stack on the screen bench, with the build's head-up display levels,
// and a subclass that opens the display's and the drawing's steps so a test can call them one
// at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "settings/GameSettings.h"
#include "Graphics/GUI/Widget_Label.h"
#include "ScreenFixture.h"
#include "screens/ingame/Screen_Game_ZelvoStory.h"
#include "Utilities/PropertyList.h"
#include "world/World.h"

namespace ZelvoTest {

// A collectible in open air, three seeds under spouts, shorter than the camera; and a bonus level.
constexpr const char* kHudLevel = "/Zelvo/Levels/hud_test.png";
constexpr const char* kBonusLevel = "/Zelvo/Levels/hud_bonus.png";

class OpenLevelScreen : public Zelvo::Screen_Game_ZelvoStory {
public:
  using Screen_Game::_collectibleCallback;
  using Screen_Game::_drawEndcaps;
  using Screen_Game::_handleAnimationEvent;
  using Screen_Game::_removeOneSkeleton;
  using Screen_Game::_updateBonusTimer;
  using Screen_Game::_updateCollectibleAnimation;
  using Screen_Game::_updateCutinActors;
  using Screen_Game::_updateSpecialAnimations;
  using Screen_Game::_updateStarCounter;
  using Screen_Game::_updateTitleWidgets;
  // Power-ups and cut-ins.
  using Screen_Game::_animationPowerupCallback1;
  using Screen_Game::_animationPowerupCallback2;
  using Screen_Game::_animationPowerupCallback3;
  using Screen_Game::_animationPowerupCallback4;
  using Screen_Game::_replayHintCutin;
  using Screen_Game::_restartPressed;
  using Screen_Game::_unlockPowerup;
  using Screen_Game::_updateCutin;
  // Hints and the button tutorials.
  using Screen_Game::_activateVisualHints;
  using Screen_Game::_backTutorial;
  using Screen_Game::_checkGoalReached;
  using Screen_Game::_deActivateVisualHints;
  using Screen_Game::_drawStroke;
  using Screen_Game::_gameLost;
  using Screen_Game::_gameWon;
  using Screen_Game::_goTutorial;
  using Screen_Game::_showHintImageAnim;
  using Screen_Game::_updateHandAnimation;
  using Screen_Game::_updateVisualHints;

  Orvane::Widget_Label* label(int id) const { return _label(id); }
  Orvane::SpriteBatch& batch() { return mSpriteBatch; }
  // The base screen's handler, which the storyline's own replaces.
  void baseAnimationEvent(Orvane::AnimationCallbackParameters* params) {
    Screen_Game::_handleAnimationEvent(params);
  }

protected:
  // The display is watched without the character's camera moves, which hold the title back on a
  // pack's first level.
  void _focusOnCharacter(bool) override {}
};

class LevelScreenTest : public ScreenTest {
protected:
  void SetUp() override {
    ScreenTest::SetUp();
    selectLevel(0, "Z1-1", "");
  }
  void TearDown() override {
    mGame.reset();
    Zelvo::GameSettings::currentLevelIsBonus = false;
    ScreenTest::TearDown();
  }

  // A level screen, ready to play; the one before it goes first.
  OpenLevelScreen& start(const char* level) {
    mGame.reset();
    mGame.reset(new OpenLevelScreen());
    Orvane::PropertyList list;
    list.setValueForKey("Level", Orvane::Property(std::string(level)));
    mGame->loadPropertyList(list);
    mGame->enter();
    for (int i = 0; i < 400 && !mGame->finishedLoading(); ++i) mGame->update(1.0f / 60.0f, true);
    EXPECT_TRUE(mGame->finishedLoading());
    return *mGame;
  }

  // The bonus level with its title already gone.
  OpenLevelScreen& startBonus() {
    Zelvo::GameSettings::currentLevelIsBonus = true;
    OpenLevelScreen& game = start(kBonusLevel);
    EXPECT_TRUE(game.mWorld->mIsBonusLevel);
    game.mTitleTime = 0;
    return game;
  }

  static int alpha(const Orvane::Color& c) { return c.a; }

  std::unique_ptr<OpenLevelScreen> mGame;
};

}  // namespace ZelvoTest
