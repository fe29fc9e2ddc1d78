// The names the whole game shares: the game database's column names, screen-type names,
// voice-line kinds, player-data and time-based event names and the platform names.
// Queries take column names from these tables by position, never spell them at the call site.
// Each including file gets its own constant copy (internal linkage); the order is fixed.
#pragma once

namespace ZC {

// Database key of every game query.
constexpr int GAME_DB_ID = 1000;

// A position here is part of the agreement with the callers: Stars is 4, Type is 14 and ForceVO is
// 19. Inserting or swapping a name still compiles, but callers using the moved positions then get
// another column, so a new name belongs at the end. A comma lost between two names is just as
// quiet, because adjacent string literals join into one and all later names move down by one. The
// length, twenty, comes from the initialiser alone, so nothing here checks it against the
// positions callers use.
constexpr const char* LevelInfoColumns[] = {"ID",
                                            "Name",
                                            "Filename",
                                            "PackName",
                                            "Stars",
                                            "Unlocked",
                                            "TimesPlayed",
                                            "TimesFinished",
                                            "ParTime",
                                            "BestScore",
                                            "CollectibleFound",
                                            "PlayTime",
                                            "TimesRetried",
                                            "IgnoreInStarCount",
                                            "Type",
                                            "StartDate",
                                            "EndDate",
                                            "Available",
                                            "IsBonus",
                                            "ForceVO"};

// Position 0 is the row's ID and position 1 the value.
constexpr const char* CoinsInfoColumns[] = {"ID", "Coins"};

// Positions belong to one table only: Type is 1 here, but 14 in LevelInfoColumns and 3 in
// CollectibleInfoColumns. Mixing the tables up gives a valid string for the wrong column, which
// the compiler cannot notice.
constexpr const char* TypeCountColumns[] = {"ID", "Type", "Count"};

// There are two storyline columns, Storyline at 1 and levelStoryline at 9, the latter with a small
// first letter. PackName is 2 here, as in LevelPackInfoColumns, but 3 in LevelInfoColumns.
constexpr const char* LOWInfoColumns[] = {
    "ID",           "Storyline",     "PackName",          "DisplayOrder",  "LevelName",
    "DownloadDate", "PortalTexture", "PlayButtonTexture", "BannerTexture", "levelStoryline"};

// The rows of this initialiser hold six names each, so the second starts at position 6 (TitleText)
// and the third at 12 (IsLevelPack); MainSkeleton is last at 16. Unlocked (4) and SimulateUnlock
// (14) are separate columns, and reading one does not tell the other.
constexpr const char* LevelPackInfoColumns[] = {
    "ID",          "Storyline",    "PackName",       "Hidden",      "Unlocked",     "StarsRequired",
    "TitleText",   "SubtitleText", "LockedText",     "MainTexture", "FrameTexture", "LockedTexture",
    "IsLevelPack", "FB_AlbumName", "SimulateUnlock", "BGTexture",   "MainSkeleton"};

// There is no ID column, so position 0 is Name here. Code that takes position 0 as the numeric row
// key does not carry over to this table.
constexpr const char* SettingsColumns[] = {"Name", "Value"};

// EventName, at position 1, holds one of the texts of TimebasedEventNames. To find the row of
// event 1, a query compares this column with "Christmas", not with the number.
constexpr const char* TimebasedEventInfoColumns[] = {"ID", "EventName", "StartDate", "EndDate"};

// The position is the event number, the text the EventName value in TimebasedEventInfo.
constexpr const char* TimebasedEventNames[] = {"Invalid", "Christmas", "WombrelDay", "Max"};

// Unlocked and HasViewed are 4 and 5 here, but 1 and 2 in CollectibleInfoColumns. The spelling
// differs too: Basename here, BaseName there.
constexpr const char* EvilObjectInfoColumns[] = {"ID",       "Basename",  "ObjectName", "GroupName",
                                                 "Unlocked", "HasViewed", "Transformed"};

// The nine texture columns form three groups of title, main and frame, starting at position 3. For
// group n from 1 to 3 the title is at 3 * n, the main texture one further and the frame two
// further: MainTexture_2 is 3 * 2 + 1 = 7. Code that steps through the groups this way needs them
// to stay adjacent and in this order. The SQL columns come in pairs as well, the star ones at 17
// and 18, the item ones at 19 and 20.
constexpr const char* HubInfoColumns[] = {"ID",
                                          "Storyline",
                                          "HubType",
                                          "TitleTexture_1",
                                          "MainTexture_1",
                                          "FrameTexture_1",
                                          "TitleTexture_2",
                                          "MainTexture_2",
                                          "FrameTexture_2",
                                          "TitleTexture_3",
                                          "MainTexture_3",
                                          "FrameTexture_3",
                                          "TextColor",
                                          "TextLine1",
                                          "TextLine2",
                                          "StarCharacter",
                                          "ItemCharacter",
                                          "StarSQL1",
                                          "StarSQL2",
                                          "ItemSQL1",
                                          "ItemSQL2",
                                          "TextButton",
                                          "AlertText",
                                          "Unlocked",
                                          "Tips"};

// IconTexture (4) and FullTexture (5) are separate columns, so a caller picks the size it needs by
// position. LevelFile is 7 here and 2 in AchievementsColumns.
constexpr const char* CollectibleInfoColumns[] = {"ID",          "Unlocked",    "HasViewed", "Type",
                                                  "IconTexture", "FullTexture", "BaseName",  "LevelFile"};

// The texts have to match the database's own column names, so DiscribeText keeps its spelling and
// the last column is Unlock, not Unlocked as in the other tables. Changing either here without
// changing the database would make queries name a column that does not exist.
constexpr const char* PowerUpInfoColumns[] = {"ID",           "Type",        "IconTexture", "NameText",
                                              "DiscribeText", "CoinTexture", "CostNum",     "Unlock"};

// Desc at position 7 is spelt like SQL's sort keyword, so its place in a statement matters:
// straight after an ORDER BY term it would be read as descending order and not as a column.
constexpr const char* VroonChallengeInfoColumns[] = {
    "ID",          "Available",      "Completed", "LevelName", "LevelRequirements",
    "TimesPlayed", "TimesCompleted", "Desc"};

// The first entry is the table's own name.
constexpr const char* PlayerDataColumns[] = {"PlayerData", "ID", "EventName", "EventValue",
                                             "EventStringValue"};

// These are row values and not columns: they are the texts found in EventName, which is position 2
// of PlayerDataColumns. A renamed entry no longer matches rows stored under the old text, so the
// player's earlier value would seem to be absent. TimesFailed, for example, is position 7.
constexpr const char* PlayerDataEventNames[] = {
    "PoisonWaterLosses", "RubberDuckiesKilled", "FirstCollectibleSighted", "LastHourCount",
    "MudloTouched",      "CloudSyncPrompted",   "PreferredLanguage",       "TimesFailed",
    "FirstInstallTime",  "TotalPlayTimeInLevel"};

// A column name followed by the store platforms the game is built for.
constexpr const char* PlatformNames[] = {"ID", "Internal", "iOS", "Google", "Amazon", "Qindra"};

// Here rowid comes first and ID is at 1, so the usual position 0 for ID does not hold. In SQLite
// rowid is the built-in row number, which a SELECT * leaves out unless the table declares it as a
// column; a query that wants it has to name it.
constexpr const char* AchievementsColumns[] = {"rowid", "ID", "LevelFile", "HasViewed", "PercentComplete"};

// LineType is position 3, and its kinds are named in VoiceLineTypes. Adding 9 to a kind from 0 to
// 8 gives its vroon form, so LevelWin, 1, becomes 10. The step does not reverse for the last kind:
// 18 minus 9 is 9, which is itself a vroon kind.
constexpr const char* VoiceInfoColumns[] = {
    "ID",        "Filename", "Character", "LineType",       "Location",
    "Animation", "NextLine", "IsReply",   "AppearFromPack", "NextLineDelay"};

// Positions 9 to 17 are the kinds of positions 0 to 8 for the vroon storyline.
constexpr const char* VoiceLineTypes[] = {"LevelIntro",
                                          "LevelWin",
                                          "LevelFail",
                                          "IdleBark",
                                          "LevelIntro_Bonus",
                                          "LevelWin_Bonus",
                                          "LevelFail_Bonus",
                                          "IdleBark_Bonus",
                                          "LevelEvent",
                                          "Vroon_LevelIntro",
                                          "Vroon_LevelWin",
                                          "Vroon_LevelFail",
                                          "Vroon_IdleBark",
                                          "Vroon_LevelIntro_Bonus",
                                          "Vroon_LevelWin_Bonus",
                                          "Vroon_LevelFail_Bonus",
                                          "Vroon_IdleBark_Bonus",
                                          "Vroon_LevelEvent",
                                          "Vroon_Interrupted"};

// Unlocked is at position 1, as in CollectibleInfoColumns, while LevelInfoColumns has it at 5.
constexpr const char* IntroStoryInfoColumns[] = {"ID", "Unlocked"};

// Screen id = 500 + position. Reserved ids keep an empty entry so the numbering does not move.
constexpr const char* ScreenTypeNames[] = {"ST_Achievements",
                                           "ST_AchievementsTest",
                                           "ST_AnimationTest",
                                           "ST_Collectibles",
                                           "ST_Credits",
                                           "ST_DebugMenu",
                                           "ST_Dialogue",
                                           "ST_ComicStrip",
                                           "ST_Editor",
                                           "ST_EditorLevelSelect",
                                           "ST_EditorObjectEditor",
                                           "ST_EditorObjectSelect",
                                           "ST_FullScreenAlert",
                                           "ST_Game",
                                           "ST_GraphicsContextRestore",
                                           "ST_Hub",
                                           "",
                                           "ST_LevelSelect",
                                           "ST_MainMenu",
                                           "ST_MenuBackground",
                                           "ST_MenuOverlay",
                                           "ST_PerformanceTest",
                                           "ST_Popup",
                                           "ST_Victory",
                                           "ST_PuppetShow",
                                           "ST_ScrollGroup",
                                           "ST_Settings",
                                           "ST_SettingsBackground",
                                           "ST_SettingsProfile",
                                           "ST_SettingsReset",
                                           "",
                                           "ST_WaterTest",
                                           "ST_WorldSelect",
                                           "ST_RillmoorDemo",
                                           "ST_GameTransition",
                                           "",
                                           "ST_Challenges",
                                           "",
                                           "ST_PowerUpOverlay",
                                           "ST_HintBookShowOverlay",
                                           "ST_PowerUpFree",
                                           "ST_Story",
                                           "ST_HintsOverlay",
                                           "ST_IntroTitle",
                                           "ST_Splash",
                                           "ST_Languages",
                                           "ST_Video"};

}  // namespace ZC
