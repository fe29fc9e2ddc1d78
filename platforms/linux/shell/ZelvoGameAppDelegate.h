// The application delegate: at launch it keeps the two first-launch flags in the user defaults
// and installs the view controller as the window's root; it owns the view controller. The
// window is the view's surface, owned by the shell.
#pragma once

#include <memory>

#include "shell/UserDefaults.h"
#include "shell/ZelvoGameViewController.h"

namespace ZelvoPlatform {

class ZelvoGameAppDelegate {
public:
  ZelvoGameAppDelegate(UserDefaults& defaults, std::unique_ptr<ZelvoGameViewController> viewController);

  // The launch callback; always true.
  bool didFinishLaunching();
  void switchRootViewController(ZelvoGameViewController* controller) { mRootViewController = controller; }
  void resetRootViewController() { mRootViewController = viewController.get(); }
  ZelvoGameViewController* rootViewController() const { return mRootViewController; }
  UserDefaults& userDefaults() { return mDefaults; }

  std::unique_ptr<ZelvoGameViewController> viewController;
  bool initialBootup = false;

private:
  UserDefaults& mDefaults;
  ZelvoGameViewController* mRootViewController = nullptr;
};

}  // namespace ZelvoPlatform
