// The story scene list: rows from IntroStoryInfo, the locked look, which movie a scene starts,
// the scrolled area's height, the back key and the menu music.
#include "screens/menus/Screen_Story.h"

#include <string>

#include "CutsceneFixture.h"
#include "game/GameMessages.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "IO/DatabaseManager.h"
#include "game/SharedConstants.h"

namespace ZelvoTest {
namespace {

using Zelvo::Screen_Story;

// Scene 2 is locked; scenes 5 and 6 are the third pack's intro and outro. Heights are in screen
// heights (96): the title's centre is at 0.1, the lowest button's bottom edge at 0.9 + 0.1.
const char* const kScreenStoryLayout =
    "<Widgets texturePath=\"/Zelvo/Textures/UI/\">"
    "<Widget type=\"WT_PUSH_BUTTON\" id=\"13\" pos=\"0.1 0.95\" size=\"0.1 0.05\"/>"
    "<Widget type=\"WT_GROUP\" id=\"100\" pos=\"0.5 0.5\" size=\"1 1\"/>"
    "<Widget type=\"WT_LABEL\" id=\"102\" pos=\"0.5 0.1\" size=\"0.5 0.05\"/>"
    "<Widget type=\"WT_PUSH_BUTTON\" id=\"2000\" pos=\"0.5 0.2\" size=\"0.5 0.1\" "
    "texNormalName=\"button.png\"/>"
    "<Widget type=\"WT_PUSH_BUTTON\" id=\"2001\" pos=\"0.5 0.35\" size=\"0.5 0.1\" "
    "texNormalName=\"button.png\"/>"
    "<Widget type=\"WT_PUSH_BUTTON\" id=\"2002\" pos=\"0.5 0.5\" size=\"0.5 0.1\" "
    "texNormalName=\"button.png\"/>"
    "<Widget type=\"WT_LABEL\" id=\"4002\" pos=\"0.1 0.5\" size=\"0.1 0.1\"/>"
    "<Widget type=\"WT_PUSH_BUTTON\" id=\"2005\" pos=\"0.5 0.65\" size=\"0.5 0.1\" "
    "texNormalName=\"button.png\"/>"
    "<Widget type=\"WT_LABEL\" id=\"4005\" pos=\"0.1 0.65\" size=\"0.1 0.1\"/>"
    "<Widget type=\"WT_PUSH_BUTTON\" id=\"2006\" pos=\"0.5 0.9\" size=\"0.5 0.2\" "
    "texNormalName=\"button.png\"/>"
    "<Widget type=\"WT_LABEL\" id=\"5000\" pos=\"0.5 2\" size=\"0.1 0.1\" texBGName=\"bar_back.png\"/>"
    "</Widgets>";

class StoryTest : public CutsceneTest {
protected:
  void SetUp() override {
    CutsceneTest::SetUp();
    for (const char* sql :
         {"CREATE TABLE IntroStoryInfo (ID INTEGER PRIMARY KEY, Unlocked INTEGER NOT NULL DEFAULT 0)",
          "INSERT INTO IntroStoryInfo (ID, Unlocked) VALUES (0, 1), (1, 1), (2, 0), (5, 1), (6, 1)"})
      ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID, sql));
    for (const char* movie : {"Introstory.mp4", "1_pack_intro.mp4", "3_pack_intro.mp4", "3_pack_outro.mp4"})
      mFiles->mFiles[std::string("/Zelvo/Movies/") + movie] = "film";
    serveLayout("/Zelvo/Data/SN_Story.xml", kScreenStoryLayout);
  }
  Screen_Story* story() { return screen<Screen_Story>(Zelvo::ST_Story); }
  void open() {
    mStandIns.erase(Zelvo::ST_Story);
    push({Zelvo::ST_Story});
    ASSERT_NE(story(), nullptr);
  }
  Orvane::Widget* widget(int id) { return story()->mWidgetMgr->getWidget(id); }
  // The screen's handler is called directly, past hit testing and the widget's enabled flag. That
  // lets a test press a disabled button, a label or an id the layout has no widget for.
  void press(int id) {
    const Orvane::Widget::WidgetActionRet ret = {};
    story()->handleEvent(id, ret, widget(id));
  }
};

