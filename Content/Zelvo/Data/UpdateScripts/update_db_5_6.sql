-- The credits' achievement.
INSERT INTO Achievements (ID, LevelFile, HasViewed, PercentComplete, Hidden, PreEarnedDescription, EarnedDescription,
    FacebookDescription, Image, Points, SortingGroup) VALUES
  ('ACH_DEDODO_CHINA', '', 0, 0, 0, 'ACH_DEDODO_CHINA_PRE', 'ACH_DEDODO_CHINA_DONE',
    'ACH_DEDODO_CHINA_FB', 'ach_credits.png', 5, 6);
UPDATE Settings SET Value = 6 WHERE Name = 'DatabaseVersion';
