-- Coins taken for kinds not yet handed to the running try: refunded unless the hand-over ends.
CREATE TABLE PendingPurchases (
  ID INTEGER PRIMARY KEY,
  Kind INTEGER NOT NULL,
  Cost INTEGER NOT NULL
);
UPDATE Settings SET Value = 5 WHERE Name = 'DatabaseVersion';
