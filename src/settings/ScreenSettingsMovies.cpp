// The film check before a pack or the intro story, and the collectible type of a bonus level.
#include <string>
#include <vector>

#include "Containers/Callback.h"
#include "Containers/SharedPtr.h"
#include "settings/GameSettings.h"
#include "IO/DatabaseIterator.h"
#include "IO/FileManager.h"
#include "ScreenManagement/ScreenManager.h"
#include "settings/ScreenSettings.h"
#include "game/SharedConstants.h"
#include "Utilities/StringHelper.h"

namespace Zelvo {

namespace {
const char* const kMovieFolder = "/Zelvo/Movies/";

// These index the column-name arrays. Positions in a query's result follow the order of its column
// string instead, hence the plain 0 and 1 further down.
enum LevelColumn { LC_Name = 1, LC_Filename = 2, LC_IsBonus = 18 };
enum CollectibleColumn { CC_ID = 0, CC_Type = 3, CC_LevelFile = 7 };

// The second storyline's chapters have films of their own, named with its prefix.
std::string packMoviePath(int packIndex, const char* kind) {
  const char* storyline = GameSettings::currentStoryline == ZC::SL_VROON ? "vroon_" : "";
  // Pack indexes start at 0 and file names at 1: index 0 with "_pack_intro" gives
  // "1_pack_intro.mp4", or "vroon_1_pack_intro.mp4" in the second storyline.
  return kMovieFolder + std::string(storyline) + Orvane::StringHelper::intToStr(packIndex + 1) + kind + ".mp4";
}

Orvane::PropertyList movieKeys(ScreenTypes next, int packIndex, int intro) {
  Orvane::PropertyList keys;
  keys.setValueForKey("NextScreen", Orvane::Property(static_cast<int>(next)));
  keys.setValueForKey("PackIndex", Orvane::Property(packIndex));
  keys.setValueForKey("Intro", Orvane::Property(intro));
  return keys;
}

// The file manager hands its answer the caller's list by address, possibly frames later: the
// list lives in the callback, which the answering handler keeps until it has called it.
class KeysCallback : public Orvane::Callback {
public:
  explicit KeysCallback(const Orvane::PropertyList& keys)
      : Callback(&ScreenSettings::_payoffFileExists), mKeys(keys) {}
  Orvane::PropertyList mKeys;
};

// A missing key reads as 0, the same as a stored 0, so callers that must tell them apart look the
// key up themselves.
int intKey(const Orvane::PropertyList& keys, const char* key) {
  const Orvane::Property* value = keys.getValueForKey(key);
  return value != nullptr ? value->asInt() : 0;
}
}  // namespace

void ScreenSettings::goPayoff(int packIndex, ScreenTypes nextScreen, ScreenTypes) {
  _checkMovie(packMoviePath(packIndex, "_pack_outro"), movieKeys(nextScreen, packIndex, 0));
}

// The level name is read now, so mLevelAfterPreoff has to be set before this call. Carrying it
// lets a missing film lead straight into the level.
void ScreenSettings::goPreoff(int packIndex, ScreenTypes nextScreen, ScreenTypes) {
  Orvane::PropertyList keys = movieKeys(nextScreen, packIndex, 1);
  keys.setValueForKey("NextLevelName", Orvane::Property(GameSettings::mLevelAfterPreoff));
  _checkMovie(packMoviePath(packIndex, "_pack_intro"), keys);
}

// The -1 stands for no pack. If the film is missing and the chapter selection follows, it becomes
// a DollyToPackIndex of 0.
void ScreenSettings::goIntroStory(ScreenTypes nextScreen, ScreenTypes) {
  _checkMovie(std::string(kMovieFolder) + "Introstory.mp4", movieKeys(nextScreen, -1, 0));
}

void ScreenSettings::_checkMovie(const std::string& path, const Orvane::PropertyList& keys) {
  Orvane::SharedPtr<KeysCallback> done(new KeysCallback(keys));
  Orvane::FileManager::getInstancePtr()->fileExists(path, Orvane::static_pointer_cast<Orvane::Callback>(done),
                                                    done->mKeys, Orvane::FileManager::PP_TryPlatformTags);
}

void ScreenSettings::_payoffFileExists(void* record) {
  const auto* result = static_cast<Orvane::FileManager::FileExistsCallbackParameters*>(record);
  // A private copy, which also turns a null userData into an empty list.
  const Orvane::PropertyList keys = result->userData != nullptr ? *result->userData : Orvane::PropertyList();
  if (result->exists) {
    Orvane::PropertyList list;
    list.setValueForKey("MovieURL", Orvane::Property(result->path));
    list.setValueForKey("PackIndex", Orvane::Property(intKey(keys, "PackIndex")));
    list.setValueForKey("Intro", Orvane::Property(intKey(keys, "Intro")));
    list.setValueForKey("NextScreen", Orvane::Property(intKey(keys, "NextScreen")));
    // Only goPreoff supplies this key, so it is passed on only when present instead of as an empty
    // name.
    if (const Orvane::Property* next = keys.getValueForKey("NextLevelName"))
      list.setValueForKey("NextLevelName", *next);
    // The film replaces the whole stack, so the way onward rests on the keys in this list.
    _go(ST_Video, list, true, C_Fade);
    return;
  }
  // Without a film the next step is taken at once. The two screen tests come before the level
  // name, so a pack intro bound for the main menu or the story does not start a level.
  if (intKey(keys, "NextScreen") == ST_MainMenu) {
    goMainMenu(true);
  } else if (intKey(keys, "NextScreen") == ST_Story) {
    // A replay from the scene list whose film is missing stays on the list.
    goStory(Orvane::PropertyList());
  } else if (const Orvane::Property* next = keys.getValueForKey("NextLevelName")) {
    GameSettings::goPlayLevel(next->asString(), true, -1);
  } else {
    Orvane::PropertyList list = keys;
    // The target is one past the pack: after the outro of pack index 2 it is 3. The other keys
    // travel along in the copy.
    list.setValueForKey("DollyToPackIndex", Orvane::Property(intKey(keys, "PackIndex") + 1));
    goChapterSelect(false, list);
  }
}

// Level file names come with downloaded packs, so they are bound, never spliced into the query.
int ScreenSettings::_bonusLevelCollectibleType() {
  std::vector<std::string> files;
  {
    // First step: find the files of the bonus levels bearing the current level's name. The name is
    // compared in code, not in the query, and the enclosing block ends this iterator before the
    // next query starts.
    const std::string columns =
        std::string(ZC::LevelInfoColumns[LC_Name]) + ", " + ZC::LevelInfoColumns[LC_Filename];
    const std::string where = std::string(ZC::LevelInfoColumns[LC_IsBonus]) + " = 1";
    Orvane::DatabaseIterator row(ZC::GAME_DB_ID, columns, "LevelInfo", where);
    while (row.next())
      if (row.getStringAtIndex(0) == GameSettings::currentLevelName) files.push_back(row.getStringAtIndex(1));
  }
  // Stays 0 when no bonus level matches or no collectible names its file.
  int type = 0;
  // The type comes first because the loop below reads column 0.
  const std::string columns =
      std::string(ZC::CollectibleInfoColumns[CC_Type]) + ", " + ZC::CollectibleInfoColumns[CC_ID];
  const std::string where = std::string(ZC::CollectibleInfoColumns[CC_LevelFile]) + " = ?";
  for (const std::string& file : files) {
    // If several collectibles match, the last row read decides the type.
    Orvane::DatabaseIterator row(ZC::GAME_DB_ID, columns, "CollectibleInfo", where, "",
                                 Orvane::SQLBindings{file});
    while (row.next()) type = row.getIntAtIndex(0);
  }
  return type;
}

}  // namespace Zelvo
