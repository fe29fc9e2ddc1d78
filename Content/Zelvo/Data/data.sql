-- The shipped rows: two storylines of packs and levels, the settings, player events,
-- collectibles, achievements and the other tables' first rows.
-- No semicolon appears inside a value (the engine's script runner splits at every one).

INSERT INTO Settings (Name, Value) VALUES
  ('DatabaseVersion', 10),
  ('CloudSync', 0),
  ('AllowFacebookPublishing', 0),
  ('AudioOn', 1),
  ('MusicOn', 1),
  ('VoiceOn', 1),
  ('SubtitlesOn', 1),
  ('HasSinaMicroBlog', 0),
  ('UsedHintsTutorial', 0),
  ('RateAppAvailable', 1),
  ('Graphics', -1),
  ('TargetFramerate', 1);

INSERT INTO CoinsInfo (ID, Coins) VALUES (0, '');

-- Packs: storyline 1000 (zelvo) and 1001 (vroon). A negative ID keeps a pack out of every list
-- and count, IsLevelPack 0 marks a pack of extras that is not played in level order. The first
-- pack of each storyline is open, the second opens with stars. The challenge list's bonus levels
-- sit in their own hidden pack.
INSERT INTO LevelPackInfo (ID, Storyline, PackName, Hidden, Unlocked, StarsRequired, TitleText, SubtitleText,
    LockedText, MainTexture, FrameTexture, LockedTexture, IsLevelPack, FB_AlbumName, SimulateUnlock, BGTexture,
    MainSkeleton) VALUES
  (0, 1000, 'LP_ONE', 0, 1, 0, 'LP_ZELVO_1_TITLE', 'LP_ZELVO_1_SUBTITLE', 'LP_LOCKED',
    'chapter_zelvo_1', 'chapter_frame', 'UI/cover.png', 1, 'Zelvo Chapter 1', 0, 'bg_sewer.webp', 'zelvo_1'),
  (1, 1000, 'LP_ZELVO_2', 0, 0, 6, 'LP_ZELVO_2_TITLE', 'LP_ZELVO_2_SUBTITLE', 'LP_LOCKED',
    'chapter_zelvo_2', 'chapter_frame', 'UI/cover.png', 1, 'Zelvo Chapter 2', 0, 'bg_pipes.webp', 'zelvo_2'),
  (2, 1001, 'LP_VROON_1', 0, 1, 0, 'LP_VROON_1_TITLE', 'LP_VROON_1_SUBTITLE', 'LP_LOCKED',
    'chapter_vroon_1', 'chapter_frame', 'UI/cover.png', 1, 'Vroon Chapter 1', 0, 'bg_lair.webp', 'vroon_1'),
  (3, 1001, 'LP_VROON_2', 0, 0, 9, 'LP_VROON_2_TITLE', 'LP_VROON_2_SUBTITLE', 'LP_LOCKED',
    'chapter_vroon_2', 'chapter_frame', 'UI/cover.png', 1, 'Vroon Chapter 2', 0, 'bg_factory.webp', 'vroon_2'),
  (4, 1000, 'LP_ZELVO_EXTRAS', 1, 1, 0, 'LP_ZELVO_EXTRAS_TITLE', 'LP_ZELVO_EXTRAS_SUBTITLE', 'LP_LOCKED',
    'chapter_extras', 'chapter_frame', 'UI/cover.png', 0, 'Zelvo Extras', 0, 'bg_sewer.webp', ''),
  (-1, 1000, 'LP_SECRET', 1, 1, 0, 'LP_SECRET_TITLE', 'LP_SECRET_SUBTITLE', 'LP_LOCKED',
    'chapter_secret', 'chapter_frame', 'UI/cover.png', 1, 'Secret Levels', 0, 'bg_sewer.webp', ''),
  (-2, 1001, 'LP_BONUS_VROON', 1, 1, 0, 'LP_BONUS_VROON_TITLE', 'LP_BONUS_VROON_SUBTITLE', 'LP_LOCKED',
    'chapter_vroon_1', 'chapter_frame', 'UI/cover.png', 0, 'Vroon Bonus Levels', 0, 'bg_lair.webp', '');

-- The zelvo storyline's machine chapters: levels that teach the level objects one at a time.
-- Chapter 3 opens with 21 stars, chapter 4 with 33.
INSERT INTO LevelPackInfo (ID, Storyline, PackName, Hidden, Unlocked, StarsRequired, TitleText, SubtitleText,
    LockedText, MainTexture, FrameTexture, LockedTexture, IsLevelPack, FB_AlbumName, SimulateUnlock, BGTexture,
    MainSkeleton) VALUES
  (5, 1000, 'LP_ZELVO_3', 0, 0, 21, 'LP_ZELVO_3_TITLE', 'LP_ZELVO_3_SUBTITLE', 'LP_LOCKED',
    'chapter_zelvo_1', 'chapter_frame', 'UI/cover.png', 1, 'Zelvo Chapter 3', 0, 'bg_sewer.webp', 'zelvo_3'),
  (6, 1000, 'LP_ZELVO_4', 0, 0, 33, 'LP_ZELVO_4_TITLE', 'LP_ZELVO_4_SUBTITLE', 'LP_LOCKED',
    'chapter_zelvo_2', 'chapter_frame', 'UI/cover.png', 1, 'Zelvo Chapter 4', 0, 'bg_pipes.webp', 'zelvo_4');

-- The vroon storyline's chapters 3 and 4, of rays, balloons, floaters and ice: chapter 3 opens
-- with 15 stars, chapter 4 with 24.
INSERT INTO LevelPackInfo (ID, Storyline, PackName, Hidden, Unlocked, StarsRequired, TitleText, SubtitleText,
    LockedText, MainTexture, FrameTexture, LockedTexture, IsLevelPack, FB_AlbumName, SimulateUnlock, BGTexture,
    MainSkeleton) VALUES
  (7, 1001, 'LP_VROON_3', 0, 0, 15, 'LP_VROON_3_TITLE', 'LP_VROON_3_SUBTITLE', 'LP_LOCKED',
    'chapter_vroon_1', 'chapter_frame', 'UI/cover.png', 1, 'Vroon Chapter 3', 0, 'bg_factory.webp', 'vroon_3'),
  (8, 1001, 'LP_VROON_4', 0, 0, 24, 'LP_VROON_4_TITLE', 'LP_VROON_4_SUBTITLE', 'LP_LOCKED',
    'chapter_vroon_2', 'chapter_frame', 'UI/cover.png', 1, 'Vroon Chapter 4', 0, 'bg_lair.webp', 'vroon_4');
-- (end of the vroon chapters)

-- Levels, ordered by ID inside each pack. A Name is also the text key of the level's title. A
-- new player has played nothing: only the first level of every pack is open (a pack itself opens
-- with its stars). A pack's bonus level comes after its ordinary levels, so that a level's place
-- in the pack is its place in the next-level order too. LP_ONE's bonus level opens from the
-- level select once the chapter's three collectibles are found, LP_BONUS_VROON's two open from the
-- challenge list, one per completed row, and LP_VROON_2 starts with a tutorial left out of the
-- star count.
INSERT INTO LevelInfo (ID, Name, Filename, PackName, Stars, Unlocked, TimesPlayed, TimesFinished, ParTime, BestScore,
    CollectibleFound, PlayTime, TimesRetried, IgnoreInStarCount, Type, StartDate, EndDate, Available, IsBonus, ForceVO) VALUES
  (1, 'Z1-1', '/Zelvo/Levels/zelvo/1-1', 'LP_ONE', 0, 1, 0, 0, 30, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 1),
  (2, 'Z1-2', '/Zelvo/Levels/zelvo/1-2', 'LP_ONE', 0, 0, 0, 0, 45, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (4, 'Z1-3', '/Zelvo/Levels/zelvo/1-3', 'LP_ONE', 0, 0, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (5, 'Z1-4', '/Zelvo/Levels/zelvo/1-4', 'LP_ONE', 0, 0, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (6, 'Z1-5', '/Zelvo/Levels/zelvo/1-5', 'LP_ONE', 0, 0, 0, 0, 75, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (18, 'Z1-B1', '/Zelvo/Levels/zelvo/1-bonus1', 'LP_ONE', 0, 0, 0, 0, 40, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 1, 0),
  (7, 'Z2-1', '/Zelvo/Levels/zelvo/2-1', 'LP_ZELVO_2', 0, 1, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (8, 'Z2-2', '/Zelvo/Levels/zelvo/2-2', 'LP_ZELVO_2', 0, 0, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (9, 'Z2-3', '/Zelvo/Levels/zelvo/2-3', 'LP_ZELVO_2', 0, 0, 0, 0, 90, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (10, 'V1-1', '/Zelvo/Levels/vroon/v1-1', 'LP_VROON_1', 0, 1, 0, 0, 40, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 1),
  (11, 'V1-2', '/Zelvo/Levels/vroon/v1-2', 'LP_VROON_1', 0, 0, 0, 0, 50, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (12, 'V1-3', '/Zelvo/Levels/vroon/v1-3', 'LP_VROON_1', 0, 0, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (14, 'V2-0', '/Zelvo/Levels/vroon/v2-tutorial', 'LP_VROON_2', 0, 1, 0, 0, 30, 0, '0', 0, 0, 1, 0, NULL, NULL, 1, 0, 0),
  (15, 'V2-1', '/Zelvo/Levels/vroon/v2-1', 'LP_VROON_2', 0, 0, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (13, 'V1-B1', '/Zelvo/Levels/vroon/v1-bonus1', 'LP_BONUS_VROON', 0, 0, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 1, 0),
  (19, 'V1-B2', '/Zelvo/Levels/vroon/v1-bonus2', 'LP_BONUS_VROON', 0, 0, 0, 0, 40, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 1, 0),
  (16, 'S-1', '/Zelvo/Levels/secret/s-1', 'LP_SECRET', 0, 1, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (17, 'X-1', '/Zelvo/Levels/zelvo/extras-1', 'LP_ZELVO_EXTRAS', 0, 1, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0);

-- The machine levels of the zelvo storyline (IDs 100 to 149): chapter 2 ends with them, chapters
-- 3 and 4 hold the rest. Each brings in one object, or one pairing of objects, at a time.
INSERT INTO LevelInfo (ID, Name, Filename, PackName, Stars, Unlocked, TimesPlayed, TimesFinished, ParTime, BestScore,
    CollectibleFound, PlayTime, TimesRetried, IgnoreInStarCount, Type, StartDate, EndDate, Available, IsBonus, ForceVO) VALUES
  (100, 'Z2-4', '/Zelvo/Levels/zelvo/2-4', 'LP_ZELVO_2', 0, 0, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (101, 'Z2-5', '/Zelvo/Levels/zelvo/2-5', 'LP_ZELVO_2', 0, 0, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (102, 'Z3-1', '/Zelvo/Levels/zelvo/3-1', 'LP_ZELVO_3', 0, 1, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (103, 'Z3-2', '/Zelvo/Levels/zelvo/3-2', 'LP_ZELVO_3', 0, 0, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (104, 'Z3-3', '/Zelvo/Levels/zelvo/3-3', 'LP_ZELVO_3', 0, 0, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (105, 'Z3-4', '/Zelvo/Levels/zelvo/3-4', 'LP_ZELVO_3', 0, 0, 0, 0, 75, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (106, 'Z4-1', '/Zelvo/Levels/zelvo/4-1', 'LP_ZELVO_4', 0, 1, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (107, 'Z4-2', '/Zelvo/Levels/zelvo/4-2', 'LP_ZELVO_4', 0, 0, 0, 0, 75, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (108, 'Z4-3', '/Zelvo/Levels/zelvo/4-3', 'LP_ZELVO_4', 0, 0, 0, 0, 90, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (109, 'Z3-5', '/Zelvo/Levels/zelvo/3-5', 'LP_ZELVO_3', 0, 0, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (110, 'Z4-4', '/Zelvo/Levels/zelvo/4-4', 'LP_ZELVO_4', 0, 0, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (111, 'Z4-5', '/Zelvo/Levels/zelvo/4-5', 'LP_ZELVO_4', 0, 0, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (112, 'Z4-6', '/Zelvo/Levels/zelvo/4-6', 'LP_ZELVO_4', 0, 0, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (113, 'Z4-7', '/Zelvo/Levels/zelvo/4-7', 'LP_ZELVO_4', 0, 0, 0, 0, 75, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0);

-- The vroon storyline's object levels (IDs 150 to 199): pipes, fire, rays, balloons, floaters
-- and the fluids' changes, after the levels of chapter 2 and in chapters 3 and 4.
INSERT INTO LevelInfo (ID, Name, Filename, PackName, Stars, Unlocked, TimesPlayed, TimesFinished, ParTime, BestScore,
    CollectibleFound, PlayTime, TimesRetried, IgnoreInStarCount, Type, StartDate, EndDate, Available, IsBonus, ForceVO) VALUES
  (150, 'V2-2', '/Zelvo/Levels/vroon/v2-2', 'LP_VROON_2', 0, 0, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (151, 'V2-3', '/Zelvo/Levels/vroon/v2-3', 'LP_VROON_2', 0, 0, 0, 0, 75, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (160, 'V3-1', '/Zelvo/Levels/vroon/v3-1', 'LP_VROON_3', 0, 1, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (161, 'V3-2', '/Zelvo/Levels/vroon/v3-2', 'LP_VROON_3', 0, 0, 0, 0, 45, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (162, 'V3-3', '/Zelvo/Levels/vroon/v3-3', 'LP_VROON_3', 0, 0, 0, 0, 45, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (170, 'V4-1', '/Zelvo/Levels/vroon/v4-1', 'LP_VROON_4', 0, 1, 0, 0, 75, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (171, 'V4-2', '/Zelvo/Levels/vroon/v4-2', 'LP_VROON_4', 0, 0, 0, 0, 45, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (172, 'V4-3', '/Zelvo/Levels/vroon/v4-3', 'LP_VROON_4', 0, 0, 0, 0, 75, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0);
-- (end of the vroon object levels)

-- The vroon storyline's fluid-change levels (IDs 173 to 199), at the end of chapter 4: water
-- frozen into the fuel a fire jet lights, toxic water turned to oil by the oil it touches, water
-- poisoned by the toxic water it touches.
INSERT INTO LevelInfo (ID, Name, Filename, PackName, Stars, Unlocked, TimesPlayed, TimesFinished, ParTime, BestScore,
    CollectibleFound, PlayTime, TimesRetried, IgnoreInStarCount, Type, StartDate, EndDate, Available, IsBonus, ForceVO) VALUES
  (173, 'V4-4', '/Zelvo/Levels/vroon/v4-4', 'LP_VROON_4', 0, 0, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (174, 'V4-5', '/Zelvo/Levels/vroon/v4-5', 'LP_VROON_4', 0, 0, 0, 0, 45, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (175, 'V4-6', '/Zelvo/Levels/vroon/v4-6', 'LP_VROON_4', 0, 0, 0, 0, 45, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0);
-- (end of the vroon fluid-change levels)

-- Collectibles 1 to 6 belong to the first pack of the zelvo storyline, 7 to 12 to the second;
-- LevelFile names the bonus level that a complete group of three opens.
INSERT INTO CollectibleInfo (ID, Unlocked, HasViewed, Type, IconTexture, FullTexture, BaseName, LevelFile) VALUES
  (1, 0, 0, 0, 'collectible_duck_icon.png', 'collectible_duck_full.png', 'col_duck', '/Zelvo/Levels/zelvo/1-bonus1'),
  (2, 0, 0, 0, 'collectible_boot_icon.png', 'collectible_boot_full.png', 'col_boot', '/Zelvo/Levels/zelvo/1-bonus1'),
  (3, 0, 0, 1, 'collectible_clock_icon.png', 'collectible_clock_full.png', 'col_clock', '/Zelvo/Levels/zelvo/1-bonus1'),
  (7, 0, 0, 1, 'collectible_gear_icon.png', 'collectible_gear_full.png', 'col_gear', '');

INSERT INTO EvilObjectInfo (ID, Basename, ObjectName, GroupName, Unlocked, HasViewed, Transformed) VALUES
  (1, 'evil_pipe', 'EVIL_PIPE_NAME', 'EVIL_GROUP_PLUMBING', 0, 0, 0),
  (2, 'evil_valve', 'EVIL_VALVE_NAME', 'EVIL_GROUP_PLUMBING', 0, 0, 0),
  (3, 'evil_lamp', 'EVIL_LAMP_NAME', 'EVIL_GROUP_LIGHTS', 0, 0, 0);

-- Two rows of three challenges, each on a level of its own. A completed row opens its bonus level.
INSERT INTO VroonChallengeInfo (ID, Available, Completed, LevelName, LevelRequirements, TimesPlayed, TimesCompleted, Desc) VALUES
  (1, 1, 0, '/Zelvo/Levels/vroon/v1-1', 'steamgnomes', 0, 0, 'CHALLENGE_1_DESC'),
  (2, 1, 0, '/Zelvo/Levels/vroon/v1-2', 'allowedFluids:water,steam', 0, 0, 'CHALLENGE_2_DESC'),
  (3, 0, 0, '/Zelvo/Levels/vroon/v1-3', 'flippedgnomes allowedFluids:oil', 0, 0, 'CHALLENGE_3_DESC'),
  (4, 1, 0, '/Zelvo/Levels/vroon/v2-tutorial', 'allowedFluids:water', 0, 0, 'CHALLENGE_4_DESC'),
  (5, 1, 0, '/Zelvo/Levels/vroon/v2-1', 'steamgnomes', 0, 0, 'CHALLENGE_5_DESC'),
  (6, 1, 0, '/Zelvo/Levels/vroon/v1-bonus1', 'allowedFluids:water,steam', 0, 0, 'CHALLENGE_6_DESC');

INSERT INTO PowerUpInfo (ID, Type, IconTexture, NameText, DiscribeText, CoinTexture, CostNum, Unlock) VALUES
  (1, 0, 'powerup_hits_icon.png', 'PT_HITS_NAME', 'PT_HITS_DESC', 'coin_small.png', 20, 0),
  (2, 1, 'powerup_metallic_icon.png', 'PT_METALLIC_NAME', 'PT_METALLIC_DESC', 'coin_small.png', 30, 0),
  (3, 1, 'powerup_prefill_icon.png', 'PT_PREFILL_NAME', 'PT_PREFILL_DESC', 'coin_small.png', 40, 0),
  (4, 1, 'powerup_immunity_icon.png', 'PT_IMMUNITY_NAME', 'PT_IMMUNITY_DESC', 'coin_small.png', 50, 0);

INSERT INTO PlayerData (ID, EventName, EventValue, EventStringValue) VALUES
  (1, 'PoisonWaterLosses', 0, ''),
  (2, 'RubberDuckiesKilled', 0, ''),
  (3, 'FirstCollectibleSighted', 0, ''),
  (4, 'LastHourCount', 0, ''),
  (5, 'MudloTouched', 0, ''),
  (6, 'CloudSyncPrompted', 0, ''),
  (7, 'PreferredLanguage', 0, 'ENGLISH_NTSC'),
  (8, 'TimesFailed', 0, ''),
  (9, 'FirstInstallTime', -1, ''),
  (10, 'TotalPlayTimeInLevel', -1, ''),
  (11, 'RateMePromptEligible', 0, ''),
  (12, 'RateMePromptNumToPrompt', 5, ''),
  (13, 'DateOfNextZEPTCheck', 0, ''),
  (14, 'ZEPTDownloadWasInterrupted', 0, '');

-- No level of the week ships: the weekly download fills LOWInfo, and until it has the hub's
-- weekly buttons start nothing.

INSERT INTO HubInfo (ID, Storyline, HubType, TitleTexture_1, MainTexture_1, FrameTexture_1, TitleTexture_2, MainTexture_2,
    FrameTexture_2, TitleTexture_3, MainTexture_3, FrameTexture_3, TextColor, TextLine1, TextLine2, StarCharacter,
    ItemCharacter, StarSQL1, StarSQL2, ItemSQL1, ItemSQL2, TextButton, AlertText, Unlocked, Tips) VALUES
  (1, 1000, 1, 'hub_title_zelvo.png', 'hub_main_zelvo.png', '', '', '', '', '', '', '', '60 50 20 255',
    'HUB_ZELVO_LINE1', 'HUB_ZELVO_LINE2', '☆', '◆', '', '',
    'SELECT COUNT(*) FROM CollectibleInfo WHERE Unlocked = 1', 'SELECT COUNT(*) FROM CollectibleInfo',
    'HUB_PLAY', 'HUB_ZELVO_NEWS', 1, ''),
  (2, 1001, 1, 'hub_title_vroon.png', 'hub_main_vroon.png', '', '', '', '', '', '', '', '40 90 40 255',
    'HUB_VROON_LINE1', 'HUB_VROON_LINE2', '☆', '◆', '', '',
    'SELECT COUNT(*) FROM EvilObjectInfo WHERE Unlocked = 1', 'SELECT COUNT(*) FROM EvilObjectInfo',
    'HUB_PLAY', '', 1, '');

INSERT INTO Achievements (ID, LevelFile, HasViewed, PercentComplete, Hidden, PreEarnedDescription, EarnedDescription,
    FacebookDescription, Image, Points, SortingGroup) VALUES
  ('ACH_FIRST_LEVEL', '/Zelvo/Levels/zelvo/1-1', 0, 0, 0, 'ACH_FIRST_LEVEL_PRE', 'ACH_FIRST_LEVEL_DONE',
    'ACH_FIRST_LEVEL_FB', 'ach_first_level.png', 10, 1),
  ('ACH_ALL_STARS_CH1', '', 0, 0, 0, 'ACH_ALL_STARS_CH1_PRE', 'ACH_ALL_STARS_CH1_DONE',
    'ACH_ALL_STARS_CH1_FB', 'ach_all_stars.png', 25, 2),
  ('ACH_FIND_DUCK', '/Zelvo/Levels/zelvo/1-2', 0, 0, 1, 'ACH_FIND_DUCK_PRE', 'ACH_FIND_DUCK_DONE',
    'ACH_FIND_DUCK_FB', 'ach_find_duck.png', 15, 3),
  ('ACH_KILLBELL_CHINA', '', 0, 0, 1, 'ACH_KILLBELL_CHINA_PRE', 'ACH_KILLBELL_CHINA_DONE',
    'ACH_KILLBELL_CHINA_FB', 'ach_killbell.png', 10, 4);

INSERT INTO Achievements (ID, LevelFile, HasViewed, PercentComplete, Hidden, PreEarnedDescription, EarnedDescription,
    FacebookDescription, Image, Points, SortingGroup) VALUES
  ('ACH_LP_ONE_CHINA', '', 0, 0, 0, 'ACH_LP_ONE_CHINA_PRE', 'ACH_LP_ONE_CHINA_DONE',
    'ACH_LP_ONE_CHINA_FB', 'ach_pack.png', 10, 5),
  ('ACH_TRIGNOME_LP_ONE_CHINA', '', 0, 0, 0, 'ACH_TRIGNOME_LP_ONE_CHINA_PRE', 'ACH_TRIGNOME_LP_ONE_CHINA_DONE',
    'ACH_TRIGNOME_LP_ONE_CHINA_FB', 'ach_trignome.png', 25, 5),
  ('ACH_LP_ZELVO_2_CHINA', '', 0, 0, 0, 'ACH_LP_ZELVO_2_CHINA_PRE', 'ACH_LP_ZELVO_2_CHINA_DONE',
    'ACH_LP_ZELVO_2_CHINA_FB', 'ach_pack.png', 10, 5),
  ('ACH_TRIGNOME_LP_ZELVO_2_CHINA', '', 0, 0, 0, 'ACH_TRIGNOME_LP_ZELVO_2_CHINA_PRE', 'ACH_TRIGNOME_LP_ZELVO_2_CHINA_DONE',
    'ACH_TRIGNOME_LP_ZELVO_2_CHINA_FB', 'ach_trignome.png', 25, 5),
  ('ACH_LP_ZELVO_EXTRAS_CHINA', '', 0, 0, 0, 'ACH_LP_ZELVO_EXTRAS_CHINA_PRE', 'ACH_LP_ZELVO_EXTRAS_CHINA_DONE',
    'ACH_LP_ZELVO_EXTRAS_CHINA_FB', 'ach_pack.png', 10, 5),
  ('ACH_TRIGNOME_LP_ZELVO_EXTRAS_CHINA', '', 0, 0, 0, 'ACH_TRIGNOME_LP_ZELVO_EXTRAS_CHINA_PRE', 'ACH_TRIGNOME_LP_ZELVO_EXTRAS_CHINA_DONE',
    'ACH_TRIGNOME_LP_ZELVO_EXTRAS_CHINA_FB', 'ach_trignome.png', 25, 5),
  ('ACH_LP_SECRET_CHINA', '', 0, 0, 0, 'ACH_LP_SECRET_CHINA_PRE', 'ACH_LP_SECRET_CHINA_DONE',
    'ACH_LP_SECRET_CHINA_FB', 'ach_pack.png', 10, 5),
  ('ACH_TRIGNOME_LP_SECRET_CHINA', '', 0, 0, 0, 'ACH_TRIGNOME_LP_SECRET_CHINA_PRE', 'ACH_TRIGNOME_LP_SECRET_CHINA_DONE',
    'ACH_TRIGNOME_LP_SECRET_CHINA_FB', 'ach_trignome.png', 25, 5),
  ('ACH_ONLYWATER_CHINA', '', 0, 0, 0, 'ACH_ONLYWATER_CHINA_PRE', 'ACH_ONLYWATER_CHINA_DONE',
    'ACH_ONLYWATER_CHINA_FB', 'ach_onlywater.png', 10, 6),
  ('ACH_TEN_FILES_CHINA', '', 0, 0, 0, 'ACH_TEN_FILES_CHINA_PRE', 'ACH_TEN_FILES_CHINA_DONE',
    'ACH_TEN_FILES_CHINA_FB', 'ach_ten_files.png', 25, 6),
  ('ACH_FIRST_FILE_CHINA', '', 0, 0, 0, 'ACH_FIRST_FILE_CHINA_PRE', 'ACH_FIRST_FILE_CHINA_DONE',
    'ACH_FIRST_FILE_CHINA_FB', 'ach_first_file.png', 10, 6),
  ('ACH_PERSISTENCE_CHINA', '', 0, 0, 0, 'ACH_PERSISTENCE_CHINA_PRE', 'ACH_PERSISTENCE_CHINA_DONE',
    'ACH_PERSISTENCE_CHINA_FB', 'ach_persistence.png', 10, 6),
  ('ACH_SHARE_WEIBO_CHINA', '', 0, 0, 0, 'ACH_SHARE_WEIBO_CHINA_PRE', 'ACH_SHARE_WEIBO_CHINA_DONE',
    'ACH_SHARE_WEIBO_CHINA_FB', 'ach_share.png', 10, 6);

-- The storyline character's: tapped once, and the eightieth lost level.
INSERT INTO Achievements (ID, LevelFile, HasViewed, PercentComplete, Hidden, PreEarnedDescription, EarnedDescription,
    FacebookDescription, Image, Points, SortingGroup) VALUES
  ('ACH_ACTION_CHINA', '', 0, 0, 1, 'ACH_ACTION_CHINA_PRE', 'ACH_ACTION_CHINA_DONE',
    'ACH_ACTION_CHINA_FB', 'ach_action.png', 5, 5),
  ('ACH_FAIL80_CHINA', '', 0, 0, 1, 'ACH_FAIL80_CHINA_PRE', 'ACH_FAIL80_CHINA_DONE',
    'ACH_FAIL80_CHINA_FB', 'ach_fail80.png', 10, 6);

-- Earned by a visit to the credits.
INSERT INTO Achievements (ID, LevelFile, HasViewed, PercentComplete, Hidden, PreEarnedDescription, EarnedDescription,
    FacebookDescription, Image, Points, SortingGroup) VALUES
  ('ACH_DEDODO_CHINA', '', 0, 0, 0, 'ACH_DEDODO_CHINA_PRE', 'ACH_DEDODO_CHINA_DONE',
    'ACH_DEDODO_CHINA_FB', 'ach_credits.png', 5, 6);

-- Reported by the challenge list's mining-laser button.
INSERT INTO Achievements (ID, LevelFile, HasViewed, PercentComplete, Hidden, PreEarnedDescription, EarnedDescription,
    FacebookDescription, Image, Points, SortingGroup) VALUES
  ('ACH_MINING_LASER', '', 0, 0, 0, 'ACH_MINING_LASER_PRE', 'ACH_MINING_LASER_DONE',
    'ACH_MINING_LASER_FB', 'ach_mining_laser.png', 10, 6);

-- The machine chapters' pack achievements, after the others: a player's database gains them at
-- the end of its rows.
INSERT INTO Achievements (ID, LevelFile, HasViewed, PercentComplete, Hidden, PreEarnedDescription, EarnedDescription,
    FacebookDescription, Image, Points, SortingGroup) VALUES
  ('ACH_LP_ZELVO_3_CHINA', '', 0, 0, 0, 'ACH_LP_ZELVO_3_CHINA_PRE', 'ACH_LP_ZELVO_3_CHINA_DONE',
    'ACH_LP_ZELVO_3_CHINA_FB', 'ach_pack.png', 10, 5),
  ('ACH_TRIGNOME_LP_ZELVO_3_CHINA', '', 0, 0, 0, 'ACH_TRIGNOME_LP_ZELVO_3_CHINA_PRE', 'ACH_TRIGNOME_LP_ZELVO_3_CHINA_DONE',
    'ACH_TRIGNOME_LP_ZELVO_3_CHINA_FB', 'ach_trignome.png', 25, 5),
  ('ACH_LP_ZELVO_4_CHINA', '', 0, 0, 0, 'ACH_LP_ZELVO_4_CHINA_PRE', 'ACH_LP_ZELVO_4_CHINA_DONE',
    'ACH_LP_ZELVO_4_CHINA_FB', 'ach_pack.png', 10, 5),
  ('ACH_TRIGNOME_LP_ZELVO_4_CHINA', '', 0, 0, 0, 'ACH_TRIGNOME_LP_ZELVO_4_CHINA_PRE', 'ACH_TRIGNOME_LP_ZELVO_4_CHINA_DONE',
    'ACH_TRIGNOME_LP_ZELVO_4_CHINA_FB', 'ach_trignome.png', 25, 5);

INSERT INTO VoiceInfo (ID, Filename, Character, LineType, Location, Animation, NextLine, IsReply, AppearFromPack, NextLineDelay) VALUES
  (1, 'zelvo_intro_01', 'Zelvo', 'LevelIntro', 'Start', 'talk', 'vroon_reply_01', 0, 'LP_ONE', 0.5),
  (2, 'vroon_reply_01', 'Vroon', 'LevelIntro', 'Start', 'talk', NULL, 1, 'LP_ONE', 0),
  (3, 'zelvo_win_01', 'Zelvo', 'LevelWin', 'End', 'cheer', NULL, 0, 'LP_ONE', 0),
  (4, 'vroon_intro_01', 'Vroon', 'Vroon_LevelIntro', 'Start', 'talk', NULL, 0, 'LP_VROON_1', 0);

INSERT INTO IntroStoryInfo (ID, Unlocked) VALUES (0, 1), (1, 1), (2, 0), (3, 0), (4, 0);

INSERT INTO TimebasedEventInfo (ID, EventName, StartDate, EndDate) VALUES
  (1, 'Christmas', '2013-12-20 00:00:00', '2014-01-06 00:00:00'),
  (2, 'WombrelDay', '2014-04-01 00:00:00', '2014-04-02 00:00:00');
