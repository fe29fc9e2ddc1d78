// The editor level browser over a listing the test answers as the shell does (inside the request's
// broadcast): which names become folders and levels, the buttons and the icon grid, picking a level
// into the game or the level editor, folder changes and back, the current level's mark, and names
// that would leave the level folder.
#include "screens/editor/Screen_EditorLevelSelect.h"

#include <algorithm>
#include <string>
#include <vector>

#include "GameDataFixture.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_IconList.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/GUI/Widget_ScrollableGroup.h"
#include "Graphics/GUI/Widget_Toggle.h"
#include "ScreenFixture.h"
#include "ScreenManagement/BroadcastManager.h"
#include "game/ScreenTypes.h"
#include "Text/TextManager.h"

namespace ZelvoTest {
namespace {

using Zelvo::GameSettings;
using Zelvo::Screen_EditorLevelSelect;

// Answers every folder listing with the names set for its folder, inside the request.
class ListingShell : public Orvane::MessageReceiver {
public:
  ListingShell() : MessageReceiver(16) {}
  bool messageRx(const Orvane::Message& message) override {
    // Returning false leaves other messages to the remaining receivers; true below marks the
    // listing request as handled.
    if (message.mId != Zelvo::MSG_DEV_LIST_FILES) return false;
    const Orvane::Property* dir = message.mProperties.getValueForKey(Zelvo::KEY_DIR);
    const Orvane::Property* extension = message.mProperties.getValueForKey(Zelvo::KEY_EXTENSION);
    // Each request is logged as "folder .extension", with an empty part for a missing key, so a
    // test can compare one string such as "/Content/Zelvo/Levels .png".
    mRequests.push_back((dir != nullptr ? dir->asString() : "") + " ." +
                        (extension != nullptr ? extension->asString() : ""));
    // The answer goes out before this handler returns, so the browser receives its listing while
    // it is still sending the request. The same names answer whichever folder is asked for, so
    // mNames has to be set before the step that triggers a listing.
    ZelvoTest::answerFilesListed(mNames);
    return true;
  }
  std::vector<std::string> mNames;
  std::vector<std::string> mRequests;
};

// Opens the real browser screen with ListingShell as its file source and recording screens as its
// neighbours. Tests change widgets or call the screen's handlers directly, let the screen changes
// settle, and then look at the screen stack and the static GameSettings fields.
class EditorLevelSelectTest : public ScreenTest {
protected:
  void SetUp() override {
    ScreenTest::SetUp();
    std::vector<Orvane::Language> languages{Orvane::TextManager::mCurrentLanguage};
    Orvane::TextManager::loadScriptFromTSV("/Zelvo/Script/QS.txt", languages);
    // These settings are static and outlive a fixture. They are reset here so that no test starts
    // with another's list, and again in TearDown for whatever runs next in the same process.
    GameSettings::currentLevelIndex = -1;
    GameSettings::mLevelList.clear();
  }
  void TearDown() override {
    ScreenTest::TearDown();
    GameSettings::currentLevelIndex = -1;
    GameSettings::mLevelList.clear();
  }
  // The browser's neighbours only remember what they were pushed with.
  Orvane::GameScreen* standIn(unsigned int name) override {
    if (name == Zelvo::ST_Game || name == Zelvo::ST_Editor || name == Zelvo::ST_WorldSelect ||
        name == Zelvo::ST_MenuBackground)
      return new RecordingScreen(name);
    // Null for every other name, the browser among them: browser() treats that screen as a real
    // Screen_EditorLevelSelect.
    return nullptr;
  }