TEST_F(StoryTest, EveryRowGetsAnEntryAndALockedSceneTheLockedLook) {
  open();
  const struct {
    int scene;
    bool unlocked;
  } rows[] = {{0, true}, {1, true}, {2, false}, {5, true}, {6, true}};
  // With the size fixed at five, the at() lookups below leave no room for an entry of a scene
  // without a row.
  ASSERT_EQ(story()->mSceneButtons.size(), sizeof(rows) / sizeof(rows[0]));
  const auto* look = static_cast<Orvane::Widget_Label*>(widget(Screen_Story::W_LockedLook));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.scene);
    const Screen_Story::ButtonInfo& info = story()->mSceneButtons.at(2000 + row.scene);
    EXPECT_EQ(info.sceneId, row.scene);
    EXPECT_EQ(info.unlocked, row.unlocked);
    const auto* button = static_cast<Orvane::Widget_PushButton*>(widget(2000 + row.scene));
    EXPECT_EQ(button->mEnabled, row.unlocked);
    // Both textures are compared both ways: a locked button must share the look's texture, an
    // unlocked one must not.
    EXPECT_EQ(button->mTexture == look->mBGTexture, !row.unlocked);
    EXPECT_EQ(button->mHilightTexture == look->mBGTexture, !row.unlocked);
  }
  // Label 4000 plus the scene goes with the button: hidden for locked scene 2, shown for scene 5.
  EXPECT_FALSE(widget(4002)->mVisible);
  EXPECT_TRUE(widget(4005)->mVisible);
}

TEST_F(StoryTest, AnUnlockedSceneStartsItsMovieAndComesBackToTheList) {
  // Pack indices count from 0 while the movie names count from 1, so scene 5 gives
  // 3_pack_intro.mp4 with pack 2. Scene 0 belongs to no pack and passes -1. Label 4005 starts the
  // same movie as button 2005.
  const struct {
    int pressed;
    const char* movie;
    int pack;
    bool introStory;
  } cases[] = {
      {2000, "/Zelvo/Movies/Introstory.mp4", -1, true},   {2001, "/Zelvo/Movies/1_pack_intro.mp4", 0, false},
      {2005, "/Zelvo/Movies/3_pack_intro.mp4", 2, false}, {2006, "/Zelvo/Movies/3_pack_outro.mp4", 2, false},
      {4005, "/Zelvo/Movies/3_pack_intro.mp4", 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pressed);
    // Cleared for each case, so that the true left by scene 0 can't pass for a result of scene 1.
    Zelvo::GameSettings::mAtIntroStroy = false;
    open();
    press(c.pressed);
    EXPECT_EQ(Zelvo::GameSettings::mAtIntroStroy, c.introStory);
    settle();
    // The movie replaces the list on the stack; NextScreen is what names the list as the screen to
    // come back to.
    ASSERT_EQ(stackNames(), std::vector<unsigned int>{Zelvo::ST_Video});
    const Orvane::PropertyList& keys = propsOf(Zelvo::ST_Video);
    EXPECT_EQ(value(keys, "MovieURL").asString(), c.movie);
    EXPECT_EQ(value(keys, "PackIndex").asInt(), c.pack);
    EXPECT_EQ(value(keys, "NextScreen").asInt(), static_cast<int>(Zelvo::ST_Story));
  }
}

TEST_F(StoryTest, LockedScenesAndUnknownIdsDoNothing) {
  open();
  // 2002 and 4002 are the locked scene, 2003 and 4003 a scene without a row, and 1999 lies just
  // below the button ids. 3000 lies between the button and label ids, and would be scene 1000 if
  // only the lower bound were checked.
  for (int id : {2002, 4002, 2003, 4003, 3000, 1999}) press(id);
  settle();
  EXPECT_EQ(stackNames(), std::vector<unsigned int>{Zelvo::ST_Story});
  EXPECT_FALSE(Zelvo::GameSettings::mAtIntroStroy);
}

