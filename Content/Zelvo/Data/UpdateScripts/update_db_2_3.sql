-- The achievement for sharing a level on the microblog.
INSERT INTO Achievements (ID, LevelFile, HasViewed, PercentComplete, Hidden, PreEarnedDescription, EarnedDescription,
    FacebookDescription, Image, Points, SortingGroup) VALUES
  ('ACH_SHARE_WEIBO_CHINA', '', 0, 0, 0, 'ACH_SHARE_WEIBO_CHINA_PRE', 'ACH_SHARE_WEIBO_CHINA_DONE',
    'ACH_SHARE_WEIBO_CHINA_FB', 'ach_share.png', 10, 5);
UPDATE Settings SET Value = 3 WHERE Name = 'DatabaseVersion';
