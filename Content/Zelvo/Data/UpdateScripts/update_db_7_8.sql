-- 'Graphics' holds the frame-rate check's result, and -1 until it has run. Earlier bundles
-- shipped 1, which read back as the lightest quality on every device. No check could have
-- stored a result before this version, so a 1 here is still the shipped value.
UPDATE Settings SET Value = -1 WHERE Name = 'Graphics' AND Value = 1;
UPDATE Settings SET Value = 8 WHERE Name = 'DatabaseVersion';