TEST_F(StoryTest, TheScrolledAreaRunsFromTheTitleToAQuarterScreenBelowTheLowestWidget) {
  open();
  const auto* content = static_cast<Orvane::Widget_Group*>(widget(Screen_Story::W_Content));
  // In numbers: the top is 9.6 and the bottom 96 + 24 = 120, so the area is 110.4 high. Label
  // 5000, centred at two screen heights, is left out of the measure.
  const float top = 0.1f * kHeight;
  const float bottom = (0.9f + 0.1f) * kHeight + 0.25f * kHeight;
  EXPECT_NEAR(content->mBaseSize.y, bottom - top, 1e-3f);
  // The layout has no scrollable group, so the screen has to make this one itself.
  const Orvane::Widget* scroller = widget(Screen_Story::W_Scroller);
  ASSERT_NE(scroller, nullptr);
  EXPECT_EQ(scroller->mWidgetType, static_cast<unsigned int>(Orvane::WT_SCROLLABLE_GROUP));
  // Snapped to the top: the area's top edge, the title's centre, at the screen's top.
  frame();
  EXPECT_NEAR(widget(Screen_Story::W_ContentTop)->getWorldPosition().y, 0, 0.01f);
  EXPECT_NEAR(widget(2000)->getWorldPosition().y, 0.2f * kHeight - top, 0.01f);
}

TEST_F(StoryTest, TheBackKeyAndItsButtonOpenTheMainMenuOnce) {
  for (bool button : {true, false}) {
    SCOPED_TRACE(button ? "button" : "key");
    open();
    if (button)
      press(Screen_Story::W_Back);
    else
      story()->backKeyPressed();
    // A second request while the first is under way must not add another main menu.
    story()->backKeyPressed();
    settle();
    EXPECT_EQ(stackNames(), std::vector<unsigned int>{Zelvo::ST_MainMenu});
  }
}

TEST_F(StoryTest, WithoutItsLayoutTheListIsEmptyButTheBackKeyWorks) {
  // Replaces the layout of SetUp; the rows in the table stay, but without widgets they make no
  // entries.
  serveLayout("/Zelvo/Data/SN_Story.xml", "<NotWidgets/>");
  open();
  EXPECT_TRUE(story()->mSceneButtons.empty());
  story()->backKeyPressed();
  settle();
  EXPECT_EQ(top(), Zelvo::ST_MainMenu);
}

TEST_F(StoryTest, TheListSwallowsEveryBroadcast) {
  open();
  // Registered after the list is open, so a count of 0 means the message stopped at the list.
  MessageLog& later = watch(Zelvo::MSG_ANALYTICS_EVENT);
  send(Zelvo::MSG_ANALYTICS_EVENT);
  EXPECT_EQ(later.mCount, 0);
}

TEST_F(StoryTest, TheMenuMusicStartsOnlyWhenNoMenuMusicPlaysAndMusicIsOn) {
  const int musicOn = Zelvo::GameSettings::musicOn;
  const struct {
    const char* name;
    int playing;  // group playing before, or -1
    int musicOn;
    int after;  // group playing after, or -1
    bool sameStream;
  } cases[] = {
      {"silence", -1, 1, 1, false},
      {"menu music on", 1, 1, 1, true},
      {"other music on", 2, 1, 1, false},
      {"music off", -1, 0, -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The channel is kept to tell music left playing from the same group started again: both
    // report group 1, but only the first keeps the channel.
    const Orvane::SharedPtr<Orvane::AudioChannel> channel = onlyMusic(c.playing);
    Zelvo::GameSettings::musicOn = c.musicOn;
    open();
    EXPECT_EQ(manager()->isMusicPlaying(), c.after >= 0);
    if (c.after >= 0) {
      EXPECT_EQ(manager()->getCurrentMusicGroup(), c.after);
    }
    if (c.sameStream) {
      EXPECT_EQ(manager()->mMusicChannel, channel);
    }
    closeAll();
  }
  Zelvo::GameSettings::musicOn = musicOn;
}

}  // namespace
}  // namespace ZelvoTest
