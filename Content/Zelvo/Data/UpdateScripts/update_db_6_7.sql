-- A new player owns nothing: the play, stars, scores, collectible and achievement progress that
-- earlier bundles shipped are taken back where they are still exactly what was shipped, so the
-- progress a player made is kept. The vroon levels' files get names of their own, the bonus
-- levels move behind their packs' ordinary levels, the challenge list gets its bonus pack, and the
-- stale weekly rows go.
UPDATE CollectibleInfo SET Unlocked = 0, HasViewed = 0 WHERE BaseName = 'col_duck' AND Unlocked = 1 AND HasViewed = 1
  AND EXISTS (SELECT 1 FROM LevelInfo WHERE Name = 'Z1-2' AND Stars = 2 AND TimesPlayed = 2 AND TimesFinished = 1
    AND BestScore = 1200 AND CollectibleFound = 'col_duck' AND PlayTime = 80 AND TimesRetried = 0);
UPDATE LevelInfo SET Stars = 0, TimesPlayed = 0, TimesFinished = 0, BestScore = 0, PlayTime = 0, TimesRetried = 0
  WHERE Name = 'Z1-1' AND Stars = 3 AND TimesPlayed = 4 AND TimesFinished = 2 AND BestScore = 1900 AND PlayTime = 95
    AND TimesRetried = 1;
UPDATE LevelInfo SET Stars = 0, TimesPlayed = 0, TimesFinished = 0, BestScore = 0, PlayTime = 0, CollectibleFound = '0'
  WHERE Name = 'Z1-2' AND Stars = 2 AND TimesPlayed = 2 AND TimesFinished = 1 AND BestScore = 1200
    AND CollectibleFound = 'col_duck' AND PlayTime = 80 AND TimesRetried = 0;
UPDATE LevelInfo SET Stars = 0, TimesPlayed = 0, TimesFinished = 0, BestScore = 0, PlayTime = 0, TimesRetried = 0
  WHERE Name = 'V1-1' AND Stars = 1 AND TimesPlayed = 3 AND TimesFinished = 1 AND BestScore = 700 AND PlayTime = 120
    AND TimesRetried = 2;
UPDATE LevelInfo SET Stars = 0, TimesPlayed = 0, TimesFinished = 0, BestScore = 0, PlayTime = 0
  WHERE Name = 'V2-0' AND Stars = 3 AND TimesPlayed = 1 AND TimesFinished = 1 AND BestScore = 1500 AND PlayTime = 25
    AND TimesRetried = 0;
UPDATE LevelInfo SET Stars = 0, TimesPlayed = 0, TimesFinished = 0, BestScore = 0, PlayTime = 0
  WHERE Name = 'X-1' AND Stars = 2 AND TimesPlayed = 1 AND TimesFinished = 1 AND BestScore = 1000 AND PlayTime = 50
    AND TimesRetried = 0;

UPDATE LevelInfo SET Filename = '/Zelvo/Levels/vroon/v1-1' WHERE Filename = '/Zelvo/Levels/vroon/1-1';
UPDATE LevelInfo SET Filename = '/Zelvo/Levels/vroon/v1-2' WHERE Filename = '/Zelvo/Levels/vroon/1-2';
UPDATE LevelInfo SET Filename = '/Zelvo/Levels/vroon/v1-3' WHERE Filename = '/Zelvo/Levels/vroon/1-3';
UPDATE LevelInfo SET Filename = '/Zelvo/Levels/vroon/v2-tutorial' WHERE Filename = '/Zelvo/Levels/vroon/2-tutorial';
UPDATE LevelInfo SET Filename = '/Zelvo/Levels/vroon/v2-1' WHERE Filename = '/Zelvo/Levels/vroon/2-1';
UPDATE LevelInfo SET Filename = '/Zelvo/Levels/vroon/v1-bonus1', PackName = 'LP_BONUS_VROON'
  WHERE Filename = '/Zelvo/Levels/vroon/1-bonus1';
UPDATE LevelInfo SET ID = 18 WHERE Name = 'Z1-B1' AND ID = 3;
UPDATE LevelInfo SET Type = 0, StartDate = NULL, EndDate = NULL, Available = 1 WHERE Name = 'Z1-4';
UPDATE LevelInfo SET Type = 0 WHERE Name = 'Z2-3';
UPDATE LevelInfo SET Unlocked = 1 WHERE Name = 'Z2-1';
INSERT OR IGNORE INTO LevelInfo (ID, Name, Filename, PackName, Stars, Unlocked, TimesPlayed, TimesFinished, ParTime,
    BestScore, CollectibleFound, PlayTime, TimesRetried, IgnoreInStarCount, Type, StartDate, EndDate, Available,
    IsBonus, ForceVO) VALUES
  (19, 'V1-B2', '/Zelvo/Levels/vroon/v1-bonus2', 'LP_BONUS_VROON', 0, 0, 0, 0, 40, 0, '0', 0, 0, 0, 0, NULL, NULL, 1,
    1, 0);
