// The content files the shell reads at start-up, as paths under the content folder. The game
// cannot start without any of them, so every one in kRequiredStartupFiles is checked before
// anything is shown; a new start-up file is one more entry there.
#pragma once

namespace ZelvoPlatform {

inline constexpr const char* kTextTableFile = "/Zelvo/Script/QS.txt";
inline constexpr const char* kTextureSettingsFile = "/Zelvo/Data/textureSettings_christmas.xml";
inline constexpr const char* kTweakablesFile = "/Zelvo/Data/tweakables.csv";
inline constexpr const char* kTexturePackFile = "/Zelvo/orvtex.bin";
// Also decoded at the check: every new player database is a copy of it.
inline constexpr const char* kShippedDatabaseFile = "/Zelvo/Data/zelvo.db";

// The fonts every text is drawn with until a language asks for others.
inline constexpr const char* kDefaultFontFiles[] = {
    "/Zelvo/Fonts/LasVegas-42.fnt",
    "/Zelvo/Fonts/LasVegas-42-outline.fnt",
};

// Read by the title, which waits for it.
inline constexpr const char* kSoundListFile = "/Zelvo/Audio/sounds.xml";

// The layouts of the first screens: the title and the main menu (either of its two forms).
inline constexpr const char* kFirstScreenLayouts[] = {
    "/Zelvo/Data/SN_IntroTitle.xml",
    "/Zelvo/Data/SN_MainMenu_christmas.xml",
    "/Zelvo/Data/SN_MainMenu_LowLevel_christmas.xml",
};

inline constexpr const char* kRequiredStartupFiles[] = {
    kTextTableFile, kTextureSettingsFile, kTweakablesFile, kTexturePackFile, kShippedDatabaseFile,
};

}  // namespace ZelvoPlatform
