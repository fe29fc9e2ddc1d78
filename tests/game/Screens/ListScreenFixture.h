// The bench for the challenge list and the two galleries: the shipped database, the "normal" font
// of known metrics, and stand-ins for the screens they open (in-game 513, chapter select 532,
// dialogue 506) that keep the keys they were opened with.
#pragma once

#include <string>
#include <vector>

#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "game/ScreenTypes.h"
#include "game/SharedConstants.h"
#include "Text/TextManager.h"
#include "TextFitFixture.h"
#include "game/ZC.h"

namespace ZelvoTest {

class KeyRecorder : public ProbeScreen {
public:
  KeyRecorder(unsigned int name, std::vector<std::string>& log) : ProbeScreen(name, log) {}
  void loadPropertyList(const Orvane::PropertyList& list) override { mKeys = list; }
  Orvane::PropertyList mKeys;
};

class ListScreenTest : public TextFitTest {
protected:
  void SetUp() override {
    TextFitTest::SetUp();
    if (HasFatalFailure()) return;
    loadShippedDatabase();
    std::vector<Orvane::Language> english{Orvane::ENGLISH_NTSC};
    Orvane::TextManager::loadScriptFromTSV("/Zelvo/Script/QS.txt", english);
  }

  Orvane::GameScreen* standIn(unsigned int name) override {
    if (name == Zelvo::ST_Game || name == Zelvo::ST_WorldSelect || name == Zelvo::ST_Dialogue)
      return new KeyRecorder(name, mLog);
    return nullptr;
  }

  static void sql(const std::string& statement) {
    ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID, statement)) << statement;
  }
  static int number(const std::string& query) {
    Orvane::DatabaseIterator it(ZC::GAME_DB_ID, query);
    return it.next() ? it.getIntAtIndex(0) : -999;
  }
  static KeyRecorder* recorder(unsigned int name) { return screen<KeyRecorder>(name); }
  static unsigned int topName() {
    const std::vector<unsigned int> names = stackNames();
    return names.empty() ? 0 : names.back();
  }
};

}  // namespace ZelvoTest
