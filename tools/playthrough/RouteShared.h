// What every stage of the route reads: the screens' widget numbers, the frames it waits, and the
// screen on top.
#pragma once

#include "screens/ingame/Screen_Game.h"

namespace Orvane {
class GameScreen;
}

namespace ZelvoTools {

constexpr int kSettle = 20;         // frames a menu stands still before the finger comes
constexpr int kMenuTimeout = 900;   // frames to reach a menu
constexpr int kVictoryNext = 302;
constexpr int kMainMenuPlay = 200;
constexpr int kGamePause = 200;
constexpr int kChapterOpen = 1000;
constexpr int kChapterChallenges = 221;
constexpr int kChallengesMiningLaser = 8011;
constexpr int kFirstLevelButton = 300;
constexpr int kHubFirstCard = 2000;  // the play action of the hub's cards, plus the card's row
constexpr int kLastHubCard = 2099;
constexpr int kGameHints = 500;
constexpr int kGamePowerUps = 501;

Orvane::GameScreen* topScreen();
unsigned int topName();
Zelvo::Screen_Game* gameScreen();
// Loaded, its title gone and the intro pan over: the player's fingers now dig.
bool levelInPlay();

}  // namespace ZelvoTools
