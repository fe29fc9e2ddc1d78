-- The achievements of a finished level: its pack's two, per main-storyline pack, and the five
-- one-time ones.
INSERT INTO Achievements (ID, LevelFile, HasViewed, PercentComplete, Hidden, PreEarnedDescription, EarnedDescription,
    FacebookDescription, Image, Points, SortingGroup) VALUES
  ('ACH_LP_ZELVO_1_CHINA', '', 0, 0, 0, 'ACH_LP_ZELVO_1_CHINA_PRE', 'ACH_LP_ZELVO_1_CHINA_DONE',
    'ACH_LP_ZELVO_1_CHINA_FB', 'ach_pack.png', 10, 5),
  ('ACH_TRIGNOME_LP_ZELVO_1_CHINA', '', 0, 0, 0, 'ACH_TRIGNOME_LP_ZELVO_1_CHINA_PRE', 'ACH_TRIGNOME_LP_ZELVO_1_CHINA_DONE',
    'ACH_TRIGNOME_LP_ZELVO_1_CHINA_FB', 'ach_trignome.png', 25, 5),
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
UPDATE Settings SET Value = 3 WHERE Name = 'DatabaseVersion';
