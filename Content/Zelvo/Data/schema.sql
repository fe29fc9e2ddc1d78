-- The game database: tables and columns in the order of the game's name tables.
-- Statements are separated by semicolons and no semicolon appears anywhere else, so the
-- engine's script runner (which splits at every semicolon) can run this file too.

CREATE TABLE LevelInfo (
  ID INTEGER PRIMARY KEY,
  Name TEXT NOT NULL,
  Filename TEXT NOT NULL UNIQUE,
  PackName TEXT NOT NULL,
  Stars INTEGER NOT NULL DEFAULT 0,
  Unlocked INTEGER NOT NULL DEFAULT 0,
  TimesPlayed INTEGER NOT NULL DEFAULT 0,
  TimesFinished INTEGER NOT NULL DEFAULT 0,
  ParTime INTEGER NOT NULL DEFAULT 60,
  BestScore INTEGER NOT NULL DEFAULT 0,
  CollectibleFound TEXT NOT NULL DEFAULT '0',
  PlayTime INTEGER NOT NULL DEFAULT 0,
  TimesRetried INTEGER NOT NULL DEFAULT 0,
  IgnoreInStarCount INTEGER NOT NULL DEFAULT 0,
  Type INTEGER NOT NULL DEFAULT 0,
  StartDate TEXT,
  EndDate TEXT,
  Available INTEGER NOT NULL DEFAULT 1,
  IsBonus INTEGER NOT NULL DEFAULT 0,
  ForceVO INTEGER NOT NULL DEFAULT 0
);

-- Synced progress names a level by Name alone, so no two levels may share one.
CREATE UNIQUE INDEX LevelInfoName ON LevelInfo (Name);

CREATE TABLE CoinsInfo (
  ID INTEGER PRIMARY KEY,
  Coins TEXT NOT NULL DEFAULT ''
);

CREATE TABLE LOWInfo (
  ID INTEGER PRIMARY KEY,
  Storyline INTEGER NOT NULL,
  PackName TEXT NOT NULL,
  DisplayOrder INTEGER NOT NULL DEFAULT 0,
  LevelName TEXT NOT NULL,
  DownloadDate TEXT,
  PortalTexture TEXT,
  PlayButtonTexture TEXT,
  BannerTexture TEXT,
  levelStoryline INTEGER NOT NULL
);

CREATE TABLE LevelPackInfo (
  ID INTEGER PRIMARY KEY,
  Storyline INTEGER NOT NULL,
  PackName TEXT NOT NULL UNIQUE,
  Hidden INTEGER NOT NULL DEFAULT 0,
  Unlocked INTEGER NOT NULL DEFAULT 0,
  StarsRequired INTEGER NOT NULL DEFAULT 0,
  TitleText TEXT,
  SubtitleText TEXT,
  LockedText TEXT,
  MainTexture TEXT,
  FrameTexture TEXT,
  LockedTexture TEXT,
  IsLevelPack INTEGER NOT NULL DEFAULT 1,
  FB_AlbumName TEXT,
  SimulateUnlock INTEGER NOT NULL DEFAULT 0,
  BGTexture TEXT,
  MainSkeleton TEXT
);

CREATE TABLE Settings (
  Name TEXT PRIMARY KEY,
  Value INTEGER
);

CREATE TABLE TimebasedEventInfo (
  ID INTEGER PRIMARY KEY,
  EventName TEXT NOT NULL,
  StartDate TEXT,
  EndDate TEXT
);

