-- A chapter's backdrop is a texture file name, extension included, as the level reads it.
UPDATE LevelPackInfo SET BGTexture = BGTexture || '.webp'
  WHERE BGTexture IN ('bg_sewer', 'bg_pipes', 'bg_lair', 'bg_factory');
UPDATE Settings SET Value = 7 WHERE Name = 'DatabaseVersion';
