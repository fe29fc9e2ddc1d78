-- The credits' achievement.
INSERT INTO Achievements (ID, LevelFile, HasViewed, PercentComplete, Hidden, PreEarnedDescription, EarnedDescription,
    FacebookDescription, Image, Points, SortingGroup) VALUES
  ('ACH_DEDODO_CHINA', '', 0, 0, 0, 'ACH_DEDODO_CHINA_PRE', 'ACH_DEDODO_CHINA_DONE',
    'ACH_DEDODO_CHINA_FB', 'ach_credits.png', 5, 6);

-- The menus: chapter pages name their picture's animation and share one lock cover, the hub's
-- cards are storyline cards counting their items, three more challenges, the challenge list's
-- achievement and the story scenes of the intro and the second pack.
UPDATE LevelPackInfo SET LockedTexture = 'UI/cover.png';
UPDATE LevelPackInfo SET MainSkeleton = 'zelvo_1' WHERE PackName = 'LP_ZELVO_1';
UPDATE LevelPackInfo SET MainSkeleton = 'zelvo_2' WHERE PackName = 'LP_ZELVO_2';
UPDATE LevelPackInfo SET MainSkeleton = 'vroon_1' WHERE PackName = 'LP_VROON_1';
UPDATE LevelPackInfo SET MainSkeleton = 'vroon_2' WHERE PackName = 'LP_VROON_2';
DELETE FROM HubInfo WHERE ID IN (1, 2);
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
INSERT OR IGNORE INTO VroonChallengeInfo (ID, Available, Completed, LevelName, LevelRequirements, TimesPlayed, TimesCompleted, Desc) VALUES
  (4, 1, 0, '/Zelvo/Levels/vroon/2-tutorial', 'allowedFluids:water', 0, 0, 'CHALLENGE_4_DESC'),
  (5, 1, 0, '/Zelvo/Levels/vroon/2-1', 'steamgnomes', 0, 0, 'CHALLENGE_5_DESC'),
  (6, 1, 0, '/Zelvo/Levels/vroon/1-bonus1', 'allowedFluids:water,steam', 0, 0, 'CHALLENGE_6_DESC');
INSERT OR IGNORE INTO Achievements (ID, LevelFile, HasViewed, PercentComplete, Hidden, PreEarnedDescription, EarnedDescription,
    FacebookDescription, Image, Points, SortingGroup) VALUES
  ('ACH_MINING_LASER', '', 0, 0, 0, 'ACH_MINING_LASER_PRE', 'ACH_MINING_LASER_DONE',
    'ACH_MINING_LASER_FB', 'ach_mining_laser.png', 10, 6);
INSERT OR IGNORE INTO IntroStoryInfo (ID, Unlocked) VALUES (0, 1), (3, 0), (4, 0);

UPDATE Settings SET Value = 6 WHERE Name = 'DatabaseVersion';