CREATE TABLE EvilObjectInfo (
  ID INTEGER PRIMARY KEY,
  Basename TEXT NOT NULL UNIQUE,
  ObjectName TEXT,
  GroupName TEXT,
  Unlocked INTEGER NOT NULL DEFAULT 0,
  HasViewed INTEGER NOT NULL DEFAULT 0,
  Transformed INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE HubInfo (
  ID INTEGER PRIMARY KEY,
  Storyline INTEGER NOT NULL,
  HubType INTEGER NOT NULL DEFAULT 0,
  TitleTexture_1 TEXT,
  MainTexture_1 TEXT,
  FrameTexture_1 TEXT,
  TitleTexture_2 TEXT,
  MainTexture_2 TEXT,
  FrameTexture_2 TEXT,
  TitleTexture_3 TEXT,
  MainTexture_3 TEXT,
  FrameTexture_3 TEXT,
  TextColor TEXT,
  TextLine1 TEXT,
  TextLine2 TEXT,
  StarCharacter TEXT,
  ItemCharacter TEXT,
  StarSQL1 TEXT,
  StarSQL2 TEXT,
  ItemSQL1 TEXT,
  ItemSQL2 TEXT,
  TextButton TEXT,
  AlertText TEXT,
  Unlocked INTEGER NOT NULL DEFAULT 0,
  Tips TEXT
);

CREATE TABLE CollectibleInfo (
  ID INTEGER PRIMARY KEY,
  Unlocked INTEGER NOT NULL DEFAULT 0,
  HasViewed INTEGER NOT NULL DEFAULT 0,
  Type INTEGER NOT NULL DEFAULT 0,
  IconTexture TEXT,
  FullTexture TEXT,
  BaseName TEXT NOT NULL UNIQUE,
  LevelFile TEXT
);

CREATE TABLE PowerUpInfo (
  ID INTEGER PRIMARY KEY,
  Type INTEGER NOT NULL,
  IconTexture TEXT,
  NameText TEXT,
  DiscribeText TEXT,
  CoinTexture TEXT,
  CostNum INTEGER NOT NULL DEFAULT 0,
  Unlock INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE VroonChallengeInfo (
  ID INTEGER PRIMARY KEY,
  Available INTEGER NOT NULL DEFAULT 0,
  Completed INTEGER NOT NULL DEFAULT 0,
  LevelName TEXT NOT NULL,
  LevelRequirements TEXT NOT NULL DEFAULT '',
  TimesPlayed INTEGER NOT NULL DEFAULT 0,
  TimesCompleted INTEGER NOT NULL DEFAULT 0,
  Desc TEXT
);

CREATE TABLE PlayerData (
  ID INTEGER PRIMARY KEY,
  EventName TEXT NOT NULL UNIQUE,
  EventValue INTEGER NOT NULL DEFAULT 0,
  EventStringValue TEXT NOT NULL DEFAULT ''
);

CREATE TABLE Achievements (
  ID TEXT NOT NULL UNIQUE,
  LevelFile TEXT,
  HasViewed INTEGER NOT NULL DEFAULT 0,
  PercentComplete REAL NOT NULL DEFAULT 0,
  Hidden INTEGER NOT NULL DEFAULT 0,
  PreEarnedDescription TEXT,
  EarnedDescription TEXT,
  FacebookDescription TEXT,
  Image TEXT,
  Points INTEGER NOT NULL DEFAULT 0,
  SortingGroup INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE VoiceInfo (
  ID INTEGER PRIMARY KEY,
  Filename TEXT NOT NULL UNIQUE,
  Character TEXT,
  LineType TEXT,
  Location TEXT,
  Animation TEXT,
  NextLine TEXT,
  IsReply INTEGER NOT NULL DEFAULT 0,
  AppearFromPack TEXT,
  NextLineDelay REAL NOT NULL DEFAULT 0
);

CREATE TABLE IntroStoryInfo (
  ID INTEGER PRIMARY KEY,
  Unlocked INTEGER NOT NULL DEFAULT 0
);

-- Coins taken for kinds not yet handed to the running try: refunded unless the hand-over ends.
-- Local to this device: the cloud copy never carries it.
CREATE TABLE PendingPurchases (
  ID INTEGER PRIMARY KEY,
  Kind INTEGER NOT NULL,
  Cost INTEGER NOT NULL
);