  Screen_EditorLevelSelect* open(const std::vector<std::string>& names,
                                 const Orvane::PropertyList& keys = Orvane::PropertyList()) {
    // The names must be in place before the push, because the browser asks for its listing while
    // it opens.
    mShell.mNames = names;
    push({Zelvo::ST_EditorLevelSelect}, keys);
    settle();
    return browser();
  }
  Screen_EditorLevelSelect* browser() {
    return screen<Screen_EditorLevelSelect>(Zelvo::ST_EditorLevelSelect);
  }
  Orvane::Widget* widget(int id) { return browser()->mWidgetMgr->getWidget(id); }
  Orvane::Widget_PushButton* button(int id) {
    // The type is checked before the cast, so an id that belongs to another kind of widget gives
    // null just as an unused id does.
    Orvane::Widget* found = widget(id);
    return found != nullptr && found->mWidgetType == Orvane::WT_PUSH_BUTTON
               ? static_cast<Orvane::Widget_PushButton*>(found)
               : nullptr;
  }
  void setPlays(bool plays) {
    Orvane::Widget* toggle = widget(Screen_EditorLevelSelect::W_PlaySwitch);
    ASSERT_NE(toggle, nullptr);
    ASSERT_EQ(toggle->mWidgetType, Orvane::WT_TOGGLE);
    // Only the switch's state changes and no event is sent, so the browser has to read the switch
    // at the moment a level or folder is picked.
    static_cast<Orvane::Widget_Toggle*>(toggle)->mOn = plays;
  }
  void press(int id, int value = 0) {
    Orvane::Widget::WidgetActionRet ret = {};
    // For the icon grid int1 carries the value of the picked icon; for buttons it stays 0. The
    // handler is called directly, without hit testing, so even a hidden widget can be pressed this
    // way.
    ret.int1 = value;
    browser()->handleEvent(id, ret, widget(id));
  }
  // Builds the keys that a browser is opened with: {"a", "b"} gives Folder0 = a, Folder1 = b and
  // FolderSize = 2. EditMode is written only when it is set, so its absence stands for play mode.
  static Orvane::PropertyList folders(const std::vector<std::string>& stack, bool editMode) {
    Orvane::PropertyList keys;
    for (size_t i = 0; i < stack.size(); ++i)
      keys.setValueForKey("Folder" + std::to_string(i), Orvane::Property(stack[i]));
    keys.setValueForKey("FolderSize", Orvane::Property(static_cast<int>(stack.size())));
    if (editMode) keys.setValueForKey("EditMode", Orvane::Property(1));
    return keys;
  }
  static std::string text(const Orvane::PropertyList& list, const char* key) {
    const Orvane::Property* value = list.getValueForKey(key);
    // A missing key reads as "<absent>", which keeps it apart from a key that holds an empty
    // string.
    return value != nullptr ? value->asString() : "<absent>";
  }

