// Keyed game databases made for the case: a small schema at version 1 with the player's progress,
// a shipped database at version 3, the update scripts 1->2 and 2->3, and the folders the shell
// reads them from (a Library folder U and a content folder).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/GameDatabaseOperations.h"

namespace ZelvoTest {

class GameDatabaseFixture : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // A database with the fixture's schema brought to `version` by the fixture's own steps, under
  // `passphrase`; `stars` is the player's progress on level 1.
  static void makeDatabase(const std::string& path, const std::string& passphrase, int version, int stars);
  void makeUser(int version, int stars = kProgressStars);
  void makeBundle(int version = 3);
  void writeScript(int from, const std::string& text);
  void writeShippedScripts();
  // The key derivation of databases that makedb builds, for tests that open the shipped one.
  static void useShippedKeyRounds();
  static void writeFile(const std::string& path, const std::string& bytes);
  static std::string readBytes(const std::string& path);

  // -1 when the file does not read under the key or has no version.
  static int versionOf(const std::string& path, const std::string& passphrase);
  // Every table's rows as text, in order, with the schema: equal dumps, equal databases.
  static std::string dump(const std::string& path, const std::string& passphrase);
  static int starsOfLevelOne(const std::string& path);
  // The count the main menu asks for, then that many steps, as one start of the game does.
  int upgrade(ZelvoPlatform::GameDatabaseOperations& operations);
  int upgrade();
  // Files beside P whose name starts with P's and holds `word`.
  std::vector<std::string> filesBesideUser(const std::string& word) const;

  static constexpr int kProgressStars = 3;
  static const char* const kStep12;
  static const char* const kStep23;

  std::string mRoot;
  std::string mLibrary;
  std::string mContent;
  std::string mUser;
  std::string mBundle;
  std::string mScripts;
  std::string mUserKey;
  std::string mBundleKey;
};

}  // namespace ZelvoTest
