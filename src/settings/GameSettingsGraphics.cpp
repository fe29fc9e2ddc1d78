// The graphics quality the frame-rate check stored: read back at start-up so that a device keeps
// the memory class and frame-rate flag it was measured to manage.
#include "settings/GameSettings.h"
#include "IO/DatabaseIterator.h"
#include "IO/PlatformManager.h"
#include "game/SharedConstants.h"
#include "Utilities/Logger.h"

namespace Zelvo {

namespace {

const int kLowestMemoryClass = 64;
const int kHighestLevel = 5;

bool readSettingRow(const char* name, int& value) {
  Orvane::DatabaseIterator it(ZC::GAME_DB_ID, "Value", "Settings", "Name=?", "", Orvane::SQLBindings{name});
  if (!it.next()) return false;
  value = it.getIntAtIndex(0);
  return true;
}

}  // namespace

int GameSettings::memoryClassOfLevel(int level) {
  if (level < 1) level = 1;
  if (level > kHighestLevel) level = kHighestLevel;
  return kLowestMemoryClass << (level - 1);
}

int GameSettings::firstTestedLevel(int memoryClass) {
  for (int level = 1; level <= 3; ++level)
    if (memoryClass == memoryClassOfLevel(level)) return level;
  return 4;
}

void GameSettings::setMemoryClass(int memoryClass) {
  Orvane::PlatformManager* platform = Orvane::PlatformManager::getInstancePtr();
  platform->mMemoryClass = memoryClass;
  platform->mPlatformFlags = platform->mResolutionClass | platform->mDeviceType |
                             static_cast<unsigned>(platform->mGPUClass) | static_cast<unsigned>(memoryClass);
}

bool GameSettings::graphicsTestPending() {
  int stored = 0;
  return readSettingRow("Graphics", stored) && stored == GRAPHICS_UNTESTED;
}

bool GameSettings::applyStoredGraphics() {
  int level = GRAPHICS_UNTESTED;
  if (!readSettingRow("Graphics", level) || level < 0 || level > kHighestLevel) return false;
  const int deviceClass = Orvane::PlatformManager::getInstancePtr()->mMemoryClass;
  if (level == 0) {
    // Even the lightest quality missed the mark; the frame-rate row was not written then.
    setMemoryClass(kLowestMemoryClass);
    TargetFramerate = 0;
  } else {
    // A pass at the level the check started from leaves the device's own class: a top-tier device
    // is tested as level 4 and keeps its class.
    setMemoryClass(level >= firstTestedLevel(deviceClass) ? deviceClass : memoryClassOfLevel(level));
    int highRate = TargetFramerate;
    if (readSettingRow("TargetFramerate", highRate)) TargetFramerate = highRate != 0 ? 1 : 0;
  }
  reloadFluidTextures();
  Orvane::Logger::printf("KTB", Orvane::Logger::VERBOSE, "stored graphics level %d: memory class %d\n", level,
                         Orvane::PlatformManager::getInstancePtr()->mMemoryClass);
  return true;
}

}  // namespace Zelvo
