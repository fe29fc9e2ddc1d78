-- The readers take the hint by Type 0 and the power-ups by Type 1, the kind being the ID.
UPDATE PowerUpInfo SET Type = 0 WHERE ID = 1;
UPDATE PowerUpInfo SET Type = 1 WHERE ID IN (2, 3, 4);
UPDATE Settings SET Value = 4 WHERE Name = 'DatabaseVersion';
