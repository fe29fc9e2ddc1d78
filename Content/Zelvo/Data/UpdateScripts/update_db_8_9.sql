-- The third and fourth chapters of both storylines and their levels arrive. A player's own rows
-- stay as they are: rows already there are left alone.
-- The zelvo storyline's machine chapters, their levels and their pack achievements.
INSERT OR IGNORE INTO LevelPackInfo (ID, Storyline, PackName, Hidden, Unlocked, StarsRequired, TitleText, SubtitleText,
    LockedText, MainTexture, FrameTexture, LockedTexture, IsLevelPack, FB_AlbumName, SimulateUnlock, BGTexture,
    MainSkeleton) VALUES
  (5, 1000, 'LP_ZELVO_3', 0, 0, 21, 'LP_ZELVO_3_TITLE', 'LP_ZELVO_3_SUBTITLE', 'LP_LOCKED',
    'chapter_zelvo_1', 'chapter_frame', 'UI/cover.png', 1, 'Zelvo Chapter 3', 0, 'bg_sewer.webp', 'zelvo_3'),
  (6, 1000, 'LP_ZELVO_4', 0, 0, 33, 'LP_ZELVO_4_TITLE', 'LP_ZELVO_4_SUBTITLE', 'LP_LOCKED',
    'chapter_zelvo_2', 'chapter_frame', 'UI/cover.png', 1, 'Zelvo Chapter 4', 0, 'bg_pipes.webp', 'zelvo_4');
INSERT OR IGNORE INTO LevelInfo (ID, Name, Filename, PackName, Stars, Unlocked, TimesPlayed, TimesFinished, ParTime, BestScore,
    CollectibleFound, PlayTime, TimesRetried, IgnoreInStarCount, Type, StartDate, EndDate, Available, IsBonus, ForceVO) VALUES
  (100, 'Z2-4', '/Zelvo/Levels/zelvo/2-4', 'LP_ZELVO_2', 0, 0, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (101, 'Z2-5', '/Zelvo/Levels/zelvo/2-5', 'LP_ZELVO_2', 0, 0, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (103, 'Z3-2', '/Zelvo/Levels/zelvo/3-2', 'LP_ZELVO_3', 0, 1, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (104, 'Z3-3', '/Zelvo/Levels/zelvo/3-3', 'LP_ZELVO_3', 0, 0, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (105, 'Z3-4', '/Zelvo/Levels/zelvo/3-4', 'LP_ZELVO_3', 0, 0, 0, 0, 75, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (106, 'Z4-1', '/Zelvo/Levels/zelvo/4-1', 'LP_ZELVO_4', 0, 1, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (107, 'Z4-2', '/Zelvo/Levels/zelvo/4-2', 'LP_ZELVO_4', 0, 0, 0, 0, 75, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (109, 'Z3-5', '/Zelvo/Levels/zelvo/3-5', 'LP_ZELVO_3', 0, 0, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0);
INSERT OR IGNORE INTO Achievements (ID, LevelFile, HasViewed, PercentComplete, Hidden, PreEarnedDescription, EarnedDescription,
    FacebookDescription, Image, Points, SortingGroup) VALUES
  ('ACH_LP_ZELVO_3_CHINA', '', 0, 0, 0, 'ACH_LP_ZELVO_3_CHINA_PRE', 'ACH_LP_ZELVO_3_CHINA_DONE',
    'ACH_LP_ZELVO_3_CHINA_FB', 'ach_pack.png', 10, 5),
  ('ACH_TRIGNOME_LP_ZELVO_3_CHINA', '', 0, 0, 0, 'ACH_TRIGNOME_LP_ZELVO_3_CHINA_PRE', 'ACH_TRIGNOME_LP_ZELVO_3_CHINA_DONE',
    'ACH_TRIGNOME_LP_ZELVO_3_CHINA_FB', 'ach_trignome.png', 25, 5),
  ('ACH_LP_ZELVO_4_CHINA', '', 0, 0, 0, 'ACH_LP_ZELVO_4_CHINA_PRE', 'ACH_LP_ZELVO_4_CHINA_DONE',
    'ACH_LP_ZELVO_4_CHINA_FB', 'ach_pack.png', 10, 5),
  ('ACH_TRIGNOME_LP_ZELVO_4_CHINA', '', 0, 0, 0, 'ACH_TRIGNOME_LP_ZELVO_4_CHINA_PRE', 'ACH_TRIGNOME_LP_ZELVO_4_CHINA_DONE',
    'ACH_TRIGNOME_LP_ZELVO_4_CHINA_FB', 'ach_trignome.png', 25, 5);
-- (end of the zelvo machine levels)
-- The vroon storyline's chapters 3 and 4 and its object levels.
INSERT OR IGNORE INTO LevelPackInfo (ID, Storyline, PackName, Hidden, Unlocked, StarsRequired, TitleText, SubtitleText,
    LockedText, MainTexture, FrameTexture, LockedTexture, IsLevelPack, FB_AlbumName, SimulateUnlock, BGTexture,
    MainSkeleton) VALUES
  (7, 1001, 'LP_VROON_3', 0, 0, 15, 'LP_VROON_3_TITLE', 'LP_VROON_3_SUBTITLE', 'LP_LOCKED',
    'chapter_vroon_1', 'chapter_frame', 'UI/cover.png', 1, 'Vroon Chapter 3', 0, 'bg_factory.webp', 'vroon_3'),
  (8, 1001, 'LP_VROON_4', 0, 0, 24, 'LP_VROON_4_TITLE', 'LP_VROON_4_SUBTITLE', 'LP_LOCKED',
    'chapter_vroon_2', 'chapter_frame', 'UI/cover.png', 1, 'Vroon Chapter 4', 0, 'bg_lair.webp', 'vroon_4');
INSERT OR IGNORE INTO LevelInfo (ID, Name, Filename, PackName, Stars, Unlocked, TimesPlayed, TimesFinished, ParTime, BestScore,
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
UPDATE Settings SET Value = 9 WHERE Name = 'DatabaseVersion';
