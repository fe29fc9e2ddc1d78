// Screen-type ids: 500 plus the position of the screen's name in ZC::ScreenTypeNames. The ids
// 516, 530, 535 and 537 are reserved.
#pragma once

namespace Zelvo {

// Each id is written out in full instead of counting on from the one before, so the reserved
// numbers stay as gaps and the ids after them do not move. ST_LevelSelect, for example, is 517
// because position 16 of the name table is an empty entry. A new screen takes the next free
// number, 547, with its name appended at position 47.
enum ScreenTypes : unsigned int {
  ST_Achievements = 500,
  ST_AchievementsTest = 501,
  ST_AnimationTest = 502,
  ST_Collectibles = 503,
  ST_Credits = 504,
  ST_DebugMenu = 505,
  ST_Dialogue = 506,
  ST_ComicStrip = 507,
  ST_Editor = 508,
  ST_EditorLevelSelect = 509,
  ST_EditorObjectEditor = 510,
  ST_EditorObjectSelect = 511,
  ST_FullScreenAlert = 512,
  ST_Game = 513,
  ST_GraphicsContextRestore = 514,
  ST_Hub = 515,
  ST_LevelSelect = 517,
  ST_MainMenu = 518,
  ST_MenuBackground = 519,
  ST_MenuOverlay = 520,
  ST_PerformanceTest = 521,
  ST_Popup = 522,
  ST_Victory = 523,
  ST_PuppetShow = 524,
  ST_ScrollGroup = 525,
  ST_Settings = 526,
  ST_SettingsBackground = 527,
  ST_SettingsProfile = 528,
  ST_SettingsReset = 529,
  ST_WaterTest = 531,
  ST_WorldSelect = 532,
  ST_RillmoorDemo = 533,
  ST_GameTransition = 534,
  ST_Challenges = 536,
  ST_PowerUpOverlay = 538,
  ST_HintBookShowOverlay = 539,
  ST_PowerUpFree = 540,
  ST_Story = 541,
  ST_HintsOverlay = 542,
  ST_IntroTitle = 543,
  ST_Splash = 544,
  ST_Languages = 545,
  ST_Video = 546,
};

}  // namespace Zelvo
