-- 'Graphics' holds the frame-rate check's result, and -1 until it has run. Earlier bundles
-- shipped 1, which read back as the lightest quality on every device. No check could have
-- stored a result before this version, so a 1 here is still the shipped value.
UPDATE Settings SET Value = -1 WHERE Name = 'Graphics' AND Value = 1;
-- The first chapter of the first storyline is the pack the hub starts for a player without a
-- star: it goes by that name everywhere a pack name is kept.
UPDATE LevelPackInfo SET PackName = 'LP_ONE' WHERE PackName = 'LP_ZELVO_1';
UPDATE LevelInfo SET PackName = 'LP_ONE' WHERE PackName = 'LP_ZELVO_1';
UPDATE LOWInfo SET PackName = 'LP_ONE' WHERE PackName = 'LP_ZELVO_1';
UPDATE VoiceInfo SET AppearFromPack = 'LP_ONE' WHERE AppearFromPack = 'LP_ZELVO_1';
-- A pack's two achievements are named after it.
UPDATE Achievements SET ID = 'ACH_LP_ONE_CHINA', PreEarnedDescription = 'ACH_LP_ONE_CHINA_PRE',
    EarnedDescription = 'ACH_LP_ONE_CHINA_DONE', FacebookDescription = 'ACH_LP_ONE_CHINA_FB'
  WHERE ID = 'ACH_LP_ZELVO_1_CHINA';
UPDATE Achievements SET ID = 'ACH_TRIGNOME_LP_ONE_CHINA', PreEarnedDescription = 'ACH_TRIGNOME_LP_ONE_CHINA_PRE',
    EarnedDescription = 'ACH_TRIGNOME_LP_ONE_CHINA_DONE', FacebookDescription = 'ACH_TRIGNOME_LP_ONE_CHINA_FB'
  WHERE ID = 'ACH_TRIGNOME_LP_ZELVO_1_CHINA';
UPDATE Settings SET Value = 8 WHERE Name = 'DatabaseVersion';
