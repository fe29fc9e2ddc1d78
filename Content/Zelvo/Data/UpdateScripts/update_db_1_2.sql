-- The achievement for the twentieth star seed lost.
INSERT INTO Achievements (ID, LevelFile, HasViewed, PercentComplete, Hidden, PreEarnedDescription, EarnedDescription,
    FacebookDescription, Image, Points, SortingGroup) VALUES
  ('ACH_KILLBELL_CHINA', '', 0, 0, 1, 'ACH_KILLBELL_CHINA_PRE', 'ACH_KILLBELL_CHINA_DONE',
    'ACH_KILLBELL_CHINA_FB', 'ach_killbell.png', 10, 4);
UPDATE Settings SET Value = 2 WHERE Name = 'DatabaseVersion';