  ListingShell mShell;
};

// Of the eight names, "Levels" (the listed folder itself), ".hidden", ".." and "." are dropped.
// The rest is split by extension and ordered by name, and a full path loses its /Content prefix,
// so both spellings of a level end up alike.
TEST_F(EditorLevelSelectTest, ListedNamesBecomeFolderButtonsThenLevelButtons) {
  Screen_EditorLevelSelect* screen =
      open({"b.png", "Levels", "forest", "/Content/Zelvo/Levels/a.png", "cave", ".hidden", "..", "."});
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(mShell.mRequests, std::vector<std::string>{"/Content/Zelvo/Levels .png"});
  EXPECT_EQ(screen->mSubfolders, (std::vector<std::string>{"cave", "forest"}));
  EXPECT_EQ(GameSettings::mLevelList,
            (std::vector<std::string>{"/Zelvo/Levels/a.png", "/Zelvo/Levels/b.png"}));
  const char* const captions[] = {"cave", "forest", "a", "b"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // Folders and levels share one run of ids: two folders take offsets 0 and 1, and the levels
    // follow at 2 and 3. Offset 4 must therefore be unused.
    Orvane::Widget_PushButton* row = button(Screen_EditorLevelSelect::W_FirstButton + i);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->mText, captions[i]);
    EXPECT_TRUE(row->mVisible);
    EXPECT_FLOAT_EQ(row->mBaseSize.x, 0.8f * kWidth);
  }
  EXPECT_EQ(widget(Screen_EditorLevelSelect::W_FirstButton + 4), nullptr);
  auto* icons = static_cast<Orvane::Widget_IconList*>(widget(Screen_EditorLevelSelect::W_Icons));
  // The grid holds levels only, so its values count from 0 within mLevelList, without the folder
  // offset that the button ids have.
  ASSERT_EQ(icons->mIcons.size(), 2u);
  EXPECT_EQ(icons->mIcons[1].textureName, "/Zelvo/Levels/b.png");
  EXPECT_EQ(icons->mIcons[1].value, 1);
  EXPECT_FALSE(icons->mVisible);
  EXPECT_TRUE(screen->mTextView);
  EXPECT_EQ(button(Screen_EditorLevelSelect::W_ViewSwitch)->mText, "ICONS");
  EXPECT_TRUE(widget(Screen_EditorLevelSelect::W_ViewSwitch)->mEnabled);
}

TEST_F(EditorLevelSelectTest, TheLabelShowsTheFolderPathBelowTheTop) {
  struct Case {
    std::vector<std::string> stack;
    const char* dir;
    const char* label;
  };
  const Case cases[] = {
      {{}, "/Content/Zelvo/Levels .png", "Levels"},
      {{"forest"}, "/Content/Zelvo/Levels/forest .png", "forest/"},
      {{"forest", "cave"}, "/Content/Zelvo/Levels/forest/cave .png", "forest/cave/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The shell lives through all the cases, so its log is emptied for each one; otherwise the
    // single-request comparison would also see the earlier folders.
    mShell.mRequests.clear();
    Screen_EditorLevelSelect* screen = open({"one.png", "forest"}, folders(c.stack, false));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(mShell.mRequests, std::vector<std::string>{c.dir});
    auto* label = static_cast<Orvane::Widget_Label*>(widget(Screen_EditorLevelSelect::W_FolderLabel));
    EXPECT_EQ(label->mText, c.label);
    // A folder already on the stack is no subfolder of itself.
    const bool onStack = std::find(c.stack.begin(), c.stack.end(), "forest") != c.stack.end();
    EXPECT_EQ(screen->mSubfolders.size(), onStack ? 0u : 1u);
    // The browser is removed before the next case, so that each open starts from an empty stack
    // and the widgets looked up belong to the new screen.
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

TEST_F(EditorLevelSelectTest, APickedLevelOpensInTheGameOrTheEditorAsTheSwitchSays) {
  struct Case {
    bool plays;
    unsigned int opened;
  };
  for (const Case c : {Case{true, Zelvo::ST_Game}, Case{false, Zelvo::ST_Editor}}) {
    SCOPED_TRACE(c.opened);
    // Values that differ from the expected results, so that the checks below show the pick
    // resetting them and not merely leaving them alone.
    GameSettings::currentLevelName = "LEVEL";
    GameSettings::currentLevelIsBonus = true;
    GameSettings::currentLevelIsSecret = true;
    ASSERT_NE(open({"sub", "level0.png", "level1.png"}, folders({"a"}, false)), nullptr);
    setPlays(c.plays);
    // Offset 2 is the second level: "sub" takes row 0 and level0 row 1. Less the one folder, that
    // is index 1 in mLevelList, which currentLevelIndex must show afterwards.
    press(Screen_EditorLevelSelect::W_FirstButton + 2);
    frame();
    settle();
    ASSERT_EQ(stackNames(), std::vector<unsigned int>{c.opened});
    const Orvane::PropertyList& keys = screen<RecordingScreen>(c.opened)->mProperties;
    EXPECT_EQ(text(keys, "Level"), "/Zelvo/Levels/a/level1.png");
    // The expected text comes from Property itself, so the test does not depend on how a vector is
    // spelled out.
    EXPECT_EQ(text(keys, "CameraSize"), Orvane::Property(Orvane::Vector2(64, 96)).asString());
    EXPECT_EQ(text(keys, "CameraPos"), Orvane::Property(Orvane::Vector2(0, 0)).asString());
    EXPECT_EQ(text(keys, "Folder0"), "a");
    EXPECT_EQ(text(keys, "FolderSize"), "1");
    // EditMode is absent in both cases, even when the level opens in the editor; the folder keys
    // are what travels with the level.
    EXPECT_FALSE(keys.keyExists("EditMode"));
    EXPECT_EQ(GameSettings::currentLevelIndex, 1);
    EXPECT_EQ(GameSettings::currentLevelName, "NULL");
    EXPECT_FALSE(GameSettings::currentLevelIsBonus);
    EXPECT_FALSE(GameSettings::currentLevelIsSecret);
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

TEST_F(EditorLevelSelectTest, AnIconPickStartsTheLevelOfItsValue) {
  ASSERT_NE(open({"x.png", "y.png"}), nullptr);
  press(Screen_EditorLevelSelect::W_ViewSwitch);
  EXPECT_FALSE(browser()->mTextView);
  // Value 0 is the first level. The switch is not touched in this test, so the game opening also
  // shows that it starts in the play position.
  press(Screen_EditorLevelSelect::W_Icons, 0);
  frame();
  settle();
  ASSERT_EQ(stackNames(), std::vector<unsigned int>{Zelvo::ST_Game});
  EXPECT_EQ(text(screen<RecordingScreen>(Zelvo::ST_Game)->mProperties, "Level"), "/Zelvo/Levels/x.png");
}

TEST_F(EditorLevelSelectTest, APickOutsideTheListOpensNothing) {
  ASSERT_NE(open({"x.png"}), nullptr);
  // The list has one level, so 3 lies past its end. The pick must be ignored and must leave the
  // browser on the stack.
  press(Screen_EditorLevelSelect::W_Icons, 3);
  frame();
  settle();
  EXPECT_EQ(stackNames(), std::vector<unsigned int>{Zelvo::ST_EditorLevelSelect});
}

TEST_F(EditorLevelSelectTest, TheViewSwitchTradesTheTextListForTheIconGridAndBack) {
  ASSERT_NE(open({"sub", "x.png"}), nullptr);
  const int listed[] = {Screen_EditorLevelSelect::W_ButtonGroup, Screen_EditorLevelSelect::W_Scroller,
                        Screen_EditorLevelSelect::W_FirstButton, Screen_EditorLevelSelect::W_FirstButton + 1};
  // The browser starts in the text view, so the first press gives the icons and the second returns
  // to the text. The caption names the view that the next press would bring: ICONS while the text
  // is shown.
  for (const bool textView : {false, true}) {
    SCOPED_TRACE(textView);
    press(Screen_EditorLevelSelect::W_ViewSwitch);
    EXPECT_EQ(browser()->mTextView, textView);
    for (const int id : listed) EXPECT_EQ(widget(id)->mVisible, textView) << id;
    EXPECT_EQ(widget(Screen_EditorLevelSelect::W_Icons)->mVisible, !textView);
    EXPECT_EQ(button(Screen_EditorLevelSelect::W_ViewSwitch)->mText, textView ? "ICONS" : "TEXT");
  }
}

TEST_F(EditorLevelSelectTest, AFolderButtonOpensAFreshBrowserOneFolderDeeper) {
  for (const bool plays : {true, false}) {
    SCOPED_TRACE(plays);
    mShell.mRequests.clear();
    // An index left from some other list, and past the end of this one-level listing. Opening has
    // to cope with it, and entering a folder must reset it to -1, since it would point at the
    // wrong level there.
    GameSettings::currentLevelIndex = 4;
    ASSERT_NE(open({"cave", "x.png"}, folders({"forest"}, false)), nullptr);
    setPlays(plays);
    // Changed between opening and pressing, so that only the browser for the deeper folder
    // receives this listing.
    mShell.mNames = {"deep.png"};
    press(Screen_EditorLevelSelect::W_FirstButton);
    settle();
    ASSERT_EQ(stackNames(), std::vector<unsigned int>{Zelvo::ST_EditorLevelSelect});
    EXPECT_EQ(browser()->mFolderStack, (std::vector<std::string>{"forest", "cave"}));
    EXPECT_EQ(browser()->mEditMode, !plays);
    EXPECT_EQ(GameSettings::currentLevelIndex, -1);
    // The log also holds the request for "forest" from the first opening, so only its last entry
    // is compared.
    EXPECT_EQ(mShell.mRequests.back(), "/Content/Zelvo/Levels/forest/cave .png");
    EXPECT_EQ(GameSettings::mLevelList, std::vector<std::string>{"/Zelvo/Levels/forest/cave/deep.png"});
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

TEST_F(EditorLevelSelectTest, BackGoesOneFolderUpAndFromTheTopToTheChapterSelect) {
  ASSERT_NE(open({}, folders({"forest", "cave"}, true)), nullptr);
  EXPECT_FALSE(static_cast<Orvane::Widget_Toggle*>(widget(Screen_EditorLevelSelect::W_PlaySwitch))->mOn)
      << "edit mode starts with the switch off";
  browser()->backKeyPressed();
  // A second back before the first has settled must not count: the result is one folder up, not
  // two.
  browser()->backKeyPressed();
  settle();
  ASSERT_EQ(stackNames(), std::vector<unsigned int>{Zelvo::ST_EditorLevelSelect});
  EXPECT_EQ(browser()->mFolderStack, std::vector<std::string>{"forest"});
  EXPECT_TRUE(browser()->mEditMode) << "the edit choice survives the folder change";

  setPlays(true);
  press(Screen_EditorLevelSelect::W_Back);
  settle();
  ASSERT_EQ(stackNames(), std::vector<unsigned int>{Zelvo::ST_EditorLevelSelect});
  EXPECT_TRUE(browser()->mFolderStack.empty());
  EXPECT_FALSE(browser()->mEditMode);
  EXPECT_TRUE(static_cast<Orvane::Widget_Toggle*>(widget(Screen_EditorLevelSelect::W_PlaySwitch))->mOn)
      << "without edit mode the switch keeps its layout state";

  browser()->backKeyPressed();
  settle();
  const std::vector<unsigned int> stack = stackNames();
  ASSERT_FALSE(stack.empty());
  // Only the top of the stack is compared here, so other screens may lie beneath the chapter
  // select.
  EXPECT_EQ(stack.back(), Zelvo::ST_WorldSelect);
}

TEST_F(EditorLevelSelectTest, TheCurrentLevelIsTintedAndScrolledIntoView) {
  std::vector<std::string> names{"sub"};
  for (int i = 0; i < 20; ++i) names.push_back("level" + std::to_string(i) + ".png");
  // This first opening has no current level, so it supplies the unscrolled offset and the plain
  // row colour that the second is compared with.
  ASSERT_NE(open(names), nullptr);
  auto* scroller = static_cast<Orvane::Widget_ScrollableGroup*>(widget(Screen_EditorLevelSelect::W_Scroller));
  const Orvane::Vector2 topOffset = scroller->mOffset;
  const Orvane::Color plain = button(Screen_EditorLevelSelect::W_FirstButton + 1)->mColor;
  Orvane::ScreenManager::popAllScreens();
  Orvane::ScreenManager::commitScreenChanges();
  settle();

  // The index is a position in mLevelList, not the number in a level's name. The row is one
  // further on because "sub" comes first.
  GameSettings::currentLevelIndex = 18;
  ASSERT_NE(open(names), nullptr);
  const Orvane::Color marked(243, 219, 173, 255);
  const Orvane::Color folder(173, 212, 243, 255);
  EXPECT_EQ(button(Screen_EditorLevelSelect::W_FirstButton)->mColor, folder);
  for (int j = 0; j < 20; ++j)
    EXPECT_EQ(button(Screen_EditorLevelSelect::W_FirstButton + 1 + j)->mColor, j == 18 ? marked : plain) << j;
  // Looked up again because the earlier pointer belonged to the browser that has since been
  // popped.
  scroller = static_cast<Orvane::Widget_ScrollableGroup*>(widget(Screen_EditorLevelSelect::W_Scroller));
  EXPECT_NE(scroller->mOffset.y, topOffset.y);
  EXPECT_EQ(scroller->mOffset.x, 0.0f);
}

// However far the list scrolls, a row shows only where the whole of it lies between the folder
// label and the play switch: none is drawn (or tapped) under the controls.
TEST_F(EditorLevelSelectTest, RowsShowOnlyClearOfTheControls) {
  std::vector<std::string> names{"zelvo", "vroon"};
  for (int i = 0; i < 30; ++i) names.push_back("level" + std::to_string(i) + ".png");
  ASSERT_NE(open(names), nullptr);
  const Orvane::Widget* label = widget(Screen_EditorLevelSelect::W_FolderLabel);
  const Orvane::Widget* toggle = widget(Screen_EditorLevelSelect::W_PlaySwitch);
  ASSERT_NE(label, nullptr);
  ASSERT_NE(toggle, nullptr);
  // Screen y grows downwards, so the free band runs from the lower edge of the label to the upper
  // edge of the switch.
  const float top = label->getWorldPosition().y + label->getSize().y / 2;
  const float bottom = toggle->getWorldPosition().y - toggle->getSize().y / 2;
  auto* scroller = static_cast<Orvane::Widget_ScrollableGroup*>(widget(Screen_EditorLevelSelect::W_Scroller));
  // Both extremes and the middle of the scroll range. The frame after snapTo gives the list a
  // chance to update which rows are visible.
  for (const float end : {-1.0f, 0.0f, 1.0f}) {
    SCOPED_TRACE(end);
    scroller->snapTo(Orvane::Vector2(0, end));
    frame();
    int shown = 0, hidden = 0;
    for (int i = 0; i < 32; ++i) {
      const Orvane::Widget* row = widget(Screen_EditorLevelSelect::W_FirstButton + i);
      ASSERT_NE(row, nullptr);
      const float y = row->getWorldPosition().y, half = row->getSize().y / 2;
      if (!row->mVisible) {
        ++hidden;
        continue;
      }
      ++shown;
      EXPECT_GE(y - half, top) << "row " << i << " under the folder label";
      EXPECT_LE(y + half, bottom) << "row " << i << " under the play switch";
    }
    // Without these two checks the loop would also pass with every row hidden, or with a list too
    // short to need any hiding.
    EXPECT_GT(shown, 3);
    EXPECT_GT(hidden, 0);
  }
}

TEST_F(EditorLevelSelectTest, OnlyTheAnswerToItsOwnRequestBuildsTheLists) {
  ASSERT_NE(open({"x.png"}), nullptr);
  // Created after the browser has its own listing, so it counts the stray one alone. A count of 1
  // means the browser did not swallow the message.
  MessageLog later(Zelvo::MSG_DEV_FILES_LISTED);
  Orvane::PropertyList stray;
  stray.setValueForKey("0", Orvane::Property(std::string("other.png")));
  stray.setValueForKey(Zelvo::KEY_COUNT, Orvane::Property(1));
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(Zelvo::MSG_CATEGORY_GAME, Zelvo::MSG_DEV_FILES_LISTED, stray));
  EXPECT_EQ(later.mCount, 1) << "a listing for someone else travels on";
  EXPECT_EQ(GameSettings::mLevelList, std::vector<std::string>{"/Zelvo/Levels/x.png"});
}

TEST_F(EditorLevelSelectTest, FolderKeysThatWouldLeaveTheLevelFolderAreDropped) {
  struct Case {
    const char* name;
    Orvane::PropertyList keys;
    std::vector<std::string> stack;
  };
  // Reading stops at the first unusable name and does not skip over it: forest, "..", cave leaves
  // only forest. Leaving out just the ".." would open forest/cave, a folder that the keys never
  // named.
  Orvane::PropertyList climbing = folders({"forest", "..", "cave"}, false);
  Orvane::PropertyList slashed = folders({"a/b"}, false);
  Orvane::PropertyList shortList = folders({"forest"}, false);
  // The size promises three folders but only Folder0 exists, so the stack has to end at the first
  // missing key.
  shortList.setValueForKey("FolderSize", Orvane::Property(3));
  Orvane::PropertyList negative = folders({"forest"}, false);
  negative.setValueForKey("FolderSize", Orvane::Property(-2));
  const Case cases[] = {{"climbing", climbing, {"forest"}},
                        {"slashed", slashed, {}},
                        {"fewer keys than the size", shortList, {"forest"}},
                        {"negative size", negative, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen_EditorLevelSelect* screen = open({}, c.keys);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->mFolderStack, c.stack);
    Orvane::ScreenManager::popAllScreens();
    Orvane::ScreenManager::commitScreenChanges();
    settle();
  }
}

}  // namespace
}  // namespace ZelvoTest
