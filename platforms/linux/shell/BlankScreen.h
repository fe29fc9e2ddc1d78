// A screen that shows nothing and ignores every finger: the shell's stand-in where the game has no
// screen of its own yet, and the base of test screens that only record what they are given.
#pragma once

#include "ScreenManagement/GameScreen.h"

namespace ZelvoPlatform {

class BlankScreen : public Orvane::GameScreen {
public:
  explicit BlankScreen(unsigned int name) : GameScreen(name) {}

  void enter() override {}
  void exit() override {}
  void beingStacked() override {}
  void update(float, bool) override {}
  void draw(int) override {}
  void touchDown(int, Orvane::Vector2) override {}
  void touchMoved(int, Orvane::Vector2, Orvane::Vector2) override {}
  void touchUp(int, Orvane::Vector2) override {}
};

}  // namespace ZelvoPlatform
