-- Version 10 brings new levels to a player's database. A player's own rows stay as they are:
-- rows already there are left alone.
-- The vroon storyline's fluid-change levels at the end of chapter 4.
INSERT OR IGNORE INTO LevelInfo (ID, Name, Filename, PackName, Stars, Unlocked, TimesPlayed, TimesFinished, ParTime, BestScore,
    CollectibleFound, PlayTime, TimesRetried, IgnoreInStarCount, Type, StartDate, EndDate, Available, IsBonus, ForceVO) VALUES
  (173, 'V4-4', '/Zelvo/Levels/vroon/v4-4', 'LP_VROON_4', 0, 0, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (174, 'V4-5', '/Zelvo/Levels/vroon/v4-5', 'LP_VROON_4', 0, 0, 0, 0, 45, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (175, 'V4-6', '/Zelvo/Levels/vroon/v4-6', 'LP_VROON_4', 0, 0, 0, 0, 45, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0);
-- (end of the vroon fluid-change levels)
UPDATE Settings SET Value = 10 WHERE Name = 'DatabaseVersion';