INSERT OR IGNORE INTO LevelPackInfo (ID, Storyline, PackName, Hidden, Unlocked, StarsRequired, TitleText, SubtitleText,
    LockedText, MainTexture, FrameTexture, LockedTexture, IsLevelPack, FB_AlbumName, SimulateUnlock, BGTexture,
    MainSkeleton) VALUES
  (-2, 1001, 'LP_BONUS_VROON', 1, 1, 0, 'LP_BONUS_VROON_TITLE', 'LP_BONUS_VROON_SUBTITLE', 'LP_LOCKED',
    'chapter_vroon_1', 'chapter_frame', 'UI/cover.png', 0, 'Vroon Bonus Levels', 0, 'bg_lair', '');

-- An ordinary level that is not its pack's first stays open only when the level before it was
-- finished.
UPDATE LevelInfo SET Unlocked = 0 WHERE IsBonus = 0 AND Unlocked = 1
  AND ID > (SELECT MIN(f.ID) FROM LevelInfo f WHERE f.PackName = LevelInfo.PackName AND f.IsBonus = 0)
  AND (SELECT p.TimesFinished FROM LevelInfo p WHERE p.PackName = LevelInfo.PackName AND p.IsBonus = 0
       AND p.ID < LevelInfo.ID ORDER BY p.ID DESC LIMIT 1) = 0;

UPDATE CollectibleInfo SET LevelFile = '/Zelvo/Levels/zelvo/1-bonus1' WHERE BaseName IN ('col_duck', 'col_boot', 'col_clock');
UPDATE CollectibleInfo SET ID = 7, LevelFile = '' WHERE BaseName = 'col_gear' AND ID = 4;

UPDATE EvilObjectInfo SET Unlocked = 0 WHERE Basename = 'evil_pipe' AND Unlocked = 1 AND HasViewed = 0
  AND Transformed = 0
  AND (SELECT SUM(TimesFinished) FROM LevelInfo WHERE PackName IN ('LP_VROON_1', 'LP_VROON_2')) = 0;

UPDATE VroonChallengeInfo SET LevelName = '/Zelvo/Levels/vroon/v1-1' WHERE LevelName = '/Zelvo/Levels/vroon/1-1';
UPDATE VroonChallengeInfo SET LevelName = '/Zelvo/Levels/vroon/v1-2' WHERE LevelName = '/Zelvo/Levels/vroon/1-2';
UPDATE VroonChallengeInfo SET LevelName = '/Zelvo/Levels/vroon/v1-3' WHERE LevelName = '/Zelvo/Levels/vroon/1-3';
UPDATE VroonChallengeInfo SET LevelName = '/Zelvo/Levels/vroon/v2-tutorial'
  WHERE LevelName = '/Zelvo/Levels/vroon/2-tutorial';
UPDATE VroonChallengeInfo SET LevelName = '/Zelvo/Levels/vroon/v2-1' WHERE LevelName = '/Zelvo/Levels/vroon/2-1';
UPDATE VroonChallengeInfo SET LevelName = '/Zelvo/Levels/vroon/v1-bonus1'
  WHERE LevelName = '/Zelvo/Levels/vroon/1-bonus1';

UPDATE Achievements SET PercentComplete = 0 WHERE ID = 'ACH_FIRST_LEVEL' AND PercentComplete = 100
  AND (SELECT TimesFinished FROM LevelInfo WHERE Name = 'Z1-1') = 0;
UPDATE Achievements SET PercentComplete = 0 WHERE ID = 'ACH_ALL_STARS_CH1' AND PercentComplete = 40
  AND (SELECT SUM(Stars) FROM LevelInfo WHERE PackName = 'LP_ZELVO_1') = 0;

DELETE FROM LOWInfo WHERE PackName IN ('LP_LOTW_BRELLOW', 'LP_LOTW_GRIMBO') AND DownloadDate = '2014-03-03 00:00:00';

-- Texture names carry their file's extension, as the texture manager looks them up.
UPDATE PowerUpInfo SET IconTexture = IconTexture || '.png' WHERE IconTexture NOT LIKE '%.png'
  AND IconTexture IN ('powerup_hits_icon', 'powerup_metallic_icon', 'powerup_prefill_icon', 'powerup_immunity_icon');
UPDATE PowerUpInfo SET CoinTexture = 'coin_small.png' WHERE CoinTexture = 'coin_small';
UPDATE CollectibleInfo SET IconTexture = IconTexture || '.png', FullTexture = FullTexture || '.png'
  WHERE IconTexture NOT LIKE '%.png' AND BaseName IN ('col_duck', 'col_boot', 'col_clock', 'col_gear');


-- A chapter's backdrop is a texture file name, extension included, as the level reads it.
UPDATE LevelPackInfo SET BGTexture = BGTexture || '.webp'
  WHERE BGTexture IN ('bg_sewer', 'bg_pipes', 'bg_lair', 'bg_factory');
UPDATE Settings SET Value = 7 WHERE Name = 'DatabaseVersion';
