-- Levels that arrive after version 9. A player's own rows stay as they are, except where a new
-- level takes the first place of a chapter the player has not played yet.
-- The zelvo storyline's levels (IDs 102 to 129, packs 5, 6, 9 and 10).
-- Z3-1 opens chapter 3 again, and Z3-2 waits for it unless the player has played it already.
-- Z4-3 is open at once for a player who has finished Z4-2.
INSERT OR IGNORE INTO LevelInfo (ID, Name, Filename, PackName, Stars, Unlocked, TimesPlayed, TimesFinished, ParTime, BestScore,
    CollectibleFound, PlayTime, TimesRetried, IgnoreInStarCount, Type, StartDate, EndDate, Available, IsBonus, ForceVO) VALUES
  (102, 'Z3-1', '/Zelvo/Levels/zelvo/3-1', 'LP_ZELVO_3', 0, 1, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0);
UPDATE LevelInfo SET Unlocked = 0 WHERE ID = 103 AND TimesPlayed = 0;
INSERT OR IGNORE INTO LevelInfo (ID, Name, Filename, PackName, Stars, Unlocked, TimesPlayed, TimesFinished, ParTime, BestScore,
    CollectibleFound, PlayTime, TimesRetried, IgnoreInStarCount, Type, StartDate, EndDate, Available, IsBonus, ForceVO)
  SELECT 108, 'Z4-3', '/Zelvo/Levels/zelvo/4-3', 'LP_ZELVO_4', 0,
    EXISTS (SELECT 1 FROM LevelInfo WHERE ID = 107 AND TimesFinished > 0), 0, 0, 90, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0;
-- Chapter 4's tap, converter and wheel levels.
INSERT OR IGNORE INTO LevelInfo (ID, Name, Filename, PackName, Stars, Unlocked, TimesPlayed, TimesFinished, ParTime, BestScore,
    CollectibleFound, PlayTime, TimesRetried, IgnoreInStarCount, Type, StartDate, EndDate, Available, IsBonus, ForceVO) VALUES
  (110, 'Z4-4', '/Zelvo/Levels/zelvo/4-4', 'LP_ZELVO_4', 0, 0, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (111, 'Z4-5', '/Zelvo/Levels/zelvo/4-5', 'LP_ZELVO_4', 0, 0, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (112, 'Z4-6', '/Zelvo/Levels/zelvo/4-6', 'LP_ZELVO_4', 0, 0, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (113, 'Z4-7', '/Zelvo/Levels/zelvo/4-7', 'LP_ZELVO_4', 0, 0, 0, 0, 75, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0);
-- (end of the zelvo levels)
-- The vroon storyline's fluid-change levels at the end of chapter 4.
INSERT OR IGNORE INTO LevelInfo (ID, Name, Filename, PackName, Stars, Unlocked, TimesPlayed, TimesFinished, ParTime, BestScore,
    CollectibleFound, PlayTime, TimesRetried, IgnoreInStarCount, Type, StartDate, EndDate, Available, IsBonus, ForceVO) VALUES
  (173, 'V4-4', '/Zelvo/Levels/vroon/v4-4', 'LP_VROON_4', 0, 0, 0, 0, 60, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (174, 'V4-5', '/Zelvo/Levels/vroon/v4-5', 'LP_VROON_4', 0, 0, 0, 0, 45, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0),
  (175, 'V4-6', '/Zelvo/Levels/vroon/v4-6', 'LP_VROON_4', 0, 0, 0, 0, 45, 0, '0', 0, 0, 0, 0, NULL, NULL, 1, 0, 0);
-- (end of the vroon fluid-change levels)
UPDATE Settings SET Value = 10 WHERE Name = 'DatabaseVersion';
